#include "link/link_messages.h"

#include <array>
#include <cmath>

namespace zr {

namespace {
struct Texts {
    const char* chinese;
    const char* english;
};
constexpr std::array<Texts, 8> kLinkErrors{{
    {"打开端口失败，请检查端口！#000", "Open the port failed, please check the port! #000"},
    {"编程指令出错#001！", "Programming instruction error #001!"},
    {"编程指令出错#002：", "Programming instruction error #002:"},
    {"编程指令出错#003：", "Programming instruction error #003:"},
    {"编程指令出错#004：", "Programming instruction error #004:"},
    {"编程指令出错#005：", "Programming instruction error #005:"},
    {"编程指令出错#006：", "Programming instruction error #006:"},
    {"编程指令出错#007：", "Programming instruction error #007:"},
}};

std::string Pick(const Texts& t, Language lang) { return lang == Language::Chinese ? t.chinese : t.english; }
} // namespace

std::string LinkErrorText(int code, Language lang) {
    if (code < 0 || code >= static_cast<int>(kLinkErrors.size())) code = 1;
    return Pick(kLinkErrors[static_cast<size_t>(code)], lang);
}

std::string ReadOkText(Language lang) { return Pick({"读频成功！", "Read OK!"}, lang); }

std::string WriteOkText(Language lang) { return Pick({"写频成功！", "Write OK!"}, lang); }

std::string ProgressText(double value, bool chinese) {
    const long whole = static_cast<long>(std::floor(value));
    return (chinese ? std::string("进度：") : std::string("Progress:")) + std::to_string(whole) + "%";
}

std::string OtherModelQuestion(const std::string& radioModel, const std::string& serial, const std::string& chosen,
                               Language lang) {
    if (lang == Language::Chinese)
        return "读到的对讲机是" + radioModel + "（机身编号" + serial + "），而所选型号是" + chosen + "。是否将型号改为" +
               radioModel + "？";
    return "The radio read is a " + radioModel + " (serial " + serial + "), but " + chosen +
           " is chosen. Switch the model to " + radioModel + "?";
}

std::string TransferBusyText(Language lang) {
    return lang == Language::Chinese ? "正在读写频，请等待完成后再操作！"
                                     : "A read or write is running: wait until it has finished.";
}

std::string AlignmentOutcomeText(AlignmentWrite decision, const std::string& radioSerial, const Trims& trims,
                                 Language lang) {
    const bool zh = lang == Language::Chinese;
    const std::string values = TrimsText(trims, zh);
    switch (decision) {
    case AlignmentWrite::AsIs:
        return zh ? "数据读自这台对讲机（" + radioSerial + "），已按原样写入，校准值（" + values + "）一并写入。"
                  : "The data was read from this radio (" + radioSerial + "): written as it is, its alignment (" +
                        values + ") included.";
    case AlignmentWrite::KeepRadios:
        return zh ? "数据不是读自这台对讲机（" + radioSerial + "），对讲机保留了自己的校准值（" + values +
                        "），其余数据已写入。如确需写入本数据的校准值，请用“编程”菜单的“写频（含校准值）”。"
                  : "The data was not read from this radio (" + radioSerial + "): the radio kept its own alignment (" +
                        values + ") and took everything else. To write this data's alignment, use Program > Write "
                        "with Alignment.";
    case AlignmentWrite::ImagesByChoice:
        return zh ? "按您的选择，本数据的校准值（" + values + "）已写入对讲机 " + radioSerial + "。"
                  : "As you chose, this data's alignment (" + values + ") was written into radio " + radioSerial + ".";
    }
    return {};
}

std::string ExitDuringTransferQuestion(TransferKind kind, Language lang) {
    const bool zh = lang == Language::Chinese;
    switch (kind) {
    case TransferKind::Read:
        return zh ? "正在读频。现在退出将中止读频（对讲机不会被改写）。\n是否中止读频并退出？"
                  : "A read is running. Exiting now stops it (the radio is not changed).\nStop the read and exit?";
    case TransferKind::Write:
        return zh ? "正在写频。现在退出将中止写频，对讲机只会存有部分新数据，可能无法正常工作。\n是否中止写频并退出？"
                  : "A write is running. Exiting now stops it and leaves the radio with part of the image; it may "
                    "not work.\nStop the write and exit?";
    case TransferKind::Restore:
        return zh ? "正在恢复备份。现在退出将中止恢复，对讲机只会存有部分备份数据，可能无法正常工作。\n是否中止恢复并退出？"
                  : "A restore is running. Exiting now stops it and leaves the radio with part of the backup; it may "
                    "not work.\nStop the restore and exit?";
    }
    return {};
}

std::string UpdatePageFallbackText(const std::string& url, Language lang) {
    if (lang == Language::Chinese) return "无法打开浏览器。请在浏览器中打开以下地址查看更新：\n" + url;
    return "No web browser could be started. Open this address in a browser to look for updates:\n" + url;
}

} // namespace zr
