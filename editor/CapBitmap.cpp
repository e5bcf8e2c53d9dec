#include "editor/CapBitmap.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/core/File.h"
#include "platform/core/Folders.h"
#include "platform/ui/Afx.h"

IMPLEMENT_DYNAMIC(CCapBitmap, CObject)

namespace {

constexpr int kInfoHeaderSize = 40;
constexpr int kFileHeaderSize = 14;
// The screen has more than 8 bits per pixel: the snapshot is 24-bit, without
// colour table or palette.
constexpr int kBitCount = 24;

void PutWord(std::vector<BYTE>& out, size_t at, WORD w) {
  out[at] = static_cast<BYTE>(w);
  out[at + 1] = static_cast<BYTE>(w >> 8);
}
void PutDword(std::vector<BYTE>& out, size_t at, DWORD d) {
  PutWord(out, at, static_cast<WORD>(d));
  PutWord(out, at + 2, static_cast<WORD>(d >> 16));
}

// Header, colour table (none) and rows of a bitmap.
std::vector<BYTE> PackedDIB(const CBitmap& bitmap, int* pBitsOffset) {
  const CSize size = bitmap.GetSize();
  std::vector<BYTE> dib(kInfoHeaderSize, 0);
  PutDword(dib, 0, kInfoHeaderSize);
  PutDword(dib, 4, static_cast<DWORD>(size.cx));
  PutDword(dib, 8, static_cast<DWORD>(size.cy));
  PutWord(dib, 12, 1);
  PutWord(dib, 14, kBitCount);
  const std::vector<BYTE> rows = bitmap.GetDIBits24();
  dib.insert(dib.end(), rows.begin(), rows.end());
  if (pBitsOffset) *pBitsOffset = kInfoHeaderSize;
  return dib;
}

int MarginPixels(int nPixelsPerInch, LONG nHundredthsMm) {
  return static_cast<int>(static_cast<long long>(nPixelsPerInch) * std::max<LONG>(0, nHundredthsMm) / 2540);
}

}  // namespace

CString CCapBitmap::GetSnapshotPath() {
  // Without a private temporary folder there is none (never the current folder).
  const CString temp = GetUserTempFolder();
  return temp.IsEmpty() ? temp : temp + u"123.bmp";
}

void CCapBitmap::RemoveSnapshot() {
  if (const CString path = GetSnapshotPath(); !path.IsEmpty()) ::unlink(path.ToUtf8().c_str());
}

void CCapBitmap::Capture(CDC* pDC, const RECT& rcArea) {
  CopyPicture(pDC, rcArea);
  WriteSnapshot();
}

void CCapBitmap::CopyPicture(CDC* pDC, const RECT& rcArea) {
  // An earlier picture goes first.
  DeleteObject();
  m_nCapWidth = rcArea.right - rcArea.left;
  m_nCapHeight = rcArea.bottom - rcArea.top;
  {
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CreateCompatibleBitmap(pDC, m_nCapWidth, m_nCapHeight);
    mem.SelectObject(this);
    mem.BitBlt(0, 0, m_nCapWidth, m_nCapHeight, pDC, rcArea.left, rcArea.top, SRCCOPY);
  }
}

BOOL CCapBitmap::WriteSnapshot() {
  // Without a private temporary folder there is no snapshot, and nothing to
  // tell: the picture is printed from memory all the same.
  const CString path = GetSnapshotPath();
  if (path.IsEmpty()) return FALSE;
  // The one an earlier capture wrote goes (what is there, not what a link
  // there names); the snapshot is made anew.
  ::unlink(path.ToUtf8().c_str());
  if (SaveBmpFile(this, path)) return TRUE;
  AfxMessageBox(AfxLoadUiString(7117), MB_ICONSTOP | MB_OK);  // "Save print bitmap failed!"
  return FALSE;
}

std::vector<BYTE> CCapBitmap::CreateDIB(int* pBitsOffset) const {
  if (IsNull()) return {};
  return PackedDIB(*this, pBitsOffset);
}

BOOL CCapBitmap::SaveBmpFile(const CBitmap* pBitmap, const CString& strPath) {
  if (!pBitmap || pBitmap->IsNull()) return FALSE;
  int nOffset = 0;
  const std::vector<BYTE> dib = PackedDIB(*pBitmap, &nOffset);
  std::vector<BYTE> head(kFileHeaderSize, 0);
  head[0] = 'B';
  head[1] = 'M';
  PutDword(head, 2, static_cast<DWORD>(kFileHeaderSize + dib.size()));
  PutDword(head, 10, static_cast<DWORD>(kFileHeaderSize + nOffset));
  try {
    CNewFile file(strPath);
    file.Write(head.data(), static_cast<UINT>(head.size()));
    file.Write(dib.data(), static_cast<UINT>(dib.size()));
    file.Close();
  } catch (const CFileException&) {
    return FALSE;
  }
  return TRUE;
}

RECT CCapBitmap::GetPageTile(const RECT& rcArea, UINT nPage, UINT nLastPage) const {
  const int nAcross = std::max(1, m_nPagesAcross), nDown = std::max(1, m_nPagesDown);
  const int nAreaHeight = rcArea.bottom - rcArea.top;
  const int nTileWidth = (rcArea.right - rcArea.left) / nAcross;
  const int nTileHeight = nAreaHeight / nDown;
  const int nIndex = static_cast<int>(nPage) - 1;
  const int x = rcArea.left + nTileWidth * (nIndex % nAcross);
  // Counted in tiles from the bottom edge, as the rows of the picture's file run.
  const int yFromBottom = nTileHeight * ((static_cast<int>(nLastPage) - static_cast<int>(nPage)) / nAcross);
  const int y = rcArea.top + nAreaHeight - yFromBottom - nTileHeight;
  return RECT{x, y, x + nTileWidth, y + nTileHeight};
}

void CCapBitmap::PrintStretched(CDC* pDC, const RECT& rcArea, CPrintInfo* pInfo, const RECT& rcMargins) {
  if (!pInfo || IsNull()) return;
  const int nPpiX = pDC->GetDeviceCaps(LOGPIXELSX), nPpiY = pDC->GetDeviceCaps(LOGPIXELSY);
  // The printable area within the margins.
  const CRect dest(MarginPixels(nPpiX, rcMargins.left), MarginPixels(nPpiY, rcMargins.top),
                   pDC->GetDeviceCaps(HORZRES) - MarginPixels(nPpiX, rcMargins.right),
                   pDC->GetDeviceCaps(VERTRES) - MarginPixels(nPpiY, rcMargins.bottom));
  if (dest.Width() <= 0 || dest.Height() <= 0) return;
  const CRect tile(GetPageTile(rcArea, pInfo->m_nCurPage, pInfo->GetMaxPage()));
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  mem.SelectObject(this);
  pDC->StretchBlt(dest.left, dest.top, dest.Width(), dest.Height(), &mem, tile.left, tile.top, tile.Width(),
                  tile.Height(), SRCCOPY);
}
