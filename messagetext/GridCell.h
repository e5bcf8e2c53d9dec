// The cells of the character grid: one object per grid position holding a
// text (one LCD character in a message text) and its display attributes.
// Attributes a cell does not set come from the grid's default cell of its
// kind (normal, fixed row, fixed column, corner).
#pragma once

#include "platform/ui/Gdi.h"

class CGridModel;

// Cell state word.
enum GridCellState : UINT {
  GCS_FOCUSED = 0x01,
  GCS_SELECTED = 0x02,
  GCS_DROPHILITED = 0x04,
  GCS_READONLY = 0x08,
  GCS_FIXED = 0x10,
  GCS_FIXEDROW = 0x20,
  GCS_FIXEDCOL = 0x40,
  GCS_MODIFIED = 0x80,
  GCS_WIDE_LEFT = 0x100,   // double-width character; also covers the next cell of the row
  GCS_WIDE_RIGHT = 0x200,  // right half of the double-width character before it (empty text)
};

// Which fields of a CGridItem apply.
enum GridItemMask : UINT {
  GIM_TEXT = 0x01,
  GIM_IMAGE = 0x02,
  GIM_DATA = 0x04,
  GIM_STATE = 0x08,
  GIM_BKCLR = 0x10,
  GIM_FGCLR = 0x20,
  GIM_FORMAT = 0x40,
  GIM_FONT = 0x80,
  GIM_MARGIN = 0x100,
};

constexpr COLORREF CLR_DEFAULT = 0xFF000000;
constexpr UINT GRID_UNSET = static_cast<UINT>(-1);

struct CGridCellPos {
  int row = -1;
  int col = -1;
  CGridCellPos() = default;
  CGridCellPos(int r, int c) : row(r), col(c) {}
  friend bool operator==(const CGridCellPos&, const CGridCellPos&) = default;
};

struct CGridCellRange {
  int minRow = -1, minCol = -1, maxRow = -1, maxCol = -1;
  CGridCellRange() = default;
  CGridCellRange(int r1, int c1, int r2, int c2) : minRow(r1), minCol(c1), maxRow(r2), maxCol(c2) {}
  BOOL IsValid() const { return minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && minRow <= maxRow && minCol <= maxCol; }
  BOOL InRange(int r, int c) const { return r >= minRow && r <= maxRow && c >= minCol && c <= maxCol; }
  CGridCellPos GetTopLeft() const { return {minRow, minCol}; }
  friend bool operator==(const CGridCellRange&, const CGridCellRange&) = default;
};

struct CGridItem {
  int row = 0;
  int col = 0;
  UINT mask = 0;
  UINT state = 0;
  UINT format = 0;
  int image = -1;
  COLORREF crBkClr = CLR_DEFAULT;
  COLORREF crFgClr = CLR_DEFAULT;
  LPARAM lParam = 0;
  LOGFONT lfFont;
  UINT nMargin = 0;
  CString strText;
};

class CGridCellBase : public CObject {
  DECLARE_DYNAMIC(CGridCellBase)

 public:
  ~CGridCellBase() override = default;

  virtual void SetText(const char16_t* text) = 0;
  virtual void SetImage(int nImage) = 0;
  virtual void SetData(LPARAM lParam) = 0;
  virtual void SetState(UINT nState) { m_dwState = nState; }
  virtual void SetFormat(UINT nFormat) = 0;
  virtual void SetTextColour(COLORREF cr) = 0;
  virtual void SetBackColour(COLORREF cr) = 0;
  virtual void SetFont(const LOGFONT* plf) = 0;
  virtual void SetMargin(UINT nMargin) = 0;
  virtual void SetGrid(CGridModel* pGrid) = 0;
  virtual void SetPosition(int row, int col) {}

  virtual const CString& GetText() const = 0;
  virtual int GetImage() const = 0;
  virtual LPARAM GetData() const = 0;
  virtual UINT GetState() const { return m_dwState; }
  virtual UINT GetFormat() const = 0;
  virtual COLORREF GetTextColour() const = 0;
  virtual COLORREF GetBackColour() const = 0;
  virtual const LOGFONT* GetFont() const = 0;
  virtual CFont* GetFontObject() const = 0;
  virtual CGridModel* GetGrid() const = 0;
  virtual UINT GetMargin() const = 0;
  // The grid's default cell of this cell's kind; NULL without a grid.
  virtual CGridCellBase* GetDefaultCell() const;
  virtual BOOL UsesDefaultFont() const = 0;
  virtual BOOL IsEditing() const = 0;

  BOOL IsFocused() const { return (GetState() & GCS_FOCUSED) != 0; }
  BOOL IsFixed() const { return (GetState() & GCS_FIXED) != 0; }
  BOOL IsFixedCol() const { return (GetState() & GCS_FIXEDCOL) != 0; }
  BOOL IsFixedRow() const { return (GetState() & GCS_FIXEDROW) != 0; }
  BOOL IsSelected() const { return (GetState() & GCS_SELECTED) != 0; }
  BOOL IsReadOnly() const { return (GetState() & GCS_READONLY) != 0; }
  BOOL IsModified() const { return (GetState() & GCS_MODIFIED) != 0; }
  BOOL IsDropHighlighted() const { return (GetState() & GCS_DROPHILITED) != 0; }

