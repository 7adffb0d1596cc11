// Qt's own texts (the standard Yes/No/OK buttons, file dialogs, text-box menus) in the interface
// language: Chinese loads Qt's Simplified Chinese translation, English removes it.
#pragma once

#include "image/tones.h"

namespace zr {

// False when Chinese was asked for but Qt's translation is not installed (Qt's English texts stay).
bool UseQtTranslations(Language lang);

} // namespace zr
