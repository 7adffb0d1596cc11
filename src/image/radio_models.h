// The radio models the program knows, in the order of the Model list.
#pragma once

#include <array>
#include <string_view>

namespace zr {

constexpr std::array<const char*, 2> kModelNames{"ZR18", "ZR420"};

// Decoding, encoding and the transfers act only for a model the program knows, named exactly.
constexpr bool IsProgrammableModel(std::string_view text) {
    for (const char* name : kModelNames)
        if (text == name) return true;
    return false;
}

} // namespace zr
