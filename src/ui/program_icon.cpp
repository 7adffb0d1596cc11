#include "ui/program_icon.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace zr {

QIcon ProgramIcon() {
    QIcon icon;
    const QStringList roots = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // The sizes data/CMakeLists.txt renders; the first folder that has one wins, as in a theme lookup.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        for (const QString& root : roots) {
            const QString png = QStringLiteral("%1/icons/hicolor/%2x%2/apps/zrprog.png").arg(root).arg(size);
            if (QFileInfo::exists(png)) {
                icon.addFile(png, QSize(size, size));
                break;
            }
        }
    return icon;
}

} // namespace zr
