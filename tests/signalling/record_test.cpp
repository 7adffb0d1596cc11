/*
 * Tests the codec for 46-hex-digit signalling records, in which digit 1 is '2' and digit 2 names
 * the type. FieldSpecOf gives each field's type, 1-based first digit and width. LoadRecordFields
 * reads those digits into FieldValues, where number is a list selection or check state and text is
 * a typed code. StoreRecordFields writes the values over the type's detail default record, so
 * digits that no field covers come from that default. Display text and entry-index helpers map
 * stored values onto list entries. The DTMF code encoding and the key and text filters are tested
 * separately.
 */
#include "signalling/signalling_record.h"

#include <gtest/gtest.h>

using namespace zr;

namespace {

// firstDigit counts from 1, as FieldSpec does, and exactly digits.size() characters are replaced.
std::string WithDigits(std::string record, int firstDigit, std::string_view digits) {
    record.replace(firstDigit - 1, digits.size(), digits);
    return record;
}

std::string FieldDigits(const std::string& record, SigField f) {
    return record.substr(FieldSpecOf(f).firstDigit - 1, FieldSpecOf(f).width);
}

// Values start from the initial selections, and only the fields of the given type are overwritten
// by its default record. Fields of other types keep their initial values.
FieldValues LoadedDefault(SignallingType type) {
    FieldValues v = InitialFieldValues();
    LoadRecordFields(DetailDefaultRecord(type), type, v);
    return v;
}

// Num builds a value for list and check fields; Text builds one for typed code fields.
FieldValue Num(int n) { return {n, {}}; }
FieldValue Text(const char* t) { return {0, t}; }

} // namespace

TEST(SignallingRecord, TypeDigitsAndDefaults) {
    for (auto t : {SignallingType::Mdc1200, SignallingType::Qcii, SignallingType::Dtmf, SignallingType::DtmfPhone}) {
        const auto rec = DetailDefaultRecord(t);
        ASSERT_EQ(rec.size(), 46u);
        EXPECT_EQ(rec[0], '2');
        EXPECT_EQ(rec[1], TypeDigit(t));
        EXPECT_EQ(TypeOfRecord(rec), t);
    }
    EXPECT_EQ(DetailDefaultRecord(SignallingType::Off), std::string(46, 'F'));
    // A type digit the codec does not know, or an empty record, reads as Off.
    EXPECT_EQ(TypeOfRecord("2A"), SignallingType::Off);
    EXPECT_EQ(TypeOfRecord(""), SignallingType::Off);
    EXPECT_EQ(ListDefaultRecord(SignallingType::Off), ListDefaultRecord(SignallingType::Mdc1200));
    EXPECT_EQ(ListDefaultRecord(SignallingType::Dtmf), "2C0F001E00E0000000AA1FFFFFFFFFFFFF120400940000");
    // A default stored unchanged is the default: the table and the default records agree.
    for (auto t : {SignallingType::Mdc1200, SignallingType::Qcii, SignallingType::Dtmf, SignallingType::DtmfPhone}) {
        // Loading a default and storing it again must give the same 46 digits, so the field table
        // and the default records agree.
        FieldValues v = LoadedDefault(t);
        EXPECT_EQ(StoreRecordFields(t, v), DetailDefaultRecord(t)) << TypeName(t);
    }
}

