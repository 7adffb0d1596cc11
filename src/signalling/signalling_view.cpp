/*
 * Turns a signalling section's bytes into read-out entries. The bytes become hex digits and each
 * of up to three slots is cut out. Each slot's type is decided, its fields are loaded through the
 * record codec, and Describe renders each field by its kind; a slot reported as off gets only its
 * slot number and type.
 */
#include "signalling/signalling_view.h"

#include <algorithm>

#include "image/hex.h"
#include "signalling/signalling_record.h"

namespace zr {

namespace {

// Maps one control value to a view field. A Choice or PttId index outside the list becomes Null,
// as does the -1 the caller leaves where the record decides nothing. Seconds go through TenthsText
// (5 -> "0.5"). Milliseconds reuse the control's display text, so an empty field becomes Null.
ViewField Describe(const FieldSpec& f, const FieldValue& v) {
    switch (f.kind) {
    case FieldKind::Flag: return {f.key, ViewKind::Boolean, v.number ? "true" : "false"};
    case FieldKind::Choice:
    case FieldKind::PttId:
        if (v.number < 0 || v.number >= static_cast<int>(f.choices.size())) return {f.key, ViewKind::Null, {}};
        return {f.key, ViewKind::Text, f.choices[v.number].readable};
    case FieldKind::Seconds: return {f.key, ViewKind::Decimal, TenthsText(v.number)};
    case FieldKind::Milliseconds: {
        const std::string text = FieldDisplayText(f.id, v);
        return text.empty() ? ViewField{f.key, ViewKind::Null, {}} : ViewField{f.key, ViewKind::Decimal, text};
    }
    case FieldKind::Identifier:
    case FieldKind::DtmfCode: return {f.key, ViewKind::Text, v.text};
    }
    // Reached only for a kind the switch does not name.
    return {f.key, ViewKind::Null, {}};
}

} // namespace

std::vector<ViewEntry> DescribeSignalling(std::span<const uint8_t> sectionBytes, int count) {
    // The record's fields are numbered by digit, as the radio's documentation counts them.
    const std::string section = BytesToHex({sectionBytes.begin(), sectionBytes.end()});
    std::vector<ViewEntry> out;
    // A count of 5 reads three slots; a negative count reads none.
    count = std::clamp(count, 0, kSignallingSlots);
    for (int n = 1; n <= count; ++n) {
        const std::string_view record = RecordOfSlot(section, n);
        SignallingType type = TypeOfRecord(record);
        // A record cut short by the section, or whose digit 1 is not "2", is reported as off even
        // when digit 2 names a type.
        if (record.size() < static_cast<size_t>(kRecordDigits) || !RecordInUse(record)) type = SignallingType::Off;

        ViewEntry entry{{"slot", ViewKind::Integer, std::to_string(n)}, {"type", ViewKind::Text, TypeName(type)}};
        if (type != SignallingType::Off) {
            // -1 marks what the record leaves undecided (a PTT ID with neither bit), shown as null.
            FieldValues values{};
            for (auto& v : values) v.number = -1;
            LoadRecordFields(record, type, values);
            for (const SigField f : FieldsOf(type)) entry.push_back(Describe(FieldSpecOf(f), values[static_cast<int>(f)]));
        }
        out.push_back(std::move(entry));
    }
    return out;
}

} // namespace zr
