/*
 * Builds the bilingual messages shown for an image that failed its checks. FailingChecks names
 * what fails, and each question adds what its command would do. The Open question looks at the
 * image itself. The others read the damage mark kept in the image's origin: its arrived copy holds
 * the image as it came in, and its edited flag tells whether the image has changed since. Write,
 * Save, paste and import share one builder and differ only in the consequence sentence they pass.
 */
#include "history/damage_mark.h"

#include "image/bilingual.h"
#include "image/sections.h"

namespace zr {

std::string OpenDamagedQuestion(const Image& image, Language lang) {
    const std::string failing = FailingChecks(image, lang);
    if (lang == Language::Chinese)
        return "该文件未通过检查：" + failing +
               "。\n文件可能已损坏；写频时校验和会被重新计算，损坏的数据将写入对讲机。\n仍要打开吗？";
    return "This file fails its checks: " + failing +
           ".\nIt may be damaged; a write recomputes the checksums and would put the damaged data into the "
           "radio.\nOpen it anyway?";
}

std::string ReadDamagedNote(const ImageOrigin& origin, Language lang) {
    // With no arrived copy in the mark, the list of failing checks is empty, and the sentence is
    // still built around it.
    const std::string failing = origin.damage.arrived ? FailingChecks(*origin.damage.arrived, lang) : std::string();
    if (lang == Language::Chinese)
        return "对讲机中的数据未通过检查：" + failing + "。\n写频或存档前请先检查并改正数据。";
    return "The radio's memory fails its checks: " + failing +
           ".\nCheck and correct the data before you write or save it.";
}

namespace {
// What failed when the image came in, whether it has been changed since, then what the command would
// do with it and the question.
std::string DamagedQuestion(const ImageOrigin& origin, Language lang, const Bilingual& consequence) {
    const DamageMark& mark = origin.damage;
    const std::string failing = mark.arrived ? FailingChecks(*mark.arrived, lang) : std::string();
    // Any source other than the radio is worded as an opened file.
    const bool read = origin.source == ImageSource::Radio;
    if (lang == Language::Chinese)
        return std::string(read ? "此数据读频时未通过检查：" : "此数据打开时未通过检查：") + failing + "。\n" +
               (mark.edited ? "请确认已检查并改正数据。" : "数据尚未修改，请先检查并改正。") + consequence.chinese;
    // The English edited sentences end in a space so that the consequence joins on. The Chinese
    // text needs no space.
    return std::string(read ? "This data failed its checks when it was read from the radio: "
                            : "This data failed its checks when it was opened: ") +
           failing + ".\n" +
           (mark.edited ? "Make sure you have checked and corrected it. " : "It has not been changed since: check and correct it first. ") +
           consequence.english;
}
} // namespace

std::string WriteDamagedQuestion(const ImageOrigin& origin, Language lang) {
    return DamagedQuestion(origin, lang,
                           {"写频会重新计算校验和，错误的数据将写入对讲机。\n仍要写入吗？",
                            "A write recomputes the checksums and puts whatever is wrong into the radio.\nWrite it anyway?"});
}

std::string SaveDamagedQuestion(const ImageOrigin& origin, Language lang) {
    // Save's consequence warns that the recomputed checksums hide the damage in the saved file,
    // where Write's puts it into the radio.
    return DamagedQuestion(origin, lang,
                           {"存档会重新计算校验和，存下的文件将通过检查，不再显出错误。\n仍要存档吗？",
                            "Saving recomputes the checksums: the file saved passes its checks and no longer shows what "
                            "is wrong.\nSave it anyway?"});
}

std::string PasteDamagedQuestion(const ImageOrigin& origin, Language lang) {
    return DamagedQuestion(origin, lang,
                           {"粘贴不会修复这些错误，数据仍未通过检查。\n仍要粘贴吗？",
                            "Pasting does not mend it: the data stays damaged.\nPaste anyway?"});
}

std::string ImportDamagedQuestion(const ImageOrigin& origin, Language lang) {
    return DamagedQuestion(origin, lang,
                           {"导入信道表不会修复这些错误，数据仍未通过检查。\n仍要导入吗？",
                            "Importing a channel list does not mend it: the data stays damaged.\nImport anyway?"});
}

} // namespace zr
