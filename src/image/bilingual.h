// A text the program shows, in both interface languages: each such text is one of these, stated once
// beside the code that shows it, so no caller chooses a language with an if of its own.
#pragma once

#include "image/tones.h"

namespace zr {

struct Bilingual {
    const char* chinese;
    const char* english;
    constexpr const char* in(Language lang) const { return lang == Language::Chinese ? chinese : english; }
};

} // namespace zr
