#include "service/counter_file.h"

#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include "platform/regular_file.h"
#include "service/service_codes.h"

namespace zr {

namespace {
// The file holds one short line; anything longer is not ours to load whole.
constexpr qint64 kMaxCounterFileBytes = 4096;
} // namespace

ServiceFlags LoadServiceFlags(const QString& path) {
    // A FIFO or a device put in its place must not hang the start.
    const auto read = ReadRegularFile(path, kMaxCounterFileBytes);
    if (!read) return ServiceFlags();
    const QByteArray& content = *read;
    return ParseCounterFile(std::string_view(content.constData(), size_t(content.size())));
}

bool SaveServiceFlags(const QString& path, const ServiceFlags& flags) {
    if (!CheckSaveTarget(path)) return false;
    QSaveFile file(path);
    // The shared folder may let us rewrite the file but not create a temporary beside it.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const std::string content = SerializeCounterFile(flags);
    if (file.write(content.data(), qint64(content.size())) != qint64(content.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString ShortDateText(const QDate& date) { return QLocale::system().toString(date, QLocale::ShortFormat); }

QString DeveloperPasswordFor(const QString& pin, const QDate& date) {
    const std::string password = DeveloperPassword(pin.toStdString(), ShortDateText(date).toStdString());
    return QString::fromStdString(password);
}

} // namespace zr
