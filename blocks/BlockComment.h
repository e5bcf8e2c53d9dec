// CBlockComment: a free comment box on the diagram.
#pragma once

#include "platform/core/Core.h"

class CDC;
class CArchive;

#ifndef FENRA_LOGFONTW_DEFINED
#define FENRA_LOGFONTW_DEFINED
// Counts the terminating null, so a face name holds at most 31 characters.
constexpr int LF_FACESIZE = 32;
// Logical font description, as the comment record stores it.
struct LOGFONTW {
  // Field order and widths match the Win32 LOGFONTW; reordering them would break that match.
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};
#endif

class CBlockComment : public CObject {
  DECLARE_SERIAL(CBlockComment)

 public:
  CBlockComment();
  ~CBlockComment() override;
  // With copying off, a duplicate has to be built field by field.
  CBlockComment(const CBlockComment&) = delete;
  CBlockComment& operator=(const CBlockComment&) = delete;

  void Serialize(CArchive& ar) override;
  // Drawing (drawing/DrawLines.cpp).
  void Draw(CDC* pDC);
  void DrawSelected(CDC* pDC);

  POINT m_ptPos = {0, 0};
  POINT m_ptReserved = {0, 0};
  SIZE m_size = {0, 0};
  CString m_strText;
  int m_nLines = 1;
  COLORREF m_clrText = 0;
  // Has no initializer here: the constructor zeroes it, then sets the height and face name.
  LOGFONTW m_lf;
  int m_bSelected = 0;
};
