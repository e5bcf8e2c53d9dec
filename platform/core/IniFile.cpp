/*
 * Turns INI text into sections of key and value pairs and back, and loads and saves them as files.
 * Order and repeated names are kept, as nothing is looked up or merged; comment lines are lost
 * once data read is written again.
 */
#include "platform/core/IniFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/core/File.h"

IniData ParseIni(const std::string& text) {
  IniData data;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t end = line.find(']');
      // The length is end - 1 because the name starts at 1. Without a ']' the rest of the line is
      // the name.
      data.push_back({line.substr(1, end == std::string::npos ? std::string::npos : end - 1), {}});
      continue;
    }
    // Splits at the first '=', so "a=b=c" gives "a" and "b=c"; spaces are kept.
    size_t eq = line.find('=');
    if (eq == std::string::npos || data.empty()) continue;
    data.back().second.push_back({line.substr(0, eq), line.substr(eq + 1)});
  }
  return data;
}

namespace {
// A name that is there and is no regular file (a named pipe would keep a
// reader waiting for ever) is neither read nor replaced.
bool IsThereAndNoFile(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}
}  // namespace

// A file that cannot be opened gives empty data, just as an empty file does.
IniData ReadIni(const std::string& path) {
  if (IsThereAndNoFile(path)) return {};
  std::ifstream in(path, std::ios::binary);
  return ParseIni(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// ParseIni would cut such a value at the '\n' or strip its last '\r', so FormatIni leaves the pair
// out.
bool IniTextFits(const std::string& text) {
  return text.find('\n') == std::string::npos && (text.empty() || text.back() != '\r');
}

std::string FormatIni(const IniData& data) {
  std::string out;
  for (const auto& sec : data) {
    out += '[' + sec.first + "]\n";
    for (const auto& kv : sec.second)
      if (kv.first.find('\n') == std::string::npos && IniTextFits(kv.second)) out += kv.first + '=' + kv.second + '\n';
    out += '\n';
  }
  return out;
}

// On failure returns false, with *pError set when given.
bool WriteIni(const std::string& path, const IniData& data, CString* pError) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  try {
    const std::string text = FormatIni(data);
    SafeSaveFile(CString::FromUtf8(path), [&](CFile& file) { file.Write(text.data(), static_cast<UINT>(text.size())); });
  } catch (const CFileException& e) {
    if (pError) *pError = e.GetWriteErrorMessage();
    return false;
  }
  return true;
}
