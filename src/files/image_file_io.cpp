#include "files/image_file_io.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/file_calls.h"
#include "platform/regular_file.h"

namespace zr {

Result<Image> LoadImageFile(const QString& path, Language lang) {
    const auto unreadable = [lang](const std::string& english) {
        return Fail(lang == Language::Chinese ? "无法读取该文件。" : english);
    };
    const ImageFileFormat format = FormatOfName(path.toStdString());
    if (format == ImageFileFormat::Unknown) return unreadable("the file name ends neither in .Pex nor in .Rox");
    // Anything far larger than an image is not one; do not read it all.
    qint64 tooLarge = 0;
    const auto read = ReadRegularFile(path, 64 * 1024, &tooLarge);
    if (!read) return unreadable(tooLarge > 0 ? "the file is far too large to be an image" : read.error());
    const auto text = ImageFromFileBytes(format, std::vector<uint8_t>(read->begin(), read->end()), lang);
    if (!text) return Fail(text.error());
    return *Image::FromText(*text);
}

Result<void> SaveImageFile(const QString& path, const std::string& image, ImageFileFormat format) {
    const auto bytes = FileBytesForImage(format, image);
    if (!bytes) {
        return Fail(format == ImageFileFormat::Unknown ? "the file name ends neither in .Pex nor in .Rox"
                                                       : "the memory image is not 1024 hexadecimal digits");
    }
    return SaveFileContent(path, QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())));
}

namespace {

// A save writes a temporary beside its file and renames it over the file once whole. Should the program
// be killed in between, the temporary's name says what it is, and the next save into that folder
// removes those older than a minute (a save takes milliseconds; a younger one may be another
// program's save in progress).
const QString kUnfinished = QStringLiteral(".unfinished-save-");

QString TemporaryName(const QString& target) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i) suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return target + kUnfinished + suffix;
}

void RemoveStaleTemporaries(const QString& folder) {
    static const QRegularExpression own(QStringLiteral("\\.unfinished-save-[A-Za-z0-9]{6}$"));
    const QDateTime minuteAgo = QDateTime::currentDateTime().addSecs(-60);
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*") + kUnfinished + QStringLiteral("*")},
                                                         QDir::Files | QDir::Hidden | QDir::System)) {
        if (f.isSymLink() || !f.isFile() || !own.match(f.fileName()).hasMatch()) continue;
        if (f.lastModified() < minuteAgo) QFile::remove(f.filePath());
    }
}

} // namespace

Result<void> SaveFileContent(const QString& path, const QByteArray& content) {
    if (auto target = CheckSaveTarget(path); !target) return target;
    // A link to a file: the file it reaches is replaced, the link stays.
    const QFileInfo info(path);
    const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    RemoveStaleTemporaries(QFileInfo(target).absolutePath());
    QFile file(TemporaryName(target));
    // Unbuffered: write() tells how much really went out (a full disk); NewOnly never opens another's file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) return Fail(file.errorString());
    const auto discard = [&file](const QString& why) -> Result<void> {
        file.close();
        file.remove();
        return Fail(why);
    };
    if (file.write(content) != content.size())
        return discard(file.error() == QFileDevice::NoError ? QStringLiteral("the file could not be written whole")
                                                            : file.errorString());
    if (!file_calls::SyncToDisk(file.handle())) return discard(QString::fromLocal8Bit(std::strerror(errno)));
    if (info.exists()) file.setPermissions(QFile::permissions(target)); // as the file it replaces had them
    file.close();
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec) {
        file.remove();
        return Fail(QString::fromLocal8Bit(ec.message().c_str()));
    }
    return Ok();
}

Result<void> SaveImageFile(const QString& path, const std::string& image) {
    return SaveImageFile(path, image, FormatOfName(path.toStdString()));
}

Result<void> SaveImageFile(const QString& path, const Image& image) { return SaveImageFile(path, image.hex()); }

} // namespace zr
