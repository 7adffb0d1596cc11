// The font of the whole program: one for Latin and Chinese, on every platform.
#pragma once

namespace zr {

// Once the application object exists. On Linux the desktop's fonts serve (the package depends on a
// Chinese one); on Windows the font shipped beside the program is taken (program_font_win.cpp).
void UseProgramFont();

} // namespace zr
