// Reading and writing image files on disk. Saves are atomic: the old file stays whole until the new
// one is complete.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

#include "files/image_file.h"
#include "image/image.h"
#include "ui/result_text.h"

namespace zr {

// The image of a .Pex or .Rox file, or why not (missing, unreadable, not an image) in `lang`. A reason
// only known in English (from the file system) is named in general words in Chinese.
Result<Image> LoadImageFile(const QString& path, Language lang = Language::English);
// Nothing is written for an unknown ending, nor for a text that is not an image.
Result<void> SaveImageFile(const QString& path, const Image& image);
Result<void> SaveImageFile(const QString& path, const std::string& image);
Result<void> SaveImageFile(const QString& path, const std::string& image, ImageFileFormat format);
// Any file content, saved the same atomic way; on failure the old file is kept. The temporary beside
// it is named "<file>.unfinished-save-XXXXXX" (<file> cut short when the whole would be longer than
// a name may be, so any name the system takes can be saved); one left by a killed program is removed by the next
// save into that folder once it is a minute old.
Result<void> SaveFileContent(const QString& path, const QByteArray& content);

} // namespace zr
