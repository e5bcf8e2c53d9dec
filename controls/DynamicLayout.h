// The dynamic layout engine: keeps the controls of a resizable dialog in
// place while its client area changes size. Each registered control carries
// its rectangle at the dialog's initial client size and four percentages of
// the growth that its edges follow.
#pragma once

#include <QtCore/QPointer>
#include <unordered_map>

#include "platform/ui/Afx.h"

constexpr UINT IDT_LAYOUT_SIZING = 29028;

#pragma pack(push, 1)
struct cdxControlLayout {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int8_t pctLeft = 0, pctTop = 0, pctRight = 0, pctBottom = 0;
  int32_t minWidth = 0, minHeight = 0;
};
#pragma pack(pop)
static_assert(sizeof(cdxControlLayout) == 28);

// The rectangle of a control for a growth of the client area (gx, gy).
CRect CalcLayoutRect(const cdxControlLayout& layout, CSize growth);

class cdxCDynamicLayoutInfo : public CObject {
  DECLARE_DYNAMIC(cdxCDynamicLayoutInfo)

 public:
  CSize m_szCurrent{0, 0};
  CSize m_szInitial{0, 0};
  CSize m_szDelta{0, 0};
  int m_nCtrlCnt = 0;
};

class cdxCDynamicLayoutEngine {
 public:
  static constexpr DWORD flSizeX = 1, flSizeY = 2;
  static constexpr DWORD flSWPCopyBits = 2 /* swap class redraw styles */, flKeepPixels = 4;
  cdxCDynamicLayoutEngine(DWORD dwDirections = flSizeX | flSizeY, DWORD dwOptions = 0);
  virtual ~cdxCDynamicLayoutEngine();

  void StartLayout(CWnd* pWnd);
  void StopLayout();
  virtual BOOL SetControlLayout(HWND hWnd, const cdxControlLayout& layout, BOOL bUpdate);
  BOOL AddControl(HWND hWnd, int8_t pctLeft, int8_t pctTop, int8_t pctRight, int8_t pctBottom, CSize szMin,
                  BOOL bUpdate);
  static void MakeControlLayout(cdxControlLayout& layout, const RECT& rc, int8_t pctLeft, int8_t pctTop,
                                int8_t pctRight, int8_t pctBottom, CSize szMin);
  static void LayoutModeToPercents(int nMode, int8_t& first, int8_t& second);
  BOOL UpdateControl(HWND hWnd);
  virtual void ApplyLayout();
  virtual BOOL CalcControlRect(HWND hWnd, UINT nID, CRect& rc, const cdxCDynamicLayoutInfo& info);
  virtual void RemoveControl(HWND hWnd);
  void RemoveAllControls();
  virtual int GetControlCount() const { return static_cast<int>(m_map.size()); }
  virtual CSize GetClientSize() const;
  virtual cdxCDynamicLayoutInfo* CreateLayoutInfo() const;
  virtual void BeginSizing(BOOL bTopLeftFixed);

  // The message hooks, called after the dialog's default processing.
  void OnSizeHook(UINT nType);
  void OnSizingHook(UINT nEdge);
  BOOL OnTimerHook(UINT_PTR nIDEvent);   // TRUE: the sizing timer
  void OnGetMinMaxInfoHook(MINMAXINFO* pMMI);
  void OnParentNotifyHook(WPARAM wParam, LPARAM lParam);

  BOOL IsStarted() const { return HasWindow(); }
  CWnd* GetLayoutWindow() const { return m_pWnd; }
  const cdxControlLayout* FindLayout(HWND hWnd) const;

  CWnd* m_pWnd = nullptr;
  BOOL m_bClassStyleSwitched = FALSE;
  int m_iDisabled = 0;
  DWORD m_dwClassStyle = 0;        // the window's redraw styles (CS_HREDRAW, CS_VREDRAW) as laid out now
  DWORD m_dwSavedRedrawStyles = 0;
  DWORD m_dwDirections;
  DWORD m_dwOptions;
  CSize m_szInitial{0, 0};
  CSize m_szMin{0, 0};
  UINT m_idSizingTimer = 0;

 protected:
  BOOL HasWindow() const;
  // A control's rectangle in the dialog's client coordinates.
  static BOOL ControlRect(HWND hWnd, CRect& rc);
  void MoveControl(HWND hWnd, const CRect& rc);
  struct Entry {
    cdxControlLayout layout;
    QPointer<QWidget> widget;
  };
  std::unordered_map<HWND, Entry> m_map;
};
