// File/Properties in the running program: the sheet's pages in order with
// the document's values, the checks of each page, OK as one undo step and
// Cancel as nothing, the logo file, the hardware model change, and the
// status bar's series controls.
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <cstdio>
#include <cstring>

#include "blocks/BlockFactory.h"
#include "blocks/BlockTypes.h"
#include "editor/FenraView.h"
#include "platform/core/Archive.h"
#include "shell/AQOutputDialogs.h"
#include "shell/DownloadChecks.h"
#include "shell/PropertiesSheet.h"
#include "shell/SeriesIndicator.h"
#include "shell_fixture.h"
#include "support/input/SyntheticInput.h"

namespace {
using shelltest::Shell;

void Put32(std::vector<BYTE>& b, size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// A bitmap file of the given size and depth with the top-left pixel set.
std::vector<BYTE> BitmapBytes(int width, int height, int bits) {
  std::vector<BYTE> b(62 + 16 * 64, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 10, 62);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<DWORD>(width));
  Put32(b, 22, static_cast<DWORD>(height));
  b[26] = 1;
  b[28] = static_cast<BYTE>(bits);
  const BYTE white[4] = {255, 255, 255, 0};
  std::memcpy(&b[54], white, 4);
  b[62 + 16 * 63] = 0x80;
  return b;
}

class Properties : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    Start();
    Command(ID_FILE_NEW);
  }
  void TearDown() override {
    if (HasFailure())
      for (const CModalRecord& r : CTestAnswers::Log())
        std::printf("shown: %d %s | %s\n", static_cast<int>(r.kind), r.caption.ToUtf8().c_str(), r.text.ToUtf8().c_str());
    Shell::TearDown();
  }
  CFenraDoc* Doc() { return GetActiveDocument(); }
  // Runs File/Properties; fn acts on the open sheet and answers IDOK or IDCANCEL.
  INT_PTR RunSheet(std::function<int(CPropertiesPropSh&)> fn) {
    bool ran = false;
    CTestAnswers::PushDialog([&](CDialog& d) {
      ran = true;
      return fn(dynamic_cast<CPropertiesPropSh&>(d));
    });
    Command(ID_FILE_PROPERTIES);
    EXPECT_TRUE(ran);
    return ran;
  }
  // The hardware page's resources box for the chosen version, shown: the box
  // wraps its lines at its width once shown. NULL when the page has none.
  static QPlainTextEdit* ShownResources(CPropertiesPropSh& s) {
    CSelectHardware& h = s.m_pageHardware;
    s.SetActivePage(&h);
    h.m_tree.SelectItem(h.m_hVersion);
    auto* edit = qobject_cast<QPlainTextEdit*>(h.GetDlgItem(1040)->GetWidget());
    EXPECT_NE(edit, nullptr);
    if (!edit) return nullptr;
    s.GetWidget()->show();
    EXPECT_TRUE(input::WaitFor([&] { return edit->isVisible(); }));
    return edit;
  }
  static std::vector<BYTE> Bytes(CFenraDoc* d) {
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    ar.m_pDocument = d;
    d->Serialize(ar);
    ar.Close();
    return f.Detach();
  }
  CString WriteFile(const char* name, const std::vector<BYTE>& bytes) {
    std::filesystem::path p = m_dir / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
    return CString::FromUtf8(p.string());
  }
  // A control's notification to its page, as the control sends it.
  static void Notify(CWnd& page, int id, int code) {
    page.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(page.GetDlgItem(id)->m_hWnd));
  }
  // Whether a control of a page is shown (the sheet itself is not on screen in tests).
  static bool Shown(CWnd& page, int id) { return !page.GetDlgItem(id)->GetWidget()->isHidden(); }
  std::vector<CModalRecord> Boxes() { return CTestAnswers::Shown(CModalRecord::MessageBox); }
};

