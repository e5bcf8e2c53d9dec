// The Modbus read and write blocks' page (813, 814) and the coil state
// dialog: the command chosen from the stored function code, the areas and
// the count each command allows, the request stored in the block and in the
// program image, the coils, the live Apply and the geometry.
#include "sheet_fixture.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "document/ProgramRuleCases.h"
#include "page_controls.h"
#include "page_geometry.h"
#include "page_image.h"
#include "pages/ModbusPage.h"
#include "pages/core/ModbusRules.h"
#include "support/table/Rows.h"

using namespace blockfields;
using sheettest::Enabled;
using sheettest::SheetTest;
using sheettest::Text;

namespace {

class ModbusPage : public SheetTest {
 protected:
  CBlockMR* AddModbus(int nType, int x = 100, int y = 100) { return dynamic_cast<CBlockMR*>(Add(nType, x, y)); }
  static QAbstractButton* Radio(CWnd* page, UINT nID) {
    return qobject_cast<QAbstractButton*>(page->GetDlgItem(static_cast<int>(nID))->GetWidget());
  }
  static QCheckBox* CoilBox(CDialog& d, int n) {
    return qobject_cast<QCheckBox*>(d.GetDlgItem(static_cast<int>(IDC_COIL_FIRST) + n)->GetWidget());
  }
  static QString AreaText(CWnd* page) { return Combo(page, IDC_MB_AREA)->currentText(); }
};

// A write block stored with function code 15 opens on "15 Write Multiple
// Coils" whatever its command index says; Manual values typed in hex keep
// the count's bits; the block, the program image and Undo follow.
TEST_F(ModbusPage, StoredFunctionPicksTheCommandAndOkStoresTheRequestInBlockAndImage) {
  CBlockMR* b = AddModbus(814);
  ASSERT_NE(b, nullptr);
  Command(*b) = 0;
  Function(*b) = 15;
  pView->SaveUndoSnapshot();
  const int nId = b->m_nId;
  QString shownCommand;
  bool bConfigBefore = true, bConfigAfter = false, bData1Before = true;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    shownCommand = Combo(page, IDC_MB_COMMAND)->currentText();
    bConfigBefore = Enabled(page, IDC_MB_CONFIG);
    bData1Before = Enabled(page, IDC_MB_DATA1);
    Radio(page, IDC_MB_MANUAL)->click();
    bConfigAfter = Enabled(page, IDC_MB_CONFIG);
    Choose(Combo(page, IDC_MB_PORT), 2);
    TypeInto(Edit(page, IDC_MB_SLAVE), "17");
    TypeInto(Edit(page, IDC_MB_REGISTER), "40001");
    TypeInto(Edit(page, IDC_MB_COUNT), "20");
    TypeInto(Edit(page, IDC_MB_DATA1), "ffff");
    TypeInto(Edit(page, IDC_MB_DATA2), "FFFF");
    TypeInto(Edit(page, IDC_MB_CYCLE), "250");
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_EQ(shownCommand, "15 Write Multiple Coils");
  EXPECT_FALSE(bConfigBefore) << "Auto mode";
  EXPECT_FALSE(bData1Before) << "Auto mode";
  EXPECT_TRUE(bConfigAfter);
  EXPECT_EQ(Command(*b), 2);
  EXPECT_EQ(Function(*b), 15);
  EXPECT_EQ(WriteMode(*b), 1);
  EXPECT_EQ(Port(*b), 2);
  EXPECT_EQ(SlaveAddr(*b), 17);
  EXPECT_EQ(RegAddr(*b), 40001);
  EXPECT_EQ(Count(*b), 20);
  EXPECT_EQ(Data1(*b), 0xFFFF);
  EXPECT_EQ(Data2(*b), 0x000F);
  EXPECT_EQ(StrData1(*b), CString(u"FFFF"));
  EXPECT_EQ(Param6(*b), 250);

  // The program image carries the request.
  CFenraDoc rebuilt;
  auto* decoded = dynamic_cast<CBlockMR*>(sheettest::ThroughImage(doc, rebuilt, nId));
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(Function(*decoded), 15);
  EXPECT_EQ(SlaveAddr(*decoded), 17);
  EXPECT_EQ(RegAddr(*decoded), 40001);
  EXPECT_EQ(Count(*decoded), 20);
  EXPECT_EQ(Data1(*decoded), 0xFFFF);
  EXPECT_EQ(Data2(*decoded), 0x000F);

  pView->OnEditUndo();
  b = dynamic_cast<CBlockMR*>(doc.FindBlockByNumber(nId));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Function(*b), 15);
  EXPECT_EQ(Count(*b), 1);
  EXPECT_EQ(WriteMode(*b), 0);
  EXPECT_EQ(SlaveAddr(*b), 1);
}

