/*
 * Decides whether an edit is a step and names it for the Edit menu. Both states' grids are first
 * put into Chinese list texts by GridIn, so a change of display language alone is not a step.
 * MakeStep fills an EditStep from the kind the window gives, then renames cell edits and settings
 * changes from what actually differs. StepName, UndoText and RedoText turn a step into the menu's
 * wording in either language.
 */
#include "history/edit_history.h"

#include "channels/channel_table.h"
#include "image/settings_table.h"

namespace zr {

namespace {

std::string Pick(Language lang, const char* chinese, const char* english) {
    return lang == Language::Chinese ? chinese : english;
}

// Compares field by field through SettingValue, over the list SettingFields gives, rather than
// comparing the structs.
bool SameSettings(const RadioSettings& a, const RadioSettings& b) {
    for (const SettingField& f : SettingFields())
        if (SettingValue(a, f.id) != SettingValue(b, f.id)) return false;
    return true;
}

// "4 个信道" / "4 channels".
std::string Channels(int n, Language lang) {
    if (lang == Language::Chinese) return std::to_string(n) + " 个信道";
    return std::to_string(n) + (n == 1 ? " channel" : " channels");
}

// A row without a receive frequency counts as empty, whatever its other cells hold.
bool RowEmpty(const ChannelRow& r) { return r.rxFreq.empty(); }

// Counts the rows that differ. The last differing row sets channel (one-based) and rowChange, but
// both are reset unless exactly one row changed. Example: clearing only row 3's frequency gives
// channel 3, Deleted; changing rows 3 and 7 gives count 2, channel 0.
void NameCellEdit(EditStep& step, const ChannelGrid& before, const ChannelGrid& after) {
    int changed = 0;
    for (int i = 0; i < kMaxChannels; ++i) {
        if (before[size_t(i)] == after[size_t(i)]) continue;
        ++changed;
        step.channel = i + 1;
        const bool was = !RowEmpty(before[size_t(i)]), is = !RowEmpty(after[size_t(i)]);
        step.rowChange = was && !is ? EditStep::RowChange::Deleted
                         : !was && is ? EditStep::RowChange::Added
                                      : EditStep::RowChange::Edited;
    }
    step.count = changed;
    if (changed != 1) {
        step.channel = 0;
        step.rowChange = EditStep::RowChange::Edited;
    }
}

void NameSettings(EditStep& step, const RadioSettings& before, const RadioSettings& after) {
    int changed = 0;
    bool sysDev = false;
    for (const SettingField& f : SettingFields()) {
        if (SettingValue(before, f.id) == SettingValue(after, f.id)) continue;
        // The system deviation resets the CTCSS deviation with it: one change, named as the user chose.
        if (f.id == Setting::PlDev && sysDev) continue;
        // The PlDev skip above only works when SysDev comes earlier in SettingFields. A PlDev
        // change without a SysDev change is counted on its own.
        sysDev = sysDev || f.id == Setting::SysDev;
        if (changed == 0) step.setting = f.id;
        ++changed;
    }
    step.count = changed;
}

} // namespace

// Only the five list columns pass through CellTextIn. Frequencies and the other cells are copied
// as they are.
ChannelGrid GridIn(const ChannelGrid& grid, Language lang) {
    ChannelGrid g = grid;
    for (ChannelRow& r : g) {
        r.rxTone = CellTextIn(grid_col::RxTone, r.rxTone, lang);
        r.txTone = CellTextIn(grid_col::TxTone, r.txTone, lang);
        r.power = CellTextIn(grid_col::Power, r.power, lang);
        r.rxSignal = CellTextIn(grid_col::RxSignal, r.rxSignal, lang);
        r.txSignal = CellTextIn(grid_col::TxSignal, r.txSignal, lang);
    }
    return g;
}

// Grids are compared after both are put into Chinese, so a tone shown in English in one state and
// in Chinese in the other compares equal. gridLanguage itself is not compared.
bool SameState(const EditState& a, const EditState& b) {
    return a.memory == b.memory && a.sections == b.sections && SameSettings(a.settings, b.settings) &&
           a.serial == b.serial && a.version == b.version && a.origin == b.origin &&
           GridIn(a.grid, Language::Chinese) == GridIn(b.grid, Language::Chinese);
}

std::optional<EditStep> MakeStep(StepKind kind, const EditState& before, const EditState& after, int count,
                                 std::string file) {
    if (SameState(before, after)) return std::nullopt;
    EditStep step;
    step.kind = kind;
    step.count = count;
    step.file = std::move(file);
    const ChannelGrid a = GridIn(before.grid, Language::Chinese), b = GridIn(after.grid, Language::Chinese);
    // NameCellEdit overwrites the caller's count with the number of changed rows. When no row
    // changed but the settings differ, the kind becomes Settings, and the next line names it.
    if (kind == StepKind::CellEdit) {
        NameCellEdit(step, a, b);
        // Nothing of the grid changed (an editor that also moved a setting): named by the settings.
        if (step.count == 0 && !SameSettings(before.settings, after.settings)) step.kind = StepKind::Settings;
    }
    // NameSettings also overwrites count: two changed settings give count 2 and "change of 2
    // settings".
    if (step.kind == StepKind::Settings) NameSettings(step, before.settings, after.settings);
    return step;
}

std::string StepName(const EditStep& s, Language lang) {
    const bool zh = lang == Language::Chinese;
    switch (s.kind) {
    case StepKind::CellEdit:
        // Channel 0 means several rows or none changed. From MakeStep, a count of 0 means only
        // state outside the grid and settings, such as the memory text, differed.
        if (s.channel == 0) {
            if (s.count == 0) return Pick(lang, "修改", "change");
            return zh ? "修改 " + Channels(s.count, lang) : "edit of " + Channels(s.count, lang);
        }
        switch (s.rowChange) {
        case EditStep::RowChange::Added:
            return zh ? "新增 信道 " + std::to_string(s.channel) : "new channel " + std::to_string(s.channel);
        case EditStep::RowChange::Deleted:
            return zh ? "删除 信道 " + std::to_string(s.channel) : "delete of channel " + std::to_string(s.channel);
        case EditStep::RowChange::Edited:
            return zh ? "修改 信道 " + std::to_string(s.channel) : "edit of channel " + std::to_string(s.channel);
        }
        break;
    case StepKind::Paste: return zh ? "粘贴 " + Channels(s.count, lang) : "paste of " + Channels(s.count, lang);
    case StepKind::Generate:
        return zh ? "生成 " + Channels(s.count, lang) : "generation of " + Channels(s.count, lang);
    case StepKind::RandomTones:
        return zh ? "随机亚音 " + Channels(s.count, lang) : "random tones of " + Channels(s.count, lang);
    case StepKind::ImportCsv: return zh ? "导入 " + Channels(s.count, lang) : "import of " + Channels(s.count, lang);
    case StepKind::Cut: return zh ? "剪切 " + Channels(s.count, lang) : "cut of " + Channels(s.count, lang);
    case StepKind::Delete: return zh ? "删除 " + Channels(s.count, lang) : "deletion of " + Channels(s.count, lang);
    case StepKind::New: return Pick(lang, "新建", "New");
    case StepKind::Open:
        if (s.file.empty()) return Pick(lang, "打开", "open");
        return zh ? "打开 " + s.file : "open of " + s.file;
    case StepKind::Read: return Pick(lang, "读频", "read from the radio");
    case StepKind::Settings:
        // Exactly one changed setting is named by its field's label. Otherwise the step is named
        // by the number, e.g. "change of 3 settings".
        if (s.count == 1) {
            const SettingField& f = SettingFieldOf(s.setting);
            return zh ? std::string("修改 ") + f.chinese : std::string("change of ") + f.english;
        }
        return zh ? "修改 " + std::to_string(s.count) + " 项设置" : "change of " + std::to_string(s.count) + " settings";
    case StepKind::Signalling: return Pick(lang, "信令设置", "signalling settings");
    case StepKind::MemoryTable: return Pick(lang, "读内存区", "decode of the memory table");
    }
    return {};
}

std::string UndoText(const EditStep* step, Language lang) {
    const std::string word = Pick(lang, "撤销", "Undo");
    return step ? word + " " + StepName(*step, lang) : word;
}

std::string RedoText(const EditStep* step, Language lang) {
    const std::string word = Pick(lang, "重做", "Redo");
    return step ? word + " " + StepName(*step, lang) : word;
}

std::string EditMenuTitle(Language lang) { return Pick(lang, "编辑", "Edit"); }

std::string EditMenuStartupTitle() { return "编辑Edit"; }

std::string UnsavedChangesQuestion(Language lang) {
    return lang == Language::Chinese
               ? "数据已修改，与上次读频、打开、保存或写频时不同。\n退出前是否保存？"
               : "The data has changed since it was last read, opened, saved or written.\nSave it before exiting?";
}

} // namespace zr
