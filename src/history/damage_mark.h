// What the program says about an image that failed its checks when it came in (an opened file, a read
// radio): the questions of Open, Write, Save, paste and import, and the note under "Read OK!". The mark
// itself travels with the image's origin (image/image_origin.h); undo brings it back with the state.
#pragma once

#include <string>
#include <string_view>

#include "image/image_origin.h"
#include "image/tones.h"

namespace zr {

// Opening: "which checks fail" and whether to open it all the same (No opens nothing).
std::string OpenDamagedQuestion(const Image& image, Language lang);
// After a read of a radio whose memory fails its checks: what fails, and what Write and Save will ask.
std::string ReadDamagedNote(const ImageOrigin& origin, Language lang);
// Writing a damaged image: what failed when it came in, and whether to write it all the same.
std::string WriteDamagedQuestion(const ImageOrigin& origin, Language lang);
// Saving one: the file would pass its checks with whatever is wrong in it; save it all the same?
std::string SaveDamagedQuestion(const ImageOrigin& origin, Language lang);
// Pasting channels into one, or importing a channel list: the result is still damaged; go on?
std::string PasteDamagedQuestion(const ImageOrigin& origin, Language lang);
std::string ImportDamagedQuestion(const ImageOrigin& origin, Language lang);

} // namespace zr
