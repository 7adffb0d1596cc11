#include "platform/file_names.h"

namespace zr {

bool FileNamesIgnoreCase() { return true; }

} // namespace zr
