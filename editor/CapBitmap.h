// The diagram printed as a picture: the capture of the whole drawn sheet, its
// snapshot file "123.bmp", and the page tiles printed from it. The view also
// keeps its print settings here.
#pragma once

#include <vector>

#include "platform/ui/Gdi.h"

class CPrintInfo;

class CCapBitmap : public CBitmap {
  DECLARE_DYNAMIC(CCapBitmap)

 public:
  CCapBitmap() = default;

  // Copies the rectangle of the device context into the picture (an earlier
  // one is replaced) and writes the snapshot file; a snapshot that cannot be
  // written is reported, the picture stays usable.
  void Capture(CDC* pDC, const RECT& rcArea);
  // The two halves of Capture: the copy, and the snapshot file written from
  // the picture in place of an earlier one (reported when it cannot be
  // written; FALSE then, and without a word where the program has no private
  // temporary folder).
  void CopyPicture(CDC* pDC, const RECT& rcArea);
  BOOL WriteSnapshot();
  // The picture as a device-independent bitmap: the 40-byte header, the
  // colour table (none for 24 bits) and the pixel rows, bottom row first.
  // *pBitsOffset receives where the rows begin.
  std::vector<BYTE> CreateDIB(int* pBitsOffset = nullptr) const;
  // Prints the tile of the current page (pages across x pages down, left to
  // right, top to bottom) stretched over the printable area within the
  // margins (hundredths of a millimetre). Nothing without print information.
  void PrintStretched(CDC* pDC, const RECT& rcArea, CPrintInfo* pInfo, const RECT& rcMargins);
  // The source rectangle of page nPage (top-down rows) of nLastPage pages.
  RECT GetPageTile(const RECT& rcArea, UINT nPage, UINT nLastPage) const;
  // Writes the bitmap as a 24-bit BMP file made anew (CNewFile: never
  // through a link, never into a file already there); FALSE when it cannot
  // be written.
  static BOOL SaveBmpFile(const CBitmap* pBitmap, const CString& strPath);
  // Where the snapshot goes: "123.bmp" in the program's private temporary
  // folder; empty where the program has none.
  static CString GetSnapshotPath();
  // Removes the snapshot (what is under its name, not what a link there
  // names): the program leaves none behind when it ends.
  static void RemoveSnapshot();

  int m_nCapWidth = 0;
  int m_nCapHeight = 0;
  int m_nPaperSize = 4;
  int m_nPagesAcross = 1;
  int m_nPagesDown = 1;
  double m_dScale = 1.0;
  int m_nOrientation = 1;
  int m_nScaling = 1;
  int m_nPrintOption = 4;
};
