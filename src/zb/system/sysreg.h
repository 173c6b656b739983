#pragma once
#include <cstdint>

namespace zb {

// The ids of the core systems in the systems registry, filled as main registers them.
struct SysReg {
    std::uint32_t physics = 0;
    std::uint32_t renderer = 0;
    std::uint32_t sprite = 0;
    std::uint32_t composite_sprite = 0;

    // Created zero-filled by main at start-up, never freed.
    static inline SysReg* sSysReg = nullptr;
};

}  // namespace zb
