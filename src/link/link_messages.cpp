/*
 * Produces the Chinese or English texts that the programming link shows. These are numbered error
 * lines, stall descriptions and advice taken from a StallReport, and success and progress lines.
 * They also include questions and notes built around the radio's model, serial number and
 * alignment values. No function here keeps state; ProgressText takes a bool where the others take
 * Language.
 */
#include "link/link_messages.h"

#include <array>
#include <cmath>

namespace zr {

namespace {
struct Texts {
    const char* chinese;
    const char* english;
};
// Indexed by code; codes 2-7 are the errorCode values of kCommands, and their texts end in a
// colon.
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

// Returns the English text for any Language other than Chinese.
std::string Pick(const Texts& t, Language lang) { return lang == Language::Chinese ? t.chinese : t.english; }
} // namespace

std::string LinkErrorText(int code, Language lang) {
    // Any code outside 0-7 falls back to the #001 text, so -1 and 8 both give it.
    if (code < 0 || code >= static_cast<int>(kLinkErrors.size())) code = 1;
    return Pick(kLinkErrors[static_cast<size_t>(code)], lang);
}

std::string StallText(const StallReport& r, Language lang) {
    using K = StallReport::Kind;
    const std::string& c = r.command;
    // Both byte counts include the cable's echo; they are converted once and shared by the Short
    // and Long cases.
    const std::string got = std::to_string(r.got), want = std::to_string(r.want);
    std::string t;
    if (lang == Language::Chinese) {
        // The command name is spliced into every kind except PortLost, which shows the system's
        // reason instead.
        switch (r.kind) {
        case K::NoEcho: t = "发送" + c + "后没有任何返回，连数据线的回显也没有（请检查数据线和端口）"; break;
        case K::EchoOnly: t = "对讲机没有应答" + c + "（只收到数据线的回显）"; break;
        case K::Short: t = "对" + c + "的应答过短（收到" + got + "字节，应为" + want + "字节，含回显）"; break;
        case K::Long: t = "对" + c + "的应答过长（收到" + got + "字节，应为" + want + "字节，含回显）"; break;
        case K::BadData: t = "对讲机对" + c + "的应答含有非数字字节"; break;
        case K::OutOfStep: t = "对" + c + "的应答不是以命令的回显开头（线路不同步）"; break;
        case K::PortLost: t = "端口已断开：" + r.systemReason; break;
        }
        // The alignment prefix goes first in both languages.
        return (r.readingAlignment ? "读取对讲机校准值时：" : "") + t;
    }
    switch (r.kind) {
    case K::NoEcho: t = "nothing came back for " + c + ", not even the cable's echo (check cable and port)"; break;
    case K::EchoOnly: t = "the radio did not answer " + c + " (only the cable's echo came back)"; break;
    case K::Short: t = "the answer to " + c + " was short (" + got + " of " + want + " bytes, echo included)"; break;
    case K::Long: t = "the answer to " + c + " was too long (" + got + " of " + want + " bytes, echo included)"; break;
    case K::BadData: t = "the radio's answer to " + c + " held bytes that are not digits"; break;
    case K::OutOfStep: t = "the answer to " + c + " did not begin with the echo of the command (line out of step)"; break;
    case K::PortLost: t = "the port was lost: " + r.systemReason; break;
    }
    // A write that stalls while it reads the radio's alignment has written nothing: said first.
    return (r.readingAlignment ? "reading the radio's alignment: " : "") + t;
}

// Only NoEcho, EchoOnly and PortLost get advice of their own; the four kinds that mean a garbled
// or misaligned answer break out to one shared interference advice.
std::string StallAdvice(const StallReport& r, Language lang) {
    using K = StallReport::Kind;
    const bool zh = lang == Language::Chinese;
    switch (r.kind) {
    case K::NoEcho:
        return zh ? "请检查数据线两端是否插好，以及所选端口是否为数据线的端口。"
                  : "Check that the cable is plugged in at both ends and that the port chosen is the cable's.";
    case K::EchoOnly:
        return zh ? "请检查对讲机是否已开机、所选型号是否正确，以及数据线插头是否已完全插入对讲机。"
                  : "Check that the radio is switched on, the right model is chosen, and the cable's plug is pushed "
                    "fully into the radio.";
    case K::PortLost:
        return zh ? "请检查数据线是否仍然插好，然后重试。" : "Check that the cable is still plugged in, then try again.";
    case K::Short:
    case K::Long:
    case K::BadData:
    case K::OutOfStep: break;
    }
    // This is also reached for a kind value outside the enumerators.
    return zh ? "线路受到干扰：请检查数据线及其插头，让数据线远离天线，然后重试。"
              : "The line was disturbed: check the cable and its plugs, keep the cable away from the antenna, and try "
                "again.";
}

std::string ReadOkText(Language lang) { return Pick({"读频成功！", "Read OK!"}, lang); }

std::string WriteOkText(Language lang) { return Pick({"写频成功！", "Write OK!"}, lang); }

std::string ProgressText(double value, bool chinese) {
    // The value is floored, not rounded: 99.9 gives "99%", so 100% shows only once the value
    // reaches 100. The English text has no space after its colon.
    const long whole = static_cast<long>(std::floor(value));
    return (chinese ? std::string("进度：") : std::string("Progress:")) + std::to_string(whole) + "%";
}

std::string OtherModelQuestion(const std::string& radioModel, const std::string& serial, const std::string& chosen,
                               Language lang) {
    // Both texts name radioModel twice, once as what was found and once as the proposed model;
    // serial is inserted as given.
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

std::string SerialWrittenText(const std::string& before, const std::string& now, Language lang) {
    // The new value is shown first and the old one in brackets, both as given.
    if (lang == Language::Chinese) return "对讲机的序列号现为 " + now + "（原为 " + before + "）。";
    return "The radio's serial number is now " + now + " (it was " + before + ").";
}

std::string AlignmentOutcomeText(AlignmentWrite decision, const std::string& radioSerial, const Trims& trims,
                                 Language lang) {
    const bool zh = lang == Language::Chinese;
    // The trims text is built once, in the chosen language, and used by whichever case applies.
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
    // Reached only for a value outside the three enumerators, giving an empty text.
    return {};
}

std::string ExitDuringTransferQuestion(TransferKind kind, Language lang) {
    const bool zh = lang == Language::Chinese;
    // A read leaves the radio unchanged, while a stopped write or restore leaves it partly
    // rewritten, and each text says so. The newline separates the statement from the question.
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
    // Empty for a kind outside the three enumerators.
    return {};
}

std::string UpdatePageFallbackText(const std::string& url, Language lang) {
    // The address follows a newline, unaltered, so it stands on a line of its own.
    if (lang == Language::Chinese) return "无法打开浏览器。请在浏览器中打开以下地址查看更新：\n" + url;
    return "No web browser could be started. Open this address in a browser to look for updates:\n" + url;
}

} // namespace zr
