/*
 * Binds a status name element to an I/O or function block and edits the texts shown for its two
 * states. Opening loads m_strCells into the grid and derives the first list's kind from the
 * element; choosing a kind rebuilds the second list from the active document's blocks. The list
 * entries carry no number of their own, so OK parses the chosen text back into one.
 * FormatIoNameReference and ParseIoNameReference must therefore stay exact inverses. The element
 * is written only in OnOK, after the selection has passed its check.
 */
#include "messagetext/IoStatusNameDlg.h"

#include <cwctype>

#include "blocks/BlockObj.h"
#include "blocks/BlockTypes.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "document/MessageElements.h"
#include "messagetext/core/ParamCatalogue.h"
#include "shell/core/TextClass.h"

namespace {

constexpr UINT IDC_IO_KIND = 1400;
constexpr UINT IDC_IO_LIST = 1401;

struct IoKind {
  const char16_t* pszEntry;
  int nType;
  int nLow, nHigh;  // the numbers of the kind
  char16_t chLetter;
};
// The row index is the kind number used by the first list, the format and parse switches and
// IO_NAME_FUNCTION_BLOCK, so rows cannot be reordered alone. The number ranges are disjoint and
// the letters distinct, which lets a number or a first letter pick one kind.
constexpr IoKind kKinds[IO_NAME_KINDS] = {
    {u"Digital Inputs", 600, 100, 355, u'I'},      {u"Digital Outputs", 605, 600, 727, u'Q'},
    {u"Flag", 607, 1316, 1827, u'M'},              {u"Function key", 611, 1300, 1304, u'F'},
    {u"Shift register bit", 602, 1000, 1063, u'S'}, {u"Function block output", 9000, 9000, 10999, u'B'},
};

// The number written from position nFrom on (digits only; 0 without any).
int NumberFrom(const CString& text, int nFrom) {
  int n = 0;
  for (int i = nFrom; i < text.GetLength() && std::iswdigit(static_cast<wint_t>(text[i])); ++i) n = n * 10 + (text[i] - u'0');
  return n;
}

// The number of a block as the list shows it: its own in a function block
// diagram, its linked I/O in a ladder diagram.
int ListedNumber(const CFenraDoc& doc, const CBlockObj* b) { return doc.IsLadder() ? b->m_nLinkId : b->m_nId; }

}  // namespace

// Input 355 gives 255 / 32 = 7 and 255 % 32 = 31, so "I731"; output 727 gives "Q715". The last two
// digits are padded to two places because the parser splits them off with % 100.
CString FormatIoNameReference(int nKind, int n, int nBlockType) {
  switch (nKind) {
    case 0: return CString::Formatted(u"I%d%02d", (n - 100) / 32, (n - 100) % 32);
    case 1: return CString::Formatted(u"Q%d%02d", (n - 600) / 16, (n - 600) % 16);
    case 2: return CString::Formatted(u"M%03d", n - 1316);
    case 3: return CString::Formatted(u"F%d", n - 1300);
    case 4: return CString::Formatted(u"S%d.%d", (n - 1000) / 16, (n - 1000) % 16);
    default: {
      CString title;
      if (g_blockTypeTitles.IsEmpty()) CFenraDoc::InitBlockTypeNames();
      g_blockTypeTitles.Lookup(nBlockType, title);
      return CString::Formatted(u"B%04d%s", n - 9000, title.GetString());
    }
  }
}

// Reads the digits after the letter: "I731" gives d = 731, then 7 * 32 + 31 + 100 = 355. Reading
// stops at the first non-digit, which separates a function block's number from a title that starts
// with a letter.
int ParseIoNameReference(int nKind, const CString& text) {
  const int d = NumberFrom(text, 1);
  switch (nKind) {
    case 0: return (d / 100) * 32 + d % 100 + 100;
    case 1: return (d / 100) * 16 + d % 100 + 600;
    case 2: return d + 1316;
    case 3: return d + 1300;
    // For "S3.15", d stops at the point and is 3, and position 3 starts the 15, giving 15 + 48 +
    // 1000 = 1063. This relies on a single digit before the point, which the range 1000 to 1063
    // ensures.
    case 4: return NumberFrom(text, 3) + d * 16 + 1000;
    default: return d + 9000;
  }
}

