// The program properties sheet (File/Properties) and its pages: General,
// Comment, Parameter, Protect, COM0-COM2, LCD Setting and Hardware. The main
// frame copies a document's values into the pages, runs the sheet and, on
// OK, copies them back (MainFrmProperties.cpp); the rules behind the pages
// are window-free (shell/core/PropertyRules.h, document/ProgramProperties.h).
#pragma once

#include <array>
#include <memory>

#include "controls/BalloonTip.h"
#include "controls/CommentPage.h"
#include "controls/NumberEdit.h"
#include "document/ProgramProperties.h"
#include "platform/ui/Afx.h"
#include "platform/ui/TreeCtrl.h"
#include "shell/core/PropertyRules.h"

class CFenraDoc;

// Dialog templates of the pages.
constexpr UINT IDD_PROP_GENERAL = 4573, IDD_PROP_COMMENT = 106, IDD_PROP_PARAMETER = 4572, IDD_PROP_PROTECT = 4575,
               IDD_PROP_COM = 107, IDD_PROP_LCD = 4577, IDD_PROP_HARDWARE = 230;

// The document the pages work on: the active program (the sheet sets it).
CFenraDoc* GetPropertiesDocument();
void SetPropertiesDocument(CFenraDoc* pDoc);

// A page with a balloon tip that sees every message first.
class CHintPropertyPage : public CPropertyPage {
 public:
  explicit CHintPropertyPage(UINT nIDTemplate);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  CBalloonTip m_balloon;

 protected:
  // In the Chinese interface: the texts of these controls from the text map.
  void TranslateControls(std::initializer_list<int> ids);
  void ShowControls(std::initializer_list<int> ids, BOOL bShow);
};

class CGeneral : public CHintPropertyPage {
 public:
  CGeneral();
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  CString m_strCreator, m_strProjectName, m_strInstallationName, m_strCustomer, m_strDiagramNo, m_strChecked;
  CString m_strVersion[3];
  BOOL m_bShowAtNewFile = TRUE;
};

// The program comment: the block sheets' comment page.
using CProgramComment = CComment;

class CParameter : public CHintPropertyPage {
 public:
  CParameter();
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_nRedundancyMode = 0;
  UINT m_nSyncTime = 5000;
  CString m_strPassword;
  CString m_strProgramName;
  CString m_strNewPassword;
  CString m_strRepeatPassword;
  int m_nAIRangeType[2] = {0, 0};

 protected:
  DECLARE_MESSAGE_MAP()
  void OnPasswordChange(int nID);
  void OnCurrentPasswordChange() { OnPasswordChange(1023); }
  void OnNewPasswordChange() { OnPasswordChange(1025); }
  void OnRepeatPasswordChange() { OnPasswordChange(1026); }
  void OnProgramNameChange();
  void OnKeepValues();
  void OnFixedValues();
  void OnRangeTypes();
  BOOL m_bFiltering = FALSE;
  BOOL m_bAnalogShown = FALSE;   // the analog output controls (newer generation)
};

class CProtect : public CHintPropertyPage {
 public:
  CProtect();
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  CIntNumberEdit m_editLow{9};
  CIntNumberEdit m_editHigh{9};
  int m_nTempHigh = 90;
  int m_nTempLow = -20;
  BOOL m_bCopyProtect = FALSE;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnHighUpdate() { ClampEdit(m_editHigh); }
  void OnLowUpdate() { ClampEdit(m_editLow); }
  void ClampEdit(CIntNumberEdit& edit);
  BOOL m_bSubclassed = FALSE;
};

class CComSetting : public CHintPropertyPage {
 public:
  CComSetting();
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The record's first eleven fields to and from the page.
  void SetRecord(const ComPortSettings& c);
  void GetRecord(ComPortSettings& c) const;

  int m_nModel = 0;
  int m_nProtocol = 0;
  int m_nDeviceAddress = 1;
  int m_nBaudIndex = 3;
  int m_nFrameFormat = 0;
  int m_nTimeout = 200;
  int m_nPollDelay = 0;
  int m_nWordOrder = 0;
  int m_nParity = 0;
  BOOL m_bDataBits8 = TRUE;
  BOOL m_bStopBits2 = FALSE;
  CString m_strFrameFormat = u"None,8,1";

 protected:
  DECLARE_MESSAGE_MAP()
  void OnModelChange();
  void OnProtocolChange() { ProtocolChanged(TRUE); }
  void ProtocolChanged(BOOL bByUser);
  void OnFrameFormatChosen();
  void DecodeSelectedFrame();
  void OnAddressUpdate();
  void OnDelayUpdate();
  CComboBox* Combo(int nID) const { return static_cast<CComboBox*>(GetDlgItem(nID)); }
  BOOL IsNewer() const;
  BOOL m_bAdjusting = FALSE;
};

// The preview of the logo: the 120 x 64 LCD image, one pixel per dot.
class CLogoPreview : public CStatic {
 public:
  BOOL m_bHasImage = FALSE;
  BYTE m_image[LOGO_IMAGE_BYTES] = {};

 protected:
  DECLARE_MESSAGE_MAP()
  void OnPaint() override;
};

// The note on logo data from an upload, in red.
class CUploadNote : public CStatic {
 protected:
  DECLARE_MESSAGE_MAP()
  void OnPaint() override;
};

class CStartUpBmp : public CHintPropertyPage {
 public:
  CStartUpBmp();
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;

  // 0 a usable logo (converted into pBuffer when bConvert), 1 the file cannot
  // be opened (no message), 3 not a 108 x 64 one-bit bitmap (message shown;
  // its longer form when a buffer is given, as by the download).
  static int ConvertLogoBitmap(const CString& path, BOOL bConvert, BYTE* pBuffer);
  // Takes a chosen file as the preview and the page's path.
  void LoadLogoFile(const CString& path, const CString& extension);

  CString m_strLogoFile;
  BOOL m_bLogoInverse = FALSE;
  int m_nBacklight = 0;
  int m_nDeviceLanguage = 0;
  int m_nContrast = 2;
  int m_nLogoTime = 0;
  BOOL HasPreview() const { return m_preview.m_bHasImage; }
  CLogoPreview m_preview;
  CUploadNote m_uploadNote;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnOpen();
  void ShowUploadNote();
};

class CSelectHardware : public CPropertyPage {
 public:
  CSelectHardware();
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The Resources text of the version item.
  static CString ResourcesText();

  CTreeCtrl m_tree;
  CString m_strResources;
  HTREEITEM m_hSeries = nullptr;
  HTREEITEM m_hVersion = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnSelChanged(NMHDR* pNotify, LRESULT* pResult);
  void OnDblClk(NMHDR* pNotify, LRESULT* pResult);
  void EnableSheetOk(BOOL bEnable);
};

class CPropertiesPropSh : public CPropertySheet {
 public:
  CPropertiesPropSh(const char16_t* caption, CWnd* pParent, UINT selectPage);
  BOOL OnInitDialog() override;
  void OnCancel() override;

  // The values of a document into the pages, and the pages' values out.
  void LoadPages(const ProgramPropertyValues& v);
  void SavePages(ProgramPropertyValues& v) const;

  CGeneral m_pageGeneral;
  CProgramComment m_pageComment;
  CParameter m_pageParameter;
  CProtect m_pageProtect;
  CSelectHardware m_pageHardware;
  CStartUpBmp m_pageLcd;
  std::array<CComSetting, 3> m_pageCom;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnHelpButton() {}
};

// The titles of the three COM pages.
extern const char16_t* const g_strComPageTitles[3];
