// zrtool diff: what differs between two images, in words, then by address.
#include <cstdio>

#include "cli/cli.h"
#include "platform/native_names.h"
#include "report/image_diff.h"

namespace zr::cli {
namespace {

// Declared ahead so the run lambda can name kDiff in UsageError while kDiff is still being
// initialised.
extern const Command kDiff;

const Command kDiff{
    QStringLiteral("diff"), QStringLiteral("diff A B"),
    QStringLiteral("show how the images A and B (.Pex or .Rox) differ"),
    QStringLiteral("First the fields by name, as A -> B (\"channel 3 receive frequency 410.00000 -> 410.02500\",\n"
                   "\"squelch 4 -> 5\"), then every other byte that differs, by radio address. Channels\n"
                   "and signalling entries are matched by number. Nothing is printed when they are equal.\n"
                   "Exit status 0 equal, 1 different, 2 usage errors, a file that cannot be read, or stdout or\n"
                   "stderr that cannot be written (2 then wins over 0 and 1).\n"),
    {},
    [](const Invocation& in) -> int {
        const QStringList& args = in.args;
        if (args.size() != 2) return UsageError(kDiff, QStringLiteral("expects two files"));
        // A file that cannot be read is a usage error here: exit 1 means "different".
        const auto loadedA = LoadImageArgument(args[0]);
        // Fail still prints the message, but the code it returns is dropped for kUsage (2).
        // Returning 1 here would read as "different".
        if (!loadedA) { Fail(ErrorText(loadedA)); return kUsage; }
        const auto loadedB = LoadImageArgument(args[1]);
        if (!loadedB) { Fail(ErrorText(loadedB)); return kUsage; }
        // The shown names of A and B are passed in so the diff text can name each side.
        const ImageDiff diff = DiffImages(*loadedA, *loadedB, Language::English, ShownName(args[0]).toStdString(),
                                          ShownName(args[1]).toStdString());
        const std::string text = ImageDiffText(diff, Language::English);
        std::fwrite(text.data(), 1, text.size(), stdout);
        // Equal images exit 0 and any difference exits kFailed (1); the text is printed in both
        // cases.
        return diff.equal ? kOk : kFailed;
    },
    [](const Invocation& in) { return ArgumentFiles(in, {{"A", FileUse::Read}, {"B", FileUse::Read}}); },
    kUsage};

const Registrar registerDiff{kDiff};

} // namespace
} // namespace zr::cli
