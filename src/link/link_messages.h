// What the main window says about the radio link: the numbered errors #000-#007, the success messages
// and the retry questions, in the interface language where the message has two.
#pragma once

#include <string>

#include "image/tones.h"
#include "link/transfer.h"

namespace zr {

// #000 (the port cannot be opened) to #007. #000 and #001 stand alone; #002-#007 are followed by the
// command text that could not be sent.
std::string LinkErrorText(int code, Language lang);

std::string ReadOkText(Language lang);  // "读频成功！" / "Read OK!"
std::string WriteOkText(Language lang); // "写频成功！" / "Write OK!"
// When no browser could be started for the update page: the address, for the user to copy.
std::string UpdatePageFallbackText(const std::string& url, Language lang);

// Asked when the automatic restarts are used up (Chinese only).
inline constexpr const char* kReadRetryQuestion = "读频失败！是否重试？";
inline constexpr const char* kReadRetryTitle = "读频提示";
inline constexpr const char* kWriteRetryQuestion = "写频失败！是否重试";
inline constexpr const char* kWriteRetryTitle = "写频提示";

// A read or write was asked for while the recovery window writes a backup into the radio (Chinese only,
// like that window).
inline constexpr const char* kRestoreBusyText = "正在恢复备份，请等待恢复完成后再读写频！";

// Anything that would change the image, or a second transfer, while a read or write runs.
std::string TransferBusyText(Language lang);
// Write from an image neither read from a radio nor opened from a file in this run (default No).
std::string BuiltInTrimsQuestion(Language lang);
// Exit, or closing the main window, while a transfer runs: stop it and end? (No keeps it going.)
std::string ExitDuringTransferQuestion(TransferKind kind, Language lang);
// The developer panel's and the recovery window's write of an image whose checks fail (Chinese only).
inline constexpr const char* kDamagedImageQuestion = "此数据的校验和或信令地址有误，写入后对讲机可能无法正常工作。仍要写入吗？";

} // namespace zr