// Each field stored from its type's default with one value changed, and read back.
TEST(SignallingRecord, EachFieldBothWays) {
    struct Case {
        SigField field;
        FieldValue value;
        const char* digits;       // the field's digits after storing
        FieldValue loadsAs;       // the value reading them back gives
    };
    // For seconds fields, number is tenths of a second, multiplied by 30 or 60 into the stored
    // byte. For example, 5 gives 0.5 × 30 = 15 = 0F, and 10 gives 1.0 × 60 = 60 = 3C. For
    // millisecond fields, number is a list entry; the stored byte is the entry plus 4 for DTMF
    // duration, and the entry plus 3 for the lists that start at 49.5. For example, entry 14 gives
    // 18 = 12, and entry 58 gives 61 = 3D.
    const Case cases[] = {
        {SigField::MdcACK, Num(21), "3F", Num(21)},           // 2.1 s x 30
        {SigField::MdcACK, Num(5), "0F", Num(5)},
        {SigField::MdcDOS, Num(42), "FC", Num(42)},           // 4.2 s x 60
        {SigField::MdcDOS, Num(0), "00", Num(0)},
        {SigField::MdcPreTime, Num(10), "3C", Num(10)},
        {SigField::MDCPTTID, Num(1), "7", Num(1)},            // E: 1110 -> 0111
        {SigField::MDCPTTID, Num(0), "E", Num(0)},
        {SigField::MdcSideTone, Num(0), "A", Num(0)},
        {SigField::MdcShort, Num(0), "C", Num(0)},
        {SigField::MdcDPL, Num(1), "4", Num(1)},
        {SigField::MdcSQ, Num(1), "2", Num(1)},
        {SigField::MdcConverReset, Num(1), "C", Num(1)},      // 0100 -> 1100
        {SigField::MdcToneReset, Num(1), "0", Num(1)},        // "自动" clears position 2
        {SigField::MdcToneReset, Num(0), "4", Num(0)},
        {SigField::MdcCallType, Num(1), "1", Num(1)},
        {SigField::MdcID, Text("12AB"), "12AB", Text("12AB")},
        {SigField::MdcID, Text("12"), "0012", Text("0012")},
        {SigField::MdcID, Text("1A"), "1A40", Text("1A40")},  // rest of the default stays
        {SigField::MdcID, Text(""), "4540", Text("4540")},
        {SigField::MdcGroupID, Text("7"), "007", Text("007")},
        {SigField::MdcGroupID, Text("E1"), "E10", Text("E10")},
        {SigField::QciiLED, Num(1), "0", Num(1)},             // checked clears position 2
        {SigField::QciiLED, Num(0), "4", Num(0)},
        {SigField::QciiDPL, Num(1), "4", Num(1)},
        {SigField::QciiSQ, Num(1), "2", Num(1)},
        {SigField::QciiConverReset, Num(1), "C", Num(1)},
        {SigField::QciiToneReset, Num(0), "4", Num(0)},
        {SigField::QciiCallType, Num(1), "1", Num(1)},
        {SigField::QciiCallType, Num(2), "1", Num(1)},        // "语音选呼" reads back as "语音呼叫提示"
        {SigField::QciiID1, Text("ABCD"), "ABCD", Text("ABCD")},
        {SigField::QciiID2, Text("42"), "0042", Text("0042")},
        {SigField::DtmfPreTime, Num(42), "FC", Num(42)},
        {SigField::DtmfPTTID, Num(1), "7", Num(1)},
        {SigField::DtmfSideTone, Num(0), "A", Num(0)},
        {SigField::DtmfID, Text("0*#"), "ABCFFFFF", Text("0*#")},
        {SigField::DtmfDurTime, Num(14), "12", Num(14)},      // 297.0 ms
        {SigField::DtmfDurTime, Num(250), "FE", Num(250)},    // 4191.0 ms, the last entry
        {SigField::DtmfIntTime, Num(1), "04", Num(1)},
        {SigField::DtmfIntTime, Num(251), "FE", Num(251)},
        {SigField::PhonePreTime, Num(1), "06", Num(1)},
        {SigField::PhoneSideTone, Num(0), "2", Num(0)},       // 0110 -> 0010, positions 1 and 4 kept
        {SigField::PhoneShort, Num(0), "4", Num(0)},
        {SigField::PhoneOver, Num(1), "8", Num(1)},           // checked clears position 4 of 1001
        {SigField::PhoneAccCode, Text("*1234567"), "B1234567", Text("*1234567")},
        {SigField::PhoneDeAccCode, Text("#AB0"), "CDEAFFFF", Text("#AB0")},
        {SigField::PhoneDurTime, Num(0), "04", Num(0)},
        {SigField::PhoneIntTime, Num(0), "03", Num(0)},
        {SigField::PhoneHoldTime, Num(58), "3D", Num(58)},
    };
    // Each case starts from the loaded default of the field's own type and changes only that
    // field.
    for (const auto& c : cases) {
        const FieldSpec& f = FieldSpecOf(c.field);
        FieldValues v = LoadedDefault(f.type);
        v[static_cast<int>(c.field)] = c.value;
        const std::string record = StoreRecordFields(f.type, v);
        EXPECT_EQ(FieldDigits(record, c.field), c.digits) << f.control;
        // Every other digit is the default's.
        std::string expected(DetailDefaultRecord(f.type));
        expected.replace(f.firstDigit - 1, f.width, c.digits);
        EXPECT_EQ(record, expected) << f.control;

        // Reading back into fresh initial values shows that the field's digits alone give loadsAs.
        // For QCII call type, value 2 stores the same digit as 1, so it comes back as 1.
        FieldValues back = InitialFieldValues();
        LoadRecordFields(record, f.type, back);
        EXPECT_EQ(back[static_cast<int>(c.field)], c.loadsAs) << f.control;
    }
}

