// Any text as a channel list (CSV file or pasted spreadsheet rows): every row either is refused with a
// reason or gives cells the radio can hold, and writing the imported table out and reading it back
// gives the same table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "csv/channel_clipboard.h"
#include "csv/channel_csv.h"
#include "csv/channel_values.h"
#include "image/frequency.h"

using namespace zr;

namespace {

void CheckRow(const ChannelRow& row, Language lang) {
    if (row.rxFreq.empty()) {
        if (!(row == ChannelRow{})) std::abort();
        return;
    }
    if (!EncodeFrequency(row.rxFreq, FreqKind::Receive)) std::abort();
    if (!row.txFreq.empty() && !EncodeFrequency(row.txFreq, FreqKind::Transmit)) std::abort();
    for (const auto& [tone, side] : {std::pair{&row.rxTone, FreqKind::Receive}, std::pair{&row.txTone, FreqKind::Transmit}}) {
        // Whatever is taken reads back from the record as itself.
        const uint16_t code = ToneTextToCode(*tone, side);
        const uint8_t flags = side == FreqKind::Receive ? ToneTypesToFlags(*tone, "") : ToneTypesToFlags("", *tone);
        if (DecodeTone(code, flags, side, lang) != *tone) std::abort();
        const auto& list = ToneList(lang);
        if (std::find(list.begin(), list.end(), *tone) != list.end()) continue;
        // Off the list only a DCS code the record holds, in the form a radio read shows it.
        const std::string_view t = *tone;
        if (t.size() < 4 || t[0] != 'D' || (t.back() != 'N' && t.back() != 'I')) std::abort();
        const std::string_view digits = t.substr(1, t.size() - 2);
        if (AnyDcsCode(digits) != digits) std::abort();
    }
    if (!PowerIndex(row.power)) std::abort();
    // Any number the record holds, written as the decoder shows it.
    for (const std::string* sig : {&row.rxSignal, &row.txSignal}) {
        const auto n = EncodeSignallingNumber(*sig);
        if (!n || DecodeSignallingNumber(*n, lang) != *sig) std::abort();
    }
}

// A note a re-import may give: a value the radio holds that no list has, kept as it was.
bool KeptAsGiven(const std::string& note) {
    return note.ends_with("kept as given") || note.ends_with("按原样保留");
}

// What a text read as a channel list must give, and its table written out and read back.
void CheckImport(const ChannelImport& in, Language lang) {
    int given = 0;
    for (int i = 0; i < kMaxChannels; ++i) {
        if (in.given[size_t(i)]) ++given;
        else if (!(in.grid[size_t(i)] == ChannelRow{})) std::abort();
        CheckRow(in.grid[size_t(i)], lang);
    }
    if (given != in.imported) std::abort();
    for (const auto& r : in.rejected.first)
        if (r.reason.empty() || r.line < 2) std::abort();
    // Outside text is echoed quoted and cut: no control byte reaches a terminal, no line runs on.
    for (const auto& line : RejectedRowLines(in.rejected, lang)) {
        if (line.size() > 1000) std::abort();
        for (unsigned char c : line)
            if (c < 0x20 || c == 0x7F) std::abort();
    }

    if (in.imported > 0) {
        const CsvExport out = ExportChannelsCsv(in.grid, RadioSettings{}, lang);
        const Result<ChannelImport> back = ImportChannelsCsv(out.text, lang);
        if (!out.notes.empty() || !back || !back->rejected.empty() || !(back->grid == in.grid)) std::abort();
        for (const auto& note : back->notes)
            if (!KeptAsGiven(note)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Language lang = data[0] & 1 ? Language::Chinese : Language::English;
    const char delimiter = data[0] & 2 ? '\t' : ',';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    // A text refused whole imports nothing (the refusal holds no table) and says why.
    const Result<ChannelImport> read = ImportChannelsCsv(text, lang, delimiter);
    if (!read && read.error().empty()) std::abort();
    if (read) CheckImport(*read, lang);

    const Result<ChannelPaste> paste = PasteChannelRows(text, 1 + data[0] % 16, lang);
    if (!paste && paste.error().empty()) std::abort();
    if (!paste) return 0;
    for (const auto& [channel, row] : paste->rows) {
        if (channel < 1 || channel > kMaxChannels) std::abort();
        CheckRow(row, lang);
    }
    return 0;
}
