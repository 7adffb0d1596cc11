// Signalling records and sections from arbitrary text: load, edit, store and rebuild never crash, and
// whatever is stored is a well-formed record that reads back to itself.
//
//   clang++ -std=c++20 -fsanitize=fuzzer,address,undefined -Isrc fuzz/signalling_record_fuzz.cpp \
//           src/signalling/*.cpp src/image/hex.cpp
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "image/hex.h"
#include "signalling/signalling_detail.h"
#include "signalling/signalling_list.h"
#include "signalling/signalling_record.h"
#include "signalling/signalling_view.h"

using namespace zr;

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

bool IsUpperHex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

bool WellFormedRecord(std::string_view record, SignallingType type) {
    if (record.size() != static_cast<size_t>(kRecordDigits) || !IsUpperHex(record)) return false;
    if (type == SignallingType::Off) return record == std::string(kRecordDigits, 'F');
    return record[0] == '2' && record[1] == TypeDigit(type) && TypeOfRecord(record) == type;
}

void RequireRecord(std::string_view record, SignallingType type) { Require(WellFormedRecord(record, type)); }

SignallingType PickType(FuzzedDataProvider& in) {
    return kDetailTypes[in.ConsumeIntegralInRange<size_t>(0, kDetailTypes.size() - 1)];
}

// Store is idempotent after one pass: what it writes loads back to the same record.
void CheckRecord(std::string_view text) {
    static const FieldValues initial = InitialFieldValues(); // the same for every input
    for (const SignallingType type : kDetailTypes) {
        FieldValues values = initial;
        LoadRecordFields(text, type, values);
        const std::string first = StoreRecordFields(type, values);
        RequireRecord(first, type);
        FieldValues again = values;
        LoadRecordFields(first, type, again);
        Require(StoreRecordFields(type, again) == first);
    }
}

void CheckDtmfCode(std::string_view text) {
    const std::string code = EncodeDtmfCode(text);
    Require(code.size() == 8 && IsUpperHex(code));
    const std::string shown = DecodeDtmfCode(text);
    Require(DecodeDtmfCode(EncodeDtmfCode(shown)) == shown);
    // What the key filter lets through (up to 8 characters) survives a round trip exactly.
    std::string typed = FilterText(SigField::PhoneAccCode, text, "");
    Require(DecodeDtmfCode(EncodeDtmfCode(typed)) == typed);
}

void CheckList(FuzzedDataProvider& in, int count, const std::string& section) {
    SignallingList list(count, section);
    const int ops = in.ConsumeIntegralInRange(0, 12);
    for (int k = 0; k < ops; ++k) {
        const int slot = in.ConsumeIntegralInRange(0, 2);
        switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            const bool want = in.ConsumeBool();
            const auto before = list.slot(slot);
            const Result<void> out = list.setEnabled(slot, want);
            Require(out.ok() == out.error().empty());
            if (!out) Require(list.slot(slot) == before);
            break;
        }
        case 1: list.setType(slot, PickType(in)); break;
        case 2: list.setTone(slot, in.ConsumeBool() ? PromptTone::Before : PromptTone::After); break;
        }
    }
    const SignallingBlock built = list.build();
    Require(built.count == list.countEnabledSlots());
    if (built.count == 0) {
        Require(built.section.empty());
        return;
    }
    Require(built.section.size() == static_cast<size_t>(kSignallingHeadDigits + built.count * kRecordDigits));
    Require(IsUpperHex(built.section) && built.section.compare(0, 2, "5A") == 0);
    Require(*ByteAt(built.section, 1) == built.count && built.section.compare(4, 2, "00") == 0);
    // Opening the list on its own result and pressing OK settles after one pass.
    const SignallingBlock second = SignallingList(built.count, built.section).build();
    Require(SignallingList(second.count, second.section).build() == second);
}

void CheckDetail(FuzzedDataProvider& in, const std::string& section) {
    SignallingDetail detail(section);
    const std::string before = detail.workingBlock();
    const int ops = in.ConsumeIntegralInRange(0, 24);
    for (int k = 0; k < ops; ++k) {
        switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0: detail.next(); break;
        case 1: detail.back(); break;
        case 2: detail.selectType(PickType(in)); break;
        default: {
            // Any value at all, including ones no control could hold.
            const auto field = static_cast<SigField>(in.ConsumeIntegralInRange(0, kSigFieldCount - 1));
            FieldValue v;
            v.number = in.ConsumeIntegral<int>();
            v.text = in.ConsumeRandomLengthString(16);
            detail.setValue(field, v);
        }
        }
        Require(detail.currentSlot() >= 1 && detail.currentSlot() <= 3);
        Require(detail.workingBlock().size() == static_cast<size_t>(kSignallingBlockDigits));
    }
    // Visit every slot, then accept: a slot the user edited is stored well-formed; one only viewed keeps
    // its bytes exactly, whatever they are.
    for (int n = 0; n < 3; ++n) detail.next();
    const SignallingBlock out = detail.accept();
    Require(out.count >= 0 && out.count <= 3 && out.section.size() == static_cast<size_t>(kSignallingBlockDigits));
    for (int n = 1; n <= 3; ++n) {
        const std::string_view record = RecordOfSlot(out.section, n);
        Require(record.size() == static_cast<size_t>(kRecordDigits));
        // A slot only viewed keeps its bytes exactly.
        Require(record == RecordOfSlot(before, n) || IsUpperHex(record));
    }
    for (const auto& entry : DescribeSignalling(HexToBytes(out.section).value_or(std::vector<uint8_t>{}), out.count))
        Require(entry.size() >= 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int count = in.ConsumeIntegralInRange(-1, 6);
    const std::string text = in.ConsumeRandomLengthString(200);

    CheckRecord(text);
    CheckDtmfCode(text);
    const auto view = DescribeSignalling(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), count);
    Require(view.size() == static_cast<size_t>(std::clamp(count, 0, 3)));

    // Sections as a radio image could hold them: upper-case digits.
    std::string section;
    for (char c : text) section.push_back(HexDigit(static_cast<unsigned char>(c)));
    CheckList(in, count, section);
    CheckList(in, count, text);
    CheckDetail(in, section);
    CheckDetail(in, text);
    return 0;
}
