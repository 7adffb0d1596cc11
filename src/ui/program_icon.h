// The program's icon for its windows.
#pragma once

#include <QIcon>

namespace zr {

// The icon as the package installs it (icons/hicolor/<size>/apps/zrprog.png under the system's data
// folders), found by its paths: asking the icon theme for it reads the whole hicolor index first, a
// sixth of the window's start-up work. Null when it is not installed (a build tree).
QIcon ProgramIcon();

} // namespace zr
