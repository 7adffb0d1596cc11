#pragma once

#include <string>

namespace zr {

// The image the program starts with: sealed, 1024 upper-case digits.
const std::string& DefaultImage();

} // namespace zr
