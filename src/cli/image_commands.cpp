// zrtool new, show, check, convert: image files without a radio.
#include <cstdio>

#include "cli/cli.h"
#include "files/image_file_io.h"
#include "image/default_image.h"
#include "platform/native_names.h"
#include "report/radio_json.h"
#include "report/radio_report.h"

namespace zr::cli {
namespace {

// Shared by new and convert. It prints "<name> written" and exits 0 on success. On failure it
// exits 1 with the save's error text and prints no "written" line.
int Write(const QString& path, const Image& image) {
    const auto saved = SaveImageFile(path, image);
    if (!saved) return Fail(QStringLiteral("%1: not written: %2").arg(ShownName(path), ErrorText(saved)));
    Done(ShownName(path) + QStringLiteral(" written"));
    return kOk;
}

// Declared ahead so each run lambda can pass its own command to UsageError.
extern const Command kNew, kShow, kCheck, kConvert;

const Command kNew{
    QStringLiteral("new"), QStringLiteral("new OUT"),
    QStringLiteral("write the built-in start-up image to OUT (.Pex or .Rox)"),
    QStringLiteral("The format follows the ending of OUT, in any case.\n"), {},
    [](const Invocation& in) -> int {
        const QStringList& args = in.args;
        if (args.size() != 1) return UsageError(kNew, QStringLiteral("expects one file name"));
        // The ending is checked before anything is built, so a bad OUT exits 2. The format then
        // follows that ending.
        if (!KnownEnding(args[0])) return UsageError(kNew, QStringLiteral("OUT must end in .Pex or .Rox"));
        return Write(args[0], DefaultImage());
    },
    [](const Invocation& in) { return ArgumentFiles(in, {{"OUT", FileUse::Write}}); }};

const Command kShow{
    QStringLiteral("show"), QStringLiteral("show FILE [--json]"),
    QStringLiteral("print the radio in FILE: identity, settings, channels"),
    QString(), {{QStringLiteral("json"), QStringLiteral("print one JSON object instead, for scripts")}},
    [](const Invocation& in) -> int {
        const QStringList& args = in.args;
        const bool json = in.isSet(QStringLiteral("json"));
        if (args.size() != 1) return UsageError(kShow, QStringLiteral("expects one file name"));
        const auto loaded = LoadImageArgument(args[0]);
        if (!loaded) return Fail(ErrorText(loaded));
        const Image& image = *loaded;
        // With --json the object gets a trailing newline, and the QString is converted to
        // std::string so both forms are printed by the same fwrite.
        const std::string out = json ? (RadioJson(image) + "\n").toStdString() : RadioText(image);
        std::fwrite(out.data(), 1, out.size(), stdout);
        return kOk;
    },
    [](const Invocation& in) { return ArgumentFiles(in, {{"FILE", FileUse::Read}}); }};

const Command kCheck{
    QStringLiteral("check"), QStringLiteral("check FILE"),
    QStringLiteral("check the checksums, the signalling address and the two counts of FILE"),
    QStringLiteral("Exit status 0 when all hold, 1 otherwise.\n"), {},
    [](const Invocation& in) -> int {
        const QStringList& args = in.args;
        if (args.size() != 1) return UsageError(kCheck, QStringLiteral("expects one file name"));
        const auto loaded = LoadImageArgument(args[0]);
        if (!loaded) return Fail(ErrorText(loaded));
        const Image& image = *loaded;
        // ChecksumLines sets ok. Its lines are printed whether or not the checks hold, and the
        // result only picks exit 0 or 1.
        bool ok = false;
        const std::string out = ChecksumLines(image, &ok);
        std::fwrite(out.data(), 1, out.size(), stdout);
        return ok ? kOk : kFailed;
    },
    [](const Invocation& in) { return ArgumentFiles(in, {{"FILE", FileUse::Read}}); }};

const Command kConvert{
    QStringLiteral("convert"), QStringLiteral("convert IN OUT"),
    QStringLiteral("convert between .Pex and .Rox (by the endings), byte for byte"),
    QStringLiteral("The image is not changed in any way.\n"), {},
    [](const Invocation& in) -> int {
        const QStringList& args = in.args;
        if (args.size() != 2) return UsageError(kConvert, QStringLiteral("expects IN and OUT"));
        // OUT's ending is checked before IN is loaded, so a bad OUT name exits 2 without reading
        // anything.
        if (!KnownEnding(args[1])) return UsageError(kConvert, QStringLiteral("OUT must end in .Pex or .Rox"));
        const auto loaded = LoadImageArgument(args[0]);
        if (!loaded) return Fail(ErrorText(loaded));
        const Image& image = *loaded;
        // The loaded image goes to Write untouched; only OUT's ending decides the file format.
        return Write(args[1], image);
    },
    [](const Invocation& in) { return ArgumentFiles(in, {{"IN", FileUse::Read}, {"OUT", FileUse::Write}}); }};

// Each registrar is built during static initialisation and given one of the four commands.
const Registrar registerNew{kNew}, registerShow{kShow}, registerCheck{kCheck}, registerConvert{kConvert};

} // namespace
} // namespace zr::cli
