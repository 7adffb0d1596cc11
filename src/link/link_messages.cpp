#include "link/link_messages.h"

#include <array>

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

std::string BuiltInTrimsQuestion(Language lang) {
    return lang == Language::Chinese
               ? "当前数据既不是从对讲机读取的，也不是从文件打开的。写频将用软件内置的数值替换对讲机的功率、静噪和校准微调。仍要写频吗？"
               : "This data was neither read from a radio nor opened from a file. Writing it replaces the radio's "
                 "power, squelch and alignment trims with the built-in values. Write anyway?";
}

std::string UpdatePageFallbackText(const std::string& url, Language lang) {
    if (lang == Language::Chinese) return "无法打开浏览器。请在浏览器中打开以下地址查看更新：\n" + url;
    return "No web browser could be started. Open this address in a browser to look for updates:\n" + url;
}

} // namespace zr