// The area list follows the command's kind and keeps its choice while the
// kind stays; the count is held to the command's range; Auto stores the
// local device address.
TEST_F(ModbusPage, CommandsOfferTheirAreasAndHoldTheCount) {
  CBlockMR* w = AddModbus(814);
  QString areaAfterSameKind, areaAfterOtherKind, countFixed;
  bool bCountEnabledFixed = true, bCountEnabledMultiple = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    Choose(Combo(page, IDC_MB_COMMAND), 1);  // 06 Write Single Register
    Choose(Combo(page, IDC_MB_AREA), 2);     // AI
    Choose(Combo(page, IDC_MB_COMMAND), 3);  // 16 Write Multiple Registers
    areaAfterSameKind = AreaText(page);
    bCountEnabledMultiple = Enabled(page, IDC_MB_COUNT);
    TypeInto(Edit(page, IDC_MB_COUNT), "9");
    EXPECT_EQ(Text(page, IDC_MB_COUNT), "2");
    Choose(Combo(page, IDC_MB_COMMAND), 0);  // 05 Write Single Coil
    countFixed = Text(page, IDC_MB_COUNT);
    bCountEnabledFixed = Enabled(page, IDC_MB_COUNT);
    Choose(Combo(page, IDC_MB_COMMAND), 1);  // 06: another kind
    areaAfterOtherKind = AreaText(page);
    return IDCANCEL;
  });
  DoubleClick(w);
  EXPECT_EQ(areaAfterSameKind, "AI");
  EXPECT_TRUE(bCountEnabledMultiple);
  EXPECT_EQ(countFixed, "1");
  EXPECT_FALSE(bCountEnabledFixed);
  EXPECT_EQ(areaAfterOtherKind, "AM");

  CBlockMR* r = AddModbus(813, 300, 100);
  QString after200, after0, addressHeld;
  bool bAutoEnabled = true, bManualEnabled = true, bConfigEnabled = true;
  QStringList areas;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    bAutoEnabled = Radio(page, IDC_MB_AUTO)->isEnabled();
    bManualEnabled = Radio(page, IDC_MB_MANUAL)->isEnabled();
    bConfigEnabled = Enabled(page, IDC_MB_CONFIG);
    Choose(Combo(page, IDC_MB_COMMAND), 1);  // 02 Read Discrete Input(1x)
    TypeInto(Edit(page, IDC_MB_COUNT), "200");
    after200 = Text(page, IDC_MB_COUNT);
    TypeInto(Edit(page, IDC_MB_COUNT), "0");
    after0 = Text(page, IDC_MB_COUNT);
    Choose(Combo(page, IDC_MB_COMMAND), 2);  // 03 Read Holding Registers(4x)
    for (int i = 0; i < Combo(page, IDC_MB_AREA)->count(); ++i) areas << Combo(page, IDC_MB_AREA)->itemText(i);
    Choose(Combo(page, IDC_MB_AREA), 1);  // AQ
    TypeInto(Edit(page, IDC_MB_DATA_ADDRESS), "40");
    addressHeld = Text(page, IDC_MB_DATA_ADDRESS);
    TypeInto(Edit(page, IDC_MB_DATA_ADDRESS), "7");
    TypeInto(Edit(page, IDC_MB_COUNT), "4");
    return IDOK;
  });
  DoubleClick(r);
  EXPECT_FALSE(bAutoEnabled);
  EXPECT_FALSE(bManualEnabled);
  EXPECT_FALSE(bConfigEnabled);
  EXPECT_EQ(after200, "128");
  EXPECT_EQ(after0, "1");
  EXPECT_EQ(areas, (QStringList{"AM", "AQ"}));
  EXPECT_EQ(addressHeld, "31");
  EXPECT_EQ(Function(*r), 3);
  EXPECT_EQ(DataArea(*r), 1);
  EXPECT_EQ(DataAddr(*r), 7);
  EXPECT_EQ(Data1(*r), 571);
  EXPECT_EQ(Data2(*r), 0);
  EXPECT_EQ(Count(*r), 4);
}

