/*
 * Keeps the text and attributes of one grid position, resolves unset ones through the grid's
 * default cells and turns typed characters into cell content. The format, margin and font getters
 * try the cell first, then the default cell the grid picks by state; with neither they give 0 or
 * null. Typed text is not stored directly but handed to the grid, which also holds the pair marks
 * and moves the focus.
 */
#include "messagetext/GridCell.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "messagetext/GridModel.h"
#include "shell/core/TextClass.h"

IMPLEMENT_DYNAMIC(CGridCellBase, CObject)
IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)
IMPLEMENT_DYNCREATE(CGridDefaultCell, CGridCell)

CGridCellBase* CGridCellBase::GetDefaultCell() const {
  CGridModel* pGrid = GetGrid();
  return pGrid ? pGrid->GetDefaultCellFor(GetState()) : nullptr;
}

CGridCellBase& CGridCellBase::operator=(const CGridCellBase& src) {
  if (&src == this) return *this;
  SetGrid(src.GetGrid());
  SetText(src.GetText());
  SetImage(src.GetImage());
  SetData(src.GetData());
  SetState(src.GetState());
  SetFormat(src.GetFormat());
  SetTextColour(src.GetTextColour());
  SetBackColour(src.GetBackColour());
  // Null keeps the copy following its grid's default font; the resolved font would become a
  // private copy.
  SetFont(src.UsesDefaultFont() ? nullptr : src.GetFont());
  SetMargin(src.GetMargin());
  return *this;
}

BOOL CGridCellBase::OnSetCursor() {
  ::SetCursor(LoadStandardCursor(IDC_ARROW));
  return TRUE;
}

// ---- CGridCell ----------------------------------------------------------------

CGridCell::~CGridCell() { delete m_pFont; }

void CGridCell::SetFont(const LOGFONT* plf) {
  if (!plf) {
    delete m_pFont;
    m_pFont = nullptr;
    return;
  }
  if (!m_pFont) m_pFont = new LOGFONT;
  *m_pFont = *plf;
}

UINT CGridCell::GetFormat() const {
  if (m_nDrawFormat != GRID_UNSET) return m_nDrawFormat;
  const CGridCellBase* pDefault = GetDefaultCell();
  return pDefault ? pDefault->GetFormat() : 0;
}

UINT CGridCell::GetMargin() const {
  if (m_nTextMargin != GRID_UNSET) return m_nTextMargin;
  const CGridCellBase* pDefault = GetDefaultCell();
  return pDefault ? pDefault->GetMargin() : 0;
}

const LOGFONT* CGridCell::GetFont() const {
  if (m_pFont) return m_pFont;
  const CGridCellBase* pDefault = GetDefaultCell();
  return pDefault ? pDefault->GetFont() : nullptr;
}

CFont* CGridCell::GetFontObject() const {
  if (!m_pFont) {
    const CGridCellBase* pDefault = GetDefaultCell();
    return pDefault ? pDefault->GetFontObject() : nullptr;
  }
  return GetCachedFont(*m_pFont);
}

void CGridCell::Reset() {
  CGridCellBase::Reset();
  m_strText.Empty();
  m_lUserData = 0;
  m_nImageIndex = -1;
  m_nDrawFormat = GRID_UNSET;
  m_crText = m_crBack = CLR_DEFAULT;
  delete m_pFont;
  m_pFont = nullptr;
  m_nTextMargin = GRID_UNSET;
  m_bInEdit = FALSE;
  // Without a grid the cell refuses Edit and finds no default cell until SetGrid is called again.
  m_pOwnerGrid = nullptr;
}