  // Copies another cell's attributes; format and margin as resolved values.
  virtual CGridCellBase& operator=(const CGridCellBase& src);
  virtual void Reset() { m_dwState = 0; }

  // Drawing and measuring (GridDraw.cpp).
  virtual BOOL Draw(CDC* pDC, int row, int col, CRect rect, BOOL bEraseBkgnd);
  virtual BOOL GetTextArea(RECT* pRect) { return TRUE; }
  virtual CSize GetTextExtent(const char16_t* str, CDC* pDC);
  virtual CSize GetNeededSize(CDC* pDC);

  // Direct character entry (CGridCell); the base refuses.
  virtual BOOL Edit(int row, int col, CRect rect, CPoint point, UINT nID, UINT nChar) { return FALSE; }
  virtual BOOL ValidateEdit(const char16_t* str) { return TRUE; }
  virtual void EndEdit() {}
  virtual void OnEndEdit() {}
  virtual void OnMouseHover() {}
  virtual void OnButtonUp(CPoint) {}
  virtual void OnButtonDown(CPoint) {}
  virtual BOOL OnSetCursor();

 protected:
  CGridCellBase() = default;
  UINT m_dwState = 0;
};

class CGridCell : public CGridCellBase {
  DECLARE_DYNCREATE(CGridCell)

 public:
  CGridCell() = default;
  ~CGridCell() override;
  CGridCell(const CGridCell&) = delete;

  using CGridCellBase::operator=;

  void SetText(const char16_t* text) override { m_strText = text ? CString(text) : CString(); }
  void SetImage(int nImage) override { m_nImageIndex = nImage; }
  void SetData(LPARAM lParam) override { m_lUserData = lParam; }
  void SetFormat(UINT nFormat) override { m_nDrawFormat = nFormat; }
  void SetTextColour(COLORREF cr) override { m_crText = cr; }
  void SetBackColour(COLORREF cr) override { m_crBack = cr; }
  void SetFont(const LOGFONT* plf) override;
  void SetMargin(UINT nMargin) override { m_nTextMargin = nMargin; }
  void SetGrid(CGridModel* pGrid) override { m_pOwnerGrid = pGrid; }

  const CString& GetText() const override { return m_strText; }
  int GetImage() const override { return m_nImageIndex; }
  LPARAM GetData() const override { return m_lUserData; }
  UINT GetFormat() const override;
  COLORREF GetTextColour() const override { return m_crText; }
  COLORREF GetBackColour() const override { return m_crBack; }
  const LOGFONT* GetFont() const override;
  CFont* GetFontObject() const override;
  CGridModel* GetGrid() const override { return m_pOwnerGrid; }
  UINT GetMargin() const override;
  BOOL UsesDefaultFont() const override { return m_pFont == nullptr; }
  BOOL IsEditing() const override { return m_bInEdit; }

  void Reset() override;
  BOOL Edit(int row, int col, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void OnEndEdit() override { m_bInEdit = FALSE; }

 protected:
  CString m_strText;
  LPARAM m_lUserData = 0;
  int m_nImageIndex = -1;
  UINT m_nDrawFormat = GRID_UNSET;
  COLORREF m_crText = CLR_DEFAULT;
  COLORREF m_crBack = CLR_DEFAULT;
  LOGFONT* m_pFont = nullptr;  // own copy, owned
  UINT m_nTextMargin = GRID_UNSET;
  BOOL m_bInEdit = FALSE;
  CGridModel* m_pOwnerGrid = nullptr;
};

class CGridDefaultCell : public CGridCell {
  DECLARE_DYNCREATE(CGridDefaultCell)

 public:
  CGridDefaultCell();

  void SetData(LPARAM) override {}
  void SetState(UINT) override {}
  UINT GetState() const override { return m_dwState | GCS_READONLY; }
  const LOGFONT* GetFont() const override { return m_pFont; }
  CFont* GetFontObject() const override { return const_cast<CFont*>(&m_Font); }
  // Rebuilds the font and sets the margin and the default width and height
  // from the extent of " XXXXXXXXXXXX " in it.
  void SetFont(const LOGFONT* plf) override;

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  void SetWidth(int n) { m_nWidth = n; }
  void SetHeight(int n) { m_nHeight = n; }

 protected:
  int m_nWidth = 30;
  int m_nHeight = 10;
  CFont m_Font;
};

// The double-width characters' own font: Arial 20 x 16, fixed pitch.
void MakeDoubleWidthFont(LOGFONT* plf);
// A font object for a description, made once and kept for the program's
// life: the grid and its widgets repaint every display cycle and would
// otherwise build the same few fonts again on every paint.
CFont* GetCachedFont(const LOGFONT& lf);
