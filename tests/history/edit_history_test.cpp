// Undo steps: when a change is no change, and how each kind of step is named in both languages.
#include <gtest/gtest.h>

#include "history/edit_history.h"
#include "image/default_image.h"
#include "image/sections.h"

namespace zr {
namespace {

// Start builds the baseline every case copies: the default image as hex, its sections read back
// from it, two filled rows (0 and 1) with Chinese cell text, a few settings, and the serial and
// version labels. Rows 2 onward stay empty, which is what lets a later case fill row 2 as a new
// channel.
EditState Start() {
    EditState s;
    s.memory = DefaultImage().hex();
    s.sections = ReadDistinguish(DefaultImage());
    s.grid[0] = {"410.00000", "410.00000", "无", "无", "高功率", "无", "无"};
    s.grid[1] = {"410.02500", "410.02500", "67.0", "67.0", "低功率", "01", "无"};
    s.settings.squelch = 4;
    s.settings.sysDev = 1;
    s.settings.plDev = 1;
    s.serial = "ZR18000001";
    s.version = "23.06";
    return s;
}

TEST(EditHistory, OnlyARealDifferenceMakesAStep) {
    const EditState a = Start();
    // A state compared with itself gives no step. The result is tested as a boolean, so an empty
    // result means nothing changed.
    EXPECT_FALSE(MakeStep(StepKind::CellEdit, a, a));

    EditState english = a; // the same cells shown in the other language
    // Converting the grid to English turns 高功率 into "High" but still gives no step. Cell text in
    // either language counts as the same content, so a language switch never lands in the history.
    english.grid = GridIn(a.grid, Language::English);
    english.gridLanguage = Language::English;
    EXPECT_EQ(english.grid[0].power, "High");
    EXPECT_FALSE(MakeStep(StepKind::CellEdit, a, english));

    // A plain function pointer is enough here because every change below is a captureless lambda.
    struct Case {
        const char* what;
        void (*change)(EditState&);
    };
    // Each of the eight changes alone must make a step. The image is hex text: flipping the digit
    // at offset 300 between '0' and '1', or inserting a CR LF at offset 250, both count as
    // differences. The origin's source and its arrival checks count as well, not only bytes and
    // cells.
    const Case changes[] = {
        {"one digit of the image", [](EditState& s) { s.memory[300] = s.memory[300] == '0' ? '1' : '0'; }},
        {"line breaks in the image", [](EditState& s) { s.memory.insert(250, "\r\n"); }},
        {"the signalling copy", [](EditState& s) { s.sections.signalling = {0x5A, 0x00, 0x00}; }},
        {"a cell", [](EditState& s) { s.grid[1].txTone = "D023N"; }},
        {"a setting", [](EditState& s) { s.settings.tot = 30; }},
        {"the serial label", [](EditState& s) { s.serial.clear(); }},
        {"where the image came from", [](EditState& s) { s.origin.source = ImageSource::File; }},
        {"its checks when it came", [](EditState& s) { s.origin.damage.arrived = Image{}; }},
    };
    // Each case starts from a fresh copy of a, so no change leaks into the next. The kind is New
    // for all of them, so these cases check that a difference is found, not how the step is named.
    for (const Case& c : changes) {
        EditState b = a;
        c.change(b);
        EXPECT_TRUE(MakeStep(StepKind::New, a, b)) << c.what;
    }
}

TEST(EditHistory, StepsAreNamedInBothLanguages) {
    const EditState a = Start();
    // count is what a bulk kind reports as its number of channels, and file is the name an Open
    // shows. For the kinds that don't name them, they are passed as 0 and "".
    struct Case {
        StepKind kind;
        int count;
        const char* file;
        void (*change)(EditState&);
        const char* chinese;
        const char* english;
    };
    // For Paste, Generate, RandomTones, ImportCsv, New, Open, Read and MemoryTable, the name comes
    // from kind, count and file alone. Any real change, such as this one-cell edit, is enough to
    // get a step to read the name from.
    const auto cell = [](EditState& s) { s.grid[1].rxFreq = "145.00000"; };
    // For CellEdit the name comes from the grid difference, with channel number = row + 1. Editing
    // row 1 gives "edit of channel 2"; filling the empty row 2 gives "new channel 3"; clearing row
    // 1 gives "delete of channel 2"; changing rows 0 and 1 gives "edit of 2 channels". A count of
    // 1 takes the singular "channel". For Settings, one changed setting is named, and two become
    // "2 settings".
    const Case cases[] = {
        {StepKind::CellEdit, 1, "", cell, "修改 信道 2", "edit of channel 2"},
        {StepKind::CellEdit, 1, "", [](EditState& s) { s.grid[2] = {"145.00000", "145.00000", "无", "无", "高功率", "无", "无"}; },
         "新增 信道 3", "new channel 3"},
        {StepKind::CellEdit, 1, "", [](EditState& s) { s.grid[1] = {}; }, "删除 信道 2", "delete of channel 2"},
        {StepKind::CellEdit, 1, "", [](EditState& s) { s.grid[0].power = s.grid[1].power = "中功率"; },
         "修改 2 个信道", "edit of 2 channels"},
        {StepKind::Paste, 4, "", cell, "粘贴 4 个信道", "paste of 4 channels"},
        {StepKind::Paste, 1, "", cell, "粘贴 1 个信道", "paste of 1 channel"},
        {StepKind::Generate, 16, "", cell, "生成 16 个信道", "generation of 16 channels"},
        {StepKind::RandomTones, 16, "", cell, "随机亚音 16 个信道", "random tones of 16 channels"},
        {StepKind::ImportCsv, 5, "", cell, "导入 5 个信道", "import of 5 channels"},
        {StepKind::New, 0, "", cell, "新建", "New"},
        {StepKind::Open, 0, "radio.Rox", cell, "打开 radio.Rox", "open of radio.Rox"},
        {StepKind::Read, 0, "", cell, "读频", "read from the radio"},
        {StepKind::Settings, 0, "", [](EditState& s) { s.settings.squelch = 9; }, "修改 静噪等级", "change of squelch"},
        // The system deviation resets the CTCSS deviation with it: named by the one the user chose.
        {StepKind::Settings, 0, "", [](EditState& s) { s.settings.sysDev = 0, s.settings.plDev = 0; },
         "修改 系统偏差", "change of system deviation"},
        {StepKind::Settings, 0, "", [](EditState& s) { s.settings.tot = 30, s.settings.lights = false; },
         "修改 2 项设置", "change of 2 settings"},
        {StepKind::Signalling, 0, "", [](EditState& s) { s.sections.signalling = {0x5A, 0x00, 0x00}; }, "信令设置",
         "signalling settings"},
        {StepKind::MemoryTable, 0, "", cell, "读内存区", "decode of the memory table"},
    };
    for (const Case& c : cases) {
        EditState b = a;
        c.change(b);
        const auto step = MakeStep(c.kind, a, b, c.count, c.file);
        // ASSERT ends the test before &*step could be taken from an empty result.
        ASSERT_TRUE(step) << c.english;
        // The Chinese texts take 撤销 or 重做 and the English ones Undo or Redo, each joined to the
        // step name by one space.
        EXPECT_EQ(UndoText(&*step, Language::Chinese), std::string("撤销 ") + c.chinese);
        EXPECT_EQ(UndoText(&*step, Language::English), std::string("Undo ") + c.english);
        EXPECT_EQ(RedoText(&*step, Language::Chinese), std::string("重做 ") + c.chinese);
        EXPECT_EQ(RedoText(&*step, Language::English), std::string("Redo ") + c.english);
    }
    // With no step, the text is the bare verb, with no trailing space.
    EXPECT_EQ(UndoText(nullptr, Language::Chinese), "撤销");
    EXPECT_EQ(RedoText(nullptr, Language::English), "Redo");
    EXPECT_EQ(EditMenuTitle(Language::Chinese), "编辑");
    EXPECT_EQ(EditMenuTitle(Language::English), "Edit");
    // The start-up title takes no language and joins both captions with no separator.
    EXPECT_EQ(EditMenuStartupTitle(), "编辑Edit");
}

} // namespace
} // namespace zr
