#include "files/image_file_io.h"

#include <QSaveFile>

#include "files/regular_file.h"

namespace zr {

Result<std::string> LoadImageFile(const QString& path, Language lang) {
    const auto unreadable = [lang](const std::string& english) {
        return Fail(lang == Language::Chinese ? "无法读取该文件。" : english);
    };
    const ImageFileFormat format = FormatOfName(path.toStdString());
    if (format == ImageFileFormat::Unknown) return unreadable("the file name ends neither in .Pex nor in .Rox");
    // Anything far larger than an image is not one; do not read it all.
    qint64 tooLarge = 0;
    const auto read = ReadRegularFile(path, 64 * 1024, &tooLarge);
    if (!read) return unreadable(tooLarge > 0 ? "the file is far too large to be an image" : read.error());
    return ImageFromFileBytes(format, std::vector<uint8_t>(read->begin(), read->end()), lang);
}

Result<void> SaveImageFile(const QString& path, const std::string& image, ImageFileFormat format) {
    const auto bytes = FileBytesForImage(format, image);
    if (!bytes) {
        return Fail(format == ImageFileFormat::Unknown ? "the file name ends neither in .Pex nor in .Rox"
                                                       : "the memory image is not 1024 hexadecimal digits");
    }
    return SaveFileContent(path, QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())));
}

Result<void> SaveFileContent(const QString& path, const QByteArray& content) {
    if (auto target = CheckSaveTarget(path); !target) return target;
    QSaveFile file(path);
    // Unbuffered: a buffered QSaveFile reports a short write (a full disk) nowhere and commits the
    // cut file over the old one; unbuffered, write() tells how much really went out.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Fail(file.errorString());
    if (file.write(content) != content.size()) {
        const QString why =
            file.error() == QFileDevice::NoError ? QStringLiteral("the file could not be written whole") : file.errorString();
        file.cancelWriting();
        return Fail(why);
    }
    if (!file.commit()) return Fail(file.errorString());
    return Ok();
}

Result<void> SaveImageFile(const QString& path, const std::string& image) {
    return SaveImageFile(path, image, FormatOfName(path.toStdString()));
}

} // namespace zr
