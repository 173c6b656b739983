/*
 * Registers attributes in the two halves of the attribute registry. The core ones come from a
 * table that pairs each name and default with the AttReg field receiving its id; those of scripts
 * go through the templates below, which wrap the value and return the id.
 */
#include "zb/system/attreg.h"

#include <cstdint>

#include "zb/system/ids.h"
#include "zb/system/systemregistry.h"

namespace zb {

namespace {

// The core attributes in registration order, so their ids are 0 to 18 in this order.
struct CoreAttribute {
    const char* name;
    // A pointer to member, so that one loop can fill a different field for each entry.
    std::uint16_t AttReg::*field;
    AttributeValue value;
};

// The literal's type picks the stored alternative: x with 0u is unsigned and width with 1 is int,
// so attrib<int> on x throws boost::bad_get.
const CoreAttribute CORE_ATTRIBUTES[] = {
    {"x", &AttReg::x, 0u},
    {"y", &AttReg::y, 0u},
    {"dx", &AttReg::dx, 0.0f},
    {"dy", &AttReg::dy, 0.0f},
    {"vx", &AttReg::vx, 0.0f},
    {"vy", &AttReg::vy, 0.0f},
    {"gv", &AttReg::gv, 0.0f},
    {"on_ground", &AttReg::on_ground, false},
    {"health", &AttReg::health, 1.0f},
    {"width", &AttReg::width, 1},
    {"height", &AttReg::height, 1},
    {"cwidth", &AttReg::cwidth, 1.0f},
    {"cheight", &AttReg::cheight, 1.0f},
    {"screen_x", &AttReg::screen_x, 0},
    {"screen_y", &AttReg::screen_y, 0},
    {"colour_hue", &AttReg::colour_hue, 0.0f},
    {"sprite_id", &AttReg::sprite_id, InvalidID},
    {"composite_sprite_id", &AttReg::composite_sprite_id, InvalidID},
    {"debug_string", &AttReg::debug_string, std::string()},
};

}  // namespace

void registerCoreAttributesV1() {
    for (const CoreAttribute& a : CORE_ATTRIBUTES) {
        unsigned id = SystemRegistry::sRegistry->attributes.addCore(a.name, a.value);
        // The ids 0 to 18 fit the 16-bit fields.
        AttReg::sAttReg->*a.field = static_cast<std::uint16_t>(id);
    }
}

template <typename T>
unsigned register_attribute(const std::string& name, T value) {
    return SystemRegistry::sRegistry->attributes.addUser(name, AttributeValue(value));
}

template <typename T>
unsigned register_attribute_with_doc(const std::string& name, T value, const std::string&) {
    return register_attribute(name, value);
}

#define ZB_REGISTER_ATTRIBUTE_FOR(T)                                \
    template unsigned register_attribute<T>(const std::string&, T); \
    template unsigned register_attribute_with_doc<T>(const std::string&, T, const std::string&);

// The template bodies are visible only in this source file, so a type needs its line here to link
// elsewhere.
ZB_REGISTER_ATTRIBUTE_FOR(std::string)
ZB_REGISTER_ATTRIBUTE_FOR(bool)
ZB_REGISTER_ATTRIBUTE_FOR(float)
ZB_REGISTER_ATTRIBUTE_FOR(int)
ZB_REGISTER_ATTRIBUTE_FOR(unsigned)

#undef ZB_REGISTER_ATTRIBUTE_FOR

}  // namespace zb
