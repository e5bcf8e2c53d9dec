// Records of wires and comments, and the resolution of a wire's end blocks.
// The power bus stores the plain block record.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "blocks/BlockComment.h"
#include "blocks/BlockDocument.h"
#include "blocks/ConnectLine.h"
#include "blocks/Records.h"
#include "platform/core/CodePage.h"
#include "platform/core/Document.h"

// ---- wires ------------------------------------------------------------------------

void CConnectLineObj::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_ptStart << m_ptEnd << m_nSrcId << m_nDstId << m_nSrcPin << m_nDstPin << m_nFlag << m_nSpare
       << m_bEndDrag << m_nDragEnd;
    WritePointArray(ar, m_route);
    WritePointArray(ar, m_junctions);
    return;
  }
  ReadIntRun(ar, m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y, m_nSrcId, m_nDstId, m_nSrcPin, m_nDstPin, m_nFlag,
             m_nSpare, m_bEndDrag, m_nDragEnd);
  CheckRecordRange(ar, u"wire start pin", m_nSrcPin, 0, BLOCK_PIN_COUNT - 1);
  CheckRecordRange(ar, u"wire end pin", m_nDstPin, 0, BLOCK_PIN_COUNT - 1);
  // A route runs from the start to the end, so it has two points at least;
  // there is a junction marker per route point, and never fewer than six.
  ReadPointArray(ar, m_route, u"wire route points", 2, MAX_ROUTE_POINTS);
  // The route arithmetic of the editor adds and subtracts these: a point off
  // every sheet is damage, never a place to draw.
  CheckRecordPoint(ar, u"wire start coordinate", m_ptStart);
  CheckRecordPoint(ar, u"wire end coordinate", m_ptEnd);
  for (const POINT& pt : m_route) CheckRecordPoint(ar, u"wire route coordinate", pt);
  ReadPointArray(ar, m_junctions, u"wire junctions", 0, std::max(LINE_JUNCTION_SLOTS, m_route.GetSize()));

  // The blocks precede the wires in every archive, so the ends can be found
  // now. A paste resolves what is left from its own number table; a file's
  // wire whose end names no block keeps that end NULL.
  ResolveEnds(dynamic_cast<CBlockDocument*>(ar.m_pDocument));
}

BOOL CConnectLineObj::ResolveEnds(CBlockDocument* pDoc) {
  m_pDocument = pDoc;
  m_pSrcBlock = pDoc ? pDoc->FindBlockByNumber(m_nSrcId) : nullptr;
  m_pDstBlock = pDoc ? pDoc->FindBlockByNumber(m_nDstId) : nullptr;
  if (pDoc && pDoc->IsLadder()) {
    // In a ladder diagram a missing end is the power rail.
    if (!m_pSrcBlock) m_pSrcBlock = pDoc->GetPowerBus();
    else if (!m_pDstBlock) m_pDstBlock = pDoc->GetPowerBus();
  }
  return m_pSrcBlock && m_pDstBlock;
}

// ---- comments -----------------------------------------------------------------------

void CBlockComment::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_ptPos << m_ptReserved << m_size << m_strText << m_nLines << static_cast<int>(m_clrText);
    ar << m_lf.lfHeight << m_lf.lfWidth << m_lf.lfEscapement << m_lf.lfOrientation << m_lf.lfWeight;
    ar << m_lf.lfItalic << m_lf.lfUnderline << m_lf.lfStrikeOut << m_lf.lfCharSet << m_lf.lfOutPrecision
       << m_lf.lfClipPrecision << m_lf.lfQuality << m_lf.lfPitchAndFamily;
    for (WCHAR ch : m_lf.lfFaceName) ar << static_cast<WORD>(ch);
    return;
  }
  int nColor = 0;
  ar >> m_ptPos >> m_ptReserved >> m_size >> m_strText >> m_nLines >> nColor;
  m_clrText = static_cast<COLORREF>(nColor);
  CheckRecordPoint(ar, u"comment position", m_ptPos);
  CheckRecordSize(ar, u"comment size", m_size.cx, m_size.cy);
  ar >> m_lf.lfHeight >> m_lf.lfWidth >> m_lf.lfEscapement >> m_lf.lfOrientation >> m_lf.lfWeight;
  ar >> m_lf.lfItalic >> m_lf.lfUnderline >> m_lf.lfStrikeOut >> m_lf.lfCharSet >> m_lf.lfOutPrecision >>
      m_lf.lfClipPrecision >> m_lf.lfQuality >> m_lf.lfPitchAndFamily;

  const UINT nSchema = ar.GetObjectSchema();
  if (nSchema == 1) {
    for (WCHAR& ch : m_lf.lfFaceName) {
      WORD w = 0;
      ar >> w;
      ch = static_cast<WCHAR>(w);
    }
  } else if (nSchema == 0) {
    // Older records hold 8-bit characters, widened from the same code page as
    // the 8-bit strings of older files (ASCII names stay as they are).
    char szFace[LF_FACESIZE];
    ar.ReadExact(szFace, LF_FACESIZE);
    const CString face = CodePageToWide(CP_GBK, std::string_view(szFace, strnlen(szFace, LF_FACESIZE)));
    std::fill(std::begin(m_lf.lfFaceName), std::end(m_lf.lfFaceName), WCHAR(0));
    for (int i = 0; i < face.GetLength() && i < LF_FACESIZE - 1; ++i) m_lf.lfFaceName[i] = face[i];
  } else {
    throw CArchiveException(CArchiveException::badSchema, ArchiveFileName(ar),
                            CString::Formatted(u"class CBlockComment, schema %u", nSchema));
  }
  // The font face must end within its 32 characters.
  m_lf.lfFaceName[LF_FACESIZE - 1] = 0;
}
