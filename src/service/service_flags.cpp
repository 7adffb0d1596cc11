/*
 * Keeps the ten flag characters: FromText fixes the length, isSet checks the range, set writes at
 * the enum's position, and the counter file holds the text and CR LF.
 */
#include "service/service_flags.h"

#include "image/hex.h"

namespace zr {

ServiceFlags ServiceFlags::FromText(std::string_view text) {
    ServiceFlags flags;
    // Example: "101" becomes "1010000000", and a twelve-character text loses its last two
    // characters.
    flags.text_.assign(text.substr(0, kServiceFlagCount));
    flags.text_.resize(kServiceFlagCount, '0');
    return flags;
}

bool ServiceFlags::isSet(int position) const {
    // A position outside 1..10 reads as not set.
    return position >= 1 && position <= kServiceFlagCount && text_[position - 1] == '1';
}

void ServiceFlags::set(ServiceFlag flag, bool on) {
    text_[static_cast<int>(flag) - 1] = on ? '1' : '0';
}

std::string SerializeCounterFile(const ServiceFlags& flags) { return flags.text() + "\r\n"; }

ServiceFlags ParseCounterFile(std::string_view content) {
    return ServiceFlags::FromText(StripLineBreaks(content));
}

} // namespace zr
