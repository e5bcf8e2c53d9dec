/*
 * Checks the message text, Modbus, WIFI and related blocks: first their constructed fields against
 * a table, then what CopyTo carries over. Message text settings and copies depend on the active
 * document, so those tests set the model of a CFenraDoc and open a CActiveDocumentScope before
 * they construct or copy a block. The copy fixture installs widget functions that keep
 * g_nWidgetsAlive in step, so a leak shows as a wrong count.
 */
#include "blocks/BlockComm.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "family_table.h"

#include "messagetext/core/Widget.h"

namespace {

// Widgets alive through the block's widget operations (the blocks only hold
// and hand over pointers; the message-text editor creates and frees them).
int g_nWidgetsAlive = 0;

using B = CBlockObj;

template <class T>
CBlockObj* Make(int nType) { return new T(nType); }

#define ROW(type, cls) type, [] { return Make<cls>(type); }, RUNTIME_CLASS(cls)

TEST(CommFamily, TypedConstructionFollowsTheTypeTable) {
  // An empty output string means no outputs: for 825 CheckFamilyRow then expects m_nOutputs 0 and
  // PIN_NONE at every output index. Codes may repeat, as 53 does at indexes 5 and 6 of 826.
  const std::vector<FamilyRow> rows = {
      {ROW(810, CBlockMSGTEXT), "133", "1", {{1, 55}, {2, 55}, {3, 53}}, 4, 8, 4, 0, 9999,
       {{&B::m_nPulseCount, -1}, {&B::m_nOptL, 0}, {&B::m_nOptA, 0}}},
      {ROW(813, CBlockMR), "113", "1", {{2, 55}, {3, 82}, {4, 83}, {5, 84}, {6, 85}, {7, 86}, {8, 57}, {9, 53}}, 8,
       18, 0, 0, 9999, {{&B::m_nTime1Base, 0}}},
      {ROW(814, CBlockMW), "113", "1", {{2, 55}, {3, 82}, {4, 83}, {5, 84}, {6, 85}, {7, 86}, {8, 57}, {9, 53}}, 8,
       18, 0, 0, 9999, {{&B::m_nTime1Base, 0}}},
      {ROW(823, CBlockMATHERR), "113", "1", {{2, 55}, {3, 58}, {4, 59}, {5, 53}}, 6, 16, 30, 0, 9999,
       {{&B::m_nOptL, 0}}},
      {ROW(824, CBlockWIFIIn), "13", "1", {{1, 55}, {2, 98}, {3, 99}, {4, 100}, {5, 101}, {6, 58}, {7, 53}}, 8, 12, 0,
       0, 9999, {}},
      {ROW(825, CBlockWIFIOut), "113", "", {{2, 55}, {3, 98}, {4, 99}, {5, 100}, {6, 53}}, 7, 12, 0, 0, 9999, {}},
      {ROW(826, CBlockWIFIAI), "13", "2", {{1, 55}, {2, 98}, {3, 99}, {4, 100}, {5, 53}, {6, 53}}, 7, 12, 0, 0, 9999,
       {}},
      {ROW(827, CBlockWIFIAOut), "123", "", {{2, 55}, {3, 98}, {4, 99}, {5, 100}, {6, 53}}, 7, 12, 0, 0, 9999, {}},
      // The data log has no slot count of its own and keeps its number for the document.
      {ROW(911, CBlockDataLog), "13", "", {{1, 55}}, 0, 0, 0, 0, 9999, {{&B::m_nId, 0}}},
  };
  // An ASSERT inside CheckFamilyRow ends only that call, so the remaining rows are still checked.
  for (const FamilyRow& row : rows) CheckFamilyRow(row);

  EXPECT_TRUE(RUNTIME_CLASS(CBlockMW)->IsDerivedFrom(RUNTIME_CLASS(CBlockMR)));
  for (const CRuntimeClass* p : {RUNTIME_CLASS(CBlockWIFIIn), RUNTIME_CLASS(CBlockWIFIOut),
                                 RUNTIME_CLASS(CBlockWIFIAI), RUNTIME_CLASS(CBlockWIFIAOut)})
    EXPECT_TRUE(p->IsDerivedFrom(RUNTIME_CLASS(CBlockWIFI))) << p->m_lpszClassName;
}

TEST(CommFamily, NewMessageTextHasHeaderCellsInBothCharacterSets) {
  CBlockMSGTEXT msg(BLOCK_TYPE_MSGTEXT);
  // Row 0 and column 0 are the header, so cell 1,1 is the first one expected to be empty.
  for (int r = 0; r < CBlockMSGTEXT::ROWS; ++r) {
    for (int c = 0; c < CBlockMSGTEXT::COLUMNS; ++c) {
      const CString expected = (r == 0 || c == 0) ? _T("W") : _T("");
      EXPECT_EQ(msg.m_strCell[r][c], expected) << r << "," << c;
      EXPECT_EQ(msg.m_strCell2[r][c], expected) << r << "," << c;
    }
  }
  EXPECT_EQ(msg.m_bActive, 0);
  for (int f : msg.m_bDisplayFlag) EXPECT_EQ(f, 1);
  for (const auto& a : msg.m_aWidgets) EXPECT_EQ(a.GetSize(), 0);
}

// The constructor derives the first three settings from the active document. On the newer series
// character set 0 gives 0,1,0 and set 1 gives 1,0,1; on the older series set 1 still gives 0,1,0,
// so the default set has no effect there.
TEST(CommFamily, MessageTextSettingsFollowTheDefaultCharacterSet) {
  struct Case {
    // Holds the series in the high byte, hence the shift by 8 in the cases.
    WORD wModel;
    int nDefaultCharSet;
    int s0, s1, s2;
  };
  const Case cases[] = {
      {static_cast<WORD>(SERIES_NEWER << 8), 0, 0, 1, 0},
      {static_cast<WORD>(SERIES_NEWER << 8), 1, 1, 0, 1},
      {static_cast<WORD>('P' << 8), 1, 0, 1, 0},  // older series: no default set
  };
  for (const Case& c : cases) {
    CFenraDoc doc;
    doc.m_hardware.m_wModel = c.wModel;
    doc.m_nDefaultCharSet = c.nDefaultCharSet;
    CActiveDocumentScope scope(&doc);
    CBlockMSGTEXT msg(BLOCK_TYPE_MSGTEXT);
    EXPECT_EQ(msg.m_nSetting[0], c.s0);
    EXPECT_EQ(msg.m_nSetting[1], c.s1);
    EXPECT_EQ(msg.m_nSetting[2], c.s2);
    for (int i = 3; i < CBlockMSGTEXT::SETTINGS; ++i) EXPECT_EQ(msg.m_nSetting[i], 0);
  }
}

class MessageTextCopy : public ::testing::Test {
 protected:
  // Installs the widget functions before any widget goes into a block, then marks m_src at places
  // that tell the two kinds of copy apart: column 20 lies past the thirteen columns of the older
  // series, and the second set holds a cell and a widget of its own.
  void SetUp() override {
    SetMessageWidgetOps(
        [](const CWidget* p) {
          CWidget* w = new CWidget;
          p->CopyTo(w);
          ++g_nWidgetsAlive;
          return w;
        },
        [](CWidget* p) {
          // A null pointer must not lower the count, because DestructionFreesEveryWidget stores a
          // null entry in a block.
          if (p) --g_nWidgetsAlive;
          delete p;
        });
    m_src.m_strCell[1][5] = _T("A");
    m_src.m_strCell[2][20] = _T("B");
    m_src.m_strCell2[3][3] = _T("C");
    m_src.m_nSetting[7] = 9;
    m_src.m_aWidgets[1].Add(NewWidget(9001));
    m_src.m_aWidgets2[0].Add(NewWidget(9002));
  }