int IoNameKindOfText(const CString& text) {
  if (text.IsEmpty()) return -1;
  for (int k = 0; k < IO_NAME_KINDS; ++k)
    if (kKinds[k].chLetter == text[0]) return k;
  return -1;
}

CIOSN::CIOSN(CWnd* pParent) : CDialog(384, pParent) {}

void CIOSN::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_CBIndex(pDX, IDC_IO_KIND, m_nTypeIndex);
  DDX_CBIndex(pDX, IDC_IO_LIST, m_nIoIndex);
}

BOOL CIOSN::OnInitDialog() {
  CDialog::OnInitDialog();
  m_grid.SubclassDlgItem(IDC_MESSAGE_GRID, this);
  m_grid.m_nOwnerKind = GRID_OWNER_STATUS_NAMES;
  m_grid.EnableDragAndDrop(TRUE);
  m_grid.m_DefaultCell.SetBackColour(RGB(255, 255, 224));
  m_grid.m_bEditable = TRUE;
  m_grid.ClearGrid();
  m_grid.SetRowCount(CWidget::STATE_ROWS);
  m_grid.SetColumnCount(CWidget::STATE_COLUMNS);
  m_grid.SetFixedRowCount(1);
  m_grid.SetFixedColumnCount(1);
  for (int r = 0; r < CWidget::STATE_ROWS; ++r)
    for (int c = 0; c < CWidget::STATE_COLUMNS; ++c) {
      const CString& text = m_strCells[r * CWidget::STATE_COLUMNS + c];
      m_grid.SetItemText(r, c, text);
      m_grid.SetItemBkColour(r, c, RGB(85, 157, 85));
      m_grid.SetItemFgColour(r, c, RGB(0, 0, 0));
      // A double-width character marks its own cell and the right neighbour as a pair; in the last
      // column there is no neighbour to mark.
      if (!text.IsEmpty() && text[0] >= 0x80 && ClassifyTextChar(text[0]) == 1 && c + 1 < CWidget::STATE_COLUMNS) {
        m_grid.SetItemState(r, c, m_grid.GetItemState(r, c) | GCS_WIDE_LEFT);
        m_grid.SetItemState(r, c + 1, m_grid.GetItemState(r, c + 1) | GCS_WIDE_RIGHT);
      }
    }
  m_grid.AutoSize();
  m_grid.SetFocusCell(1, 1);
  // Row 0 and column 0 stay in the grid as headers but get no size, so they do not show.
  m_grid.SetRowHeight(0, 0);
  m_grid.SetColumnWidth(0, 0);
  m_grid.ExpandToFit(FALSE);

  CComboBox* pKinds = static_cast<CComboBox*>(GetDlgItem(IDC_IO_KIND));
  if (pKinds)
    for (const IoKind& k : kKinds) pKinds->AddString(k.pszEntry);
  m_nTypeIndex = 0;
  if (m_pWidget) {
    int nType = 0;
    const CFenraDoc* pDoc = GetActiveDocument();
    if (m_pWidget->m_pBlock) {
      nType = m_pWidget->m_pBlock->m_nType;
    } else if (pDoc && pDoc->IsLadder()) {
      // Without a block pointer, a ladder element's kind can still be found from its number.
      for (const IoKind& k : kKinds)
        if (m_pWidget->m_nBlockId >= k.nLow && m_pWidget->m_nBlockId <= k.nHigh) nType = k.nType;
    }
    // Function block is the fallback: a type that matches none of the five I/O kinds, including 0,
    // ends here.
    m_nTypeIndex = IO_NAME_FUNCTION_BLOCK;
    for (int k = 0; k < IO_NAME_FUNCTION_BLOCK; ++k)
      if (kKinds[k].nType == nType) m_nTypeIndex = k;
  }
  if (pKinds) pKinds->SetCurSel(m_nTypeIndex);
  // Selecting an entry from code sends no CBN_SELCHANGE, so the second list has to be filled by a
  // direct call.
  OnSelchangeIoType();
  return TRUE;
}

