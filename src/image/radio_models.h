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

// The model a serial number names by its prefix ("ZR18000123" is a ZR18), empty when it names none.
constexpr std::string_view ModelOfSerial(std::string_view serial) {
    for (const char* name : kModelNames)
        if (serial.starts_with(name)) return name;
    return {};
}

} // namespace zr
