// An image the user opened although its checks failed. Writing it would seal the damage into the radio
// (a write recomputes every checksum), so each Write asks first (default No) until the user has changed
// the data and then confirmed a write. Saving it would seal the damage into a file that no longer shows
// it, so each Save asks too while the mark stands. The mark belongs to the state it came with: undo
// brings it back.
#pragma once

#include <string>
#include <string_view>

#include "image/tones.h"

namespace zr {

struct DamageMark {
    std::string opened;  // the image as opened; empty when it passed its checks (or came from elsewhere)
    bool edited = false; // the user has changed the data since
    bool damaged() const { return !opened.empty(); }
    bool operator==(const DamageMark&) const = default;
};

// The mark an opened image gets: damaged when any of its checks fails.
DamageMark MarkOfOpenedImage(std::string_view image);
// After a change of the user's, and after a Write the user confirmed: the mark goes only when both came.
DamageMark AfterEdit(DamageMark mark);
DamageMark AfterConfirmedWrite(DamageMark mark);

// Opening: "which checks fail" and whether to open it all the same (No opens nothing).
std::string OpenDamagedQuestion(std::string_view image, Language lang);
// Writing a marked image: what failed when it was opened, and whether to write it all the same.
std::string WriteDamagedQuestion(const DamageMark& mark, Language lang);
// Saving one: the file would pass its checks with whatever is wrong in it; save it all the same?
std::string SaveDamagedQuestion(const DamageMark& mark, Language lang);

} // namespace zr
