#include "platform/program_font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace zr {

void UseProgramFont() {
    // One font for Latin and Chinese, as on Linux: the one shipped beside the program (a system without
    // a Chinese font, or wine without Windows' own fonts, would otherwise mix in a serif fallback).
    const int shipped = QFontDatabase::addApplicationFont(QApplication::applicationDirPath() +
                                                          QStringLiteral("/fonts/wqy-microhei.ttc"));
    if (const QStringList families = QFontDatabase::applicationFontFamilies(shipped); !families.isEmpty()) {
        QFont font(families.first());
        font.setPointSize(9);
        QApplication::setFont(font);
    }
}

} // namespace zr
