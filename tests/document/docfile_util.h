// Shared helpers of the document file and undo tests: documents to and from
// bytes and files, a private scratch folder, and a record of the messages
// the user would have seen.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/DocFile.h"
#include "document/DocTestUtil.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"

namespace docfile {

inline std::vector<BYTE> SaveBytes(CFenraDoc& doc) {
  CMemFile file;
  WriteDocument(doc, file);
  return file.Detach();
}

inline std::vector<BYTE> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::filesystem::path& p, const std::vector<BYTE>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline CString PathString(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

// Files the folder holds, by name.
inline std::vector<std::string> FolderNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The regular files of a folder (none when it is missing), by path, without
// hidden files.
inline std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(dir))
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// A fresh folder per test, and the messages shown to the user.
class DocFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDocumentClasses();
    std::string pattern = (std::filesystem::temp_directory_path() / "docfile-test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    SetExceptionReporter([this](const CString& message, UINT) {
      messages.push_back(message);
      return 1;
    });
  }
  void TearDown() override {
    SetExceptionReporter(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::filesystem::path dir;
  std::vector<CString> messages;
};

// A non-serialisable object: writing it fails in the middle of a document.
class CUnstorable : public CObject {
 public:
  const CRuntimeClass* GetRuntimeClass() const override { return &classCUnstorable; }
  static const CRuntimeClass classCUnstorable;
};
inline const CRuntimeClass CUnstorable::classCUnstorable = {"CUnstorable", sizeof(CUnstorable), SCHEMA_NOT_SERIAL,
                                                            nullptr, RUNTIME_CLASS(CObject)};

}  // namespace docfile