TEST(SignallingRecord, LoadLimitsAndEmptyLists) {
    // Digits are written at the 1-based position digit over the type's default record. shows is
    // the display text after loading, and entry is the list index, with -1 meaning no entry.
    struct Case {
        SignallingType type;
        int digit;
        const char* digits;
        SigField field;
        const char* shows; // FieldDisplayText after loading
        int entry;         // FieldEntryIndex
    };
    const std::string off(46, '0');
    // Worked through: ACK byte 10 is 16 / 30 ≈ 0.53 s and shows as 0.5. ACK byte FF clamps to the
    // last entry, 2.1, at index 16. Pre-time byte FF is 255 / 60 = 4.25 s, which shows as 4.2 at
    // index 41. Millisecond bytes are multiplied by 16.5, so 12 is 18 × 16.5 = 297.0.
    const Case cases[] = {
        {SignallingType::Mdc1200, 3, "0F", SigField::MdcACK, "0.5", 0},
        {SignallingType::Mdc1200, 3, "00", SigField::MdcACK, "0.5", 0},      // held to the list
        {SignallingType::Mdc1200, 3, "FF", SigField::MdcACK, "2.1", 16},
        {SignallingType::Mdc1200, 3, "10", SigField::MdcACK, "0.5", 0},      // 0.533 s
        {SignallingType::Mdc1200, 7, "1E", SigField::MdcPreTime, "0.5", 4},
        {SignallingType::Mdc1200, 7, "00", SigField::MdcPreTime, "0.0", -1}, // shown, though not in the list
        {SignallingType::Mdc1200, 7, "FF", SigField::MdcPreTime, "4.2", 41}, // above 4.2
        {SignallingType::Mdc1200, 5, "00", SigField::MdcDOS, "0.0", 0},
        {SignallingType::Dtmf, 35, "12", SigField::DtmfDurTime, "297.0", 14},
        {SignallingType::Dtmf, 35, "00", SigField::DtmfDurTime, "66.0", 0},  // below the list: its first entry
        {SignallingType::Dtmf, 35, "FF", SigField::DtmfDurTime, "", -1},     // past the list: empty
        {SignallingType::Dtmf, 37, "04", SigField::DtmfIntTime, "66.0", 1},
        {SignallingType::Dtmf, 37, "FF", SigField::DtmfIntTime, "", -1},
        {SignallingType::DtmfPhone, 39, "FF", SigField::PhoneHoldTime, "", -1},
        {SignallingType::Dtmf, 19, "AA1FFFFF", SigField::DtmfID, "001", -1},
        {SignallingType::Dtmf, 19, "F1F2FFFF", SigField::DtmfID, "12", -1},  // F skipped wherever it stands
        {SignallingType::Mdc1200, 19, "FFFF", SigField::MdcID, "FFFF", -1},
    };
    // Each case loads into fresh initial values, so the field shows only what its digits gave.
    for (const auto& c : cases) {
        FieldValues v = InitialFieldValues();
        LoadRecordFields(WithDigits(std::string(DetailDefaultRecord(c.type)), c.digit, c.digits), c.type, v);
        const FieldValue& value = v[static_cast<int>(c.field)];
        EXPECT_EQ(FieldDisplayText(c.field, value), c.shows) << FieldSpecOf(c.field).control << " " << c.digits;
        EXPECT_EQ(FieldEntryIndex(c.field, value), c.entry) << FieldSpecOf(c.field).control << " " << c.digits;
    }
}

