#include "signalling/signalling_detail.h"

#include "image/hex.h"

namespace zr {

const char* DetailTypeText(SignallingType type, Language lang) {
    return type == SignallingType::Off ? Bilingual{"关闭", "Off"}.in(lang) : TypeName(type);
}

int DetailTypeIndex(SignallingType type) {
    for (size_t i = 0; i < kDetailTypes.size(); ++i)
        if (kDetailTypes[i] == type) return static_cast<int>(i);
    return 0;
}

SignallingDetail::SignallingDetail(std::string_view section)
    : workingBlock_(section.substr(0, kSignallingBlockDigits)), values_(InitialFieldValues()) {
    workingBlock_.append(kSignallingBlockDigits - workingBlock_.size(), 'F');
    openedBlock_ = workingBlock_;
    showCurrentSlot();
}

std::string SignallingDetail::slotCaption(Language lang) const {
    return Bilingual{"共3个信令，当前：信令", "3 signalling entries; now showing entry "}.in(lang) + std::to_string(currentSlot_);
}

void SignallingDetail::showCurrentSlot() {
    const std::string_view record = RecordOfSlot(workingBlock_, currentSlot_);
    type_ = TypeOfRecord(record);
    if (type_ != SignallingType::Off) LoadRecordFields(record, type_, values_);
    shownType_ = type_;
    shownValues_ = values_;
}

void SignallingDetail::storeCurrentSlot() {
    if (!slotEdited()) return; // paging and viewing change no byte
    const std::string record = type_ == shownType_ && type_ != SignallingType::Off
                                   ? StoreChangedFields(RecordOfSlot(workingBlock_, currentSlot_), type_, shownValues_, values_)
                                   : StoreRecordFields(type_, values_);
    workingBlock_.replace(kSignallingHeadDigits + (currentSlot_ - 1) * kRecordDigits, kRecordDigits, record);
    shownType_ = type_;
    shownValues_ = values_;
}

bool SignallingDetail::changed() const { return slotEdited() || workingBlock_ != openedBlock_; }

void SignallingDetail::back() {
    storeCurrentSlot();
    currentSlot_ = currentSlot_ == 1 ? kSignallingSlots : currentSlot_ - 1;
    showCurrentSlot();
}

void SignallingDetail::next() {
    storeCurrentSlot();
    currentSlot_ = currentSlot_ == kSignallingSlots ? 1 : currentSlot_ + 1;
    showCurrentSlot();
}

SignallingBlock SignallingDetail::accept() {
    storeCurrentSlot();
    std::string block = workingBlock_;
    // The main window now counts three records, so the head must say so too: with the count the list
    // wrote (or none at all), the image would hold records past its count, a later read would drop
    // them and the sealed checksum would no longer cover what a reader takes for the section.
    if (block.compare(0, 6, "FFFFFF") == 0)
        block.replace(0, 6, std::string(kSignallingMarker) + "0000");
    block.replace(2, 2, ByteHex(kSignallingSlots));
    return {block, kSignallingSlots};
}

} // namespace zr