// The coil dialog offers the coils the command writes, starts from the hex
// texts and writes its coils back into them; Cancel keeps them; "G" is
// refused as typing.
TEST_F(ModbusPage, CoilStateDialogSetsTheCoilsTheCommandWrites) {
  CBlockMR* b = AddModbus(814);
  Function(*b) = 15;
  Command(*b) = 2;
  WriteMode(*b) = 1;
  Count(*b) = 20;
  StrData1(*b) = u"8001";
  StrData2(*b) = u"0";
  std::vector<int> enabled, ticked, singleEnabled;
  QString typedG;
  CTestAnswers::PushDialog([&](CDialog& d) {
    CWnd* page = FamilyPage(d);
    CTestAnswers::PushDialog([&](CDialog& coils) {
      for (int n = 0; n < 32; ++n) {
        if (CoilBox(coils, n)->isEnabled()) enabled.push_back(n);
        if (CoilBox(coils, n)->isChecked()) ticked.push_back(n);
      }
      CoilBox(coils, 15)->click();
      CoilBox(coils, 16)->click();
      CoilBox(coils, 19)->click();
      return IDOK;
    });
    Button(page, IDC_MB_CONFIG)->click();
    EXPECT_EQ(Text(page, IDC_MB_DATA1), "1");
    EXPECT_EQ(Text(page, IDC_MB_DATA2), "9");
    CTestAnswers::PushDialog([&](CDialog& coils) {
      CoilBox(coils, 0)->click();
      return IDCANCEL;
    });
    Button(page, IDC_MB_CONFIG)->click();
    EXPECT_EQ(Text(page, IDC_MB_DATA1), "1");
    TypeInto(Edit(page, IDC_MB_DATA1), "1G2");
    typedG = Text(page, IDC_MB_DATA1);
    Choose(Combo(page, IDC_MB_COMMAND), 0);  // 05 Write Single Coil
    CTestAnswers::PushDialog([&](CDialog& coils) {
      for (int n = 0; n < 32; ++n)
        if (CoilBox(coils, n)->isEnabled()) singleEnabled.push_back(n);
      return IDCANCEL;
    });
    Button(page, IDC_MB_CONFIG)->click();
    return IDOK;
  });
  DoubleClick(b);
  std::vector<int> first20(20);
  for (int n = 0; n < 20; ++n) first20[static_cast<size_t>(n)] = n;
  EXPECT_EQ(enabled, first20);
  EXPECT_EQ(ticked, (std::vector<int>{0, 15}));
  EXPECT_EQ(typedG, "12");
  EXPECT_EQ(singleEnabled, (std::vector<int>{0}));
  EXPECT_EQ(Function(*b), 5);
  EXPECT_EQ(Count(*b), 1);
  EXPECT_EQ(Data1(*b), 0) << "a single coil keeps bit 0 of 0x12";
}

