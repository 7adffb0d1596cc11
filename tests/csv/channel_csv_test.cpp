/*
 * Tests the channel list as CSV. ExportChannelsCsv writes a decoded grid under the columns of
 * kHeader. ImportChannelsCsv reads that file or one from another tool back into a grid, refusing
 * bad rows one by one with their line numbers and noting values it changed. The helpers build
 * grids and images that hold every tone mode, every signalling number and every DCS code.
 * ExpectRoundTrip requires decode, export, import and encode to give back the same channel bytes,
 * and notes and refusals are also checked in Chinese.
 */
#include "csv/channel_csv.h"

#include <gtest/gtest.h>

#include "csv/delimited_text.h"
#include "csv_test_support.h"
#include "image/default_image.h"
#include "image/hex.h"
#include "image/memory_map.h"

using namespace zr;
using namespace zr::test;

namespace {

// The exported header. Import finds columns by name, so other files may reorder or leave some out.
const std::string kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
    "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,RxSignal,TxSignal";

ChannelRow Row(std::string rx, std::string tx, std::string rxTone, std::string txTone, std::string power = "High",
               std::string rxSig = "None", std::string txSig = "None") {
    // Argument order follows ChannelRow's fields: receive and transmit frequency, receive and
    // transmit tone, power, then receive and transmit signalling.
    return {rx, tx, rxTone, txTone, power, rxSig, txSig};
}

// Every way the two sides' squelch can be combined, both duplex directions, split and off.
ChannelGrid EveryToneMode() {
    // Twelve channels, one per combination noted beside it; channel 12 (index 11) also gives both
    // sides the same signalling entry.
    ChannelGrid g{};
    g[0] = Row("145.00500", "", "67.0", "D023I", "Low", "02", "None");      // DTCS->Tone, off
    g[1] = Row("438.01875", "430.01250", "D754N", "254.1", "Middle", "None", "03"); // Tone->DTCS, -
    g[2] = Row("146.52000", "146.52000", "None", "None");
    g[3] = Row("146.52000", "147.12000", "88.5", "88.5");                   // TSQL, +
    g[4] = Row("440.00000", "445.00000", "None", "100.0");                  // Tone
    g[5] = Row("145.00000", "435.00000", "D023N", "D023I");                 // DTCS RN, split
    g[6] = Row("145.02500", "145.02500", "None", "D754I");                  // DTCS->
    g[7] = Row("145.03125", "145.03125", "D411N", "None");                  // ->DTCS
    g[8] = Row("145.05000", "145.05000", "67.0", "None");                   // ->Tone
    g[9] = Row("145.06250", "145.06250", "67.0", "71.9");                   // Tone->Tone
    g[10] = Row("145.07500", "145.07500", "D023N", "D025N");                // DTCS->DTCS
    g[11] = Row("136.01250", "174.00000", "None", "None", "Middle", "03", "03");
    return g;
}

// The import of a text that is a channel list: a refusal of the whole text fails the test.
ChannelImport Imported(std::string_view text, Language lang) {
    // Records a failure and returns an empty import, so the test goes on to fail its own checks.
    Result<ChannelImport> in = ImportChannelsCsv(text, lang);
    if (!in) {
        ADD_FAILURE() << "refused whole: " << in.error();
        return {};
    }
    return std::move(*in);
}

std::string Field(const std::string& csv, int record, const char* column) {
    // Parses the whole text on every call. Record 0 is the header, so record n is the nth exported
    // channel. A column missing from the header makes k past the end, and at() then throws
    // std::out_of_range.
    const DelimitedText t = ParseDelimited(csv, ',');
    const auto& header = t.records.at(0).fields;
    const size_t k = size_t(std::find(header.begin(), header.end(), column) - header.begin());
    return t.records.at(size_t(record)).fields.at(k);
}

TEST(ChannelCsv, ImageToCsvAndBackLeavesTheChannelBytesEqual) {
    // An image that holds every tone mode, made by encoding EveryToneMode into the decoded default
    // image.
    const std::string rich = [] {
        const auto d = DecodeText(DefaultImage().hex(), Language::English);
        return Encode(*d, EveryToneMode());
    }();
    // For each image and language, the export must carry every shown channel without notes, and
    // re-importing it must give the same grid and, once encoded, the same channel bytes.
    for (const std::string& image : {FixtureImage("default.Rox"), FixtureImage("three_channels.Pex"), rich}) {
        for (Language lang : {Language::English, Language::Chinese}) {
            const auto d = DecodeText(image, lang);
            ASSERT_TRUE(d);
            const CsvExport out = ExportChannelsCsv(d->grid, d->settings, lang);
            EXPECT_TRUE(out.notes.empty());
            EXPECT_EQ(out.channels, d->channelsShown);
            const ChannelImport in = Imported(out.text, lang);
            EXPECT_TRUE(in.rejected.empty()) << RejectedRowText(in.rejected.first.front(), lang);
            EXPECT_TRUE(in.notes.empty());
            EXPECT_EQ(in.imported, d->channelsShown);
            EXPECT_EQ(in.grid, d->grid);
            EXPECT_EQ(ChannelBytes(Encode(*d, in.grid)), ChannelBytes(image));
        }
    }
}

TEST(ChannelCsv, ExportWritesTheHeaderAndTheToneModesOtherToolsRead) {
    const auto d = DecodeText(DefaultImage().hex(), Language::English);
    const std::string csv = ExportChannelsCsv(EveryToneMode(), d->settings, Language::English).text;
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), kHeader);
    // Expected columns for records 1 to 11. Unused tone columns hold the fillers 88.5 and 023.
    // DtcsPolarity gives transmit then receive, so D023I sent against a tone received is RN.
    // CrossMode reads transmit->receive. Offset is the transmit-receive distance, e.g. 438.01875 -
    // 430.01250 = 8.006250 with Duplex -, except under split, where it is the transmit frequency.
    struct Expect {
        int record;
        const char *duplex, *offset, *tone, *rTone, *cTone, *dtcs, *polarity, *rxDtcs, *cross, *power;
    } rows[] = {
        {1, "off", "0.000000", "Cross", "88.5", "67.0", "023", "RN", "023", "DTCS->Tone", "Low"},
        {2, "-", "8.006250", "Cross", "254.1", "88.5", "023", "NN", "754", "Tone->DTCS", "Middle"},
        {3, "", "0.000000", "", "88.5", "88.5", "023", "NN", "023", "Tone->Tone", "High"},
        {4, "+", "0.600000", "TSQL", "88.5", "88.5", "023", "NN", "023", "Tone->Tone", "High"},
        {5, "+", "5.000000", "Tone", "100.0", "88.5", "023", "NN", "023", "Tone->Tone", "High"},
        {6, "split", "435.000000", "DTCS", "88.5", "88.5", "023", "RN", "023", "Tone->Tone", "High"},
        {7, "", "0.000000", "Cross", "88.5", "88.5", "754", "RN", "023", "DTCS->", "High"},
        {8, "", "0.000000", "Cross", "88.5", "88.5", "023", "NN", "411", "->DTCS", "High"},
        {9, "", "0.000000", "Cross", "88.5", "67.0", "023", "NN", "023", "->Tone", "High"},
        {10, "", "0.000000", "Cross", "71.9", "67.0", "023", "NN", "023", "Tone->Tone", "High"},
        {11, "", "0.000000", "Cross", "88.5", "88.5", "025", "NN", "023", "DTCS->DTCS", "High"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.record);
        EXPECT_EQ(Field(csv, r.record, "Duplex"), r.duplex);
        EXPECT_EQ(Field(csv, r.record, "Offset"), r.offset);
        EXPECT_EQ(Field(csv, r.record, "Tone"), r.tone);
        EXPECT_EQ(Field(csv, r.record, "rToneFreq"), r.rTone);
        EXPECT_EQ(Field(csv, r.record, "cToneFreq"), r.cTone);
        EXPECT_EQ(Field(csv, r.record, "DtcsCode"), r.dtcs);
        EXPECT_EQ(Field(csv, r.record, "DtcsPolarity"), r.polarity);
        EXPECT_EQ(Field(csv, r.record, "RxDtcsCode"), r.rxDtcs);
        EXPECT_EQ(Field(csv, r.record, "CrossMode"), r.cross);
        EXPECT_EQ(Field(csv, r.record, "Power"), r.power);
    }
    // Frequency is written with six decimals, against five in the grid.
    EXPECT_EQ(Field(csv, 1, "Frequency"), "145.005000");
    EXPECT_EQ(Field(csv, 1, "RxSignal"), "2");
    EXPECT_EQ(Field(csv, 2, "TxSignal"), "3");
    EXPECT_EQ(Field(csv, 8, "TStep"), "6.25");
    // Mode follows the system deviation setting: NFM when it is 0, FM otherwise.
    EXPECT_EQ(Field(csv, 1, "Mode"), d->settings.sysDev == 0 ? "NFM" : "FM");
}