TEST_F(Properties, PagesInOrderShowTheDocumentAndOkWritesBackAsOneUndoStep) {
  CFenraDoc* d = Doc();
  d->m_strCreator = u"Ann";
  d->m_nTempHigh = 80;
  d->m_comPorts[2].nModel = 0;
  d->m_undo.SaveSnapshot(d);
  d->SetModifiedFlag(FALSE);
  const int undo = d->m_undo.GetCurrentIndex();
  QStringList tabs;
  RunSheet([&](CPropertiesPropSh& s) {
    auto* tw = static_cast<QTabWidget*>(s.GetTabControl()->GetWidget());
    for (int i = 0; i < tw->count(); ++i) tabs << tw->tabText(i);
    EXPECT_EQ(s.GetActiveIndex(), 0);
    EXPECT_EQ(s.m_pageGeneral.GetDlgItemText(1040), CString(u"Ann"));
    s.m_pageGeneral.SetDlgItemText(1174, u"Plant");
    EXPECT_TRUE(s.SetActivePage(&s.m_pageProtect));
    EXPECT_EQ(s.m_pageProtect.GetDlgItemText(1278), CString(u"80"));
    s.m_pageProtect.SetDlgItemText(1278, u"85");
    EXPECT_TRUE(s.SetActivePage(&s.m_pageCom[2]));
    EXPECT_EQ(static_cast<CComboBox*>(s.m_pageCom[2].GetDlgItem(1216))->GetCurSel(), 0);   // Slave
    EXPECT_EQ(s.GetDlgItemText(IDOK), CString(u"OK"));
    EXPECT_TRUE(!s.GetDlgItem(ID_APPLY_NOW) || !s.GetDlgItem(ID_APPLY_NOW)->GetWidget()->isHidden()==false);
    return IDOK;
  });
  EXPECT_EQ(tabs, QStringList({"General", "Comment", "Parameter", "Protect", "COM0", "COM1", "COM2", "LCD Setting",
                               "Hardware"}));
  EXPECT_EQ(d->m_strProjectName, CString(u"Plant"));
  EXPECT_EQ(d->m_nTempHigh, 85);
  EXPECT_EQ(d->m_strCreator, CString(u"Ann"));
  EXPECT_TRUE(d->IsModified());
  EXPECT_EQ(d->m_undo.GetCurrentIndex(), undo + 1);
  // Undo takes the whole sheet back in one step.
  Command(ID_EDIT_UNDO);
  EXPECT_EQ(Doc()->m_strProjectName, CString());
  EXPECT_EQ(Doc()->m_nTempHigh, 80);
}

TEST_F(Properties, CancelChangesNothingAndOkWithoutChangesKeepsTheFileByteIdentical) {
  CFenraDoc* d = Doc();
  const std::vector<BYTE> before = Bytes(d);
  d->SetModifiedFlag(FALSE);
  const int undo = d->m_undo.GetCurrentIndex();
  RunSheet([&](CPropertiesPropSh& s) {
    s.m_pageGeneral.SetDlgItemText(1040, u"Someone");
    s.SetActivePage(&s.m_pageParameter);
    // The STOP values dialog writes the document at once; Cancel of the sheet takes it back.
    CTestAnswers::PushDialog([](CDialog& dlg) {
      dlg.SetDlgItemText(IDC_FIRST_STOP_VALUE + 3, u"7.5");
      return IDOK;
    });
    Notify(s.m_pageParameter, 1235, BN_CLICKED);
    EXPECT_DOUBLE_EQ(Doc()->m_aqStopValues[3], 7.5);
    s.SetActivePage(&s.m_pageHardware);
    return IDCANCEL;
  });
  EXPECT_EQ(Bytes(d), before);
  EXPECT_FALSE(d->IsModified());
  EXPECT_EQ(d->m_undo.GetCurrentIndex(), undo);
  // Every page opened and OK with nothing changed: the same file, no undo step.
  RunSheet([&](CPropertiesPropSh& s) {
    for (int i = 0; i < s.GetPageCount(); ++i) EXPECT_TRUE(s.SetActivePage(i)) << i;
    return IDOK;
  });
  EXPECT_EQ(Bytes(d), before);
  EXPECT_FALSE(d->IsModified());
  EXPECT_EQ(d->m_undo.GetCurrentIndex(), undo);
}

TEST_F(Properties, ValuesSurviveSaveAndReopen) {
  RunSheet([&](CPropertiesPropSh& s) {
    s.m_pageGeneral.SetDlgItemText(1049, u"3.1");
    s.SetActivePage(&s.m_pageComment);
    s.m_pageComment.SetDlgItemText(1000, u"Pump station\r\nline 2");
    s.SetActivePage(&s.m_pageParameter);
    s.m_pageParameter.SetDlgItemText(1041, u"2500");
    s.SetActivePage(&s.m_pageCom[1]);
    static_cast<CComboBox*>(s.m_pageCom[1].GetDlgItem(1211))->SetCurSel(11);
    s.SetActivePage(&s.m_pageLcd);
    static_cast<CComboBox*>(s.m_pageLcd.GetDlgItem(1377))->SetCurSel(6);
    return IDOK;
  });
  const CString path = CString::FromUtf8((m_dir / "props.qfb").string());
  ASSERT_TRUE(Doc()->OnSaveDocument(path));
  CFenraDoc reopened;
  ASSERT_TRUE(reopened.OnOpenDocument(path));
  EXPECT_EQ(reopened.m_strVersion[2], CString(u"3.1"));
  EXPECT_EQ(reopened.m_strComment, CString(u"Pump station\r\nline 2"));
  EXPECT_EQ(reopened.m_nSyncTime, 2500);
  EXPECT_EQ(reopened.m_comPorts[1].nBaudIndex, 11);
  EXPECT_EQ(reopened.m_nContrast, 6);
}

