#include "image/frequency.h"

#include <cmath>
#include <cstdio>

#include "image/hex.h"

namespace zr {

namespace {

struct Band {
    int64_t a;         // A in Hz
    int64_t cReceive;  // C for kind "R"
    int64_t cTransmit; // C for kind "T"
};

Band BandOf(int d1) {
    switch (d1 / 4) {
    case 0: return {2'400'000, 90'700'000, 45'600'000};
    case 2: return {2'100'000, 85'000'000, 39'900'000};
    default: return {2'225'000, 87'375'000, 42'275'000}; // 4-7 and C-F
    }
}

constexpr int64_t kSteps[4] = {6250, 5000, 3750, 3125}; // by d1 mod 4

} // namespace

std::optional<int64_t> DecodeFrequencyHz(std::span<const uint8_t> field, FreqKind kind) {
    if (field.size() != 3) return std::nullopt;
    int d[7];
    for (int i = 0; i < 3; ++i) {
        d[2 * i + 1] = field[size_t(i)] >> 4;
        d[2 * i + 2] = field[size_t(i)] & 0x0F;
    }
    const Band band = BandOf(d[1]);
    const int64_t a = band.a, b = kSteps[d[1] % 4];
    int64_t f = kind == FreqKind::Receive ? band.cReceive : band.cTransmit;
    f += 12 * a * (15 - d[6]);
    f += a * ((15 - d[5]) / 2);
    if (d[5] % 2 == 0) f += 192 * a;
    f += b * (d[4] / 2);
    if (d[4] % 2 == 0) f += 8 * a;
    f += 8 * b * d[3];
    f += 128 * b * (d[2] % 8);
    return f;
}

std::string FormatMHz(int64_t hz, int decimals) {
    int64_t unit = 1;
    for (int i = decimals; i < 6; ++i) unit *= 10;
    const int64_t rounded = (hz + unit / 2) / unit; // half away from zero, as the original's Format
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    char buf[48];
    if (decimals == 0)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(rounded));
    else
        std::snprintf(buf, sizeof buf, "%lld.%0*lld", static_cast<long long>(rounded / scale), decimals,
                      static_cast<long long>(rounded % scale));
    return buf;
}

std::string DecodeFrequency(std::span<const uint8_t> field, FreqKind kind) {
    const auto hz = DecodeFrequencyHz(field, kind);
    return hz ? FormatMHz(*hz) : std::string();
}

std::optional<int64_t> ParseMHz(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    int64_t whole = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        whole = whole * 10 + (text[i] - '0');
        digits = true;
        if (whole > 1'000'000) return std::nullopt;
    }
    int64_t micro = 0; // millionths of a MHz = Hz
    if (i < text.size() && text[i] == '.') {
        ++i;
        int64_t scale = 100000;
        bool roundUp = false;
        for (int n = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++n) {
            digits = true;
            if (n < 6) {
                micro += (text[i] - '0') * scale;
                scale /= 10;
            } else if (n == 6) {
                roundUp = text[i] >= '5';
            }
        }
        if (roundUp) ++micro;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    if (!digits || i != text.size()) return std::nullopt;
    return whole * 1'000'000 + micro;
}

int64_t SnapToChannelRaster(int64_t hz, char thirdDecimal) {
    const int64_t step = (thirdDecimal == '0' || thirdDecimal == '5' || thirdDecimal == 0) ? 5000 : 6250;
    const int64_t q = hz / step, r = hz % step;
    int64_t n = q;
    if (2 * r > step || (2 * r == step && q % 2 == 1)) n = q + 1; // half to the even multiple
    return n * step;
}

std::optional<FrequencyField> EncodeFrequencyHz(int64_t hz, FreqKind kind) {
    constexpr int64_t a = 2'100'000;
    const int64_t c = kind == FreqKind::Receive ? 85'000'000 : 39'900'000;
    int64_t x = hz - c;
    if (x < 0) return std::nullopt;
    int d1 = 0;
    for (int k = 0; k < 4; ++k)
        if (x % kSteps[k] == 0) {
            d1 = 8 + k;
            break;
        }
    if (d1 == 0) return std::nullopt;
    const int64_t b = kSteps[d1 - 8];
    int d2 = 0, d3 = 0, d4 = 1, d5 = 15, d6 = 15;
    if (x >= 192 * a) {
        d5 -= 1;
        x -= 192 * a;
    }
    if (x >= 12 * a) {
        const int64_t n = x / (12 * a);
        if (n > 15) return std::nullopt;
        d6 = int(15 - n);
        x -= 12 * a * n;
    }
    if (x >= 8 * a) {
        d4 -= 1;
        x -= 8 * a;
    }
    if (x >= a) {
        const int64_t n = x / a;
        d5 -= int(2 * n);
        x -= a * n;
    }
    if (x >= 128 * b) {
        const int64_t n = x / (128 * b);
        d2 += int(n);
        x -= 128 * b * n;
    }
    if (x >= 8 * b) {
        const int64_t n = x / (8 * b);
        d3 += int(n);
        x -= 8 * b * n;
    }
    if (x >= b) {
        const int64_t n = x / b;
        d4 += int(2 * n);
        x -= b * n;
    }
    for (int d : {d2, d3, d4, d5, d6})
        if (d < 0 || d > 15) return std::nullopt;
    const FrequencyField field{uint8_t(d1 << 4 | d2), uint8_t(d3 << 4 | d4), uint8_t(d5 << 4 | d6)};
    // The field must decode to what was asked; anything else would put the radio off frequency.
    if (DecodeFrequencyHz(field, kind) != hz) return std::nullopt;
    return field;
}

std::optional<FrequencyField> EncodeFrequency(std::string_view mhzText, FreqKind kind) {
    auto hz = ParseMHz(mhzText);
    if (!hz) return std::nullopt;
    if (auto field = EncodeFrequencyHz(*hz, kind)) return field;
    // A 3.125 kHz step needs six decimals, and the grid shows five: take back the step point that
    // was rounded for display, so that reading and writing a radio does not move its frequency.
    const int64_t nearest3125 = (*hz + 1562) / 3125 * 3125;
    if (*hz - nearest3125 <= 5 && nearest3125 - *hz <= 5)
        if (auto field = EncodeFrequencyHz(nearest3125, kind)) return field;
    // Off every step the field knows: round to the channel raster as the grid editor does, choosing
    // the step by the third decimal digit of the text.
    const size_t dot = mhzText.find('.');
    const char third = (dot != std::string_view::npos && dot + 3 < mhzText.size()) ? mhzText[dot + 3] : 0;
    return EncodeFrequencyHz(SnapToChannelRaster(*hz, third), kind);
}

} // namespace zr