TEST(ChannelCsv, ACsvFromAnotherToolMapsAsStated) {
    // Columns in another order, some missing, names quoted with commas, watts for power.
    const std::string csv =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,"
        "Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,RxDtcsCode,CrossMode,Power\r\n"
        "1,\"Rpt, North\",146.940000,-,0.600000,Tone,100.0,88.5,023,NN,FM,5.00,,\"say \"\"hi\"\"\",,,,,023,Tone->Tone,5.0W\r\n"
        "2,Simplex,146.520000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,,,,,,023,Tone->Tone,1.0W\r\n"
        "3,TSQL,446.000000,+,5.000000,TSQL,88.5,123.0,023,NN,NFM,12.50,,,,,,,023,Tone->Tone,2.5W\r\n"
        "4,DCS,462.562500,,0.000000,DTCS,88.5,88.5,754,RN,NFM,12.50,,,,,,,023,Tone->Tone,2.5W\r\n"
        "5,Cross,145.000000,split,435.000000,Cross,100.0,88.5,023,NR,FM,5.00,,,,,,,411,Tone->DTCS,5.0W\r\n"
        "6,RxOnly,162.550000,off,0.000000,Cross,88.5,88.5,023,NN,FM,5.00,,,,,,,065,->DTCS,1.0W\r\n"
        "7,DCS both,145.500000,,0.000000,Cross,88.5,88.5,115,RR,FM,5.00,,,,,,,116,DTCS->DTCS,1.0W\r\n"
        "8,Tone only rx,145.600000,,0.000000,Cross,88.5,156.7,023,NN,FM,5.00,,,,,,,023,->Tone,Low\r\n"
        "10,Gap,145.7,,,,,,,,,,,,,,,,,,Mid\r\n";
    // Rows 1 to 8 and 10 import, nine in all; Name, Comment and the D-STAR columns are read past,
    // quoted commas and doubled quotes included.
    const ChannelImport in = Imported(csv, Language::English);
    EXPECT_TRUE(in.rejected.empty()) << RejectedRowText(in.rejected.first.front(), Language::English);
    EXPECT_EQ(in.imported, 9);
    // Watts rank among the file's values: 5.0W is High, 2.5W Middle and 1.0W Low. Duplex - 0.6
    // gives 146.34, and + 5 gives 451. Polarity RN on row 4 inverts only transmit (D754I), NR on
    // row 5 only the receive code 411, and RR on row 7 both.
    const ChannelRow expected[] = {
        Row("146.94000", "146.34000", "None", "100.0", "High"),
        Row("146.52000", "146.52000", "None", "None", "Low"),
        Row("446.00000", "451.00000", "123.0", "123.0", "Middle"),
        Row("462.56250", "462.56250", "D754N", "D754I", "Middle"),
        Row("145.00000", "435.00000", "D411I", "100.0", "High"),
        Row("162.55000", "", "D065N", "None", "Low"),
        Row("145.50000", "145.50000", "D116I", "D115I", "Low"),
        Row("145.60000", "145.60000", "156.7", "None", "Low"),
    };
    for (int i = 0; i < 8; ++i) EXPECT_EQ(in.grid[size_t(i)], expected[i]) << "channel " << i + 1;
    // Channel 9 is not in the file, so it is not given and stays empty. Row 10 keeps its Location;
    // an empty Duplex copies the receive frequency and Mid reads as Middle.
    EXPECT_FALSE(in.given[8]);
    EXPECT_EQ(in.grid[8], ChannelRow{});
    EXPECT_EQ(in.grid[9], Row("145.70000", "145.70000", "None", "None", "Middle"));

    // The same file for a Chinese interface gives the Chinese list entries.
    const ChannelImport zh = Imported(csv, Language::Chinese);
    EXPECT_EQ(zh.grid[1], Row("146.52000", "146.52000", "无", "无", "低功率", "无", "无"));
}

