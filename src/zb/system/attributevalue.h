#pragma once
#include <cstdint>
#include <string>

#include "zb/system/variant.h"

namespace zb {
// An entity attribute; the alternative's index is its type tag. A default value holds bool false.
using AttributeValue = boost::variant<bool, std::uint32_t, std::int32_t, float, std::string>;
}
