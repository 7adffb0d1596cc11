/*
 * Reads the update page address and the developer PIN from the application's QSettings, falling
 * back to the built-in defaults when no value is set.
 */
#include "platform/paths.h"

#include <QSettings>

namespace zr {

QString UpdatePageUrl() {
    return QSettings().value(QStringLiteral("update/url"), QString::fromLatin1(kDefaultUpdateUrl)).toString();
}

QString DeveloperPin() {
    return QSettings()
        .value(QStringLiteral("service/developerPin"), QString::fromLatin1(kDefaultDeveloperPin))
        .toString();
}

} // namespace zr