TEST_F(Properties, ParameterPagePasswordsAndFilters) {
  Doc()->m_strPassword = u"OLD";
  RunSheet([&](CPropertiesPropSh& s) {
    CParameter& p = s.m_pageParameter;
    s.SetActivePage(&p);
    EXPECT_TRUE(p.GetDlgItem(1023)->IsWindowEnabled());
    EXPECT_EQ(p.GetDlgItemText(1023), CString());
    // A new password without the current one is refused; the sheet stays.
    p.SetDlgItemText(1025, u"NEW");
    p.SetDlgItemText(1026, u"NEW");
    CTestAnswers::PushMessageBox(IDOK);
    s.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(s.GetModalResult(), -1);
    EXPECT_EQ(Boxes().back().text, CString(u"The old password is wrong!"));
    p.SetDlgItemText(1023, u"OLD");
    p.SetDlgItemText(1026, u"NEX");
    CTestAnswers::PushMessageBox(IDOK);
    s.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(Boxes().back().text, CString(u"The new passwords are not identical!"));
    // Typed: lower case becomes capitals; a digit is cut with what follows it.
    p.SetDlgItemText(1026, u"");
    CTestAnswers::PushMessageBox(IDOK);
    input::Type(p.GetDlgItem(1026), "ne3");
    EXPECT_EQ(p.GetDlgItemText(1026), CString(u"NE"));
    EXPECT_EQ(Boxes().back().text, CString(u"Every character of the password must be A - Z"));
    input::Type(p.GetDlgItem(1026), "w");
    CTestAnswers::PushMessageBox(IDOK);
    input::Type(p.GetDlgItem(1024), "ab ");
    EXPECT_EQ(p.GetDlgItemText(1024), CString(u"AB"));
    EXPECT_EQ(Boxes().back().text, CString(u"Every character of the password must be A - Z, 0 - 9"));
    return IDOK;
  });
  EXPECT_EQ(Doc()->m_strPassword, CString(u"NEW"));
  EXPECT_EQ(Doc()->m_strProgramName, CString(u"AB"));
}

TEST_F(Properties, ParameterPageSyncTimeOutOfRangeKeepsThePageAndStoresNothing) {
  RunSheet([&](CPropertiesPropSh& s) {
    s.SetActivePage(&s.m_pageParameter);
    s.m_pageParameter.SetDlgItemText(1041, u"999");
    CTestAnswers::PushMessageBox(IDOK);
    EXPECT_FALSE(s.SetActivePage(&s.m_pageProtect));
    EXPECT_EQ(s.GetActivePage(), &s.m_pageParameter);
    return IDCANCEL;
  });
  EXPECT_EQ(Doc()->m_nSyncTime, 5000);
  ASSERT_FALSE(Boxes().empty());
}

TEST_F(Properties, ParameterPageKeepValuesAndTheAnalogOutputDialogs) {
  Doc()->m_bKeepAnalogOutputs = TRUE;
  RunSheet([&](CPropertiesPropSh& s) {
    CParameter& p = s.m_pageParameter;
    s.SetActivePage(&p);
    EXPECT_FALSE(p.GetDlgItem(1235)->IsWindowEnabled());
    static_cast<CButton*>(p.GetDlgItem(1232))->SetCheck(BST_UNCHECKED);
    Notify(p, 1232, BN_CLICKED);
    EXPECT_TRUE(p.GetDlgItem(1235)->IsWindowEnabled());
    // "Ext.3" AQ2 is entry 14: edit 1249, list 1214. A value above 10 is held to 10.
    CTestAnswers::PushDialog([](CDialog& dlg) {
      EXPECT_EQ(dlg.GetDlgItemText(1249), CString(u"0"));
      dlg.SetDlgItemText(1249, u"12");
      return IDOK;
    });
    Notify(p, 1235, BN_CLICKED);
    CTestAnswers::PushDialog([](CDialog& dlg) {
      static_cast<CComboBox*>(dlg.GetDlgItem(1214))->SetCurSel(1);
      return IDOK;
    });
    Notify(p, 1234, BN_CLICKED);
    CTestAnswers::PushDialog([](CDialog& dlg) {
      static_cast<CComboBox*>(dlg.GetDlgItem(1200))->SetCurSel(1);
      return IDCANCEL;
    });
    Notify(p, 1234, BN_CLICKED);
    return IDOK;
  });
  EXPECT_FALSE(Doc()->m_bKeepAnalogOutputs);
  EXPECT_DOUBLE_EQ(Doc()->m_aqStopValues[14], 10.0);
  EXPECT_EQ(Doc()->m_aqRangeTypes[14], 1);
  EXPECT_EQ(Doc()->m_aqRangeTypes[0], 0);
}

