// The program's own texts (UTF-8 literals, Chinese and English forms) as the widgets take them.
#pragma once

#include <QString>

#include "image/bilingual.h"

namespace zr {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }
inline QString U(const Bilingual& text, Language lang) { return QString::fromUtf8(text.in(lang)); }

} // namespace zr