TEST(SignallingRecord, StoreNeverWritesWhatTheListsDoNotHold) {
    // An empty milliseconds field keeps the default's byte; a stored 0.0 s stays 0.
    FieldValues v = LoadedDefault(SignallingType::Dtmf);
    // Loading FF into the duration digits puts it past its list, which leaves the value with
    // number -1.
    LoadRecordFields(WithDigits(std::string(DetailDefaultRecord(SignallingType::Dtmf)), 35, "FFFF"),
                     SignallingType::Dtmf, v);
    ASSERT_EQ(v[static_cast<int>(SigField::DtmfDurTime)].number, -1);
    std::string record = StoreRecordFields(SignallingType::Dtmf, v);
    // Digits 35 to 38, holding duration and interval, come from the default because the empty
    // duration has nothing to write.
    EXPECT_EQ(record.substr(34, 4), "1204");

    v = LoadedDefault(SignallingType::Mdc1200);
    v[static_cast<int>(SigField::MdcPreTime)].number = 0;
    // A pre-time of 0, which is not in its list, is still stored as 00.
    EXPECT_EQ(StoreRecordFields(SignallingType::Mdc1200, v).substr(6, 2), "00");

    // Text that typing could not give never puts a non-digit into the record.
    v[static_cast<int>(SigField::MdcID)].text = "1x";
    v[static_cast<int>(SigField::MdcGroupID)].text = "12345";
    record = StoreRecordFields(SignallingType::Mdc1200, v);
    EXPECT_EQ(record.substr(18, 8), "1540E123"); // ID "1" over "4540"; group cut to its 3 digits
    EXPECT_EQ(v[static_cast<int>(SigField::MdcID)].text, "1x");

    v = LoadedDefault(SignallingType::DtmfPhone);
    v[static_cast<int>(SigField::PhoneAccCode)].text = "1 2-3*";
    // Spaces and '-' are dropped, '*' is encoded as B, and the rest of the eight digits are filled
    // with F.
    EXPECT_EQ(StoreRecordFields(SignallingType::DtmfPhone, v).substr(18, 8), "123BFFFF");
}

TEST(SignallingRecord, UnlistedDigitsComeFromTheDefault) {
    // A record with every digit 7: storing keeps only what its fields say.
    const std::string sevens = "2C" + std::string(44, '7');
    FieldValues v = InitialFieldValues();
    LoadRecordFields(sevens, SignallingType::Dtmf, v);
    const std::string stored = StoreRecordFields(SignallingType::Dtmf, v);
    // pre-time 77 (1.98 s) shows and stores as 2.0 s; digit 11 keeps its bits; the rest is the default's
    EXPECT_EQ(stored, std::string("2C0F0078007000000077777777FFFFFFFF777700940000"));
    // Storing for Off ignores every value and writes 46 F's.
    EXPECT_EQ(StoreRecordFields(SignallingType::Off, v), std::string(46, 'F'));
}

