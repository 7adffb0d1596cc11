/*
 * Converts between a name's raw bytes and a QString without losing any byte. Well-formed UTF-8
 * sequences decode as usual. Each other byte becomes one code unit, 0xDC00 plus that byte, which
 * encoding turns back into the same byte. Utf8Length decides at each position whether a valid
 * sequence starts there.
 */
#include "platform/native_names.h"

#include "platform/shown_name.h"

namespace zr {

namespace {

constexpr char16_t kHeldByte = 0xDC00; // + a byte 0x80-0xFF that is not part of UTF-8

// Length of the well-formed UTF-8 sequence at `at` (no overlong forms, no surrogates), 0 when none.
int Utf8Length(const QByteArray& b, qsizetype at) {
    // A position past the end reads as 0, which fails every continuation check, so a sequence cut
    // off by the end gives 0.
    const auto u = [&](qsizetype k) { return at + k < b.size() ? static_cast<unsigned char>(b[at + k]) : 0u; };
    const unsigned lead = u(0);
    const auto tail = [&](int n, unsigned lo2, unsigned hi2) {
        // The second byte's range depends on the lead byte: this is how overlong forms (E0, F0),
        // surrogates (ED) and code points above U+10FFFF (F4) are refused; the later bytes need
        // only be continuation bytes.
        if (u(1) < lo2 || u(1) > hi2) return 0;
        for (int k = 2; k < n; ++k)
            if ((u(k) & 0xC0) != 0x80) return 0;
        return n;
    };
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return tail(2, 0x80, 0xBF);
    if (lead == 0xE0) return tail(3, 0xA0, 0xBF);
    if (lead == 0xED) return tail(3, 0x80, 0x9F);
    if (lead >= 0xE1 && lead <= 0xEF) return tail(3, 0x80, 0xBF);
    if (lead == 0xF0) return tail(4, 0x90, 0xBF);
    if (lead >= 0xF1 && lead <= 0xF3) return tail(4, 0x80, 0xBF);
    if (lead == 0xF4) return tail(4, 0x80, 0x8F);
    return 0;
}

} // namespace

QString DecodeKeepingBytes(const QByteArray& bytes) {
    QString out;
    for (qsizetype at = 0; at < bytes.size();) {
        const int n = Utf8Length(bytes, at);
        if (n == 0) {
            // Bytes below 0x80 always have length 1, so only 0x80-0xFF are held here: a lone 0xFF
            // becomes U+DCFF.
            out += QChar(char16_t(kHeldByte + static_cast<unsigned char>(bytes[at])));
            ++at;
        } else {
            out += QString::fromUtf8(bytes.constData() + at, n);
            at += n;
        }
    }
    return out;
}

QByteArray EncodeKeepingBytes(const QString& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= kHeldByte + 0x80 && u <= kHeldByte + 0xFF) {
            out += char(u - kHeldByte);
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text.mid(i, 2).toUtf8();
            ++i;
        } else {
            out += QString(QChar(u)).toUtf8();
        }
    }
    return out;
}

QString ShownName(const QString& name) {
    return QString::fromStdString(ShownNameText(NativeName(name).toStdString()));
}

} // namespace zr
