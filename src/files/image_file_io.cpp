#include "files/image_file_io.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <algorithm>

#include "platform/file_calls.h"
#include "platform/native_names.h"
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

// The temporary's name is cut, never the file's: a name of up to the longest the system takes must
// still be savable, so the part before the suffix is shortened until the whole fits.
QString TemporaryName(const QString& target) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix = kUnfinished;
    for (int i = 0; i < 6; ++i) suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    const qsizetype slash = std::max(target.lastIndexOf(QLatin1Char('/')), target.lastIndexOf(QDir::separator()));
    const QString folder = target.left(slash + 1);
    QString entry = target.mid(slash + 1);
    while (!entry.isEmpty() && EntryNameLength(entry + suffix) > kLongestEntryName)
        entry.chop(entry.size() > 1 && entry.back().isLowSurrogate() && entry[entry.size() - 2].isHighSurrogate() ? 2 : 1);
    return folder + entry + suffix;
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
    using namespace file_calls;
    if (auto target = CheckSaveTarget(path); !target) return target;
    // A link to a file: the file it reaches is replaced, the link stays. The name goes to the system
    // calls as given (platform/native_names.h): Qt's file classes would change a name that is not UTF-8.
    const QString target = LinkTarget(path);
    const bool replaces = Exists(target);
    RemoveStaleTemporaries(QFileInfo(target).absolutePath());
    const QString temporary = TemporaryName(target);
    const int fd = CreateNewFile(temporary);
    const auto systemError = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    if (fd < 0) return Fail(systemError());
    const auto discard = [&](const QString& why) -> Result<void> {
        CloseFile(fd);
        RemoveFile(temporary);
        return Fail(why);
    };
    for (qint64 at = 0; at < content.size();) {
        const qint64 n = WriteSome(fd, content.constData() + at, content.size() - at);
        if (n < 0) return discard(systemError());
        if (n == 0) return discard(QStringLiteral("the file could not be written whole"));
        at += n;
    }
    if (!SyncToDisk(fd)) return discard(systemError());
    if (replaces) CopyPermissions(fd, target); // as the file it replaces had them
    if (CloseFile(fd) != 0) {
        const QString why = systemError();
        RemoveFile(temporary);
        return Fail(why);
    }
    if (RenameOver(temporary, target) != 0) {
        const QString why = systemError();
        RemoveFile(temporary);
        return Fail(why);
    }
    return Ok();
}

Result<void> SaveImageFile(const QString& path, const std::string& image) {
    return SaveImageFile(path, image, FormatOfName(path.toStdString()));
}

Result<void> SaveImageFile(const QString& path, const Image& image) { return SaveImageFile(path, image.hex()); }

} // namespace zr
