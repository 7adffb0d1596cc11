/*
 * Converts the channel grid to and from a CSV file whose columns follow kCsvColumns. Export builds
 * one record per non-empty channel with ExportRow, filling columns the channel does not use with
 * placeholders. CheckReadsBack then reads that record through ReadRow and adds a note for each
 * cell that would come back changed. Import maps header names to columns, ranks any wattage powers
 * in a first pass, and parses each row with ReadRow in a second pass, recording given, kept and
 * refused channels; ImportedTable merges that outcome into the previous grid.
 */
#include "csv/channel_csv.h"

#include <algorithm>
#include <optional>

#include "channels/frequency_entry.h"
#include "csv/channel_values.h"
#include "csv/delimited_text.h"
#include "image/frequency.h"
#include "image/quoted_input.h"

namespace zr {

// The header names in the order export writes them; Col indexes this array, so the two must keep
// the same order.
const std::array<const char*, kCsvColumnCount> kCsvColumns = {
    "Location", "Name",   "Frequency", "Duplex", "Offset",  "Tone",   "rToneFreq", "cToneFreq",
    "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep", "Skip", "Power",
    "Comment",  "URCALL", "RPT1CALL",  "RPT2CALL", "DVCODE", "RxSignal", "TxSignal"};

namespace {

// Positions in kCsvColumns, also used directly as field indexes in a record that export wrote.
enum Col {
    kLocation, kName, kFrequency, kDuplex, kOffset, kTone, kRToneFreq, kCToneFreq, kDtcsCode, kDtcsPolarity,
    kRxDtcsCode, kCrossMode, kMode, kTStep, kSkip, kPower, kComment, kUrcall, kRpt1call, kRpt2call, kDvcode,
    kRxSignal, kTxSignal
};

// One side of a channel's squelch as the CSV columns describe it.
enum class SideKind { None, Ctcss, Dcs };
struct Side {
    SideKind kind = SideKind::None;
    std::string value;   // "88.5" or "023"
    char polarity = 'N'; // 'N' or 'R' (a cell's "I")
};

// The cross modes: which kind each side is. The transmit side reads rToneFreq or DtcsCode, the receive
// side cToneFreq or RxDtcsCode.
struct CrossMode {
    const char* name;
    SideKind tx, rx;
};
// Seven entries, one for each pair of kinds except none/none and CTCSS/none, which export writes
// as the Tone modes "" and "Tone"; so every Cross lookup in ExportRow finds a name.
constexpr CrossMode kCrossModes[] = {
    {"Tone->Tone", SideKind::Ctcss, SideKind::Ctcss}, {"Tone->DTCS", SideKind::Ctcss, SideKind::Dcs},
    {"DTCS->Tone", SideKind::Dcs, SideKind::Ctcss},   {"->Tone", SideKind::None, SideKind::Ctcss},
    {"->DTCS", SideKind::None, SideKind::Dcs},        {"DTCS->", SideKind::Dcs, SideKind::None},
    {"DTCS->DTCS", SideKind::Dcs, SideKind::Dcs},
};

// What other tools write into columns a channel does not use; they refuse empty ones.
constexpr const char* kUnusedTone = "88.5";
constexpr const char* kUnusedDcs = "023";
// The Offset written when there is no offset, with the six decimals FormatMHz is given elsewhere.
constexpr const char* kMHzZero = "0.000000";

// Lowers ASCII letters only; every byte outside A-Z, UTF-8 included, passes unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
std::string LowerText(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

// Turns a grid tone cell into a CSV side. An unreadable cell sets *unreadable and gives a none
// side, the same as an empty or none cell.
Side SideOfCell(const std::string& cell, Language lang, FreqKind kind, bool* unreadable) {
    Side side;
    const Result<CellValue> v = ToneCell(cell, "", lang, kind);
    *unreadable = !v;
    if (!v || IsNoneText(v->cell)) return side;
    // A DCS cell is a D, the code, then a polarity letter: "D023I" gives value "023" and polarity
    // 'R'. Any other readable cell is a CTCSS frequency, kept as written.
    if (v->cell[0] == 'D') {
        side.kind = SideKind::Dcs;
        side.value = v->cell.substr(1, v->cell.size() - 2);
        side.polarity = v->cell.back() == 'I' ? 'R' : 'N';
    } else {
        side.kind = SideKind::Ctcss;
        side.value = v->cell;
    }
    return side;
}

// Two frequencies in Hz share a band when BandOfMHz gives the same low edge for their whole
// megahertz.
bool SameBand(int64_t a, int64_t b) { return BandOfMHz(a / 1'000'000).lowMHz == BandOfMHz(b / 1'000'000).lowMHz; }

// A none cell writes "0", a cell that EncodeSignallingNumber accepts writes its number, and
// anything else is written unchanged.
std::string SignallingColumn(const std::string& cell) {
    if (IsNoneText(cell)) return "0";
    const auto n = EncodeSignallingNumber(cell);
    return n ? std::to_string(*n) : cell;
}

std::vector<std::string> ExportRow(int channel, const ChannelRow& row, const RadioSettings& settings, Language lang,
                                   std::vector<std::string>& notes) {
    std::vector<std::string> f(kCsvColumnCount);
    const std::string prefix = Say(lang, "信道 ", "channel ") + std::to_string(channel) + ": ";
    // A receive frequency that cannot be parsed is written as 0.
    const int64_t rx = ParseMHz(row.rxFreq).value_or(0);
    f[kLocation] = std::to_string(channel);
    f[kFrequency] = FormatMHz(rx, 6);
    // Duplex: no transmit gives off; an equal transmit gives an empty Duplex and zero Offset; the
    // same band gives + or - with the difference (rx 145.500000 and tx 145.000000 give "-" and
    // 0.500000); different bands give split, with the transmit frequency itself in Offset.
    if (row.txFreq.empty()) {
        f[kDuplex] = "off";
        f[kOffset] = kMHzZero;
    } else {
        const int64_t tx = ParseMHz(row.txFreq).value_or(0);
        if (tx == rx) {
            f[kOffset] = kMHzZero;
        } else if (SameBand(tx, rx)) {
            f[kDuplex] = tx > rx ? "+" : "-";
            f[kOffset] = FormatMHz(tx > rx ? tx - rx : rx - tx, 6);
        } else {
            f[kDuplex] = "split";
            f[kOffset] = FormatMHz(tx, 6);
        }
    }

    bool badRx = false, badTx = false;
    const Side rxSide = SideOfCell(row.rxTone, lang, FreqKind::Receive, &badRx),
               txSide = SideOfCell(row.txTone, lang, FreqKind::Transmit, &badTx);
    if (badRx) notes.push_back(prefix + Say(lang, "接收亚音 ", "receive tone ") + QuotedInput(row.rxTone) +
                               Say(lang, " 不在亚音列表中，按无亚音写出", " is not in the tone list; written as none"));
    if (badTx) notes.push_back(prefix + Say(lang, "发射亚音 ", "transmit tone ") + QuotedInput(row.txTone) +
                               Say(lang, " 不在亚音列表中，按无亚音写出", " is not in the tone list; written as none"));
    // All four tone columns start at placeholders, because other tools refuse empty ones; each
    // branch below overwrites only the columns its mode reads.
    f[kRToneFreq] = f[kCToneFreq] = kUnusedTone;
    f[kDtcsCode] = f[kRxDtcsCode] = kUnusedDcs;
    f[kCrossMode] = "Tone->Tone";
    // Transmit polarity first, then receive; a non-DCS side contributes 'N'. The column is written
    // in every mode.
    f[kDtcsPolarity] = std::string{txSide.polarity, rxSide.polarity};
    // The first four branches are the modes with fixed columns. DTCS needs only equal codes,
    // because DtcsPolarity carries polarities that differ.
    if (txSide.kind == SideKind::None && rxSide.kind == SideKind::None) {
        f[kTone] = "";
    } else if (txSide.kind == SideKind::Ctcss && rxSide.kind == SideKind::None) {
        f[kTone] = "Tone";
        f[kRToneFreq] = txSide.value;
    } else if (txSide.kind == SideKind::Ctcss && rxSide.kind == SideKind::Ctcss && txSide.value == rxSide.value) {
        f[kTone] = "TSQL";
        f[kRToneFreq] = f[kCToneFreq] = txSide.value;
    } else if (txSide.kind == SideKind::Dcs && rxSide.kind == SideKind::Dcs && txSide.value == rxSide.value) {
        f[kTone] = "DTCS";
        f[kDtcsCode] = f[kRxDtcsCode] = txSide.value;
    } else {
        f[kTone] = "Cross";
        for (const CrossMode& m : kCrossModes)
            if (m.tx == txSide.kind && m.rx == rxSide.kind) f[kCrossMode] = m.name;
        if (txSide.kind == SideKind::Ctcss) f[kRToneFreq] = txSide.value;
        if (txSide.kind == SideKind::Dcs) f[kDtcsCode] = txSide.value;
        if (rxSide.kind == SideKind::Ctcss) f[kCToneFreq] = rxSide.value;
        if (rxSide.kind == SideKind::Dcs) f[kRxDtcsCode] = rxSide.value;
    }

    // Mode follows the radio-wide sysDev setting, not the channel.
    f[kMode] = settings.sysDev == 0 ? "NFM" : "FM";
    // For example, 145.500000 MHz (145500000 Hz) is a multiple of 5 kHz and gives 5.00, while
    // 145.006250 MHz leaves 1250 and gives 6.25.
    f[kTStep] = rx % 5000 == 0 ? "5.00" : "6.25";
    const auto level = PowerIndex(row.power);
    if (!level)
        notes.push_back(prefix + Say(lang, "未设功率，按高功率写出（保存时对讲机也得到高功率）",
                                     "no power level; written as High, which saving gives the radio too"));
    // Power is written with its English name whatever lang is, and a missing power is written as
    // level 0.
    f[kPower] = PowerText(level.value_or(0), Language::English);
    f[kRxSignal] = SignallingColumn(row.rxSignal);
    f[kTxSignal] = SignallingColumn(row.txSignal);
    return f;
}

// Watts rank against each other: the highest of the file is High, the lowest Low, any between Middle.
struct WattRange {
    std::optional<double> lowest, highest;
    void add(double w) {
        if (!lowest || w < *lowest) lowest = w;
        if (!highest || w > *highest) highest = w;
    }
    // Gives 0 for the highest wattage, 2 for the lowest and 1 for any between: 5, 2 and 1 W give
    // 0, 1 and 2. When the file holds a single wattage, that value is the highest and gives 0.
    int level(double w) const { return w == highest ? 0 : (w == lowest ? 2 : 1); }
};

struct RowReader {
    const std::vector<std::string>& fields;
    const std::array<int, kCsvColumnCount>& column; // field index of each column, -1 when absent
    std::string at(Col c) const {
        const int k = column[size_t(c)];
        // Cells are trimmed; a column missing from the header, or beyond the end of a short row,
        // reads as empty.
        return (k >= 0 && size_t(k) < fields.size()) ? std::string(Trimmed(fields[size_t(k)])) : std::string();
    }
};

// A row the radio can hold; a row refused gives the reason instead.
struct RowRead {
    std::optional<ChannelRow> row;  // nullopt: no frequency, the row leaves its channel empty
    std::vector<std::string> notes;
};

// Reads one record into grid cells in this order: frequency, duplex, tones, mode, power,
// signalling. The first cell that fails ends the read with its reason, and notes from the cell
// parsers gather in out.
Result<RowRead> ReadRow(const RowReader& in, const WattRange& watts, Language lang) {
    RowRead out;
    const std::string rxText = in.at(kFrequency);
    // An empty Frequency is not an error: row stays nullopt, and the importer leaves the channel
    // empty.
    if (rxText.empty()) return out;
    ChannelRow row;

    const Result<CellValue> rx = FrequencyCell(rxText, Say(lang, "接收频率", "receive frequency"), lang);
    if (!rx) return Fail(rx.error());
    if (!rx->note.empty()) out.notes.push_back(rx->note);
    row.rxFreq = rx->cell;

    const std::string duplex = LowerText(in.at(kDuplex)), offsetText = in.at(kOffset);
    const std::string txWhat = Say(lang, "发射频率", "transmit frequency");
    std::optional<std::string> txText;
    // An empty Duplex transmits on the receive frequency; + and - add or subtract Offset; split
    // takes Offset as the transmit frequency; off leaves txText unset, so the row gets no transmit
    // frequency. For example, 145.500000 with "-" and 0.600000 gives 144.900000.
    if (duplex.empty()) {
        txText = rxText;
    } else if (duplex == "+" || duplex == "-" || duplex == "split") {
        const auto offset = ParseStrictMHz(offsetText);
        if (!offset) return Fail("Offset " + QuotedInput(offsetText) + Say(lang, " 不是以MHz为单位的数", " is not a number of MHz"));
        const int64_t rxHz = *ParseStrictMHz(rxText);
        int64_t txHz = *offset;
        if (duplex == "+") txHz = rxHz + *offset;
        if (duplex == "-") txHz = rxHz - *offset;
        // Only "-" can take the frequency below zero.
        if (txHz < 0) return Fail(Say(lang, "发射频率低于 0 MHz", "transmit frequency below 0 MHz"));
        txText = FormatMHz(txHz, 6);
    } else if (duplex != "off") {
        return Fail("Duplex " + QuotedInput(in.at(kDuplex)) + Say(lang, " 无法识别（应为 空、+、-、split、off）",
                                                              " is not one of \"\", +, -, split, off"));
    }
    if (txText) {
        const Result<CellValue> tx = FrequencyCell(*txText, txWhat, lang, FreqKind::Transmit);
        if (!tx) return Fail(tx.error());
        if (!tx->note.empty()) out.notes.push_back(tx->note);
        row.txFreq = tx->cell;
    }

    // Tone mode -> what each side is and which column it reads.
    const std::string tone = LowerText(in.at(kTone));
    SideKind txKind = SideKind::None, rxKind = SideKind::None;
    // The defaults are the Cross columns: rToneFreq and DtcsCode for transmit, cToneFreq and
    // RxDtcsCode for receive.
    Col txCtcss = kRToneFreq, rxCtcss = kCToneFreq, rxDcs = kRxDtcsCode;
    if (tone == "tone") {
        txKind = SideKind::Ctcss;
    } else if (tone == "tsql") {
        // In TSQL both sides read cToneFreq, which matches export writing the same tone into both
        // columns.
        txKind = rxKind = SideKind::Ctcss;
        txCtcss = kCToneFreq;
    } else if (tone == "dtcs") {
        txKind = rxKind = SideKind::Dcs;
        // In DTCS both sides read DtcsCode, and RxDtcsCode is ignored.
        rxDcs = kDtcsCode;
    } else if (tone == "cross") {
        const std::string mode = in.at(kCrossMode);
        const CrossMode* found = nullptr;
        for (const CrossMode& m : kCrossModes)
            if (LowerText(m.name) == LowerText(mode)) found = &m;
        if (!found) return Fail("CrossMode " + QuotedInput(mode) + Say(lang, " 无法识别", " is not a cross mode"));
        txKind = found->tx;
        rxKind = found->rx;
    } else if (!tone.empty()) {
        return Fail("Tone " + QuotedInput(in.at(kTone)) + Say(lang, " 无法识别（应为 空、Tone、TSQL、DTCS、Cross）",
                                                         " is not one of \"\", Tone, TSQL, DTCS, Cross"));
    }
    std::string polarity = in.at(kDtcsPolarity);
    // A missing polarity means NN.
    if (polarity.empty()) polarity = "NN";
    // Clearing bit 0x20 upper-cases ASCII letters, so "nr" is accepted as NR.
    for (char& c : polarity) c = char(c & ~0x20);
    const bool polarityOk = polarity.size() == 2 && (polarity[0] == 'N' || polarity[0] == 'R') &&
                            (polarity[1] == 'N' || polarity[1] == 'R');
    // A malformed polarity is refused only when some side is DCS, since no other case uses it.
    if (!polarityOk && (txKind == SideKind::Dcs || rxKind == SideKind::Dcs))
        return Fail("DtcsPolarity " + QuotedInput(in.at(kDtcsPolarity)) +
                    Say(lang, " 应为 NN、NR、RN 或 RR", " must be NN, NR, RN or RR"));
    // Builds one side's grid cell: the none text for no tone, the radio's own CTCSS text when
    // CtcssIndex finds the tone, or a DcsCell for the code, with polarity R becoming the cell's I.
    auto sideCell = [&](SideKind kind, Col ctcssCol, Col dcsCol, char pol, FreqKind side, const char* zhWhat,
                        const char* enWhat) -> Result<std::string> {
        const std::string what = Say(lang, zhWhat, enWhat);
        if (kind == SideKind::None) return NoneText(lang);
        if (kind == SideKind::Ctcss) {
            const std::string v = in.at(ctcssCol);
            const auto i = CtcssIndex(v);
            if (!i)
                return Fail(what + " CTCSS " + QuotedInput(v) +
                            Say(lang, " 不在对讲机的亚音列表中", " is not one of the radio's CTCSS tones"));
            return std::string(kCtcssTones[*i].text);
        }
        const std::string v = in.at(dcsCol);
        const auto code = AnyDcsCode(v);
        if (!code)
            return Fail(what + " DCS " + QuotedInput(v) +
                        Say(lang, " 不是对讲机的数字亚音", " is not one of the radio's DCS codes"));
        Result<CellValue> cell = DcsCell(*code, pol == 'R' ? 'I' : 'N', what, lang, side);
        if (!cell) return Fail(cell.error());
        if (!cell->note.empty()) out.notes.push_back(cell->note);
        return std::move(cell->cell);
    };
    // A malformed polarity can only get this far when no side is DCS; it then falls back to N.
    const char txPolarity = polarity.size() == 2 ? polarity[0] : 'N';
    const char rxPolarity = polarity.size() == 2 ? polarity[1] : 'N';
    const Result<std::string> txTone = sideCell(txKind, txCtcss, kDtcsCode, txPolarity, FreqKind::Transmit, "发射亚音",
                                              "transmit tone");
    if (!txTone) return Fail(txTone.error());
    const Result<std::string> rxTone = sideCell(rxKind, rxCtcss, rxDcs, rxPolarity, FreqKind::Receive, "接收亚音",
                                              "receive tone");
    if (!rxTone) return Fail(rxTone.error());
    row.txTone = *txTone;
    row.rxTone = *rxTone;

    const std::string mode = LowerText(in.at(kMode));
    // Empty, FM, NFM and Auto are accepted; the mode itself is not kept in the row.
    if (!(mode.empty() || mode == "fm" || mode == "nfm" || mode == "auto"))
        return Fail("Mode " + QuotedInput(in.at(kMode)) + Say(lang, "：对讲机只能用 FM", ": the radio works in FM only"));

    const std::string power = in.at(kPower);
    int level = 0;
    // A named level takes precedence; otherwise a wattage is ranked by WattRange against the
    // file's other wattages, and an empty cell gives level 0.
    if (const auto named = PowerLevel(power)) {
        level = *named;
    } else if (const auto w = Watts(power)) {
        level = watts.level(*w);
    } else if (!power.empty()) {
        return Fail("Power " + QuotedInput(power) + Say(lang, " 无法识别（应为 High、Middle、Low 或瓦数）",
                                                  " is not High, Middle, Low or watts"));
    }
    row.power = PowerText(level, lang);

    const Result<CellValue> rxSig = SignallingCell(in.at(kRxSignal), "RxSignal", lang);
    if (!rxSig) return Fail(rxSig.error());
    const Result<CellValue> txSig = SignallingCell(in.at(kTxSignal), "TxSignal", lang);
    if (!txSig) return Fail(txSig.error());
    for (const CellValue* v : {&*rxSig, &*txSig})
        if (!v->note.empty()) out.notes.push_back(v->note);
    row.rxSignal = rxSig->cell;
    row.txSignal = txSig->cell;
    out.row = std::move(row);
    return out;
}

// Cells that mean the same whichever language wrote them.
bool SameCell(const std::string& a, const std::string& b) {
    // Two spellings of none, or two power names that PowerIndex maps to one level, count as equal,
    // so a cell is not reported as changed merely because it comes back in the other language.
    if (a == b || (IsNoneText(a) && IsNoneText(b))) return true;
    const auto pa = PowerIndex(a), pb = PowerIndex(b);
    return pa && pa == pb;
}

// What import makes of a written row must be the channel that was written; where the file cannot
// carry a value, the dealer is told now, not after a re-import has changed the channel.
void CheckReadsBack(int channel, const ChannelRow& row, const std::vector<std::string>& fields, Language lang,
                    std::vector<std::string>& notes, size_t notesBefore) {
    std::array<int, kCsvColumnCount> column;
    // Export writes every column in kCsvColumns order, so column c is field c.
    for (int c = 0; c < kCsvColumnCount; ++c) column[size_t(c)] = c;
    // An empty WattRange is enough here because export writes power as a level name, not in watts.
    const Result<RowRead> back = ReadRow(RowReader{fields, column}, {}, lang);
    const std::string prefix = Say(lang, "信道 ", "channel ") + std::to_string(channel) + ": ";
    // If import would refuse the record or find no frequency in it, a single note is added and no
    // cell-by-cell comparison follows.
    if (!back || !back->row) {
        notes.push_back(prefix + Say(lang, "导入时此行会被拒绝：", "import would refuse this row: ") + back.error());
        return;
    }
    const struct {
        const std::string ChannelRow::*cell;
        const char* chinese;
        const char* english;
    } kFields[] = {
        {&ChannelRow::rxFreq, "接收频率", "receive frequency"}, {&ChannelRow::txFreq, "发射频率", "transmit frequency"},
        {&ChannelRow::rxTone, "接收亚音", "receive tone"},      {&ChannelRow::txTone, "发射亚音", "transmit tone"},
        {&ChannelRow::power, "功率", "power"},                  {&ChannelRow::rxSignal, "接收尾音", "receive signalling"},
        {&ChannelRow::txSignal, "发射尾音", "transmit signalling"},
    };
    for (const auto& f : kFields) {
        const std::string& was = row.*f.cell;
        const std::string& comes = *back->row.*f.cell;
        if (SameCell(was, comes)) continue;
        const std::string name = Say(lang, f.chinese, f.english);
        // Said already, in the words of its own rule.
        bool said = false;
        // Only the notes added for this channel, from notesBefore on, are searched for the cell's
        // name.
        for (size_t k = notesBefore; k < notes.size(); ++k) said |= notes[k].find(name) != std::string::npos;
        if (said) continue;
        notes.push_back(prefix + name + " " + (was.empty() ? Say(lang, "（空）", "(empty)") : was) +
                        Say(lang, " 无法由CSV带回，导入后为 ", " does not survive the CSV; it imports as ") +
                        (comes.empty() ? Say(lang, "（空）", "(empty)") : comes));
    }
}

} // namespace

// Writes the header first, then one record per channel that has a receive frequency; channels
// counts those records. Each channel's export notes and read-back notes sit together in notes.
CsvExport ExportChannelsCsv(const ChannelGrid& grid, const RadioSettings& settings, Language lang) {
    CsvExport out;
    out.text = JoinRecord(std::vector<std::string>(kCsvColumns.begin(), kCsvColumns.end()), ',');
    for (int i = 1; i <= kMaxChannels; ++i) {
        const ChannelRow& row = grid[size_t(i - 1)];
        if (row.rxFreq.empty()) continue;
        const size_t notesBefore = out.notes.size();
        const std::vector<std::string> fields = ExportRow(i, row, settings, lang, out.notes);
        CheckReadsBack(i, row, fields, lang, out.notes, notesBefore);
        out.text += JoinRecord(fields, ',');
        ++out.channels;
    }
    return out;
}

namespace {
std::string MoreLine(size_t more, Language lang) {
    return Say(lang, "……另有 ", "... and ") + std::to_string(more) + Say(lang, " 行", " more");
}
} // namespace

std::string RejectedRowText(const RejectedRow& row, Language lang) {
    std::string t = Say(lang, "第 ", "line ") + std::to_string(row.line) + Say(lang, " 行", "");
    if (!row.location.empty()) t += " (Location " + QuotedInput(row.location) + ")";
    t += Say(lang, "：", ": ") + row.reason;
    if (row.keeps)
        t += Say(lang, "；信道 ", "; channel ") + std::to_string(row.keeps) + Say(lang, " 保持原样", " stays as it was");
    return t;
}

void RejectedRows::add(RejectedRow row) {
    // Only the first kKept rows are stored, but count includes every row, so RejectedRowLines can
    // say how many were left out.
    if (first.size() < kKept) first.push_back(std::move(row));
    ++count;
}

std::vector<std::string> RejectedRowLines(const RejectedRows& rows, Language lang, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const RejectedRow& row : rows.first) lines.push_back(prefix + RejectedRowText(row, lang));
    if (rows.count > rows.first.size()) lines.push_back(MoreLine(rows.count - rows.first.size(), lang));
    return lines;
}

std::vector<std::string> CappedLines(std::vector<std::string> lines, size_t shown, Language lang) {
    // For example, 12 lines with shown 10 give the first 10 lines and then "... and 2 more".
    if (lines.size() <= shown) return lines;
    const size_t more = lines.size() - shown;
    lines.resize(shown);
    lines.push_back(MoreLine(more, lang));
    return lines;
}

// A channel the file gives takes its new row, a channel whose row was refused keeps its earlier
// row, and every other channel ends empty, including those the file leaves out and those with an
// empty Frequency.
ChannelGrid ImportedTable(const ChannelGrid& before, const ChannelImport& in) {
    ChannelGrid after{};
    for (size_t i = 0; i < after.size(); ++i) {
        if (in.given[i]) after[i] = in.grid[i];
        else if (in.kept[i]) after[i] = before[i];
    }
    return after;
}

Result<ChannelImport> ImportChannelsCsv(std::string_view text, Language lang, char delimiter) {
    ChannelImport out;
    // Blank lines before the header or between rows carry nothing.
    auto nextRow = [](DelimitedReader& reader, TextRecord& record) {
        while (reader.next(record))
            if (!record.blank()) return true;
        return false;
    };
    DelimitedReader reader(text, delimiter);
    TextRecord header;
    if (!nextRow(reader, header)) return Fail(Say(lang, "文件中没有信道表", "the text holds no channel list"));
    std::array<int, kCsvColumnCount> column;
    column.fill(-1);
    // Header names match trimmed and case-insensitively; when a name repeats, its first column is
    // used.
    for (size_t k = 0; k < header.fields.size(); ++k)
        for (int c = 0; c < kCsvColumnCount; ++c)
            if (column[size_t(c)] < 0 && LowerText(Trimmed(header.fields[k])) == LowerText(kCsvColumns[size_t(c)]))
                column[size_t(c)] = int(k);
    if (column[kLocation] < 0 || column[kFrequency] < 0)
        return Fail(Say(lang, "第一行应为列名，且至少包含 Location 和 Frequency",
                        "the first line must name the columns, Location and Frequency among them"));
    // The text is read twice, one record at a time: first the watts, then the rows.
    const DelimitedReader rowsStart = reader;
    WattRange watts;
    if (const int power = column[kPower]; power >= 0)
        for (TextRecord record; nextRow(reader, record);) {
            // Named levels and rows too short for the column are skipped; wattages from every row
            // count, including rows refused later.
            if (size_t(power) >= record.fields.size() || PowerLevel(record.fields[size_t(power)])) continue;
            if (const auto w = Watts(record.fields[size_t(power)])) watts.add(*w);
        }
    reader = rowsStart;
    std::array<int, kMaxChannels> lineOf{};
    for (TextRecord record; nextRow(reader, record);) {
        const RowReader in{record.fields, column};
        RejectedRow rejected{record.line, in.at(kLocation), {}};
        // Each later record is refused the same way, each one naming the line of the quote.
        if (reader.unclosedQuoteLine()) {
            // The open quote took the rest of the text into one field: nothing of it can be trusted.
            rejected.reason = Say(lang, "第 ", "the quote opened on line ") + std::to_string(reader.unclosedQuoteLine()) +
                              Say(lang, " 行的引号没有闭合", " is never closed");
            out.rejected.add(std::move(rejected));
            continue;
        }
        const std::string loc = in.at(kLocation);
        int channel = 0;
        // Only 1 to 3 digits are converted, so stoi cannot overflow or throw: "007" is channel 7,
        // while "1.0", "-1" and "0" are refused.
        if (!loc.empty() && loc.size() <= 3 && loc.find_first_not_of("0123456789") == std::string::npos)
            channel = std::stoi(loc);
        // A bad Location refuses the row without keeping any channel, since no channel can be
        // named.
        if (channel < 1 || channel > kMaxChannels) {
            rejected.reason = Say(lang, "Location 应为 1-16（对讲机有 16 个信道）",
                                  "Location must be 1-16 (the radio has 16 channels)");
            out.rejected.add(std::move(rejected));
            continue;
        }
        Result<RowRead> outcome = ReadRow(in, watts, lang);
        if (!outcome) {
            rejected.reason = outcome.error();
            // A row refused for its content keeps its channel's earlier value, unless the channel
            // is given elsewhere.
            rejected.keeps = channel;
            out.kept[size_t(channel - 1)] = true;
            out.rejected.add(std::move(rejected));
            continue;
        }
        // An empty Frequency marks the channel neither given nor kept, so ImportedTable empties
        // it.
        if (!outcome->row) continue; // no frequency: the channel stays empty
        // With a duplicate Location, the first row that reads wins; the later one is refused and
        // keeps nothing.
        if (out.given[size_t(channel - 1)]) {
            rejected.reason = Say(lang, "该信道已由第 ", "channel already given on line ") +
                              std::to_string(lineOf[size_t(channel - 1)]) + Say(lang, " 行给出", "");
            out.rejected.add(std::move(rejected));
            continue;
        }
        // Notes are carried only for rows that are imported.
        for (auto& note : outcome->notes)
            out.notes.push_back(Say(lang, "第 ", "line ") + std::to_string(record.line) + Say(lang, " 行：", ": ") + note);
        out.grid[size_t(channel - 1)] = std::move(*outcome->row);
        out.given[size_t(channel - 1)] = true;
        lineOf[size_t(channel - 1)] = record.line;
        ++out.imported;
    }
    // A channel that a later row gives is not kept, whatever an earlier refused row said.
    for (size_t i = 0; i < out.kept.size(); ++i) out.kept[i] = out.kept[i] && !out.given[i];
    for (RejectedRow& row : out.rejected.first)
        if (row.keeps && out.given[size_t(row.keeps - 1)]) row.keeps = 0;
    return out;
}

} // namespace zr
