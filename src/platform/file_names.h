// How this system tells files apart by name; one file per platform: file_names_posix.cpp and
// file_names_win.cpp.
#pragma once

namespace zr {

// Whether names that differ only in case name one file: on a Windows volume they do; elsewhere they are
// two files.
bool FileNamesIgnoreCase();

} // namespace zr