TEST_F(Properties, ProtectPageOrderCheckAndClamp) {
  RunSheet([&](CPropertiesPropSh& s) {
    CProtect& p = s.m_pageProtect;
    s.SetActivePage(&p);
    p.SetDlgItemText(1278, u"");
    input::Type(p.GetDlgItem(1278), "40000");
    EXPECT_EQ(p.GetDlgItemText(1278), CString(u"32767"));
    p.SetDlgItemText(1278, u"19");
    p.SetDlgItemText(1279, u"20");
    CTestAnswers::PushMessageBox(IDOK);
    s.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(s.GetModalResult(), -1);
    EXPECT_EQ(Boxes().back().text,
              CString(u"Temperature Protect point : Field High value must greater or equal than Field Low value!"));
    p.SetDlgItemText(1278, u"20");
    return IDOK;
  });
  EXPECT_EQ(Doc()->m_nTempHigh, 20);
  EXPECT_EQ(Doc()->m_nTempLow, 20);
}

TEST_F(Properties, ComPageModelsProtocolsAndGenerations) {
  Doc()->m_comPorts[0] = ComPortSettings{};
  Doc()->m_comPorts[0].nProtocol = COM_PROTOCOL_UDC;
  Doc()->m_comPorts[1].nProtocol = COM_PROTOCOL_ASC;
  Doc()->m_comPorts[1].nParity = 1;
  Doc()->m_comPorts[1].nDataBits = 0;
  RunSheet([&](CPropertiesPropSh& s) {
    CComSetting& c0 = s.m_pageCom[0];
    s.SetActivePage(&c0);
    auto combo = [](CWnd& page, int id) { return static_cast<CComboBox*>(page.GetDlgItem(id)); };
    EXPECT_EQ(combo(c0, 1209)->GetCurSel(), COM_PROTOCOL_UDC);
    EXPECT_FALSE(Shown(c0, 1214));   // no word order for UDC
    EXPECT_EQ(combo(c0, 1211)->GetCount(), 13);
    // Master with UDC to Slave: UDC goes, RTU is chosen.
    combo(c0, 1216)->SetCurSel(COM_MODEL_SLAVE);
    Notify(c0, 1216, CBN_SELCHANGE);
    EXPECT_EQ(combo(c0, 1209)->FindStringExact(-1, u"UDC"), -1);
    EXPECT_EQ(combo(c0, 1209)->GetCurSel(), COM_PROTOCOL_RTU);
    EXPECT_TRUE(Shown(c0, 1170));
    c0.SetDlgItemText(1170, u"0");
    EXPECT_EQ(c0.GetDlgItemText(1170), CString(u"1"));
    // ASC "Odd,7,1" to RTU: "None,8,1".
    CComSetting& c1 = s.m_pageCom[1];
    s.SetActivePage(&c1);
    CString frame;
    combo(c1, 1210)->GetLBText(combo(c1, 1210)->GetCurSel(), frame);
    EXPECT_EQ(frame, CString(u"Odd,7,1"));
    combo(c1, 1209)->SetCurSel(COM_PROTOCOL_RTU);
    Notify(c1, 1209, CBN_SELCHANGE);
    combo(c1, 1210)->GetLBText(combo(c1, 1210)->GetCurSel(), frame);
    EXPECT_EQ(frame, CString(u"None,8,1"));
    // ATP: only the model stays.
    CComSetting& c2 = s.m_pageCom[2];
    s.SetActivePage(&c2);
    combo(c2, 1216)->SetCurSel(COM_MODEL_ATP);
    Notify(c2, 1216, CBN_SELCHANGE);
    for (int id : {1209, 1211, 1210, 1040, 1171, 1214, 1170}) EXPECT_FALSE(Shown(c2, id)) << id;
    EXPECT_TRUE(Shown(c2, 1216));
    return IDOK;
  });
  const ComPortSettings& c1 = Doc()->m_comPorts[1];
  EXPECT_EQ(c1.nProtocol, COM_PROTOCOL_RTU);
  EXPECT_EQ(c1.nParity, 0);
  EXPECT_EQ(c1.nDataBits, 1);
  EXPECT_EQ(c1.nStopBits, 0);
  const ComPortSettings& c2 = Doc()->m_comPorts[2];
  EXPECT_EQ(c2.nModel, COM_MODEL_ATP);
  EXPECT_EQ(c2.nDeviceAddress, 0);
  EXPECT_EQ(c2.nProtocol, COM_PROTOCOL_RTU);
  EXPECT_EQ(c2.nBaudIndex, COM_BAUD_115200);
  EXPECT_EQ(c2.nFrameFormat, 0);
  EXPECT_EQ(c2.nTimeoutMs, 200);
  EXPECT_EQ(c2.nPollDelayMs, 0);
  EXPECT_EQ(c2.nWordOrder, 0);
  EXPECT_EQ(Doc()->m_comPorts[0].nModel, COM_MODEL_SLAVE);
  EXPECT_EQ(Doc()->m_comPorts[0].nDeviceAddress, 1);
}

