// What the main window says about the radio link: the numbered errors #000-#007, the success messages
// and the retry questions, in the interface language where the message has two.
#pragma once

#include <string>

#include "image/bilingual.h"
#include "image/alignment_rule.h"
#include "image/tones.h"
#include "link/transfer.h"

namespace zr {

// #000 (the port cannot be opened) to #007. #000 and #001 stand alone; #002-#007 are followed by the
// command text that could not be sent.
std::string LinkErrorText(int code, Language lang);

std::string ReadOkText(Language lang);  // "读频成功！" / "Read OK!"
std::string WriteOkText(Language lang); // "写频成功！" / "Write OK!"
// The progress bar's value as text: "进度：45%" / "Progress:45%" (its whole part).
std::string ProgressText(double value, bool chinese);
// When no browser could be started for the update page: the address, for the user to copy.
std::string UpdatePageFallbackText(const std::string& url, Language lang);

// Why a transfer stalled, one line without a full stop at the end (zrtool prints the English one), and
// what the user should check, one sentence.
std::string StallText(const StallReport& stall, Language lang);
std::string StallAdvice(const StallReport& stall, Language lang);

// Asked when the automatic restarts are used up.
inline constexpr Bilingual kReadRetryQuestion{"读频失败！是否重试？", "Read failed! Try again?"};
inline constexpr Bilingual kReadRetryTitle{"读频提示", "Read"};
inline constexpr Bilingual kWriteRetryQuestion{"写频失败！是否重试", "Write failed! Try again?"};
inline constexpr Bilingual kWriteRetryTitle{"写频提示", "Write"};

// A read or write was asked for while the recovery window writes a backup into the radio.
inline constexpr Bilingual kRestoreBusyText{"正在恢复备份，请等待恢复完成后再读写频！",
                                            "A backup is being restored into the radio: wait until it has finished, "
                                            "then read or write."};

// A read whose radio's serial number names the other model than the one chosen: switch the model?
std::string OtherModelQuestion(const std::string& radioModel, const std::string& serial, const std::string& chosen,
                               Language lang);

// Anything that would change the image, or a second transfer, while a read or write runs.
std::string TransferBusyText(Language lang);
// Said with "Write OK!": whether the radio took the data as it is (read from this radio), kept its own
// alignment (trims: what it has now), or took this data's alignment by the user's choice.
// After a write that gave the radio another serial number: which, and which it had.
std::string SerialWrittenText(const std::string& before, const std::string& now, Language lang);
std::string AlignmentOutcomeText(AlignmentWrite decision, const std::string& radioSerial, const Trims& trims,
                                 Language lang);
// The developer panel's and the recovery window's write of an image whose checks fail.
inline constexpr Bilingual kDamagedImageQuestion{
    "此数据的校验和或信令地址有误，写入后对讲机可能无法正常工作。仍要写入吗？",
    "The checksums or the signalling address of this data are wrong: after the write the radio may not work "
    "properly. Write anyway?"};
// Exit, or closing the main window, while a transfer runs: stop it and end? (No keeps it going.)
std::string ExitDuringTransferQuestion(TransferKind kind, Language lang);

} // namespace zr
