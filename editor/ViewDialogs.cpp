/*
 * Fills a list with the document's blocks and scrolls the view as the user types or selects, and
 * reads a page grid from two edit fields, clamped while typing and tested on OK. The list box
 * holds text only, so a map rebuilt with it leads from list index to block number. OnOK tests the
 * typed page counts first, copies them to the members with UpdateData, and then asks the document
 * whether they fit. Nothing here writes the counts to the document.
 */
#include "editor/ViewDialogs.h"

#include <cwctype>

#include "editor/FenraView.h"
#include "platform/ui/WinApp.h"

// ---- Go To Block ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSelectBlock, CDialog)
  ON_EN_CHANGE(CSelectBlock::IDC_BLOCK_NUMBER, &CSelectBlock::OnChangeBlockNumber)
  ON_LBN_SELCHANGE(CSelectBlock::IDC_BLOCKS, &CSelectBlock::OnSelChangeBlocks)
  ON_LBN_DBLCLK(CSelectBlock::IDC_BLOCKS, &CSelectBlock::OnDblClkBlocks)
END_MESSAGE_MAP()

CSelectBlock::CSelectBlock(CFenraView* pView, CWnd* pParent) : CDialog(IDD, pParent), m_pView(pView) {}

CListBox* CSelectBlock::List() { return static_cast<CListBox*>(GetDlgItem(IDC_BLOCKS)); }

BOOL CSelectBlock::OnInitDialog() {
  CDialog::OnInitDialog();
  CListBox* pList = List();
  if (!pList) return TRUE;
  pList->ResetContent();
  m_mapIndexToBlock.RemoveAll();
  CFenraDoc* pDoc = m_pView ? m_pView->GetDocument() : nullptr;
  if (!pDoc) return TRUE;
  for (const GoToBlockEntry& e : BuildGoToBlockList(*pDoc)) {
    const int i = pList->AddString(e.strText);
    m_mapIndexToBlock.SetAt(i, e.nBlock);
  }
  return TRUE;
}

// A negative index gives -1 at once, which covers the LB_ERR of GetCurSel when nothing is
// selected.
int CSelectBlock::BlockAt(int nIndex) const {
  int n = -1;
  if (nIndex < 0 || !m_mapIndexToBlock.Lookup(nIndex, n)) return -1;
  return n;
}

// FindString matches the start of an entry; without a match the selection and the view stay as
// they are. SetCurSel sends no LBN_SELCHANGE, so the scrolling has to be done here too.
void CSelectBlock::OnChangeBlockNumber() {
  CListBox* pList = List();
  if (!pList) return;
  CString text = GetDlgItemText(IDC_BLOCK_NUMBER);
  text.MakeUpper();
  const int i = pList->FindString(-1, text);
  if (i == LB_ERR) return;
  pList->SetCurSel(i);
  if (const int n = BlockAt(i); n != -1 && m_pView) m_pView->ScrollToBlock(n);
}

void CSelectBlock::OnSelChangeBlocks() {
  CListBox* pList = List();
  if (!pList) return;
  if (const int n = BlockAt(pList->GetCurSel()); n != -1 && m_pView) m_pView->ScrollToBlock(n);
}

void CSelectBlock::OnDblClkBlocks() {
  OnSelChangeBlocks();
  OnOK();
}

// ---- Page Layout ------------------------------------------------------------------

namespace {
constexpr int kPreviewWidth = 253;
constexpr int kPreviewHeight = 165;
constexpr int kCellWidth = 24;
constexpr int kCellHeight = 16;
}  // namespace

