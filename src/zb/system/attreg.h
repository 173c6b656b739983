#pragma once
#include <cstdint>
#include <string>

namespace zb {

// The ids of the core attributes, one field per attribute, filled by registerCoreAttributesV1.
// Engine code reads attribute ids from here, never as numbers.
struct AttReg {
    std::uint16_t x = 0;   // block column
    std::uint16_t y = 0;   // block row, growing upward
    std::uint16_t dx = 0;  // offset in the block, [0, 1)
    std::uint16_t dy = 0;
    std::uint16_t vx = 0;  // blocks per second
    std::uint16_t vy = 0;
    std::uint16_t gv = 0;  // ground velocity, blocks per second
    std::uint16_t on_ground = 0;
    std::uint16_t health = 0;
    std::uint16_t width = 0;  // drawing size, whole blocks
    std::uint16_t height = 0;
    std::uint16_t cwidth = 0;  // collision box, blocks
    std::uint16_t cheight = 0;
    std::uint16_t screen_x = 0;
    std::uint16_t screen_y = 0;
    std::uint16_t colour_hue = 0;  // [0, 1]
    std::uint16_t sprite_id = 0;
    std::uint16_t composite_sprite_id = 0;
    std::uint16_t debug_string = 0;

    // Created zero-filled by main at start-up, never freed.
    static inline AttReg* sAttReg = nullptr;
};

// Registers the nineteen core attributes with their defaults in the core half of the attribute
// registry and records their ids in sAttReg. Needs sRegistry and sAttReg.
void registerCoreAttributesV1();

// Registers a script's attribute in the user half and returns its id (32768 and up).
// Defined for T = std::string, bool, float, int and unsigned.
template <typename T>
unsigned register_attribute(const std::string& name, T value);

// As register_attribute; the documentation is not kept.
template <typename T>
unsigned register_attribute_with_doc(const std::string& name, T value, const std::string& doc);

}  // namespace zb
