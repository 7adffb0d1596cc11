#include "link/stopped_transfer.h"

#include "image/hex.h"
#include "image/sections.h"
#include "link/commands.h"

namespace zr {

std::string StoppedTransferText(const StoppedTransfer& s, Language lang) {
    if (s.kind == TransferKind::Read) return {};
    const bool chinese = lang == Language::Chinese;
    if (s.blocksWritten <= 0)
        return chinese ? "对讲机未被改写（尚未写入任何数据）。" : "The radio is unchanged (no block was written).";
    const std::string n = std::to_string(s.blocksWritten > kBlockCount ? kBlockCount : s.blocksWritten);
    const std::string of = std::to_string(kBlockCount);
    const bool restore = s.kind == TransferKind::Restore;
    std::string t;
    if (chinese) {
        t = "对讲机现在只存有部分新数据（已发送" + of + "块中的" + n + "块），可能无法正常工作。";
        t += restore ? "请重新恢复，" : "请重新写频，";
        t += s.newestBackup.empty() ? "或恢复本机的自动备份（未找到与本机序列号相同的备份）。"
                                    : "或恢复本机最新的自动备份：" + s.newestBackup;
    } else {
        t = "The radio now holds part of the image (" + n + " of " + of + " blocks were sent) and may not work. ";
        t += restore ? "Restore again, " : "Write again, ";
        t += s.newestBackup.empty()
                 ? "or restore an automatic backup of this radio (none was found for its serial number)."
                 : "or restore the newest automatic backup of this radio: " + s.newestBackup;
    }
    return t;
}

} // namespace zr
