// zrtool: the programmer's work from a terminal.
#include <QCoreApplication>

#include "cli/run.h"
#include "cli/stop_signals.h"
#include "platform/console.h"
#include "platform/native_names.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
    zr::HoldStandardStreams(); // before anything opens a file, a port or a socket
    zr::KeepFileSizeLimitFromEndingTheProgram();
    zr::cli::TurnBrokenOutputIntoWriteErrors();
    zr::WriteTextAsUtf8();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zrtool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZR_VERSION));
    return zr::cli::Run(zr::ArgumentsAsGiven(argc, argv));
}
