#include "history/damage_mark.h"

#include "image/bilingual.h"
#include "image/sections.h"

namespace zr {

DamageMark MarkOfOpenedImage(std::string_view image) {
    if (FailingChecks(image).empty()) return {};
    return {std::string(image), false};
}

DamageMark AfterEdit(DamageMark mark) {
    if (mark.damaged()) mark.edited = true;
    return mark;
}

DamageMark AfterConfirmedWrite(DamageMark mark) { return mark.edited ? DamageMark{} : mark; }

std::string OpenDamagedQuestion(std::string_view image, Language lang) {
    const std::string failing = FailingChecks(image, lang);
    if (lang == Language::Chinese)
        return "该文件未通过检查：" + failing +
               "。\n文件可能已损坏；写频时校验和会被重新计算，损坏的数据将写入对讲机。\n仍要打开吗？";
    return "This file fails its checks: " + failing +
           ".\nIt may be damaged; a write recomputes the checksums and would put the damaged data into the "
           "radio.\nOpen it anyway?";
}

namespace {
// What failed when the image was opened, whether it has been changed since, then what the command
// would do with it and the question.
std::string DamagedQuestion(const DamageMark& mark, Language lang, const Bilingual& consequence) {
    const std::string failing = FailingChecks(mark.opened, lang);
    if (lang == Language::Chinese)
        return "此数据打开时未通过检查：" + failing + "。\n" +
               (mark.edited ? "请确认已检查并改正数据。" : "数据尚未修改，请先检查并改正。") + consequence.chinese;
    return "This data failed its checks when it was opened: " + failing + ".\n" +
           (mark.edited ? "Make sure you have checked and corrected it. " : "It has not been changed since: check and correct it first. ") +
           consequence.english;
}
} // namespace

std::string WriteDamagedQuestion(const DamageMark& mark, Language lang) {
    return DamagedQuestion(mark, lang,
                           {"写频会重新计算校验和，错误的数据将写入对讲机。\n仍要写入吗？",
                            "A write recomputes the checksums and puts whatever is wrong into the radio.\nWrite it anyway?"});
}

std::string SaveDamagedQuestion(const DamageMark& mark, Language lang) {
    return DamagedQuestion(mark, lang,
                           {"存档会重新计算校验和，存下的文件将通过检查，不再显出错误。\n仍要存档吗？",
                            "Saving recomputes the checksums: the file saved passes its checks and no longer shows what "
                            "is wrong.\nSave it anyway?"});
}

} // namespace zr