// Draws on a memory bitmap and copies it in one step, so that no half-drawn grid shows. Three
// pages across are 72 wide and start at (253 - 72) / 2 + 2 = 92.
void CPagePreview::OnPaint() {
  CPaintDC dc(this);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, kPreviewWidth, kPreviewHeight);
  CBitmap* pOld = mem.SelectObject(&bitmap);
  mem.FillSolidRect(0, 0, kPreviewWidth, kPreviewHeight, RGB(132, 130, 132));
  mem.MoveTo(2, 2);
  mem.LineTo(2, 163);
  mem.LineTo(251, 163);
  mem.LineTo(251, 2);
  mem.LineTo(2, 2);
  const int w = m_nPagesH * kCellWidth, h = m_nPagesV * kCellHeight;
  const int left = (kPreviewWidth - w) / 2 + 2, top = (kPreviewHeight - h) / 2 + 2;
  CPen pen(PS_SOLID, 2, RGB(0, 196, 98));
  CPen* pOldPen = mem.SelectObject(&pen);
  mem.FillSolidRect(left, top, w, h, RGB(255, 255, 255));
  mem.MoveTo(left, top);
  mem.LineTo(left + w, top);
  mem.LineTo(left + w, top + h);
  mem.LineTo(left, top + h);
  mem.LineTo(left, top);
  for (int i = 0; i < m_nPagesH; ++i) mem.MoveTo(left + kCellWidth * i, top), mem.LineTo(left + kCellWidth * i, top + h);
  for (int j = 0; j < m_nPagesV; ++j) mem.MoveTo(left, top + kCellHeight * j), mem.LineTo(left + w, top + kCellHeight * j);
  mem.SelectObject(pOldPen);
  CFont font;
  font.CreateFont(10, 6, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, FIXED_PITCH, nullptr);
  CFont* pOldFont = mem.SelectObject(&font);
  mem.SetBkMode(TRANSPARENT);
  for (int row = 1; row <= m_nPagesV; ++row)
    for (int col = 1; col <= m_nPagesH; ++col) {
      // Pages count along the rows: with three across, row 2, column 1 is 1 + 3 * 1 = 4. A digit
      // counts as 6 wide, so page 12 starts (24 - 12) / 2 = 6 into its cell.
      const int n = col + m_nPagesH * (row - 1);
      const int tw = 6 * (n < 10 ? 1 : n < 100 ? 2 : 3);
      mem.TextOut(left + kCellWidth * (col - 1) + (kCellWidth - tw) / 2, top + kCellHeight * (row - 1) + (kCellHeight - 10) / 2,
                  CString::Formatted(u"%d", n));
    }
  mem.SelectObject(pOldFont);
  dc.BitBlt(0, 0, kPreviewWidth, kPreviewHeight, &mem, 0, 0, SRCCOPY);
  // The bitmap must stay selected until BitBlt has read it, and be deselected before its
  // destructor runs.
  mem.SelectObject(pOld);
}

BEGIN_MESSAGE_MAP(CPageLayoutDlg, CDialog)
  ON_CONTROL(EN_UPDATE, CPageLayoutDlg::IDC_PAGES_H, &CPageLayoutDlg::OnUpdatePagesH)
  ON_CONTROL(EN_UPDATE, CPageLayoutDlg::IDC_PAGES_V, &CPageLayoutDlg::OnUpdatePagesV)
END_MESSAGE_MAP()

CPageLayoutDlg::CPageLayoutDlg(CFenraDoc* pDoc, CWnd* pParent) : CDialog(IDD, pParent), m_pDoc(pDoc) {}

BOOL CPageLayoutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_preview.m_nPagesH = m_nPagesH;
  m_preview.m_nPagesV = m_nPagesV;
  return TRUE;
}

void CPageLayoutDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_DEFAULT, m_bUseAsDefault);
  DDX_Text(pDX, IDC_PAGES_H, m_nPagesH);
  DDX_Text(pDX, IDC_PAGES_V, m_nPagesV);
  DDX_Control(pDX, IDC_PREVIEW, m_preview);
}

constexpr UINT IDS_PAGES_OUT_OF_RANGE = 7112, IDS_PAGE_SIZE = 7113;

namespace {
// strtol stops at the first character that is no digit: "12x" gives 12, an empty text 0. Larger
// values are held at the int limits, so 99999999999 becomes 2147483647 instead of wrapping.
int ReadInt(const CString& text) {
  const std::string s = text.ToUtf8();
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (v > 0x7FFFFFFFL) return 0x7FFFFFFF;
  if (v < -0x7FFFFFFFL) return -0x7FFFFFFF;
  return static_cast<int>(v);
}
}  // namespace

// Writes only when something changes, because SetDlgItemText can raise EN_UPDATE and enter here
// again.
void CPageLayoutDlg::ClampEdit(int nID) {
  const CString text = GetDlgItemText(nID);
  const int v = ReadInt(text);
  const int nClamped = ClampPageCount(v);
  if (nClamped != v || text.IsEmpty()) SetDlgItemText(nID, CString::Formatted(u"%d", nClamped));
}

void CPageLayoutDlg::OnUpdatePagesH() { ClampEdit(IDC_PAGES_H); }
void CPageLayoutDlg::OnUpdatePagesV() { ClampEdit(IDC_PAGES_V); }

// A bad product keeps the dialog open for correction. A layout the document refuses closes it with
// IDCANCEL, with the new counts already in the members, so they count only after IDOK. Without a
// document the fit is not tested.
void CPageLayoutDlg::OnOK() {
  const int h = ReadInt(GetDlgItemText(IDC_PAGES_H)), v = ReadInt(GetDlgItemText(IDC_PAGES_V));
  if (!IsPageProductValid(h, v)) {
    AfxMessageBox(AfxLoadUiString(IDS_PAGES_OUT_OF_RANGE), MB_ICONEXCLAMATION);
    return;
  }
  if (!UpdateData(TRUE)) return;
  if (m_pDoc) {
    const PageLayoutFit fit = CheckPageLayout(*m_pDoc, m_nPagesH, m_nPagesV);
    if (fit != PAGE_LAYOUT_FITS) {
      AfxShowMessageBox(PageLayoutRefusalText(fit), AfxLoadUiString(IDS_PAGE_SIZE), MB_ICONSTOP, this);
      EndDialog(IDCANCEL);
      return;
    }
  }
  EndDialog(IDOK);
}
