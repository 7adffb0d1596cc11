// The service flags: ten "0"/"1" characters kept between runs in the counter file.
//
//  position  1  2  3  4  5  6  7  8  9  10
//            |  |        |  |  |
//            |  |        |  |  +-- developer password box allowed
//            |  |        |  +----- serial-number editing shown
//            |  |        +-------- backup recovery shown
//            |  +----------------- developer password withdrawn (third wrong password)
//            +-------------------- power and squelch adjustment locked (third wrong code)
// Positions 3, 4, 8, 9 and 10 are carried through unchanged.
#pragma once

#include <string>
#include <string_view>

namespace zr {

constexpr int kServiceFlagCount = 10;

enum class ServiceFlag : int {
    AdjustmentLocked = 1,
    PasswordWithdrawn = 2,
    RecoveryEnabled = 5,
    SerialEditEnabled = 6,
    PasswordBoxEnabled = 7,
};

class ServiceFlags {
public:
    ServiceFlags() : text_(kServiceFlagCount, '0') {}

    // From the text the counter file holds (its lines joined). Empty means all flags off. A text of
    // the wrong length is padded with "0" or cut to ten characters, so every position exists.
    static ServiceFlags FromText(std::string_view text);

    // Position 1..10 holds "1".
    bool isSet(int position) const;
    bool isSet(ServiceFlag flag) const { return isSet(static_cast<int>(flag)); }
    void set(ServiceFlag flag, bool on);

    const std::string& text() const { return text_; }
    bool operator==(const ServiceFlags&) const = default;

private:
    std::string text_;
};

// Counter file content: the flags and CR LF.
std::string SerializeCounterFile(const ServiceFlags& flags);
// Counter file content back to flags: all lines joined without separators; empty content is all "0".
ServiceFlags ParseCounterFile(std::string_view content);

} // namespace zr
