// The clipboard: Unicode text (CF_UNICODETEXT) and private formats
// registered by name, as data sources put there and data objects read back.
#pragma once

#include <map>
#include <vector>

#include "platform/ui/WinDef.h"

class QMimeData;

constexpr UINT CF_UNICODETEXT = 13;

// What a drag and drop did or may do.
using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;
constexpr DROPEFFECT DROPEFFECT_SCROLL = 0x80000000;
// A private format's number (0xC000 and up) by its name; the same name gives
// the same number.
UINT RegisterClipboardFormat(const char16_t* lpszFormat);

// Data offered in several formats, put on the clipboard as a whole or
// dragged (DragDrop.h).
class COleDataSource {
 public:
  void CacheData(UINT cf, std::vector<BYTE> data) { m_data[cf] = std::move(data); }
  void CacheText(const CString& text);  // CF_UNICODETEXT: UTF-16 with its terminating zero
  // Replaces the clipboard's contents (other programs see the text).
  void SetClipboard() const;
  // The same, and answers a ticket for the data put there (never 0):
  // ClipboardHoldsOwnData(ticket) tells whether they are still there.
  unsigned long long SetClipboardOwned() const;
  const std::vector<BYTE>* Find(UINT cf) const;
  // Drags the data until they are dropped or the drag is cancelled; returns
  // what the target did with them (DROPEFFECT_NONE: nothing was dropped).
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
  // The data as they travel between programs (a new object for the caller).
  QMimeData* CreateMimeData() const;

 private:
  std::map<UINT, std::vector<BYTE>> m_data;
};

// Whether the clipboard still holds the data that SetClipboardOwned put there
// with this ticket: FALSE once anything replaced them (this program, or any
// other client, also one that offers the same bytes again, as a clipboard
// history does) and for every ticket but the last.
BOOL ClipboardHoldsOwnData(unsigned long long ticket);

// Data read from the clipboard, a drag (its data as they travel) or a data
// source directly.
class COleDataObject {
 public:
  BOOL AttachClipboard();
  void Attach(const COleDataSource* pSource) {
    Release();
    m_pSource = pSource;
  }
  void AttachMimeData(const QMimeData* pMime) {
    Release();
    m_pMime = pMime;
  }
  void Release() {
    m_pSource = nullptr;
    m_pMime = nullptr;
    m_bClipboard = FALSE;
  }
  BOOL IsDataAvailable(UINT cf) const;
  BOOL GetData(UINT cf, std::vector<BYTE>& out) const;
  // CF_UNICODETEXT as a text (up to its first zero).
  BOOL GetText(CString& text) const;

 private:
  const QMimeData* Mime() const;
  const COleDataSource* m_pSource = nullptr;
  const QMimeData* m_pMime = nullptr;
  BOOL m_bClipboard = FALSE;
};
