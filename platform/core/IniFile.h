// The profile file of CWinApp's profile calls: "[section]" lines, then
// "entry=value" lines, ";" comments; UTF-8 text.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/String.h"

using IniEntries = std::vector<std::pair<std::string, std::string>>;
using IniData = std::vector<std::pair<std::string, IniEntries>>;

// The sections of a file's text in file order. Lines before the first
// section, lines without "=" and comments are passed over; a line may end in
// "\r\n".
IniData ParseIni(const std::string& text);
// ParseIni of the file; empty when it cannot be read or is no regular file
// (a named pipe is never waited on).
IniData ReadIni(const std::string& path);
// FALSE for a text that would not read back from its line (a line feed in
// it, or a carriage return at its end): a value that cannot be stored.
bool IniTextFits(const std::string& text);
// The text WriteIni writes: ParseIni reads it back as data. Entries that do
// not fit (IniTextFits) are left out rather than break the file.
std::string FormatIni(const IniData& data);
// Written whole through a safe save (SafeSaveFile): a failed write leaves
// the old file, a replaced file keeps its mode, and a read-only file or a
// name that is no regular file is left as it is. False, with the message for
// the user in *pError, when the file was not written.
bool WriteIni(const std::string& path, const IniData& data, CString* pError = nullptr);