// What the page makes is what is sent: for every command and data area of
// both types at data address 0 and at its area's top (Auto), and for each
// write command with values typed (Manual), a block set through the page is
// sent and uploaded, and its page opens on the upload showing the same
// command, area, address, writing mode and texts.
TEST_F(ModbusPage, WhatThePageMakesIsSentAndOpensAsShownAfterAnUpload) {
  struct Made {
    int nType, nCommand, nArea;
    QString address, count, text1, text2;  // no count: the page's; Manual where texts are typed
  };
  std::vector<Made> cases;
  for (const int nType : {813, 814})
    for (int nCommand = 0; nCommand < 4; ++nCommand) {
      const auto areas = programrules::ModbusAreas(nType, nCommand);
      for (size_t a = 0; a < areas.size(); ++a)
        for (const int nAddress : {0, areas[a].second})
          cases.push_back({nType, nCommand, static_cast<int>(a), QString::number(nAddress), {}, {}, {}});
    }
  for (const auto& [nCommand, count, text1, text2] :
       {std::tuple{0, "", "1", "0"}, {1, "", "BEEF", "0"}, {2, "20", "ABCD", "F"}, {2, "5", "1F", "0"},
        {3, "2", "1234", "FFFF"}, {3, "1", "7", "0"}})
    cases.push_back({814, nCommand, 0, "0", count, text1, text2});
  CBlockMR* made[2] = {AddModbus(813, 100, 100), AddModbus(814, 300, 100)};
  CBlockMR* back[2] = {AddModbus(813, 100, 300), AddModbus(814, 300, 300)};
  ForEachRow(cases, [&](const Made& c) {
    SCOPED_TRACE(testing::Message() << c.nType << " command " << c.nCommand << " area " << c.nArea << " address "
                                    << c.address.toStdString() << " texts " << c.text1.toStdString());
    const bool bManual = !c.text1.isEmpty();
    CBlockMR* b = made[c.nType == 814];
    // Made anew on the page each time.
    const std::unique_ptr<CBlockMR> fresh(static_cast<CBlockMR*>(CreateBlockByType(c.nType)));
    std::copy_n(fresh->m_byReq, 4, b->m_byReq);
    std::copy_n(fresh->m_nReq, 2, b->m_nReq);
    std::copy_n(fresh->m_wReq, 5, b->m_wReq);
    std::copy_n(fresh->m_strCoils, 2, b->m_strCoils);
    QString areaMade;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = FamilyPage(d);
      Choose(Combo(page, IDC_MB_COMMAND), c.nCommand);
      Choose(Combo(page, IDC_MB_AREA), c.nArea);
      areaMade = AreaText(page);
      TypeInto(Edit(page, IDC_MB_DATA_ADDRESS), c.address.toStdString().c_str());
      if (!c.count.isEmpty()) TypeInto(Edit(page, IDC_MB_COUNT), c.count.toStdString().c_str());
      if (bManual) {
        Radio(page, IDC_MB_MANUAL)->click();
        TypeInto(Edit(page, IDC_MB_DATA1), c.text1.toStdString().c_str());
        TypeInto(Edit(page, IDC_MB_DATA2), c.text2.toStdString().c_str());
      }
      return IDOK;
    });
    DoubleClick(b);
    CFenraDoc rebuilt;
    auto* decoded = dynamic_cast<CBlockMR*>(sheettest::ThroughImage(doc, rebuilt, b->m_nId));
    ASSERT_NE(decoded, nullptr);
    // The request uploaded, as the upload rebuilds the block.
    CBlockMR* u = back[c.nType == 814];
    std::copy_n(decoded->m_byReq, 4, u->m_byReq);
    std::copy_n(decoded->m_nReq, 2, u->m_nReq);
    std::copy_n(decoded->m_wReq, 5, u->m_wReq);
    std::copy_n(decoded->m_strCoils, 2, u->m_strCoils);
    QString command, area, address, data1, data2;
    bool bManualShown = false;
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = FamilyPage(d);
      command = Combo(page, IDC_MB_COMMAND)->currentText();
      area = AreaText(page);
      address = Text(page, IDC_MB_DATA_ADDRESS);
      bManualShown = Radio(page, IDC_MB_MANUAL)->isChecked();
      data1 = Text(page, IDC_MB_DATA1);
      data2 = Text(page, IDC_MB_DATA2);
      return IDCANCEL;
    });
    DoubleClick(u);
    EXPECT_EQ(command, QString::fromStdU16String(pagerules::ModbusCommandText(c.nType, c.nCommand)));
    EXPECT_EQ(bManualShown, bManual);
    if (bManual) {
      EXPECT_EQ(data1, c.text1);
      EXPECT_EQ(data2, c.text2);
    } else {
      EXPECT_EQ(area, areaMade);
      EXPECT_EQ(address, c.address);
    }
  });
}