TEST_F(Properties, OlderGenerationHidesTheNewerSettings) {
  Doc()->m_hardware.SetModel(0x1188);
  Doc()->m_comPorts[0].nBaudIndex = 12;
  Doc()->m_nBacklight = 1;
  RunSheet([&](CPropertiesPropSh& s) {
    s.SetActivePage(&s.m_pageCom[1]);
    auto* baud = static_cast<CComboBox*>(s.m_pageCom[1].GetDlgItem(1211));
    EXPECT_EQ(baud->GetCount(), 10);
    auto* protocols = static_cast<CComboBox*>(s.m_pageCom[1].GetDlgItem(1209));
    EXPECT_EQ(protocols->FindStringExact(-1, u"UDC"), -1);
    s.SetActivePage(&s.m_pageLcd);
    EXPECT_FALSE(Shown(s.m_pageLcd, 1377));
    s.SetActivePage(&s.m_pageParameter);
    EXPECT_FALSE(Shown(s.m_pageParameter, 1232));
    return IDOK;
  });
  EXPECT_EQ(Doc()->m_comPorts[0].nBaudIndex, 3);   // the page was never opened
  EXPECT_EQ(Doc()->m_nContrast, 1);
  EXPECT_FALSE(Doc()->m_bKeepAnalogOutputs);
}

TEST_F(Properties, LcdPageTakesOnlyA108By64MonochromeBitmap) {
  const CString good = WriteFile("logo.bmp", BitmapBytes(108, 64, 1));
  const CString wide = WriteFile("wide.bmp", BitmapBytes(120, 64, 1));
  const CString deep = WriteFile("deep.bmp", BitmapBytes(108, 64, 4));
  const CString text = WriteFile("logo.txt", BitmapBytes(108, 64, 1));
  RunSheet([&](CPropertiesPropSh& s) {
    CStartUpBmp& l = s.m_pageLcd;
    s.SetActivePage(&l);
    for (const CString& bad : {wide, deep}) {
      CTestAnswers::PushFileDialog({bad});
      CTestAnswers::PushMessageBox(IDOK);
      Notify(l, 1322, BN_CLICKED);
      EXPECT_GE(Boxes().back().text.Find(u"is not a 108(Width) x 64(Height) pixels"), 0);
      EXPECT_FALSE(l.HasPreview());
      EXPECT_EQ(l.GetDlgItemText(1046), CString());
    }
    CTestAnswers::PushFileDialog({text});
    CTestAnswers::PushMessageBox(IDOK);
    Notify(l, 1322, BN_CLICKED);
    EXPECT_GE(Boxes().back().text.Find(u"is not a valid bitmap file or File not Found!"), 0);
    CTestAnswers::PushFileDialog({good});
    const size_t boxes = Boxes().size();
    Notify(l, 1322, BN_CLICKED);
    EXPECT_EQ(Boxes().size(), boxes);
    EXPECT_TRUE(l.HasPreview());
    EXPECT_TRUE(LogoImagePixel(l.m_preview.m_image, 0, 0));
    EXPECT_EQ(l.GetDlgItemText(1046), good);
    static_cast<CButton*>(l.GetDlgItem(1401))->SetCheck(BST_CHECKED);
    return IDOK;
  });
  EXPECT_EQ(Doc()->m_strLogoFile, good);
  EXPECT_TRUE(Doc()->m_bLogoInverse);
  // The download carries the converted logo, inverted byte by byte.
  BYTE logo[LOGO_IMAGE_BYTES];
  ASSERT_TRUE(GetDownloadLogo(Doc(), logo));
  EXPECT_EQ(logo[0], 0xFE);
  EXPECT_EQ(logo[1], 0xFF);
  // A stored path that went bad gives the message when the page opens.
  Doc()->m_strLogoFile = wide;
  RunSheet([&](CPropertiesPropSh& s) {
    CTestAnswers::PushMessageBox(IDOK);
    s.SetActivePage(&s.m_pageLcd);
    EXPECT_FALSE(s.m_pageLcd.HasPreview());
    return IDCANCEL;
  });
  EXPECT_GE(Boxes().back().text.Find(u"wide.bmp is not a 108"), 0);
  CTestAnswers::PushMessageBox(IDOK);
  EXPECT_FALSE(GetDownloadLogo(Doc(), logo));   // reported, and no logo from the file
  EXPECT_GE(Boxes().back().text.Find(u"Please Check"), 0);
}