TEST(SignallingRecord, PttIdReadsPositionOneThenFour) {
    // Digit 11 of an MDC record decides PTT ID. Digits 1 and 9 load 1, and 8 loads 0. Digits 0 and
    // 6 leave the value as it was before loading, whether that was 0 or 1.
    struct Case { char digit; int before; int after; } cases[] = {
        {'8', 1, 0}, {'1', 0, 1}, {'9', 0, 1}, {'0', 1, 1}, {'6', 0, 0}, {'6', 1, 1},
    };
    for (const auto& c : cases) {
        FieldValues v = InitialFieldValues();
        v[static_cast<int>(SigField::MDCPTTID)].number = c.before;
        LoadRecordFields(WithDigits(std::string(DetailDefaultRecord(SignallingType::Mdc1200)), 11, {&c.digit, 1}),
                         SignallingType::Mdc1200, v);
        EXPECT_EQ(v[static_cast<int>(SigField::MDCPTTID)].number, c.after) << c.digit;
    }
}

TEST(SignallingRecord, DefaultsReadAsStated) {
    FieldValues v = LoadedDefault(SignallingType::Qcii);
    EXPECT_EQ(v[static_cast<int>(SigField::QciiLED)].number, 0);
    EXPECT_EQ(v[static_cast<int>(SigField::QciiID1)].text, "15A6");
    EXPECT_EQ(v[static_cast<int>(SigField::QciiID2)].text, "0898");
    v = LoadedDefault(SignallingType::DtmfPhone);
    EXPECT_EQ(v[static_cast<int>(SigField::PhoneOver)].number, 0);
    EXPECT_EQ(v[static_cast<int>(SigField::PhoneAccCode)].text, "*");
    EXPECT_EQ(v[static_cast<int>(SigField::PhoneDeAccCode)].text, "#");
    // The default hold byte 3D is 61 × 16.5 = 1006.5 ms.
    EXPECT_EQ(FieldDisplayText(SigField::PhoneHoldTime, v[static_cast<int>(SigField::PhoneHoldTime)]), "1006.5");

    const FieldValues init = InitialFieldValues();
    EXPECT_EQ(FieldDisplayText(SigField::MDCPTTID, init[static_cast<int>(SigField::MDCPTTID)]), "后置");
    EXPECT_EQ(FieldDisplayText(SigField::MdcPreTime, init[static_cast<int>(SigField::MdcPreTime)]), "0.5");
    EXPECT_EQ(FieldDisplayText(SigField::DtmfPreTime, init[static_cast<int>(SigField::DtmfPreTime)]), "0.1");
    // The initial interval is 49.5 ms, which is 3 × 16.5 and the first entry of its list.
    EXPECT_EQ(FieldDisplayText(SigField::PhoneIntTime, init[static_cast<int>(SigField::PhoneIntTime)]), "49.5");
    EXPECT_EQ(init[static_cast<int>(SigField::PhoneAccCode)].text, "*1234567");
    EXPECT_FALSE(FieldEnabled(SigField::MdcConverReset, init));
}

TEST(SignallingRecord, ListsHaveTheirEntries) {
    // The lists step by 0.1 s or 16.5 ms. For example, the duration list runs from 66.0 to 66.0 +
    // 250 × 16.5 = 4191.0 and has 251 entries.
    struct Case { SigField field; size_t size; const char* first; const char* last; } cases[] = {
        {SigField::MdcACK, 17, "0.5", "2.1"},       {SigField::MdcDOS, 43, "0.0", "4.2"},
        {SigField::MdcPreTime, 42, "0.1", "4.2"},   {SigField::DtmfDurTime, 251, "66.0", "4191.0"},
        {SigField::PhoneHoldTime, 252, "49.5", "4191.0"}, {SigField::QciiCallType, 3, "呼叫提示", "语音选呼"},
    };
    for (const auto& c : cases) {
        const auto entries = FieldEntries(c.field);
        ASSERT_EQ(entries.size(), c.size) << FieldSpecOf(c.field).control;
        EXPECT_EQ(entries.front(), c.first);
        EXPECT_EQ(entries.back(), c.last);
        // Every entry selects a value that shows as that entry.
        for (size_t i = 0; i < entries.size(); ++i) {
            // Each entry must turn into a value that maps back to the same index and shows the
            // same text.
            const FieldValue v = FieldValueFromEntry(c.field, static_cast<int>(i));
            EXPECT_EQ(FieldEntryIndex(c.field, v), static_cast<int>(i));
            EXPECT_EQ(FieldDisplayText(c.field, v), entries[i]);
        }
    }
}

