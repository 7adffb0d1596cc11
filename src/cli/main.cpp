// zrtool: the programmer's work from a terminal.
#include <QCoreApplication>

#include "cli/run.h"
#include "cli/stop_signals.h"

int main(int argc, char** argv) {
    zr::cli::TurnBrokenOutputIntoWriteErrors();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zrtool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZR_VERSION));
    return zr::cli::Run(app.arguments());
}
