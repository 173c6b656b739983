#pragma once
#include <cstdint>

namespace zb {
// Marks an absent entity, component, sprite, sprite map, template, texture or attribute.
constexpr unsigned InvalidID = 0xFFFFFFFFu;
}
