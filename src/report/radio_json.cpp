/*
 * Builds the script-facing JSON object for an image. The image is decoded once, in English, and
 * then three parts are made: a "settings" object keyed by each setting's JSON key, a "channels"
 * array of the shown channel rows, and a "signalling" array of described entries. The serial, the
 * version, the format number and whether every checksum holds sit next to those parts. RadioJson
 * serializes the same object in compact form.
 */
#include "report/radio_json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "image/radio_model.h"
#include "image/settings_table.h"
#include "signalling/signalling_view.h"

namespace zr {

namespace {

QString Qs(const std::string& text) { return QString::fromStdString(text); }

// An empty text becomes JSON null, so a channel without a transmit frequency or power reads as
// null rather than "".
QJsonValue TextOrNull(const std::string& text) { return text.empty() ? QJsonValue() : QJsonValue(Qs(text)); }

// Types a signalling field's text by its kind: Boolean is true only for the exact text "true", and
// Null, like any kind not matched, falls through to null.
QJsonValue ValueOf(const ViewField& f) {
    switch (f.kind) {
    case ViewKind::Integer: return std::stoi(f.value);
    case ViewKind::Decimal: return std::stod(f.value);
    case ViewKind::Boolean: return f.value == "true";
    case ViewKind::Text: return Qs(f.value);
    case ViewKind::Null: break;
    }
    return QJsonValue();
}

// The setting's own JSON form decides which of null, a flag (bool) or a number is written.
QJsonValue ValueOf(const SettingField& f, const RadioSettings& s, bool plDevKnown) {
    const SettingJsonValue v = SettingJson(f, s, plDevKnown);
    if (v.isNull) return QJsonValue();
    if (v.isFlag) return v.flag;
    return v.number;
}

// Text that IsNoneText accepts becomes 0; any other text is read as its integer.
int SignallingValue(const std::string& text) { return IsNoneText(text) ? 0 : std::stoi(text); }

} // namespace

QJsonObject RadioJsonObject(const Image& image) {
    const auto d = DecodeImage(image, Language::English);
    QJsonObject settings;
    for (const SettingField& f : SettingFields()) settings.insert(f.jsonKey, ValueOf(f, d.settings, d.plDevKnown));
    QJsonArray channels;
    // Only the first channelsShown rows of the grid are written, and channel numbers start at 1.
    for (int i = 0; i < d.channelsShown; ++i) {
        const ChannelRow& r = d.grid[size_t(i)];
        channels.append(QJsonObject{
            {"channel", i + 1},
            {"rx_mhz", Qs(r.rxFreq)},
            {"tx_mhz", TextOrNull(r.txFreq)},
            {"rx_tone", Qs(r.rxTone)},
            {"tx_tone", Qs(r.txTone)},
            {"power", TextOrNull(r.power)},
            {"rx_signalling", SignallingValue(r.rxSignal)},
            {"tx_signalling", SignallingValue(r.txSignal)},
        });
    }
    QJsonArray signalling;
    for (const ViewEntry& entry : DescribeSignalling(d.sections.signalling, d.sections.signallingCount)) {
        QJsonObject o;
        // Each entry's fields become the keys of one object; QJsonObject::insert replaces, so a
        // repeated key keeps its last value.
        for (const ViewField& f : entry) o.insert(Qs(f.key), ValueOf(f));
        signalling.append(o);
    }
    return QJsonObject{
        {"format", kRadioJsonFormat},
        {"serial", Qs(d.serial)},
        {"version", Qs(d.version)},
        {"checksums_ok", CheckImage(image).allHold()},
        {"settings", settings},
        {"channels", channels},
        {"signalling", signalling},
    };
}

QByteArray RadioJson(const Image& image) {
    return QJsonDocument(RadioJsonObject(image)).toJson(QJsonDocument::Compact);
}

} // namespace zr