TEST_F(Properties, HardwarePageRefusesAModelTheBlocksDoNotFitAndChangesOneTheyDo) {
  CFenraDoc* d = Doc();
  d->m_hardware.SetModel(0x5288);
  CBlockObj* wt = CreateBlockByType(BLOCK_TYPE_WT);
  ASSERT_TRUE(d->AddBlock(wt));
  wt->m_nOptD = 1;   // pulse output
  bool okWasDisabled = false;
  RunSheet([&](CPropertiesPropSh& s) {
    CSelectHardware& h = s.m_pageHardware;
    s.SetActivePage(&h);
    EXPECT_EQ(h.m_tree.GetSelectedItem(), nullptr);
    h.m_tree.SelectItem(h.m_hVersion);
    EXPECT_EQ(h.GetDlgItemText(1040), CString(u"B0 : The pulse function is not available"))
        << h.GetDlgItemText(1040).ToUtf8();
    okWasDisabled = !s.GetDlgItem(IDOK)->IsWindowEnabled();
    h.m_tree.SelectItem(h.m_hSeries);
    EXPECT_EQ(h.GetDlgItemText(1040), CString());
    EXPECT_FALSE(s.GetDlgItem(IDOK)->IsWindowEnabled());
    // A double click on the version does nothing while OK is disabled.
    h.m_tree.SelectItem(h.m_hVersion);
    emit h.m_tree.GetTree()->itemDoubleClicked(h.m_hVersion, 0);
    Pump();
    EXPECT_EQ(s.GetModalResult(), -1);
    return IDCANCEL;
  });
  EXPECT_TRUE(okWasDisabled);
  EXPECT_EQ(d->m_hardware.m_wModel, 0x5288);
  // Without the pulse the model changes, the status bar follows and undo takes it back.
  wt->m_nOptD = 0;
  d->m_undo.SaveSnapshot(d);
  const int undo = d->m_undo.GetCurrentIndex();
  RunSheet([&](CPropertiesPropSh& s) {
    CSelectHardware& h = s.m_pageHardware;
    s.SetActivePage(&h);
    h.m_tree.SelectItem(h.m_hVersion);
    EXPECT_TRUE(h.GetDlgItemText(1040).Find(u"Maximum Resources:") > 0);
    EXPECT_TRUE(s.GetDlgItem(IDOK)->IsWindowEnabled());
    // A double click on the version is OK.
    emit h.m_tree.GetTree()->itemDoubleClicked(h.m_hVersion, 0);
    EXPECT_TRUE(input::WaitFor([&] { return s.GetModalResult() == IDOK; }));
    return IDOK;
  });
  EXPECT_EQ(d->m_hardware.m_wModel, DEFAULT_HARDWARE_CODE);
  EXPECT_EQ(g_wHardwareCode, DEFAULT_HARDWARE_CODE);
  EXPECT_EQ(d->m_undo.GetCurrentIndex(), undo + 1);
  ASSERT_NE(Frame()->m_pSeriesLabel, nullptr);
  EXPECT_EQ(Frame()->m_pSeriesLabel->GetWindowText(), CString(u"QLX Series C1.XX"));
  Command(ID_EDIT_UNDO);
  EXPECT_EQ(Doc()->m_hardware.m_wModel, 0x5288);
  EXPECT_EQ(Frame()->m_pSeriesLabel->GetWindowText(), CString(u"Not QLX Series"));
}

// The Protect page writes its unit as the degree sign of the font and "C",
// one text beside each edit, not a raised "o".
TEST_F(Properties, ProtectPageShowsDegreesCelsiusWithTheFontsDegreeSign) {
  RunSheet([&](CPropertiesPropSh& s) {
    CProtect& p = s.m_pageProtect;
    s.SetActivePage(&p);
    QStringList texts;
    int nUnits = 0;
    for (QLabel* l : p.GetWidget()->findChildren<QLabel*>()) {
      texts << l->text();
      if (l->text() != QString::fromUtf8("°C")) continue;
      ++nUnits;
      EXPECT_TRUE(QFontMetrics(l->font()).inFontUcs4(0xB0)) << l->font().family().toStdString();
      EXPECT_GE(l->width(), QFontMetrics(l->font()).horizontalAdvance(l->text()));
    }
    EXPECT_EQ(nUnits, 2) << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.contains("o"));
    return IDCANCEL;
  });
}