// The largest watt value is High, the smallest Low and any between Middle, and equal values such
// as 0.5W and 500mW share a level. With two values there is no Middle; a lone value such as 5.0W,
// or 2W beside words, is High, and H reads as High.
TEST(ChannelCsv, WattsRankByOrder) {
    struct Case {
        std::vector<const char*> powers;
        std::vector<const char*> levels;
    } cases[] = {
        {{"4W", "1W", "4W"}, {"High", "Low", "High"}},
        {{"0.5W", "500mW", "2 W"}, {"Low", "Low", "High"}},
        {{"8", "5", "1", "3"}, {"High", "Middle", "Low", "Middle"}},
        {{"5.0W"}, {"High"}},
        {{"Low", "2W", "H"}, {"Low", "High", "High"}},
    };
    for (const auto& c : cases) {
        std::string csv = "Location,Frequency,Power\n";
        for (size_t i = 0; i < c.powers.size(); ++i) csv += std::to_string(i + 1) + ",146.5," + c.powers[i] + "\n";
        const ChannelImport in = Imported(csv, Language::English);
        ASSERT_TRUE(in.rejected.empty());
        for (size_t i = 0; i < c.levels.size(); ++i) EXPECT_EQ(in.grid[i].power, c.levels[i]) << c.powers[i];
    }
}

