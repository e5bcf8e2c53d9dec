// The clipboard: Unicode text (CF_UNICODETEXT) and private formats
// registered by name, as data sources put there and data objects read back.
#pragma once

#include <map>
#include <vector>

#include "platform/ui/WinDef.h"

constexpr UINT CF_UNICODETEXT = 13;
// A private format's number (0xC000 and up) by its name; the same name gives
// the same number.
UINT RegisterClipboardFormat(const char16_t* lpszFormat);

// Data offered in several formats, put on the clipboard as a whole.
class COleDataSource {
 public:
  void CacheData(UINT cf, std::vector<BYTE> data) { m_data[cf] = std::move(data); }
  void CacheText(const CString& text);  // CF_UNICODETEXT: UTF-16 with its terminating zero
  // Replaces the clipboard's contents (other programs see the text).
  void SetClipboard() const;
  const std::vector<BYTE>* Find(UINT cf) const;

 private:
  std::map<UINT, std::vector<BYTE>> m_data;
};

// Data read from the clipboard (or from a data source directly).
class COleDataObject {
 public:
  BOOL AttachClipboard();
  void Attach(const COleDataSource* pSource) { m_pSource = pSource; m_bClipboard = FALSE; }
  BOOL IsDataAvailable(UINT cf) const;
  BOOL GetData(UINT cf, std::vector<BYTE>& out) const;
  // CF_UNICODETEXT as a text (up to its first zero).
  BOOL GetText(CString& text) const;

 private:
  const COleDataSource* m_pSource = nullptr;
  BOOL m_bClipboard = FALSE;
};
