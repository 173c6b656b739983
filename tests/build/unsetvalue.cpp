// A value the project's own code leaves unset on one path, beside an attribute value.
#include "zb/system/attributevalue.h"

float nextSpeed();
float scaled(float speed);

float pickSpeed(bool moving, zb::AttributeValue& attribute) {
    float picked;
    if (moving) picked = nextSpeed();
    attribute = 1.0f;
    return scaled(picked);
}
