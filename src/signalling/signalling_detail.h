// The signalling detail editor (window SigSetting2): every field of the three records, one slot at a
// time, on a working copy of the section that goes back to the main window on "确定修改".
//
//  working block: | head (3 bytes, as the list left it) | slot 1 | slot 2 | slot 3 |   144 digits,
//                                                          23 bytes each, "FF" where the section ended
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "signalling/signalling_list.h"
#include "signalling/signalling_record.h"

namespace zr {

// The entries of SignallingType in list order.
constexpr std::array<SignallingType, 5> kDetailTypes = {SignallingType::Off, SignallingType::Mdc1200,
                                                        SignallingType::Qcii, SignallingType::Dtmf,
                                                        SignallingType::DtmfPhone};
// "关闭", "MDC-1200", "QCII", "DTMF", "DTMF/PHONE".
const char* DetailTypeText(SignallingType type, Language lang = Language::Chinese);
int DetailTypeIndex(SignallingType type);

constexpr Bilingual kDetailCaption{"信令设置", "Signalling Details"};

class SignallingDetail {
public:
    // Form_Load: the main window's section, padded with "FF" to three records; slot 1 shown.
    explicit SignallingDetail(std::string_view section);

    int currentSlot() const { return currentSlot_; }
    // "共3个信令，当前：信令2"
    std::string slotCaption(Language lang = Language::Chinese) const;
    const std::string& workingBlock() const { return workingBlock_; }

    SignallingType type() const { return type_; }
    // SignallingType_Click: only the frame changes; the fields of that type keep their contents.
    void selectType(SignallingType type) { type_ = type; }

    const FieldValues& values() const { return values_; }
    const FieldValue& value(SigField field) const { return values_[static_cast<int>(field)]; }
    void setValue(SigField field, FieldValue value) { values_[static_cast<int>(field)] = std::move(value); }
    bool enabled(SigField field) const { return FieldEnabled(field, values_); }

    // BackChannel_Click / NextChannel_Click: store the shown slot, move (wrapping 1..3), show.
    void back();
    void next();
    // StoreCurrentSlot: the shown slot's record into the working block. A slot only viewed is left as it
    // is; an edited one keeps its type's other digits (read-modify-write), a new type starts from its
    // default record.
    void storeCurrentSlot();
    // Whether anything was edited since opening: an OK without it stores nothing.
    bool changed() const;
    // YesOK_Click: the block and count the main window receives (count always 3).
    SignallingBlock accept();

private:
    void showCurrentSlot();

    bool slotEdited() const { return type_ != shownType_ || values_ != shownValues_; }

    std::string workingBlock_;
    std::string openedBlock_; // the working block as it was opened
    int currentSlot_ = 1;
    SignallingType type_ = SignallingType::Off;
    FieldValues values_;
    SignallingType shownType_ = SignallingType::Off; // as the shown slot was loaded
    FieldValues shownValues_;
};

} // namespace zr