TEST_F(ModbusPage, NameStaysOpenPastTheNamedBlocksLimit) {
  for (int n = 0; n < 256; ++n) {
    CBlockObj* named = Add(808, 10 + n % 16 * 60, 200 + n / 16 * 40);
    ASSERT_NE(named, nullptr);
    named->m_strName = CString::Formatted(u"N%d", n);
  }
  CBlockMR* b = AddModbus(813, 1100, 100);
  bool bNameEnabled = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    bNameEnabled = Enabled(FamilyPage(d), IDC_BLOCK_NAME);
    TypeInto(Edit(FamilyPage(d), IDC_BLOCK_NAME), "Poll");
    return IDOK;
  });
  DoubleClick(b);
  EXPECT_TRUE(bNameEnabled);
  EXPECT_EQ(b->m_strName, CString(u"Poll"));
}

TEST_F(ModbusPage, LiveApplyChangesTheRunningRequestOneUndoStep) {
  CBlockMR* b = AddModbus(813);
  pView->SaveUndoSnapshot();
  pView->EnterSimulation();
  DoubleClick(b);
  CAllPropertySheet* sheet = OpenSheet(b->m_nId);
  ASSERT_NE(sheet, nullptr);
  const int nSteps = doc.m_undo.GetCurrentIndex();
  CWnd* page = sheet->m_pFamilyPage;
  Choose(Combo(page, IDC_MB_COMMAND), 3);  // 04 Read Input Registers(3x)
  Choose(Combo(page, IDC_MB_AREA), 0);     // AM
  TypeInto(Edit(page, IDC_MB_DATA_ADDRESS), "100");
  TypeInto(Edit(page, IDC_MB_SLAVE), "5");
  Button(sheet, ID_APPLY_NOW)->click();
  EXPECT_EQ(Function(*b), 4);
  EXPECT_EQ(Command(*b), 3);
  EXPECT_EQ(SlaveAddr(*b), 5);
  EXPECT_EQ(DataAddr(*b), 100);
  EXPECT_EQ(Data1(*b), 696);
  EXPECT_EQ(doc.m_undo.GetCurrentIndex(), nSteps + 1);
}

TEST_F(ModbusPage, PageAndCoilDialogKeepTheirGeometryInBothLanguages) {
  CBlockMR* r = AddModbus(813);
  CBlockMR* w = AddModbus(814, 300, 100);
  InBothLanguages([&](const std::string& lang) {
    CTestAnswers::PushDialog([&](CDialog& d) {
      sheettest::ExpectPageGeometry(FamilyPage(d), ("813" + lang).c_str());
      return IDCANCEL;
    });
    DoubleClick(r);
    CTestAnswers::PushDialog([&](CDialog& d) {
      CWnd* page = FamilyPage(d);
      Choose(Combo(page, IDC_MB_COMMAND), 2);
      Radio(page, IDC_MB_MANUAL)->click();
      sheettest::ExpectPageGeometry(page, ("814 manual" + lang).c_str());
      CTestAnswers::PushDialog([&](CDialog& coils) {
        sheettest::ExpectPageGeometry(&coils, ("223" + lang).c_str());
        if (lang == " zh") {
          // Every coil speaks Chinese, not only those whose id the shared table knows.
          for (int n = 0; n < 32; ++n)
            EXPECT_TRUE(CoilBox(coils, n)->text().startsWith(QString::fromUtf8("线圈"))) << n;
          EXPECT_EQ(coils.GetWindowText(), CString(u"设置线圈状态"));
        }
        return IDCANCEL;
      });
      Button(page, IDC_MB_CONFIG)->click();
      return IDCANCEL;
    });
    DoubleClick(w);
  });
}

}  // namespace
