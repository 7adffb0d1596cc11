// The name rules of saves and of the backup list, without windows.
#include "files/backup_archives.h"
#include "files/save_name.h"

#include <gtest/gtest.h>

using namespace zr;

// Each case gives the typed name, the format picked in the save dialog and the name written. A
// name already ending in either image ending, in any letter case, is kept as typed. Otherwise the
// picked format's ending is added, reusing a trailing dot, so "radio." becomes "radio.Rox" and
// "radio.txt" becomes "radio.txt.Pex".
TEST(SaveName, AnEndingIsAddedOnlyWhenTheNameHasNeither) {
    struct Case { const char* typed; ImageFileFormat selected; const char* saved; } cases[] = {
        {"/d/radio", ImageFileFormat::Pex, "/d/radio.Pex"},
        {"/d/radio", ImageFileFormat::Rox, "/d/radio.Rox"},
        {"/d/radio.", ImageFileFormat::Rox, "/d/radio.Rox"},
        {"/d/radio.txt", ImageFileFormat::Pex, "/d/radio.txt.Pex"},
        {"/d/RADIO.ROX", ImageFileFormat::Pex, "/d/RADIO.ROX"}, // the typed ending wins over the entry
        {"/d/radio.pex", ImageFileFormat::Rox, "/d/radio.pex"},
        {"/d/rox", ImageFileFormat::Pex, "/d/rox"},              // last three characters, as files are opened
    };
    for (const auto& c : cases) EXPECT_EQ(NameWithImageEnding(c.typed, c.selected), c.saved) << c.typed;
}

// The Chinese and the English entry of each format both map to that format, so the choice does not
// depend on the window's language.
TEST(SaveName, FilterEntriesSelectTheirFormat) {
    EXPECT_EQ(FormatOfFilterEntry("Pex数据 (*.Pex)"), ImageFileFormat::Pex);
    EXPECT_EQ(FormatOfFilterEntry("Rox存档 (*.Rox)"), ImageFileFormat::Rox);
    EXPECT_EQ(FormatOfFilterEntry("Pex data (*.Pex)"), ImageFileFormat::Pex);
    EXPECT_EQ(FormatOfFilterEntry("Rox archive (*.Rox)"), ImageFileFormat::Rox);
    EXPECT_EQ(FormatOfFilterEntry(""), ImageFileFormat::Pex); // nothing reported: the preselected first entry
}

// Backup names read as year-month-day(hour.minutes.seconds).rox. The hour has no leading zero, and
// minutes and seconds take two digits, so "9.5.07" is refused. The ending may be in any case but
// nothing may follow it. The date must exist, so 29 February passes in 2028 and fails in 2027.
TEST(BackupArchives, TheMomentIsReadFromTheArchiveName) {
    struct Case { const char* name; bool ok; LocalTime t; } cases[] = {
        {"2026-12-04(9.05.07).rox", true, {2026, 12, 4, 9, 5, 7}},
        {"2026-12-31(23.59.59).rox", true, {2026, 12, 31, 23, 59, 59}},
        {"2027-01-01(0.00.05).ROX", true, {2027, 1, 1, 0, 0, 5}},
        {"2028-02-29(12.00.00).rox", true, {2028, 2, 29, 12, 0, 0}},
        {"2027-02-29(12.00.00).rox", false, {}}, // no such day
        {"2026-13-01(1.00.00).rox", false, {}},
        {"2026-12-04(24.00.00).rox", false, {}},
        {"2026-12-04(9.5.07).rox", false, {}},
        {"2026-12-04(9.05.07).rox.bak", false, {}},
        {"2026-12-04(9.05.07).Pex", false, {}},
        {"radio.rox", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        const auto t = TimeOfBackupName(c.name);
        // ASSERT ends the test at the first wrong verdict, so *t below is read only when a time
        // was found.
        ASSERT_EQ(t.has_value(), c.ok) << c.name;
        if (!c.ok) continue;
        // Writing the time back gives the same name with a lowercase ending:
        // "2027-01-01(0.00.05).ROX" comes back as "2027-01-01(0.00.05).rox".
        EXPECT_EQ(BackupFileName(*t), std::string(c.name).substr(0, std::string(c.name).size() - 4) + ".rox");
        EXPECT_EQ(ReadableBackupTime(*t), ReadableBackupTime(c.t)) << c.name;
    }
    // Without a language the Chinese form is given; both forms pad to two digits, so 9:05:07 reads
    // 09:05:07.
    EXPECT_EQ(ReadableBackupTime({2026, 12, 4, 9, 5, 7}), "2026年12月04日 09:05:07");
    EXPECT_EQ(ReadableBackupTime({2026, 12, 4, 9, 5, 7}, Language::English), "2026-12-04 09:05:07");
    // Another radio read in the same second: the same moment, a name of its own.
    for (const char* name : {"2026-12-04(9.05.07)-2.rox", "2026-12-04(9.05.07)-17.ROX"}) {
        const auto t = TimeOfBackupName(name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(ReadableBackupTime(*t), "2026年12月04日 09:05:07");
    }
    // A count suffix starts at 2; "-1", an empty count and letters are refused.
    for (const char* name : {"2026-12-04(9.05.07)-1.rox", "2026-12-04(9.05.07)-.rox", "2026-12-04(9.05.07)-x.rox"})
        EXPECT_FALSE(TimeOfBackupName(name)) << name;
}

TEST(BackupArchives, NewestFirstByTimeNotByName) {
    // By name "2026-12-04(10.00.00)" sorts before "2026-12-04(9.00.00)"; by time it is later.
    std::vector<BackupArchive> list{
        {"2026-12-04(9.00.00).rox", {2026, 12, 4, 9, 0, 0}},
        {"2026-12-04(10.00.00).rox", {2026, 12, 4, 10, 0, 0}},
        {"b.rox", {2025, 1, 1, 0, 0, 0}},
        {"a.rox", {2025, 1, 1, 0, 0, 0}},
        {"2027-01-01(0.00.05).rox", {2027, 1, 1, 0, 0, 5}},
    };
    SortNewestFirst(list);
    std::vector<std::string> names;
    for (const auto& a : list) names.push_back(a.name);
    // Newest comes first by the parsed time. The two entries of equal time come out in name order,
    // a.rox before b.rox, though b.rox was listed first.
    EXPECT_EQ(names, (std::vector<std::string>{"2027-01-01(0.00.05).rox", "2026-12-04(10.00.00).rox",
                                               "2026-12-04(9.00.00).rox", "a.rox", "b.rox"}));
}
