// Image lists and the tab control, mapped onto QPixmap lists and QTabBar.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Gdi.h"

class QPixmap;
class QTabBar;
#include "platform/ui/Wnd.h"

// An image list cut from a bitmap resource into images of one width; the
// mask colour becomes transparent. A missing bitmap gives an empty list.
class CImageList {
 public:
  CImageList();
  ~CImageList();
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  int GetImageCount() const;
  BOOL IsCreated() const { return m_bCreated; }
  // The image as a Qt pixmap (for the window side).
  const QPixmap* GetPixmap(int nImage) const;

 private:
  BOOL m_bCreated = FALSE;
  int m_cx = 16;
  std::vector<std::unique_ptr<QPixmap>> m_images;
};

constexpr DWORD TCS_BOTTOM = 0x0002, TCS_TOOLTIPS = 0x4000;
constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551), TCN_SELCHANGING = static_cast<UINT>(-552);
constexpr UINT TCIF_TEXT = 0x1, TCIF_IMAGE = 0x2;
struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0, dwStateMask = 0;
  const char16_t* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};

// A tab control: tabs at the top, or at the bottom with TCS_BOTTOM. A
// selection by the user notifies the parent with TCN_SELCHANGE (WM_NOTIFY).
class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int InsertItem(int nItem, const TCITEM* pItem);
  int GetItemCount() const;
  int GetCurSel() const;
  int SetCurSel(int nItem);
  CString GetItemText(int nItem) const;
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const { return m_pImages; }
  // The tab's rectangle in the control's client coordinates.
  BOOL GetItemRect(int nItem, RECT* rc) const;
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;
  QTabBar* GetTabBar() const { return m_pBar; }

 private:
  QTabBar* m_pBar = nullptr;
  CImageList* m_pImages = nullptr;
  std::vector<int> m_imageOf;
  BOOL m_bSetting = FALSE;
};
