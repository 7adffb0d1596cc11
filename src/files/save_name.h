// The name a save goes to when the user typed one without a data or archive ending.
#pragma once

#include <string>
#include <string_view>

#include "files/image_file.h"
#include "image/bilingual.h"

namespace zr {

// The dialog's two entries, data file first, as the dialog shows them.
inline constexpr Bilingual kPexFilterEntry{"Pex数据 (*.Pex)", "Pex data (*.Pex)"};
inline constexpr Bilingual kRoxFilterEntry{"Rox存档 (*.Rox)", "Rox archive (*.Rox)"};

// The format of a dialog entry, in either language; an unknown or empty entry means the first, the data file.
ImageFileFormat FormatOfFilterEntry(std::string_view entry);

// A name that already ends in Pex or Rox (any case) stays as typed; any other gets the ending of the
// selected entry appended (".Pex" / ".Rox"), so that a save never silently writes nothing.
std::string NameWithImageEnding(std::string_view name, ImageFileFormat selected);

} // namespace zr
