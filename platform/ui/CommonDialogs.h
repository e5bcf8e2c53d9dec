// The system's colour and font choosers as dialogs of this layer
// (QColorDialog and QFontDialog). Each is a CDialog without a template:
// DoModal runs it (tests answer it like any modal dialog), OnInitDialog runs
// on the ready window, and OK reads the choice back.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"

// CHOOSECOLOR flags.
constexpr DWORD CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2, CC_PREVENTFULLOPEN = 0x4, CC_SHOWHELP = 0x8,
                CC_ANYCOLOR = 0x100;
struct CHOOSECOLOR {
  DWORD lStructSize = sizeof(CHOOSECOLOR);
  HWND hwndOwner = nullptr;
  COLORREF rgbResult = 0;
  COLORREF* lpCustColors = nullptr;   // 16 custom colours, read and written back
  DWORD Flags = 0;
};

class CColorDialog : public CDialog {
  DECLARE_DYNAMIC(CColorDialog)

 public:
  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
  CHOOSECOLOR m_cc;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  // The colour the open dialog shows (what OK would choose).
  void SetCurrentColor(COLORREF clr);
  COLORREF GetCurrentColor() const;
  BOOL HasHelpButton() const;
  void OnOK() override;
  BOOL CreateFromTemplate(CWnd* pParent, bool modal) override;
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;

 private:
  CWnd* m_pRunParent = nullptr;
};

// CHOOSEFONT flags.
constexpr DWORD CF_SCREENFONTS = 0x1, CF_PRINTERFONTS = 0x2, CF_SHOWHELP = 0x4, CF_INITTOLOGFONTSTRUCT = 0x40,
                CF_EFFECTS = 0x100, CF_NOSCRIPTSEL = 0x800000;
struct CHOOSEFONT {
  DWORD lStructSize = sizeof(CHOOSEFONT);
  HWND hwndOwner = nullptr;
  LOGFONT* lpLogFont = nullptr;
  int iPointSize = 0;        // tenths of a point
  DWORD Flags = 0;
  COLORREF rgbColors = 0;    // the text colour (with CF_EFFECTS)
};

class CFontDialog : public CDialog {
  DECLARE_DYNAMIC(CFontDialog)

 public:
  // The initial font (NULL: the dialog's default); that LOGFONT receives the choice on OK.
  explicit CFontDialog(LOGFONT* lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                       CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
  CHOOSEFONT m_cf;
  LOGFONT m_lf;
  void GetCurrentFont(LOGFONT* lplf) const;
  CString GetFaceName() const { return CString(m_lf.lfFaceName); }
  int GetSize() const { return m_cf.iPointSize; }
  COLORREF GetColor() const { return m_cf.rgbColors; }
  BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD; }
  // What the open dialog shows (what OK would choose): a font and, with CF_EFFECTS, its colour.
  void SetCurrentFont(const LOGFONT& lf);
  void SetCurrentColor(COLORREF clr);
  COLORREF GetCurrentColor() const { return m_crCurrent; }
  void OnOK() override;
  BOOL CreateFromTemplate(CWnd* pParent, bool modal) override;
  QWidget* CreateWidget(QWidget* parent, const CREATESTRUCT& cs) override;

 private:
  CWnd* m_pRunParent = nullptr;
  COLORREF m_crCurrent = 0;
};
