// zrtool export-csv and import-csv: the channel table as the CSV file other programming tools exchange.
#include <cstdio>

#include "cli/cli.h"
#include "csv/channel_csv.h"
#include "csv/table_change.h"
#include "files/image_file.h"
#include "files/image_file_io.h"
#include "image/image_origin.h"
#include "image/radio_model.h"
#include "platform/native_names.h"
#include "platform/regular_file.h"

namespace zr::cli {
namespace {

// import-csv wrote OUT but left rows out: scripts can tell this from a clean import and from a failure.
constexpr int kSomeRowsRejected = 3;
// Row messages shown before the rest is only counted.
constexpr size_t kShownLines = 20;

// Prints one line on stderr as "zrtool <command>: <line>". Notes, warnings and rejected rows go
// there, so stdout carries only the count line of export-csv or the table summary of import-csv.
void Say(const char* command, const std::string& line) {
    std::fprintf(stderr, "zrtool %s: %s\n", command, line.c_str());
}

// Declared ahead so each run lambda can pass its own command to UsageError inside the initializer
// that defines that command.
extern const Command kExportCsv, kImportCsv;

const Command kExportCsv{
    QStringLiteral("export-csv"), QStringLiteral("export-csv IN OUT.csv"),
    QStringLiteral("write the channel table of IN (.Pex or .Rox) as a CSV channel list"),
    QStringLiteral("The columns are those of the generic CSV format of multi-radio programming tools:\n"
                   "  Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,\n"
                   "  RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n"
                   "followed by RxSignal,TxSignal (the signalling entry of each side, 0 for none).\n"
                   "Values the file cannot carry as the radio holds them are noted on stderr.\n"
                   "OUT.csv never replaces an image: a name ending in .Pex or .Rox, or a file holding an\n"
                   "image, is refused as a usage error.\n"
                   "Exit status 0 when written, 1 when IN cannot be read or OUT cannot be written, 2 for\n"
                   "usage errors.\n"),
    {},
    [](const Invocation& in) -> int {
        const QStringList& args = in.args;
        // Exactly two positional arguments; anything else exits 2 before IN is read.
        if (args.size() != 2) return UsageError(kExportCsv, QStringLiteral("expects IN and OUT.csv"));
        const auto loaded = LoadImageArgument(args[0]);
        if (!loaded) return Fail(ErrorText(loaded));
        const Image& image = *loaded;
        // The decoded grid and settings, in English, are all the exporter is given.
        const auto radio = DecodeImage(image, Language::English);
        const CsvExport out = ExportChannelsCsv(radio.grid, radio.settings, Language::English);
        // The notes are printed only after this save succeeds, so a failed write reports just the
        // failure and exits 1.
        const auto saved = SaveFileContent(args[1], QByteArray::fromStdString(out.text));
        if (!saved) return Fail(QStringLiteral("%1: not written: %2").arg(ShownName(args[1]), ErrorText(saved)));
        for (const auto& note : out.notes) Say("export-csv", "note: " + note);
        // The count comes from the exporter's result, not from the grid's size.
        std::printf("%d channels written to %s\n", out.channels, qUtf8Printable(ShownName(args[1])));
        return kOk;
    },
    [](const Invocation& in) {
        // ArgumentFiles returns fewer entries when OUT was not given, so the size check keeps
        // files[1] in range. Marking OUT notAnImage is how a name or file holding an image is
        // refused, as the help says.
        auto files = ArgumentFiles(in, {{"IN", FileUse::Read}, {"OUT", FileUse::Write}});
        if (files.size() > 1) files[1].notAnImage = true;
        return files;
    }};

const Command kImportCsv{
    QStringLiteral("import-csv"), QStringLiteral("import-csv IN CSV OUT [--dry-run] [--force]"),
    QStringLiteral("replace the channel table of IN with the channels of CSV, write OUT"),
    QStringLiteral("CSV is a channel list as export-csv writes it or as other programming tools do; columns\n"
                   "go by name, Location 1-16 picks the channel, rows without a Frequency leave their\n"
                   "channel empty. Everything outside the channel table (settings, trims, signalling)\n"
                   "comes from IN, and so do the record bytes no editor shows.\n"
                   "What OUT holds afterwards, channel by channel against IN, is printed on stdout.\n"
                   "Rows the radio cannot hold are reported on stderr, line by line with the reason;\n"
                   "their channels stay as IN holds them and the other rows import.\n"
                   "Exit status: 0 every row imported and OUT written; 3 OUT written but some rows were\n"
                   "rejected; 1 nothing imported or a file could not be read or written (OUT is then\n"
                   "not written), or stdout or stderr could not be written (1 then wins over 0 and 3;\n"
                   "what the import did stands, OUT included, and stderr, when it works, says the status\n"
                   "it ended with); 2 usage errors. OUT ends in .Pex or .Rox and may be IN.\n"
                   "An IN that fails its checks is refused: OUT would pass them with the damage in it, and a\n"
                   "write would then put it into a radio. --force imports it all the same (OUT stays damaged\n"
                   "only in what it carries over; check it before writing).\n"),
    {{QStringLiteral("dry-run"), QStringLiteral("report what the import would do and write nothing")},
     {QStringLiteral("force"), QStringLiteral("import into an IN that fails its checks")}},
    [](const Invocation& line) -> int {
        const QStringList& args = line.args;
        const bool dryRun = line.isSet(QStringLiteral("dry-run"));
        // Both usage checks run before any file is opened, so a bad command line exits 2 with
        // nothing read.
        if (args.size() != 3) return UsageError(kImportCsv, QStringLiteral("expects IN, CSV and OUT"));
        if (!KnownEnding(args[2]))
            return UsageError(kImportCsv, QStringLiteral("OUT must end in .Pex or .Rox"));
        const auto loaded = LoadImageArgument(args[0]);
        if (!loaded) return Fail(ErrorText(loaded));
        const Image& image = *loaded;
        // The encoder seals every checksum: OUT would hide what is wrong with IN.
        if (const ImageOrigin origin = OriginOfFile(image); origin.damage.damaged()) {
            const std::string failing = FailingChecks(*origin.damage.arrived);
            // Without --force the run stops with exit 1 and writes nothing. With --force it goes
            // on after a warning line on stderr.
            if (!line.isSet(QStringLiteral("force")))
                return Fail(QStringLiteral("%1 fails its checks (%2); nothing imported, %3 not written: OUT would pass "
                                           "its checks with the damage sealed in (--force imports anyway)")
                                .arg(ShownName(args[0]), QString::fromStdString(failing), ShownName(args[2])));
            Say("import-csv", "warning: " + ShownName(args[0]).toStdString() + " fails its checks (" + failing +
                                  "); imported as --force asks: OUT passes its checks with the damage sealed in");
        }
        qint64 tooLarge = 0;
        // The read is capped at kMaxChannelListBytes. When the file is over the cap, tooLarge is
        // set to its size, and a positive value picks the "far too large" message instead of the
        // plain error text.
        const auto csvFile = ReadRegularFile(args[1], kMaxChannelListBytes, &tooLarge);
        if (!csvFile) {
            if (tooLarge > 0)
                return Fail(QStringLiteral("%1: %2 bytes is far too large for a channel list (at most %3); nothing imported")
                                .arg(ShownName(args[1]))
                                .arg(tooLarge)
                                .arg(kMaxChannelListBytes));
            return Fail(QStringLiteral("%1: %2").arg(ShownName(args[1]), ErrorText(csvFile)));
        }
        const QByteArray& csv = *csvFile;

        const auto radio = DecodeImage(image, Language::English);
        // A CSV that cannot be parsed at all fails here with exit 1. Rows the radio cannot hold
        // are not failures: they land in in.rejected and the other rows still import.
        const Result<ChannelImport> read =
            ImportChannelsCsv(std::string_view(csv.constData(), size_t(csv.size())), Language::English);
        if (!read) return Fail(QStringLiteral("%1: %2").arg(ShownName(args[1]), ErrorText(read)));
        const ChannelImport& in = *read;
        // Every rejected row is printed with its reason. The notes are capped by CappedLines at
        // kShownLines (20); the rest are only counted.
        for (const auto& line : RejectedRowLines(in.rejected, Language::English, "rejected ")) Say("import-csv", line);
        for (const auto& note : CappedLines(in.notes, kShownLines, Language::English)) Say("import-csv", "note: " + note);
        // A CSV where no row imported exits 1 and writes nothing, with or without --dry-run.
        if (in.imported == 0)
            return Fail(QStringLiteral("%1: no channel imported; %2 not written").arg(ShownName(args[1]), ShownName(args[2])));

        // Only the first channelsShown rows are copied from IN; later rows stay value-initialised.
        // For example, with channelsShown 10, rows 11 and up of before start empty whatever IN's
        // bytes hold there.
        ChannelGrid before{};
        for (int i = 0; i < radio.channelsShown; ++i) before[size_t(i)] = radio.grid[size_t(i)];
        // Channels of rejected rows keep what before holds, as the help promises.
        const ChannelGrid table = ImportedTable(before, in);
        RadioSettings settings = radio.settings;
        if (!radio.plDevKnown) settings.plDev = -1; // bits 00 name no entry: left as IN has them
        // The radio's channel list has no holes: the encoder keeps IN's record (or puts a blank one) in a
        // channel the table leaves empty below the last one, and the lines below say which.
        const auto encoded = EncodeImage(radio.sections, settings, table, [](const std::string&) { return true; });
        if (!encoded) return Fail(ErrorText(encoded));
        // What is said is read back from the image that is written, not from the table it came from.
        const auto written = DecodeImage(encoded->memory, Language::English);
        // The comparison uses the grid decoded from the encoded memory. It therefore shows the
        // channels the encoder kept or blanked, not the table that was asked for.
        const TableChange change = CompareTables(before, written.grid);
        std::string summary = TableChangeText(change, Language::English);
        // Gaps come from comparing against the table that was asked for, since the written grid
        // has none. Gap numbers are 1-based, so gap 5 reads written.grid[4]. The message says IN's
        // record stayed when that row equals before's row, and otherwise shows the blank channel.
        // Each line ends in "\r\n".
        for (int gap : CompareTables(before, table).gaps) {
            const ChannelRow& held = written.grid[size_t(gap - 1)];
            summary += "Channel " + std::to_string(gap) +
                       " has no row in the CSV but channels follow it; the radio's channels have no gaps, so " +
                       (held == before[size_t(gap - 1)] ? std::string("it keeps what IN holds there")
                                                        : "it is the blank channel " + ChannelRowText(held)) +
                       ".\r\n";
        }
        // The summary is printed before the dry-run branch, so --dry-run reports exactly what a
        // real run would write.
        std::fwrite(summary.data(), 1, summary.size(), stdout);
        // A dry run ends with the same 0 or 3 a real run would give, without touching OUT.
        if (dryRun) return in.rejected.empty() ? kOk : kSomeRowsRejected;

        // OUT is saved only after every check passed and the summary was printed. A save failure
        // exits 1 even when some rows were rejected.
        const auto saved = SaveImageFile(args[2], encoded->memory);
        if (!saved) return Fail(QStringLiteral("%1: not written: %2").arg(ShownName(args[2]), ErrorText(saved)));
        Done(ShownName(args[2]) + QStringLiteral(" written"));
        return in.rejected.empty() ? kOk : kSomeRowsRejected;
    },
    [](const Invocation& in) {
        return ArgumentFiles(in, {{"IN", FileUse::Read}, {"CSV", FileUse::Read}, {"OUT", FileUse::Write, "IN"}});
    }};

// Each registrar is built during static initialisation and given one of the two commands.
const Registrar registerExportCsv{kExportCsv}, registerImportCsv{kImportCsv};

} // namespace
} // namespace zr::cli
