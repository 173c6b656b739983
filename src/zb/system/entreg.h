#pragma once
#include <cstdint>

namespace zb {

// The ids of the core entity templates in the template registry, filled by registerCoreEntitiesV1.
struct EntReg {
    std::uint16_t actor = 0;
    std::uint16_t item = 0;
    std::uint16_t debug_screen_sprite = 0;
    std::uint16_t debug_composite_screen_sprite = 0;

    // Created zero-filled by main at start-up, never freed.
    static inline EntReg* sEntReg = nullptr;
};

}  // namespace zb
