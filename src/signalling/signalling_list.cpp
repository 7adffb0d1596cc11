/*
 * Builds the signalling list's state from the main window's old block and turns it back into a
 * block on OK. The constructor reads each old record into a slot (enabled, prompt tone, list type)
 * and keeps that result in loaded_. setEnabled, setType and setTone then edit the slots under the
 * ordering rules. build() calls BuildSignallingSection and then puts back, byte for byte, the old
 * record of every slot still equal to its loaded state.
 */
#include "signalling/signalling_list.h"

#include <algorithm>

#include "image/hex.h"

namespace zr {

namespace {

// The old record of slot n (1-based) when the old block holds all of it.
std::optional<std::string> OldRecord(std::string_view oldSection, int oldCount, int n) {
    // A slot beyond the old count has no old record, even when the section text runs further.
    if (n > oldCount) return std::nullopt;
    const std::string_view r = RecordOfSlot(oldSection, n);
    // A record cut short by the end of the block counts as missing: copying it would shorten the block.
    if (r.size() < static_cast<size_t>(kRecordDigits)) return std::nullopt;
    return NormalizeRecord(r);
}

// The list has no DTMF/PHONE entry, so such a record shows as "无".
SignallingType ListTypeOfRecord(std::string_view record) {
    const SignallingType t = TypeOfRecord(record);
    return t == SignallingType::DtmfPhone ? SignallingType::Off : t;
}

bool TakesTone(SignallingType t) { return t == SignallingType::Mdc1200 || t == SignallingType::Dtmf; }

} // namespace

const char* ListTypeText(SignallingType type, Language lang) {
    switch (type) {
    case SignallingType::Mdc1200: return "MDC-1200";
    case SignallingType::Qcii: return "QCII";
    case SignallingType::Dtmf: return "DTMF";
    default: return Bilingual{"无", "None"}.in(lang);
    }
}

// A type missing from kListTypes, such as DtmfPhone, gets index 3, the position of "无".
int ListTypeIndex(SignallingType type) {
    for (size_t i = 0; i < kListTypes.size(); ++i)
        if (kListTypes[i] == type) return static_cast<int>(i);
    return 3;
}

SignallingList::SignallingList(int oldCount, std::string_view oldSection)
    : oldCount_(std::clamp(oldCount, 0, kSignallingSlots)), oldSection_(oldSection) {
    for (int i = 0; i < kSignallingSlots; ++i) {
        const auto record = OldRecord(oldSection_, oldCount_, i + 1);
        if (!record) continue; // no record: unchecked, "无"
        SignallingSlot& s = slots_[i];
        s.enabled = RecordInUse(*record);
        // Digit 11 of the record holds the tone: 'E' reads as before and '7' as after, and any
        // other digit leaves the tone Unset.
        if ((*record)[10] == '7') s.tone = PromptTone::After;
        if ((*record)[10] == 'E') s.tone = PromptTone::Before;
        s.type = ListTypeOfRecord(*record);
    }
    // The snapshot that changed() and build() compare against.
    loaded_ = slots_;
}

namespace {
// "无法开启信令" + n + "！\n请按顺序开启信令！": the number goes between the two halves.
constexpr Bilingual kCannotEnable{"无法开启信令", "Cannot enable signalling "};
constexpr Bilingual kEnableInOrder{"！\n请按顺序开启信令！", "!\nEnable the signalling entries in order!"};
constexpr Bilingual kCannotDisable{"无法关闭信令", "Cannot disable signalling "};
constexpr Bilingual kDisableInOrder{"！\n请按顺序关闭信令！", "!\nDisable the signalling entries in order, the last first!"};
} // namespace

Result<void> SignallingList::setEnabled(int i, bool enabled, Language lang) {
    if (i < 0 || i >= kSignallingSlots) return Fail();
    if (enabled) {
        // A slot can be enabled only when every lower slot is on; for example, slot 3 (i == 2)
        // needs both slot 1 and slot 2.
        const bool lowerOff = (i >= 1 && !slots_[0].enabled) || (i == 2 && !slots_[1].enabled);
        if (lowerOff) return Fail(kCannotEnable.in(lang) + std::to_string(i + 1) + kEnableInOrder.in(lang));
        slots_[i].enabled = true;
        // Enabling always starts the slot as MDC-1200, while the tone keeps its earlier value.
        slots_[i].type = SignallingType::Mdc1200;
    } else {
        const bool higherOn = (i == 0 && (slots_[1].enabled || slots_[2].enabled)) || (i == 1 && slots_[2].enabled);
        if (higherOn) return Fail(kCannotDisable.in(lang) + std::to_string(i + 1) + kDisableInOrder.in(lang));
        slots_[i].enabled = false;
        slots_[i].type = SignallingType::Off;
    }
    return Ok();
}

void SignallingList::setType(int i, SignallingType type) {
    if (i < 0 || i >= kSignallingSlots || !typeEnabled(i)) return;
    // DTMF/PHONE cannot be chosen here and becomes "无".
    slots_[i].type = type == SignallingType::DtmfPhone ? SignallingType::Off : type;
}

void SignallingList::setTone(int i, PromptTone tone) {
    if (i < 0 || i >= kSignallingSlots || !toneEnabled(i)) return;
    slots_[i].tone = tone;
}

bool SignallingList::toneEnabled(int i) const { return slots_[i].enabled && TakesTone(slots_[i].type); }

int SignallingList::countEnabledSlots() const { return CountEnabledSlots(slots_); }

SignallingBlock SignallingList::build() const {
    SignallingBlock b = BuildSignallingSection(slots_, oldCount_, oldSection_);
    for (int n = 1; n <= b.count; ++n) {
        // An untouched slot whose old record is complete is replaced by that record, so it keeps
        // digits the rebuild would overwrite.
        if (!(slots_[n - 1] == loaded_[n - 1])) continue; // changed by the user: rebuilt as above
        if (const auto old = OldRecord(oldSection_, oldCount_, n))
            b.section.replace(kSignallingHeadDigits + size_t(n - 1) * kRecordDigits, kRecordDigits, *old);
    }
    return b;
}

int CountEnabledSlots(const std::array<SignallingSlot, kSignallingSlots>& slots) {
    int count = 0;
    for (int i = 0; i < kSignallingSlots; ++i)
        if (slots[i].enabled) count = i + 1;
    return count;
}

SignallingBlock BuildSignallingSection(const std::array<SignallingSlot, kSignallingSlots>& slots, int oldCount,
                                       std::string_view oldSection) {
    const int count = CountEnabledSlots(slots);
    // With no slot enabled the result is the empty block with count 0 and no head.
    if (count == 0) return {};
    oldCount = std::clamp(oldCount, 0, kSignallingSlots);

    // The head is the marker, then the count as two hex digits (2 gives "02"), then "00" as the
    // checksum.
    std::string block = std::string(kSignallingMarker) + ByteHex(static_cast<uint8_t>(count)) + "00";
    for (int n = 1; n <= count; ++n) {
        std::string record(ListDefaultRecord(slots[n - 1].type)); // "无" gives the MDC-1200 default
        // A slot that keeps its type keeps every detail of its old record. An old record not in use is
        // not kept: it would leave a slot the user enabled switched off.
        if (const auto old = OldRecord(oldSection, oldCount, n); old && RecordInUse(*old) && (*old)[1] == record[1])
            record = *old;
        const SignallingSlot& s = slots[n - 1];
        // This replaces the whole of digit 11, which the detail editor also reads as PTT ID: 'E'
        // has the 8 bit and loads as "前置", while '7' has the 1 bit and loads as "后置".
        if (s.enabled && TakesTone(s.type)) record[10] = s.tone == PromptTone::Before ? 'E' : '7';
        block += record;
    }
    return {block, count};
}

} // namespace zr
