// Radio memory with a different byte at every address, so a block in the wrong place shows.
#pragma once

#include <array>
#include <cstdint>

inline std::array<uint8_t, 512> PatternMemory(uint8_t seed) {
    std::array<uint8_t, 512> m{};
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<uint8_t>(i * 7 + seed);
    return m;
}