BOOL CIOSN::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_IO_KIND && HIWORD(wParam) == CBN_SELCHANGE) {
    OnSelchangeIoType();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CIOSN::OnSelchangeIoType() {
  CComboBox* pKinds = static_cast<CComboBox*>(GetDlgItem(IDC_IO_KIND));
  CComboBox* pList = static_cast<CComboBox*>(GetDlgItem(IDC_IO_LIST));
  if (!pKinds || !pList) return;
  pList->ResetContent();
  const int nKind = pKinds->GetCurSel();
  CFenraDoc* pDoc = GetActiveDocument();
  if (!pDoc || nKind < 0 || nKind >= IO_NAME_KINDS) return;
  const IoKind& kind = kKinds[nKind];
  CString own;
  for (CObject* p : pDoc->m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(p);
    CString text;
    if (nKind == IO_NAME_FUNCTION_BLOCK) {
      if (CFenraDoc::GetBlockCategory(b->m_nType) != 2 || (b->m_byCaps & 0x20)) continue;
      text = FormatIoNameReference(nKind, b->m_nId, b->m_nType);
    } else {
      const int n = ListedNumber(*pDoc, b);
      // A ladder block belongs to a kind by the range of its linked I/O number, a function block
      // diagram's block by its type.
      if (pDoc->IsLadder() ? (n < kind.nLow || n > kind.nHigh) : b->m_nType != kind.nType) continue;
      text = FormatIoNameReference(nKind, n);
    }
    // Several ladder blocks may be linked to the same I/O; its reference is listed once.
    if (pList->FindStringExact(-1, text) >= 0) continue;
    pList->AddString(text);
    if (m_pWidget && m_pWidget->m_pBlock == b) own = text;
  }
  // The element's own entry is searched by text once the list is complete, so the result holds
  // whatever order the list keeps. Without it the first entry is selected, or none in an empty
  // list.
  const int nOwn = own.IsEmpty() ? -1 : pList->FindStringExact(-1, own);
  pList->SetCurSel(nOwn >= 0 ? nOwn : (pList->GetCount() > 0 ? 0 : -1));
}

void CIOSN::OnOK() {
  CComboBox* pKinds = static_cast<CComboBox*>(GetDlgItem(IDC_IO_KIND));
  CComboBox* pList = static_cast<CComboBox*>(GetDlgItem(IDC_IO_LIST));
  if (!pList || pList->GetCurSel() < 0) {
    AfxMessageBox(AfxLoadUiString(7118), MB_ICONERROR);  // "Invalid setting. ..."
    return;
  }
  // The names: one character a cell, a blank for an empty cell.
  for (int r = 1; r < CWidget::STATE_ROWS; ++r)
    for (int c = 1; c < CWidget::STATE_COLUMNS; ++c) {
      const CString text = m_grid.GetItemText(r, c);
      CString& cell = m_strCells[r * CWidget::STATE_COLUMNS + c];
      const char16_t ch = text.IsEmpty() ? u' ' : text[0];
      // Replaces the first character and keeps whatever follows it in the stored cell: "AB" edited
      // to "X" becomes "XB".
      cell = cell.IsEmpty() ? CString(ch) : CString(ch) + cell.Mid(1);
    }
  CString text;
  pList->GetLBText(pList->GetCurSel(), text);
  CFenraDoc* pDoc = GetActiveDocument();
  // In a ladder diagram the letter of the chosen text decides the kind; an unknown letter gives -1
  // and is parsed as an input.
  const int nKind = pDoc && pDoc->IsLadder() ? IoNameKindOfText(text) : (pKinds ? pKinds->GetCurSel() : 0);
  m_nChosenId = ParseIoNameReference(nKind < 0 ? 0 : nKind, text);
  if (m_pWidget) {
    m_pWidget->m_nBlockId = m_nChosenId;
    m_pWidget->m_pBlock = pDoc ? pDoc->FindBlockByNumber(m_nChosenId) : nullptr;
    // A result of 0 leaves the element's present parameter as it is.
    if (const int nParam = pDoc ? OnOffElementParam(*pDoc, m_nChosenId) : 0) m_pWidget->m_nParamId = nParam;
  }
  CDialog::OnOK();
}
