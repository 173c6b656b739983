// An attribute set to a value of another type than it holds: boost::variant's assignment moves it
// through a temporary, where GCC 12 sees the string alternative's storage as possibly unset.
#include <map>

#include "zb/system/attributevalue.h"

std::map<unsigned, zb::AttributeValue> attributes;

void setSpeed(unsigned id, float speed) { attributes[id] = speed; }
