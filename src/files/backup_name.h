// Names and texts of the automatic read backup. The clock is the caller's, so tests can name the moment.
#pragma once

#include <string>

namespace zr {

struct LocalTime {
    int year, month, day, hour, minute, second;
};

// "yyyy-MM-dd(H.mm.ss)": 9:05:07 on 4 December 2026 -> "2026-12-04(9.05.07)".
std::string BackupTimeStamp(const LocalTime& t);
// The archive's file name: time stamp + ".rox".
std::string BackupFileName(const LocalTime& t);

// The explanation file written beside the archives when the folder is created, and its lines: one in
// each language, since the folder outlives the interface language it was made in.
inline constexpr const char* kBackupExplanationFile = "说明.txt";
inline constexpr const char* kBackupExplanationText =
    "此文件夹由ZR18/ZR420软件生成，用于软件自动备份使用，每次读频时，将自动备份原文档！";
inline constexpr const char* kBackupExplanationEnglish =
    "This folder was made by the ZR18/ZR420 programmer for its automatic backups: every read keeps a copy of "
    "the radio's data here.";

} // namespace zr
