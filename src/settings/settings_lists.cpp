/*
 * Supplies the fixed entries of three choice lists; each is a function-local static built on the
 * first call and returned by reference.
 */
#include "settings/settings_lists.h"

namespace zr {

const std::vector<std::string>& MicGainEntries() {
    static const std::vector<std::string> entries{"-3db", " 0db", "+3db", "+6db"};
    return entries;
}

const std::vector<std::string>& SysDevEntries() {
    static const std::vector<std::string> entries{"2.5Khz", "  5KHz"};
    return entries;
}

const std::vector<std::string>& PlDevEntries(int sysDevIndex) {
    static const std::vector<std::string> narrow{"250", "375", "500"};
    static const std::vector<std::string> wide{"500", "750", "1000"};
    // Index 0 picks the narrow set; any other index, including -1 for an empty selection, picks
    // the wide one.
    return sysDevIndex == 0 ? narrow : wide;
}

} // namespace zr