TEST(ChannelCsv, RowsTheRadioCannotHoldAreRefusedOneByOneAndTheRestImports) {
    // A full row in kHeader's column order minus its leading Location, which each use puts in
    // front.
    const std::string good = ",,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,0,0";
    struct Case {
        std::string row;
        const char* reason;
    } cases[] = {
        {"0" + good, "Location must be 1-16"},
        {"17" + good, "Location must be 1-16"},
        {"x" + good, "Location must be 1-16"},
        {",,146.52", "Location must be 1-16"},
        {"1,,100.000000", "receive frequency 100.00000 MHz is outside the radio's bands"},
        {"1,,600.000000", "outside the radio's bands"},
        {"1,,146.5.2", "receive frequency \"146.5.2\" is not a frequency in MHz"},
        {"1,,179.000000,+,5.000000", "transmit frequency 184.00000 MHz is outside the radio's bands"},
        {"1,,146.520000,-,200.000000", "transmit frequency below 0 MHz"},
        {"1,,146.520000,+,abc", "Offset \"abc\" is not a number of MHz"},
        {"1,,146.520000,x", "Duplex \"x\" is not one of"},
        {"1,,146.520000,,,TSQL,88.5,159.8", "transmit tone CTCSS \"159.8\" is not one of the radio's CTCSS tones"},
        {"1,,146.520000,,,Tone,69.4", "transmit tone CTCSS \"69.4\" is not one of the radio's CTCSS tones"},
        {"1,,146.520000,,,DTCS,,,018", "transmit tone DCS \"018\" is not one of the radio's DCS codes"},
        {"1,,146.520000,,,DTCS,,,10000", "transmit tone DCS \"10000\" is not one of the radio's DCS codes"},
        // Codes whose value is a CTCSS code of that side would come back as that tone.
        {"1,,146.520000,,,DTCS,,,4650", "transmit tone D4650N cannot be stored: on the transmit side its code is that of the CTCSS tone 67.0"},
        {"1,,146.520000,,,Cross,,,023,NR,7707,DTCS->DTCS", "receive tone D7707I cannot be stored: on the receive side"},
        {"1,,146.520000,,,DTCS,,,7707", "receive tone D7707N cannot be stored"},
        {"1,,146.520000,,,DTCS,,,023,XY", "DtcsPolarity \"XY\" must be NN, NR, RN or RR"},
        {"1,,146.520000,,,Cross,,,,,,Tone->X", "CrossMode \"Tone->X\" is not a cross mode"},
        {"1,,146.520000,,,TSQL-R", "Tone \"TSQL-R\" is not one of"},
        {"1,,146.520000,,,,,,,,,,AM", "Mode \"AM\": the radio works in FM only"},
        {"1,,146.520000,,,,,,,,,,FM,,,Turbo", "Power \"Turbo\" is not High, Middle, Low or watts"},
        {"1,,146.520000,,,,,,,,,,FM,,,High,,,,,,256", "RxSignal \"256\" is not a signalling entry"},
        {"1,,146.520000,,,,,,,,,,FM,,,High,,,,,,,x", "TxSignal \"x\" is not a signalling entry"},
    };
    for (const auto& c : cases) {
        const std::string csv = kHeader + "\r\n2" + good + "\r\n" + c.row + "\r\n3" + good + "\r\n";
        const ChannelImport in = Imported(csv, Language::English);
        ASSERT_EQ(in.rejected.count, 1u) << c.row;
        EXPECT_EQ(in.rejected.first[0].line, 3);
        EXPECT_NE(in.rejected.first[0].reason.find(c.reason), std::string::npos) << in.rejected.first[0].reason;
        EXPECT_EQ(in.imported, 2) << c.row;
        EXPECT_TRUE(in.given[1] && in.given[2]);
    }
    // Values in columns that the row's tone mode does not use are not checked.
    const ChannelImport unused = Imported(kHeader + "\r\n1,,146.52,,,Tone,67.0,999,777,QQ,888,nonsense", Language::English);
    EXPECT_TRUE(unused.rejected.empty());
}

