#pragma once
// Animation modes: a four-character name packed into 32 bits, character 0 in the lowest byte, so
// "facr" is 0x72636166, the little-endian reading of the literal's bytes.
#include <cstdint>
#include <map>
#include <string>

namespace zb {

// Mode key -> sprite id in the sprite registry.
using SpriteMap = std::map<std::uint32_t, std::uint32_t>;

constexpr std::uint32_t modeKey(const char (&name)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3])) << 24;
}

// Packs the first four characters; a shorter name leaves the high bytes zero.
inline std::uint32_t modeKey(const std::string& name) {
    std::uint32_t key = 0;
    for (std::size_t i = 0; i < name.size() && i < 4; ++i)
        key |= static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    return key;
}

}  // namespace zb
