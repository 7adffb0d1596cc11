#include "files/image_file_io.h"

#include <QSaveFile>

#include "files/regular_file.h"

namespace zr {

ImageLoad LoadImageFile(const QString& path) {
    const ImageFileFormat format = FormatOfName(path.toStdString());
    if (format == ImageFileFormat::Unknown) return {std::nullopt, "the file name ends neither in .Pex nor in .Rox"};
    // Anything far larger than an image is not one; do not read it all.
    const FileRead read = ReadRegularFile(path, 64 * 1024);
    if (!read.content) {
        if (read.size > 0) return {std::nullopt, "the file is far too large to be an image"};
        return {std::nullopt, read.error.toStdString()};
    }
    const QByteArray& data = *read.content;
    return ImageFromFileBytes(format, std::vector<uint8_t>(data.begin(), data.end()));
}

QString SaveImageFile(const QString& path, const std::string& image, ImageFileFormat format) {
    const auto bytes = FileBytesForImage(format, image);
    if (!bytes) {
        return format == ImageFileFormat::Unknown ? QStringLiteral("the file name ends neither in .Pex nor in .Rox")
                                                  : QStringLiteral("the memory image is not 1024 hexadecimal digits");
    }
    return SaveFileContent(path, QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())));
}

QString SaveFileContent(const QString& path, const QByteArray& content) {
    if (QString problem = SaveTargetProblem(path); !problem.isEmpty()) return problem;
    QSaveFile file(path);
    // Unbuffered: a buffered QSaveFile reports a short write (a full disk) nowhere and commits the
    // cut file over the old one; unbuffered, write() tells how much really went out.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    if (file.write(content) != content.size()) {
        const QString why =
            file.error() == QFileDevice::NoError ? QStringLiteral("the file could not be written whole") : file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

QString SaveImageFile(const QString& path, const std::string& image) {
    return SaveImageFile(path, image, FormatOfName(path.toStdString()));
}

} // namespace zr