TEST(ChannelCsv, LinesAndDuplicatesAreNamedInTheReport) {
    const std::string csv = "\xEF\xBB\xBF Frequency ,location\r\n"
                            "146.52,3\r\n"
                            "\r\n"
                            "\"146.5\r\n2\",4\r\n"
                            "147.0,3\r\n"
                            ",5\r\n";
    const ChannelImport in = Imported(csv, Language::English);
    ASSERT_EQ(in.rejected.count, 2u);
    EXPECT_EQ(RejectedRowText(in.rejected.first[0], Language::English),
              "line 4 (Location \"4\"): receive frequency \"146.5\\r\\n2\" is not a frequency in MHz; channel 4 stays as it was");
    EXPECT_EQ(RejectedRowText(in.rejected.first[1], Language::English),
              "line 6 (Location \"3\"): channel already given on line 2");
    EXPECT_EQ(in.imported, 1);
    // given is indexed from 0, so given[4] is channel 5.
    EXPECT_FALSE(in.given[4]); // no frequency: the channel stays empty, nothing to report
    const ChannelImport zh = Imported(csv, Language::Chinese);
    EXPECT_EQ(RejectedRowText(zh.rejected.first.at(1), Language::Chinese), "第 6 行 (Location \"3\")：该信道已由第 2 行给出");
}

// A refused row takes nothing away: its channel stays as it was, unless a later row gives that channel.
TEST(ChannelCsv, ARefusedRowLeavesItsChannelAsItWas) {
    ChannelGrid before{};
    for (int i = 0; i < 5; ++i) before[size_t(i)] = Row("14" + std::to_string(i) + ".00000", "", "None", "None");
    const ChannelImport in = Imported("Location,Frequency\n"
                                      "1,900\n"       // refused: channel 1 kept
                                      "2,146.52\n"
                                      "3,900\n"       // refused, but line 6 gives channel 3
                                      "99,146.53\n"   // no channel to keep
                                      "3,146.54\n",
                                      Language::English);
    ASSERT_EQ(in.rejected.count, 3u);
    EXPECT_EQ(in.rejected.first[0].keeps, 1);
    EXPECT_TRUE(RejectedRowText(in.rejected.first[0], Language::English).ends_with("; channel 1 stays as it was"));
    EXPECT_EQ(in.rejected.first[1].keeps, 0);
    EXPECT_EQ(in.rejected.first[2].keeps, 0);
    // ImportedTable applies the import to the earlier grid: given channels are replaced, channels
    // in keeps come from before, and every other channel is emptied.
    const ChannelGrid after = ImportedTable(before, in);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1].rxFreq, "146.52000");
    EXPECT_EQ(after[2].rxFreq, "146.54000");
    EXPECT_EQ(after[3], ChannelRow{}); // not in the list: the list replaces the whole table
}