// Direct character entry: the typed character goes straight into the cell
// (two cells for a double-width character) and the focus moves on.
BOOL CGridCell::Edit(int row, int col, CRect, CPoint, UINT, UINT nChar) {
  if (m_bInEdit) return TRUE;
  m_bInEdit = TRUE;
  CGridModel* pGrid = m_pOwnerGrid;
  if (!pGrid) {
    m_bInEdit = FALSE;
    return FALSE;
  }
  if (nChar < 0x80) {
    // Code 1 hands the present text back and leaves the focus in place.
    if (nChar == 1) {
      pGrid->FinishCellEdit(row, col, m_strText);
      return TRUE;
    }
    // Backspace leaves this empty, which clears the cell, and the focus stays.
    CString text;
    if (m_dwState & GCS_WIDE_LEFT) text = m_strText;  // half of a pair cannot be replaced
    else if (nChar != VK_BACK) text = CString(static_cast<char16_t>(nChar));
    pGrid->FinishCellEdit(row, col, text);
    if (nChar != VK_BACK) pGrid->MoveFocus(VK_RIGHT, FALSE, FALSE);
    return TRUE;
  }
  const char16_t ch = static_cast<char16_t>(nChar);
  const int nCode = pGrid->GetTypedTextClass();
  // The range test must come first: ch is cut to 16 bits, so 0x1F600 would be judged as 0xF600,
  // another character.
  if (nChar > 0xFFFF || !pGrid->TakesTypedChar(ch)) {
    pGrid->FinishCellEdit(row, col, m_strText);
    // Elsewhere a symbol of one cell comes from the palette of special
    // characters; a message page takes those it carries, typed too.
    if (nChar <= 0xFFFF && (pGrid->IsMessagePage() || !IsSingleWidthSymbol(ch))) pGrid->OnCharRefused(row, col, ch);
    return TRUE;
  }
  const CString text(ch);
  if (pGrid->TakesTwoCells(ch, nCode)) {
    CGridCellBase* pRight = pGrid->GetCell(row, col + 1);
    // A pair needs a right neighbour that does not itself begin a pair. Otherwise nothing is
    // written, and the edit flag is cleared here because FinishCellEdit is not reached.
    if (!pRight || (pRight->GetState() & GCS_WIDE_LEFT)) {
      OnEndEdit();
      return TRUE;
    }
    // Both states are saved before the marks are set, so that a refusal, seen below by the text
    // not having arrived, can restore them exactly.
    const UINT nLeftState = m_dwState, nRightState = pRight->GetState();
    const CString strRight = pRight->GetText();
    pGrid->SetItemState(row, col, nLeftState | GCS_WIDE_LEFT);
    pGrid->SetItemState(row, col + 1, nRightState | GCS_WIDE_RIGHT);
    pGrid->FinishCellEdit(row, col, text);
    if (pGrid->GetItemText(row, col) != text) {
      // The owner refused the character: the pair marks go again.
      pGrid->SetItemState(row, col, nLeftState);
      pGrid->SetItemState(row, col + 1, nRightState);
      return TRUE;
    }
    pGrid->FinishCellEdit(row, col + 1, CString());
  } else {
    pGrid->FinishCellEdit(row, col, text);
  }
  pGrid->MoveFocus(VK_RIGHT, FALSE, FALSE);
  return TRUE;
}

// ---- CGridDefaultCell -----------------------------------------------------------

CGridDefaultCell::CGridDefaultCell() {
  m_nDrawFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  LOGFONT lf;
  std::memcpy(lf.lfFaceName, u"Arial", sizeof(u"Arial"));
  lf.lfHeight = -8;
  SetFont(&lf);
}

// Null is ignored, so a default cell keeps a font for the others to fall back on. Each call also
// overwrites margin, width and height set earlier.
void CGridDefaultCell::SetFont(const LOGFONT* plf) {
  if (!plf) return;
  m_Font.DeleteObject();
  m_Font.CreateFontIndirect(plf);
  CGridCell::SetFont(plf);
  CClientDC dc(nullptr);
  CFont* pOld = dc.SelectObject(&m_Font);
  const CSize size = dc.GetTextExtent(CString(u" XXXXXXXXXXXX "));
  dc.SelectObject(pOld);
  m_nTextMargin = 2;
  m_nWidth = size.cx;
  // One and a half text heights: an extent of 12 gives 18.
  m_nHeight = size.cy * 3 / 2;
}

// Starts from a fresh LOGFONT, so nothing the caller left in it reaches the byte key of
// GetCachedFont.
void MakeDoubleWidthFont(LOGFONT* plf) {
  *plf = LOGFONT();
  plf->lfHeight = 20;
  plf->lfWidth = 16;
  plf->lfWeight = FW_NORMAL;
  plf->lfCharSet = DEFAULT_CHARSET;
  plf->lfOutPrecision = OUT_TT_PRECIS;
  plf->lfPitchAndFamily = FIXED_PITCH;
  std::memcpy(plf->lfFaceName, u"Arial", sizeof(u"Arial"));
}

CFont* GetCachedFont(const LOGFONT& lf) {
  static std::map<std::string, std::unique_ptr<CFont>> cache;
  // The key is the raw bytes of the whole description, so any differing byte makes a separate
  // font. The cache owns the result; callers must not delete it.
  std::string key(reinterpret_cast<const char*>(&lf), sizeof(LOGFONT));
  auto& slot = cache[key];
  if (!slot) {
    slot = std::make_unique<CFont>();
    slot->CreateFontIndirect(&lf);
  }
  return slot.get();
}