  static CWidget* NewWidget(int nBlockId) {
    CWidget* w = new CWidget;
    w->m_nBlockId = nBlockId;
    ++g_nWidgetsAlive;
    return w;
  }

  // Declared before the blocks, so the widget functions are taken away only
  // after the blocks have freed their widgets with them.
  struct WidgetOpsReset {
    ~WidgetOpsReset() { SetMessageWidgetOps(nullptr, nullptr); }
  } m_opsReset;
  CBlockMSGTEXT m_src{BLOCK_TYPE_MSGTEXT};
};

TEST_F(MessageTextCopy, NewerSeriesCopiesBothSetsWidgetsAndSettings) {
  CFenraDoc doc;
  doc.m_hardware.m_wModel = static_cast<WORD>(SERIES_NEWER << 8);
  CActiveDocumentScope scope(&doc);
  CBlockMSGTEXT dst(BLOCK_TYPE_MSGTEXT);
  dst.m_aWidgets[1].Add(NewWidget(1234));  // replaced, not leaked
  // Taken after dst got its widget. Counting from zero it is three, two in m_src and one in dst;
  // the copy frees widget 1234 and makes two, which gives four.
  const int nAliveBefore = g_nWidgetsAlive;
  m_src.CopyTo(&dst, FALSE);
  EXPECT_EQ(g_nWidgetsAlive, nAliveBefore + 1);  // one freed, two copied
  EXPECT_EQ(dst.m_strCell[2][20], CString(_T("B")));
  EXPECT_EQ(dst.m_strCell2[3][3], CString(_T("C")));
  EXPECT_EQ(dst.m_nSetting[7], 9);
  ASSERT_EQ(dst.m_aWidgets[1].GetSize(), 1);
  EXPECT_NE(dst.m_aWidgets[1][0], m_src.m_aWidgets[1][0]);  // a copy, not a shared widget
  EXPECT_EQ(dst.m_aWidgets[1][0]->m_nBlockId, 9001);
  ASSERT_EQ(dst.m_aWidgets2[0].GetSize(), 1);
  EXPECT_EQ(dst.m_aWidgets2[0][0]->m_nBlockId, 9002);
}

// With series 'P' the copy stops after column 12, so "A" at column 5 arrives and "B" at column 20
// does not. The widgets of the first set still travel, while the second set and setting 7 stay as
// dst was constructed.
TEST_F(MessageTextCopy, OlderSeriesCopiesThirteenColumnsOfTheFirstSetOnly) {
  CFenraDoc doc;
  doc.m_hardware.m_wModel = static_cast<WORD>('P' << 8);
  CActiveDocumentScope scope(&doc);
  CBlockMSGTEXT dst(BLOCK_TYPE_MSGTEXT);
  m_src.CopyTo(&dst, FALSE);
  EXPECT_EQ(dst.m_strCell[1][5], CString(_T("A")));
  EXPECT_TRUE(dst.m_strCell[2][20].IsEmpty());
  EXPECT_TRUE(dst.m_strCell2[3][3].IsEmpty());
  EXPECT_EQ(dst.m_nSetting[7], 0);
  EXPECT_EQ(dst.m_aWidgets[1].GetSize(), 1);
  EXPECT_EQ(dst.m_aWidgets2[0].GetSize(), 0);
}

TEST_F(MessageTextCopy, DestructionFreesEveryWidget) {
  // The snapshot already includes the two widgets of m_src, which outlive the inner block, so only
  // the widgets of msg can change the count.
  const int nAlive = g_nWidgetsAlive;
  {
    CBlockMSGTEXT msg(BLOCK_TYPE_MSGTEXT);
    msg.m_aWidgets[3].Add(NewWidget(1));
    msg.m_aWidgets2[2].Add(NewWidget(2));
    msg.m_aWidgets2[2].Add(nullptr);
  }
  EXPECT_EQ(g_nWidgetsAlive, nAlive);
}

TEST(CommFamily, ModbusDefaultsAndCopy) {
  CBlockMW src(BLOCK_TYPE_MW);
  EXPECT_EQ(src.m_byReq[CBlockMR::REQ_SLAVE], 1);
  EXPECT_EQ(src.m_byReq[CBlockMR::REQ_COMMAND], 0);
  EXPECT_EQ(src.m_wReq[CBlockMR::REQ_COUNT], 1);
  EXPECT_EQ(src.m_nReq[CBlockMR::REQ_PORT], 0);
  EXPECT_EQ(src.m_strCoils[0], CString(_T("0")));
  EXPECT_EQ(src.m_strCoils[1], CString(_T("0")));

  // Slave 17 and port 2 differ from the defaults 1 and 0 checked above, so a copy that misses them
  // would show in dst.
  src.m_byReq[CBlockMR::REQ_SLAVE] = 17;
  src.m_byReq[CBlockMR::REQ_FUNCTION] = 16;
  src.m_byReq[CBlockMR::REQ_WRITE_MODE] = 1;
  src.m_nReq[CBlockMR::REQ_PORT] = 2;
  src.m_nReq[CBlockMR::REQ_DATA_AREA] = 3;
  src.m_wReq[CBlockMR::REQ_REGISTER] = 0xFFFF;
  src.m_wReq[CBlockMR::REQ_DATA2] = 0x1234;
  src.m_wReq[CBlockMR::REQ_DATA_ADDRESS] = 40;
  src.m_strCoils[1] = _T("ABCD");
  src.m_nTime1Base = 250;
  CBlockMW dst(BLOCK_TYPE_MW);
  src.CopyTo(&dst, FALSE);
  EXPECT_EQ(dst.m_byReq[CBlockMR::REQ_SLAVE], 17);
  EXPECT_EQ(dst.m_byReq[CBlockMR::REQ_FUNCTION], 16);
  EXPECT_EQ(dst.m_byReq[CBlockMR::REQ_WRITE_MODE], 1);
  EXPECT_EQ(dst.m_nReq[CBlockMR::REQ_PORT], 2);
  EXPECT_EQ(dst.m_nReq[CBlockMR::REQ_DATA_AREA], 3);
  // This also needs an unsigned field: a signed 16-bit one would read back as -1.
  EXPECT_EQ(dst.m_wReq[CBlockMR::REQ_REGISTER], 0xFFFF);
  EXPECT_EQ(dst.m_wReq[CBlockMR::REQ_DATA2], 0x1234);
  EXPECT_EQ(dst.m_wReq[CBlockMR::REQ_DATA_ADDRESS], 40);
  EXPECT_EQ(dst.m_strCoils[1], CString(_T("ABCD")));
  EXPECT_EQ(dst.m_nTime1Base, 250);  // request cycle, through the base copy
}

}  // namespace