// Half a million refused rows are counted, and only the first few are kept for the message.
TEST(ChannelCsv, ManyRefusedRowsAreCountedNotKept) {
    std::string csv = "Location,Frequency\n";
    for (int i = 0; i < 500000; ++i) csv += "x\n";
    const ChannelImport in = Imported(csv, Language::English);
    EXPECT_EQ(in.rejected.count, 500000u);
    EXPECT_EQ(in.rejected.first.size(), RejectedRows::kKept);
    const std::vector<std::string> lines = RejectedRowLines(in.rejected, Language::English, "rejected ");
    ASSERT_EQ(lines.size(), RejectedRows::kKept + 1);
    EXPECT_EQ(lines[0], "rejected line 2 (Location \"x\"): Location must be 1-16 (the radio has 16 channels)");
    // Only kKept rows are kept, so the summary line counts the remaining 500000 - 20 = 499980.
    EXPECT_EQ(lines.back(), "... and 499980 more");
}

TEST(ChannelCsv, TextThatIsNotAChannelListIsRefusedWhole) {
    // Refused whole: empty text, blank lines, a header naming neither Location nor Frequency, a
    // data line with no header, and Location without a Frequency column.
    for (const char* text : {"", "\r\n\r\n", "Name,Comment\r\nx,y\r\n", "1,146.52\r\n", "Location\r\n1\r\n"}) {
        const Result<ChannelImport> in = ImportChannelsCsv(text, Language::English);
        EXPECT_FALSE(in.ok()) << text;
        EXPECT_FALSE(in.error().empty()) << text;
    }
    const ChannelImport open = Imported("Location,Frequency,Name\n1,146.52,ok\n2,146.53,\"open\n3,146.54,x\n",
                                        Language::English);
    EXPECT_EQ(open.imported, 1);
    ASSERT_EQ(open.rejected.count, 1u);
    EXPECT_EQ(open.rejected.first[0].reason, "the quote opened on line 3 is never closed");
}

TEST(ChannelCsv, FrequenciesGoOnTheGridRasterAndSayWhenTheyMoved) {
    struct Case {
        const char* frequency;
        const char* cell;
        bool moved;
    } cases[] = {
        {"146.520000", "146.52000", false}, {"136.0134", "136.01250", true},  {"438.018800", "438.01875", true},
        {"435.0031", "435.00000", true},    {"145.002500", "145.00000", true}, {"135.6", "135.60000", false},
        {"180.4", "180.40000", false},      {"550.000000", "550.00000", false}, {" 145.5 ", "145.50000", false},
    };
    // A moved value gives two notes, one per side, because with no Duplex the transmit frequency
    // copies the receive one; a value already on the raster, or given with spaces around it, gives
    // none.
    for (const auto& c : cases) {
        const ChannelImport in = Imported(std::string("Location,Frequency\n1,") + c.frequency + "\n", Language::English);
        ASSERT_EQ(in.imported, 1) << c.frequency;
        EXPECT_EQ(in.grid[0].rxFreq, c.cell) << c.frequency;
        EXPECT_EQ(in.grid[0].txFreq, c.cell) << c.frequency;
        EXPECT_EQ(in.notes.size(), c.moved ? 2u : 0u) << c.frequency;
    }
    const ChannelImport in = Imported("Location,Frequency\n1,136.0134\n", Language::English);
    // The note quotes the value with six decimals and the cell it became.
    EXPECT_EQ(in.notes.at(0), "line 2: receive frequency 136.013400 MHz put on the channel raster: 136.01250");
    // 135.6, 180.4 and 550 import while 135.4, 180.6 and 550.6 do not, so a band edge lies within
    // each pair; 329.4 is refused as well.
    for (const char* out : {"135.4", "180.6", "329.4", "550.6"})
        EXPECT_EQ(Imported(std::string("Location,Frequency\n1,") + out + "\n", Language::English).imported, 0) << out;
}