// The resources text lines up its values with tabs; a line with a number for
// its value stays one line in the box, as the edit's tab stops are those of a
// multi-line edit (eight average characters), not the toolkit's wider default.
// ("Unlimited", behind four tabs, is as long as the box is wide.)
TEST_F(Properties, HardwareResourcesLinesDoNotWrapAtTheirTabs) {
  QStringList wrapped;
  int nLines = 0;
  RunSheet([&](CPropertiesPropSh& s) {
    QPlainTextEdit* edit = ShownResources(s);
    if (!edit) return IDCANCEL;
    QTextDocument* doc = edit->document();
    bool bResources = false;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      if (b.text().startsWith("Maximum Resources:")) bResources = true;
      if (!bResources || !b.text().contains('\t') || b.text().endsWith("Unlimited")) continue;
      doc->documentLayout()->blockBoundingRect(b);   // lays the block out
      ++nLines;
      if (b.layout()->lineCount() != 1) wrapped << b.text();
    }
    return IDCANCEL;
  });
  EXPECT_EQ(nLines, 12);
  EXPECT_TRUE(wrapped.isEmpty()) << wrapped.join(" | ").toStdString();
}

// A long line of the resources text wraps under its value: every further
// line of "Basic Functions:" and the other known blocks starts where the text
// after the line's tabs does, not at the left margin.
TEST_F(Properties, HardwareResourcesWrappedLinesKeepTheirIndent) {
  int nWrapped = 0;
  RunSheet([&](CPropertiesPropSh& s) {
    QPlainTextEdit* edit = ShownResources(s);
    if (!edit) return IDCANCEL;
    QTextDocument* doc = edit->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      const int nTab = b.text().lastIndexOf('\t');
      if (nTab < 0) continue;
      doc->documentLayout()->blockBoundingRect(b);   // lays the block out as the edit shows it
      const QTextLayout* tl = b.layout();
      if (tl->lineCount() < 2) continue;
      ++nWrapped;
      const qreal value = tl->lineAt(0).cursorToX(nTab + 1);
      for (int i = 1; i < tl->lineCount(); ++i)
        EXPECT_NEAR(tl->lineAt(i).x(), value, 1.0) << b.text().left(20).toStdString() << " line " << i;
      // What the edit shows: the block is as tall as its lines.
      EXPECT_NEAR(doc->documentLayout()->blockBoundingRect(b).height(), tl->lineCount() * tl->lineAt(0).height(), 2.0);
    }
    return IDCANCEL;
  });
  EXPECT_GE(nWrapped, 3) << "Constants/Connectors, Basic and Special Functions wrap";
}

TEST_F(Properties, SeriesButtonOpensTheHardwarePageAndTheLabelFollowsTheActiveProgram) {
  Command(ID_FILE_NEW);   // a second program: still one pair of controls
  auto& controls = Frame()->GetStatusBar().GetPaneControls();
  EXPECT_EQ(controls.size(), 2u);
  ASSERT_NE(Frame()->m_pSeriesButton, nullptr);
  int active = -1;
  CTestAnswers::PushDialog([&](CDialog& d) {
    active = static_cast<CPropertySheet&>(d).GetActiveIndex();
    return IDCANCEL;
  });
  QWidget* button = Frame()->m_pSeriesButton->GetWidget();
  input::Click(button, QPoint(button->width() / 2, button->height() / 2));
  Pump();
  EXPECT_EQ(active, 8);
  // The next File/Properties opens on General again.
  RunSheet([&](CPropertiesPropSh& s) {
    EXPECT_EQ(s.GetActiveIndex(), 0);
    return IDCANCEL;
  });
  // Another series in the other window: the label follows the window.
  Doc()->m_hardware.SetModel(0x6188);
  m_app->RunIdle();
  EXPECT_EQ(Frame()->m_pSeriesLabel->GetWindowText(), CString(u"Not QLX Series"));
  Frame()->MDINext();
  Pump();
  m_app->RunIdle();
  EXPECT_EQ(Frame()->m_pSeriesLabel->GetWindowText(), CString(u"QLX Series C1.XX"));
  // Not for a program of another series.
  Frame()->MDINext();
  Pump();
  m_app->RunIdle();
  const size_t shown = CTestAnswers::Shown(CModalRecord::Dialog).size();
  Frame()->SendMessage(WM_COMMAND, ID_SERIES_LABEL, 0);
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::Dialog).size(), shown);
}

