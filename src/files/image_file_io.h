// Reading and writing image files on disk. Saves are atomic: the old file stays whole until the new
// one is complete.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

#include "files/image_file.h"

namespace zr {

// The image of a .Pex or .Rox file; error says why not (missing, unreadable, not an image).
ImageLoad LoadImageFile(const QString& path);
// Empty on success, else the reason. Nothing is written for an invalid image or an unknown ending.
QString SaveImageFile(const QString& path, const std::string& image);
QString SaveImageFile(const QString& path, const std::string& image, ImageFileFormat format);
// Any file content, saved the same atomic way: empty on success, else the reason (the old file kept).
QString SaveFileContent(const QString& path, const QByteArray& content);

} // namespace zr
