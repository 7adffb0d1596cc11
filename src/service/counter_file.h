// The counter file on disk and the pieces of the developer password that come from the machine.
#pragma once

#include <QDate>
#include <QString>

#include "service/service_flags.h"

namespace zr {

// The flags the file holds; a missing, unreadable or empty file gives all flags off.
ServiceFlags LoadServiceFlags(const QString& path);
// Replaces the file's content atomically; false when it cannot be written (the change is then not kept).
bool SaveServiceFlags(const QString& path, const ServiceFlags& flags);

// The system's short date text for a day (QLocale::system() short format).
QString ShortDateText(const QDate& date);
// The developer password valid on that day: the PIN setting and the last character of the short date.
QString DeveloperPasswordFor(const QString& pin, const QDate& date);

} // namespace zr
