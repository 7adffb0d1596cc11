// zrprog: the desktop programmer.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <cstdio>

#include "app/quit_after_first_paint.h"

#include "app/torv.h"
#include "platform/end_signals.h"
#include "platform/file_calls.h"
#include "platform/last_words.h"
#include "platform/native_names.h"
#include "platform/program_font.h"
#include "platform/standard_streams.h"
#include "ui/program_icon.h"
#include "ui/prompter.h"
#include "ui/start_up_style.h"

int main(int argc, char** argv) {
    zr::HoldStandardStreams(); // before the display connection, a port or a file takes their numbers
    zr::KeepFileSizeLimitFromEndingTheProgram();
    // The command line is read before the QApplication exists, so --help, --version and usage errors
    // need no display. File names as given: bytes on Linux, UTF-16 on Windows.
    const QStringList arguments = zr::ArgumentsAsGiven(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Programmer for the ZR18 and ZR420 hand-held radios.");
    // Qt's own one-dash options (-platform, -style ...) must pass through to QApplication.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption version("version", "Show the version.");
    const QCommandLineOption portOption("port", "Serial device to use (/dev/ttyUSB0, or a virtual radio's pty).",
                                        "DEV");
    QCommandLineOption quitOption("quit-after-show", "Exit as soon as the window has been shown and painted.");
    quitOption.setFlags(QCommandLineOption::HiddenFromHelp); // for start-up measurements only
    parser.addOptions({help, version, portOption, quitOption});
    parser.addPositionalArgument("FILE", "A data (.Pex) or archive (.Rox) file to open.", "[FILE]");
    for (const char* qtOption : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                 "qwindowicon", "qwindowtitle", "style", "stylesheet", "display", "geometry",
                                 "session", "qmljsdebugger"}) {
        QCommandLineOption o(qtOption, QString(), "VALUE");
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char* qtFlag : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption o(qtFlag, QString());
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "zrprog: %s\nTry 'zrprog --help'.\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        // Without an application object the parser cannot name the program itself.
        std::fputs(qPrintable(parser.helpText().replace("<executable_name>", "zrprog")), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("zrprog %s\n", ZR_VERSION);
        return 0;
    }
    // One existing .Pex or .Rox file may be named: opened with the program (a double click on Windows).
    // Anything else stays a usage error.
    const QStringList positional = parser.positionalArguments();
    const bool fileToOpen = positional.size() == 1 && zr::file_calls::Exists(positional.first()) &&
                            !zr::file_calls::IsFolder(positional.first()) &&
                            (positional.first().endsWith(QLatin1String(".pex"), Qt::CaseInsensitive) ||
                             positional.first().endsWith(QLatin1String(".rox"), Qt::CaseInsensitive));
    if (!positional.isEmpty() && !fileToOpen) {
        // Say what is wrong with the name, not only that it was not expected.
        const QString& name = positional.first();
        const char* why = positional.size() > 1                   ? "one file at most can be opened"
                          : !zr::file_calls::Exists(name)         ? "no such file"
                          : zr::file_calls::IsFolder(name)        ? "a folder, not a file"
                                                                  : "not a .Pex or .Rox file";
        std::fprintf(stderr, "zrprog: %s: %s\nTry 'zrprog --help'.\n",
                     qUtf8Printable(zr::ShownName(positional.size() > 1 ? positional[1] : name)), why);
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName("zrprog");
    QApplication::setApplicationName("zrprog");
    QApplication::setApplicationVersion(ZR_VERSION);
    QApplication::setDesktopFileName("zrprog"); // the window's icon and name in the desktop's task bar
    QApplication::setWindowIcon(zr::ProgramIcon()); // the installed icon; none in a build tree
    QApplication::setStyle(new zr::StartUpStyle);
    zr::UseProgramFont();

    zr::DialogPrompter prompter;
    zr::TORV window(prompter);
    if (parser.isSet(portOption)) window.setPort(parser.value(portOption));
    // A logout ends the program; a transfer it cuts short is said where someone may still read it.
    zr::EndSignals logout([&window](int signal, const QString& name) {
        const QString said = window.endBySignal(name, 128 + signal);
        if (!said.isEmpty()) std::fprintf(stderr, "zrprog: %s\n", qPrintable(said));
    });
    // Losing the display ends the program inside Qt (exit(1)), with a transfer perhaps half done.
    zr::LastWords displayLost([&window] { return window.endWithoutEventLoop(); });
    zr::QuitAfterFirstPaint quitter;
    if (parser.isSet(quitOption)) window.installEventFilter(&quitter);
    // Opens as small as shows everything: the whole channel table and every setting, nothing clipped.
    window.resize(window.minimumSizeHint());
    window.show();
    if (fileToOpen) window.openFile(positional.first());
    return app.exec();
}