TEST_F(Properties, ShowAtNewFileOpensTheSheetUntilItIsCleared) {
  g_bShowPropertiesAtNewFile = TRUE;
  bool shown = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    shown = true;
    auto& s = dynamic_cast<CPropertiesPropSh&>(d);
    static_cast<CButton*>(s.m_pageGeneral.GetDlgItem(1215))->SetCheck(BST_UNCHECKED);
    return IDOK;
  });
  Command(ID_FILE_NEW);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(g_bShowPropertiesAtNewFile);
  const size_t dialogs = CTestAnswers::Shown(CModalRecord::Dialog).size();
  Command(ID_FILE_NEW);
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::Dialog).size(), dialogs);
}

TEST_F(Properties, GeneralTextsAreLimitedToSixtyCharacters) {
  RunSheet([&](CPropertiesPropSh& s) {
    s.m_pageGeneral.SetDlgItemText(1040, CString(std::u16string(60, u'x').c_str()));
    input::Type(s.m_pageGeneral.GetDlgItem(1040), "y");
    EXPECT_EQ(s.m_pageGeneral.GetDlgItemText(1040).GetLength(), 60);
    return IDOK;
  });
  EXPECT_EQ(Doc()->m_strCreator.GetLength(), 60);
}

}  // namespace

namespace {
// In the Chinese interface the sheet and its pages take their texts from the
// text map by control id (or text key), and keep English where it has none.
TEST_F(Properties, ChineseInterfaceTranslatesTitlesButtonsAndLabels) {
  g_nUILanguage = UI_LANGUAGE_CHINESE;
  const std::pair<WORD, const char16_t*> texts[] = {{175, u"常规"}, {181, u"液晶设置"}, {1, u"确定"},
                                                    {1362, u"创建者:"}, {182, u"新建时显示"}, {1128, u"当前密码:"},
                                                    {1183, u"(从站 1~255)"}, {1373, u"资源"}};
  for (const auto& [key, text] : texts) g_mapChineseText.SetAt(key, text);
  QStringList tabs;
  RunSheet([&](CPropertiesPropSh& s) {
    auto* tw = static_cast<QTabWidget*>(s.GetTabControl()->GetWidget());
    for (int i = 0; i < tw->count(); ++i) tabs << tw->tabText(i);
    EXPECT_EQ(s.GetDlgItemText(IDOK), CString(u"确定"));
    EXPECT_EQ(s.GetDlgItemText(IDCANCEL), CString(u"Cancel"));
    EXPECT_EQ(s.m_pageGeneral.GetDlgItemText(1362), CString(u"创建者:"));
    EXPECT_EQ(s.m_pageGeneral.GetDlgItemText(1363), CString(u"Project Name:"));
    EXPECT_EQ(s.m_pageGeneral.GetDlgItemText(1215), CString(u"新建时显示"));
    s.SetActivePage(&s.m_pageParameter);
    EXPECT_EQ(s.m_pageParameter.GetDlgItemText(1128), CString(u"当前密码:"));
    s.SetActivePage(&s.m_pageCom[0]);
    EXPECT_EQ(s.m_pageCom[0].GetDlgItemText(1183), CString(u"(从站 1~255)"));
    s.SetActivePage(&s.m_pageHardware);
    EXPECT_EQ(s.m_pageHardware.GetDlgItemText(1373), CString(u"资源"));
    return IDCANCEL;
  });
  g_nUILanguage = UI_LANGUAGE_ENGLISH;
  ASSERT_EQ(tabs.size(), 9);
  EXPECT_EQ(tabs[0], QString::fromUtf8("常规"));
  EXPECT_EQ(tabs[7], QString::fromUtf8("液晶设置"));
  EXPECT_EQ(tabs[8], QString("Hardware"));
}
}  // namespace
namespace {
// A pane right of the series controls grows (a longer zoom text): the
// controls move with their panes.
TEST_F(Properties, SeriesControlsStayOverTheirPanes) {
  CCtrlStatusBar& sb = Frame()->GetStatusBar();
  Frame()->GetWidget()->resize(1200, 800);
  Pump();
  m_app->RunIdle();
  Frame()->SetZoomPaneText(u"Zoom:100% and a much longer text");
  Pump();
  m_app->RunIdle();
  for (CWnd* control : {static_cast<CWnd*>(Frame()->m_pSeriesButton), static_cast<CWnd*>(Frame()->m_pSeriesLabel)}) {
    const UINT pane = control == Frame()->m_pSeriesButton ? ID_PANE_SERIES_BUTTON : ID_PANE_SERIES_LABEL;
    QWidget* paneWidget = sb.GetPaneWidget(sb.CommandToIndex(pane));
    QWidget* w = control->GetWidget();
    EXPECT_TRUE(paneWidget->geometry().contains(w->geometry())) << pane;
  }
}
}  // namespace
