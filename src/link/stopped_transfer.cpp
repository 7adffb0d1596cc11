/*
 * Builds the sentence shown after a write or restore that did not finish, picking one of three
 * cases by how many blocks went out: none, all of them without the closing confirmation, or only
 * part. Each case has a Chinese and an English text, and the run's own backup is named only when
 * runBackup is not empty.
 */
#include "link/stopped_transfer.h"

#include "image/hex.h"
#include "image/sections.h"
#include "link/commands.h"

namespace zr {

std::string StoppedTransferText(const StoppedTransfer& s, Language lang) {
    // A read never changes the radio, so it gets no text.
    if (s.kind == TransferKind::Read) return {};
    const bool chinese = lang == Language::Chinese;
    // Zero or a negative count both mean the radio still holds what it held before.
    if (s.blocksWritten <= 0)
        return chinese ? "对讲机未被改写（尚未写入任何数据）。" : "The radio is unchanged (no block was written).";
    const std::string n = std::to_string(s.blocksWritten > kBlockCount ? kBlockCount : s.blocksWritten);
    const std::string of = std::to_string(kBlockCount);
    const bool restore = s.kind == TransferKind::Restore;
    std::string t;
    // Chooses between offering the run's backup path and saying that no backup is named.
    const bool known = !s.runBackup.empty();
    // Every block went out and only the closing exchange is missing: the radio most likely holds the whole
    // image, which a read shows; calling it part of the image would send the dealer to rewrite for nothing.
    if (s.blocksWritten >= kBlockCount) {
        if (chinese) {
            t = "全部" + of + "块都已发送，但对讲机没有确认结束：请读频确认它存有这份数据；若不一致，";
            t += restore ? "请重新恢复" : "请重新写频";
            t += known ? "，或恢复本次运行为这台对讲机所做的备份：" + s.runBackup : "。";
        } else {
            t = "All " + of + " blocks were sent; the radio did not confirm the end: read it to be sure it holds the image. If it does not, ";
            t += restore ? "restore again" : "write again";
            t += known ? ", or restore the backup this run made of this radio: " + s.runBackup : ".";
        }
        return t;
    }
    if (chinese) {
        t = "对讲机现在只存有部分新数据（已发送" + of + "块中的" + n + "块），可能无法正常工作。";
        t += restore ? "请重新恢复" : "请重新写频";
        t += known ? "，或恢复本次运行为这台对讲机所做的备份：" + s.runBackup
                   : "。本次运行没有为这台对讲机做过备份，因此不指定备份文件（只按序列号找到的旧备份可能属于另一台对讲机）。";
    } else {
        // With 12 blocks written, this reads "(12 of " followed by the total block count.
        t = "The radio now holds part of the image (" + n + " of " + of + " blocks were sent) and may not work. ";
        t += restore ? "Restore again" : "Write again";
        t += known ? ", or restore the backup this run made of this radio: " + s.runBackup
                   : ". No backup of this radio was made in this run, so none is named (a backup found by serial "
                     "number alone may be another radio's).";
    }
    return t;
}

} // namespace zr