// The default image with its 16 records changed by `set(record, channel)`: values a radio may hold that
// no editor offers.
template <class Set>
std::string WithRecords(Set set) {
    std::string image = DefaultImage().hex();
    // The hex text doubles every byte offset: the 16 records start kChannelSectionStart + 3 bytes
    // in, and each takes 2 * kChannelRecordBytes characters.
    std::string records = image.substr(2 * (kChannelSectionStart + 3), size_t(2 * 16 * kChannelRecordBytes));
    for (int k = 0; k < 16; ++k) {
        std::string r = records.substr(size_t(2 * kChannelRecordBytes * k), size_t(2 * kChannelRecordBytes));
        set(r, k);
        // r is written back over its own span, so set must keep its length or the records after it
        // would shift.
        records.replace(size_t(2 * kChannelRecordBytes * k), r.size(), r);
    }
    image.replace(size_t(2 * (kChannelSectionStart + 3)), records.size(), records);
    return image;
}

void ExpectRoundTrip(const std::string& image, Language lang, const std::string& what) {
    // Any export note or import refusal fails the case; after that, the grid must match and the
    // encoded channel bytes must equal the image's.
    const auto d = DecodeText(image, lang);
    ASSERT_TRUE(d);
    const CsvExport out = ExportChannelsCsv(d->grid, d->settings, lang);
    for (const auto& n : out.notes) ADD_FAILURE() << what << ": " << n;
    const ChannelImport in = Imported(out.text, lang);
    ASSERT_TRUE(in.rejected.empty()) << what << ": " << RejectedRowText(in.rejected.first.front(), lang);
    EXPECT_EQ(in.grid, d->grid) << what;
    EXPECT_EQ(ChannelBytes(Encode(*d, in.grid)), ChannelBytes(image)) << what;
}

TEST(ChannelCsv, EverySignallingNumberAndEveryDcsCodeARadioHoldsComesBack) {
    namespace rec = map::record;
    // Sixteen images of 16 channels cover all 256 receive values, with transmit running the other
    // way; the first image is checked in Chinese.
    for (int first = 0; first < 256; first += 16) {
        const std::string image = WithRecords([&](std::string& r, int k) {
            SetByte(r, rec::kRxSignal, uint8_t(first + k));
            SetByte(r, rec::kTxSignal, uint8_t(255 - first - k));
        });
        ExpectRoundTrip(image, first == 0 ? Language::Chinese : Language::English, "signalling " + std::to_string(first));
    }
    // Codes 0-7777 (octal): the standard ones and those the decoder shows though the list lacks them
    // (D00N, D01N, D7777I), both polarities, on both sides.
    for (int first = 0; first < 0x1000; first += 16) {
        const std::string image = WithRecords([&](std::string& r, int k) {
            // Codes 0 to 0xFFF across 256 images, with transmit taking 0xFFF - code so each side
            // sees every value; the code is stored high byte first.
            const int code = first + k, other = 0xFFF - code;
            SetByte(r, rec::kRxCode, uint8_t(code >> 8));
            SetByte(r, rec::kRxCode + 1, uint8_t(code));
            SetByte(r, rec::kTxCode, uint8_t(other >> 8));
            SetByte(r, rec::kTxCode + 1, uint8_t(other));
            // A code that is also a CTCSS code of its side shows as "D67.0N": that one the CSV cannot
            // carry (the export says so, below), so that side is left without a tone here.
            auto ctcss = [](int c, bool rx) {
                for (const auto& t : kCtcssTones)
                    if ((rx ? t.receiveCode : t.transmitCode) == c) return true;
                return false;
            };
            // Flags start at 0x40. 0x08 (receive) and 0x02 (transmit) are set only on a side that
            // keeps its code, and the extra bits set on odd k and on k % 4 < 2 vary the pairs so
            // both polarities appear.
            uint8_t flags = 0x40;
            if (!ctcss(code, true)) flags |= uint8_t(0x08 | (k % 2 ? 0x20 : 0));
            else SetByte(r, rec::kRxCode, 0), SetByte(r, rec::kRxCode + 1, 0);
            if (!ctcss(other, false)) flags |= uint8_t(0x02 | (k % 4 < 2 ? 0x10 : 0));
            else SetByte(r, rec::kTxCode, 0), SetByte(r, rec::kTxCode + 1, 0);
            SetByte(r, rec::kFlags, flags);
        });
        ExpectRoundTrip(image, Language::English, "DCS " + std::to_string(first));
    }
    // A radio's 446.00625 (third decimal 0) and a 3.75 kHz step stay where the radio has them.
    ChannelGrid g{};
    g[0] = Row("446.00625", "446.00625", "None", "None");
    g[1] = Row("400.00375", "", "None", "None"); // a step the receive field has
    const CsvExport out = ExportChannelsCsv(g, RadioSettings{}, Language::English);
    EXPECT_TRUE(out.notes.empty());
    const ChannelImport in = Imported(out.text, Language::English);
    EXPECT_EQ(in.grid, g);
    EXPECT_TRUE(in.notes.empty());
    // Odd values say so on import, where a hand-made file may hold them by mistake.
    const ChannelImport odd = Imported(std::string("Location,Frequency,Tone,DtcsCode,RxSignal\n1,146.52,DTCS,01,10\n"),
                                       Language::English);
    EXPECT_EQ(odd.notes, (std::vector<std::string>{"line 2: transmit tone D01N is not a standard DCS code; kept as given",
                                                   "line 2: receive tone D01N is not a standard DCS code; kept as given",
                                                   "line 2: RxSignal 10 names no entry of the signalling list (1-3); kept as given"}));
}

