#pragma once

#include "image/image.h"

namespace zr {

// The image the program starts with, sealed.
const Image& DefaultImage();

} // namespace zr
