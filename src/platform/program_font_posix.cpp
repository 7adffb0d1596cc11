#include "platform/program_font.h"

namespace zr {

void UseProgramFont() {}

} // namespace zr