TEST(DtmfCode, BothWays) {
    // Going by these cases, 0 becomes A, * becomes B, # becomes C, the letters A and B become D
    // and E, D becomes 0, and unused digits are F. Codes longer than eight characters are cut, and
    // lower-case letters are raised.
    struct Case { const char* text; const char* digits; } encode[] = {
        {"0*#", "ABCFFFFF"}, {"*1234567", "B1234567"}, {"#1234567", "C1234567"}, {"AB", "DEFFFFFF"},
        {"D", "0FFFFFFF"}, {"", "FFFFFFFF"}, {"123456789", "12345678"}, {"ab", "DEFFFFFF"},
    };
    for (const auto& c : encode) EXPECT_EQ(EncodeDtmfCode(c.text), c.digits) << c.text;
    struct Back { const char* digits; const char* text; } decode[] = {
        {"AA1FFFFF", "001"}, {"ABCFFFFF", "0*#"}, {"0DE0FFFF", "DABD"}, {"FFFFFFFF", ""}, {"B1234567", "*1234567"},
    };
    for (const auto& c : decode) EXPECT_EQ(DecodeDtmfCode(c.digits), c.text) << c.digits;
}

TEST(SignallingKeyFilter, SetsAndLimits) {
    // FilterKey takes the field, the current text and the key. It returns the character to insert,
    // raised if need be, or nullopt when the key is not allowed or the field is already full.
    // Backspace still passes at full length.
    struct Case { SigField field; const char* text; char key; std::optional<char> result; } cases[] = {
        {SigField::MdcID, "", 'a', 'A'},       {SigField::MdcID, "", 'e', std::nullopt},
        {SigField::MdcID, "12", '9', '9'},     {SigField::MdcID, "1234", '5', std::nullopt},
        {SigField::MdcID, "1234", '\b', '\b'}, {SigField::MdcGroupID, "", 'e', 'E'},
        {SigField::MdcGroupID, "12", 'f', std::nullopt},
        {SigField::MdcGroupID, "123", '4', std::nullopt}, {SigField::QciiID1, "", 'e', 'E'},
        {SigField::QciiID2, "123", 'd', 'D'},  {SigField::DtmfID, "", '*', '*'},
        {SigField::DtmfID, "12", '#', '#'},    {SigField::DtmfID, "123", '4', std::nullopt}, // three, not eight
        {SigField::DtmfID, "", 'c', std::nullopt}, {SigField::DtmfID, "", 'd', std::nullopt},
        {SigField::DtmfID, "", 'b', 'B'},      {SigField::PhoneAccCode, "1234567", '#', '#'},
        {SigField::PhoneDeAccCode, "12345678", '1', std::nullopt}, {SigField::PhoneAccCode, "", ' ', std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterKey(c.field, c.text, c.key), c.result) << FieldSpecOf(c.field).control << " '" << c.key << "'";

    // The third argument is the text before the change; here "x" is dropped and "a" is raised.
    EXPECT_EQ(FilterText(SigField::MdcID, "12x4a", ""), "124A");
    EXPECT_EQ(FilterText(SigField::DtmfID, "*1234", ""), "*12");
    EXPECT_EQ(FilterText(SigField::DtmfID, "00001", "0000"), "0000"); // a loaded longer text is not cut
}