TEST(ChannelCsv, ExportSaysWhichChannelAndFieldTheFileCannotCarry) {
    namespace rec = map::record;
    const std::string image = WithRecords([](std::string& r, int k) {
        if (k == 0) { // DCS type, a CTCSS tone's code: shown "D67.0N"
            SetByte(r, rec::kRxCode, 0x1C);
            SetByte(r, rec::kRxCode + 1, 0xF7);
            SetByte(r, rec::kFlags, 0x48);
        }
        if (k == 1) { // CTCSS type, a code no tone has: shown "01"
            SetByte(r, rec::kTxCode, 0x00);
            SetByte(r, rec::kTxCode + 1, 0x01);
            SetByte(r, rec::kFlags, 0x41);
        }
        if (k == 2) // a receive frequency outside the bands (about 90 MHz)
            for (int b = 0; b < 3; ++b) SetByte(r, rec::kRx + b, 0xFF);
    });
    const auto d = DecodeText(image, Language::English);
    ASSERT_TRUE(d);
    const CsvExport out = ExportChannelsCsv(d->grid, d->settings, Language::English);
    // One note per channel that the file cannot carry; the third note quotes the refusal an import
    // would give.
    ASSERT_EQ(out.notes.size(), 3u) << d->grid[2].rxFreq;
    EXPECT_EQ(out.notes[0], "channel 1: receive tone \"D67.0N\" is not in the tone list; written as none");
    EXPECT_EQ(out.notes[1], "channel 2: transmit tone \"01\" is not in the tone list; written as none");
    EXPECT_TRUE(out.notes[2].starts_with("channel 3: import would refuse this row: receive frequency ")) << out.notes[2];
    // The same image decoded in Chinese gives the notes in Chinese.
    const CsvExport chinese = ExportChannelsCsv(DecodeText(image, Language::Chinese)->grid, d->settings, Language::Chinese);
    ASSERT_EQ(chinese.notes.size(), 3u);
    EXPECT_TRUE(chinese.notes[2].starts_with("信道 3: 导入时此行会被拒绝：接收频率 ")) << chinese.notes[2];
}

TEST(ChannelCsv, ExportNotesWhatTheFileCannotCarry) {
    ChannelGrid g{};
    // An empty power cell is written as High. Empty channel 2 is skipped, so channel 3 is record
    // 2, and its RxSignal 10 is written as given.
    g[0] = Row("146.52000", "146.52000", "023", "None", "");
    g[2] = Row("146.53000", "146.53000", "None", "None", "High", "10", "None");
    const CsvExport out = ExportChannelsCsv(g, RadioSettings{}, Language::English);
    EXPECT_EQ(out.channels, 2);
    ASSERT_EQ(out.notes.size(), 2u);
    EXPECT_EQ(out.notes[0], "channel 1: receive tone \"023\" is not in the tone list; written as none");
    EXPECT_EQ(Field(out.text, 1, "Power"), "High");
    EXPECT_EQ(Field(out.text, 2, "Location"), "3");
    EXPECT_EQ(Field(out.text, 2, "RxSignal"), "10");
}

} // namespace
