/*
 * On POSIX, names that differ only in case name different files.
 */
#include "platform/file_names.h"

namespace zr {

bool FileNamesIgnoreCase() { return false; }

} // namespace zr
