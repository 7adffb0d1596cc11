/*
 * Maps the save dialog's selected filter entry to a format, and appends that format's ending to a
 * name that has neither ending.
 */
#include "files/save_name.h"

namespace zr {

ImageFileFormat FormatOfFilterEntry(std::string_view entry) {
    // Any entry but the Rox one in either language gives Pex, including an unknown or empty one.
    const bool rox = entry == kRoxFilterEntry.chinese || entry == kRoxFilterEntry.english;
    return rox ? ImageFileFormat::Rox : ImageFileFormat::Pex;
}

std::string NameWithImageEnding(std::string_view name, ImageFileFormat selected) {
    std::string out(name);
    if (FormatOfName(name) != ImageFileFormat::Unknown) return out;
    // A trailing dot ("radio.") would otherwise give "radio..Pex".
    if (!out.empty() && out.back() == '.') out.pop_back();
    out += selected == ImageFileFormat::Rox ? ".Rox" : ".Pex";
    return out;
}

} // namespace zr
