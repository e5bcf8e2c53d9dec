// The diagram view's pin-name table and hover texts, the message-text slot
// flags of a freshly shown program, and the view's window lifecycle: tip
// font, module names, sheets closed and simulation stopped when it goes.
#include <QtWidgets/QApplication>
#include <memory>
#include <set>

#include "blocks/BlockComm.h"
#include "draw_fixture.h"

using namespace drawtest;

namespace {

const CString& Name(const CFenraView& v, int nType, int nIndex) {
  static const CString kNone(u"<no row>");
  const int nRow = CFenraView::GetPinNameRowOfType(nType);
  return nRow < 0 ? kNone : v.m_strPinNames[nRow][nIndex];
}

TEST(ViewPins, LabelsAndTitlesOfBlockTypes) {
  Scene s;
  s.view.LoadPinNames();
  const struct {
    int nType;
    const char16_t* in[4];
    const char16_t* title;
  } cases[] = {
      {300, {u"In1", u"In2", u"In3", u"In4"}, u"AND"},
      {307, {u"In1", u"In2", u"In3", u"In4"}, u"NOT"},
      {400, {u"Trg", u"T", u"", u""}, u"On-Delay(Trg,T)"},
      {405, {u"Trg", u"R", u"Par", u""}, u"Edge triggered wiping relay(T,R,Par)"},
      {410, {u"No1", u"No 2", u"No3", u""}, u"Weekly Timer(No1,No2,No3)"},
      {413, {u"En", u"Lap", u"R", u"Par"}, u"Stopwatch(En,Lap,R,Par)"},
      {600, {u"", u"", u"", u""}, u"Input"},
      {611, {u"", u"", u"", u""}, u"Function Key"},
      {609, {u"In", u"", u"", u""}, u"Analog Output"},
      {705, {u"In", u"", u"", u""}, u"Analog output"},
      {801, {u"R", u"En", u"Ral", u"Par"}, u"Hours Counter(R,En,Ral,Par)"},
      {818, {u"A/M", u"R", u"PV", u"Par"}, u"PI controller(A/M,R,PV,Par)"},
      {824, {u"En", u"Par", u"", u""}, u"WiFi Digital Read"},
      {827, {u"En", u"In1", u"Par", u""}, u"WiFi Analog Write"},
      {830, {u"In1", u"In2", u"In3", u"In4"}, u"Boolean function"},
      {843, {u"In1", u"Par", u"", u""}, u"XOR Mask"},
      {852, {u"Trg", u"R", u"Par", u""}, u"Pulse train output(Edge)"},
      {856, {u"En", u"Par", u"", u""}, u"CRC16"},
      {866, {u"In1", u"", u"", u""}, u"Absolute value"},
      {869, {u"In1", u"Par", u"", u""}, u"2's nth power"},
      {879, {u"R", u"y", u"Par", u""}, u"Quadratic equation"},
      {911, {u"En", u"Par", u"", u""}, u"Data Log"},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Name(s.view, c.nType, i), CString(c.in[i])) << c.nType << " pin " << i;
    EXPECT_EQ(Name(s.view, c.nType, CFenraView::PIN_TITLE_INDEX), CString(c.title)) << c.nType;
    // Outputs and the unused entries carry no text.
    for (int i = 4; i < CFenraView::PIN_TITLE_INDEX; ++i) EXPECT_TRUE(Name(s.view, c.nType, i).IsEmpty()) << c.nType;
  }
}

// Every existing block type has a row of its own, inside the table, with a
// title; codes beyond the table have none.
TEST(ViewPins, RowsOfTypeCodes) {
  Scene s;
  s.view.LoadPinNames();
  std::set<int> rows;
  auto check = [&](int nFirst, int nLast) {
    for (int t = nFirst; t <= nLast; ++t) {
      const int nRow = CFenraView::GetPinNameRowOfType(t);
      ASSERT_GE(nRow, 0) << t;
      ASSERT_LT(nRow, CFenraView::PIN_NAME_ROWS) << t;
      EXPECT_TRUE(rows.insert(nRow).second) << t << " shares row " << nRow;
      EXPECT_FALSE(s.view.m_strPinNames[nRow][CFenraView::PIN_TITLE_INDEX].IsEmpty()) << t;
    }
  };
  check(300, 307);
  check(400, 413);
  check(600, 611);
  check(700, 705);
  check(800, 827);
  check(830, 856);
  check(860, 879);
  check(911, 911);
  EXPECT_EQ(rows.count(CFenraView::POWER_BUS_PIN_ROW), 0u);
  EXPECT_EQ(CFenraView::GetPinNameRowOfType(300), 0);
  EXPECT_EQ(CFenraView::GetPinNameRowOfType(911), 115);
  for (int t : {0, 299, 590, 599, 882, 899, 900, 910, 913, 950, 951, 1000, -5})
    EXPECT_EQ(CFenraView::GetPinNameRowOfType(t), -1) << t;
}

TEST(ViewPins, PowerBusRowAndTableRefilledFromEmpty) {
  Scene s(LANGUAGE_LAD);
  CPowerBusObj bus(BLOCK_TYPE_POWERBUS);
  s.view.m_strPinNames[5][9] = u"stale";
  s.view.LoadPinNames();
  EXPECT_TRUE(s.view.m_strPinNames[5][9].IsEmpty());
  EXPECT_EQ(CFenraView::GetPinNameRow(&bus), CFenraView::POWER_BUS_PIN_ROW);
  EXPECT_EQ(s.view.GetPinName(&bus, CFenraView::PIN_TITLE_INDEX), CString(u"Left Power Bus"));
  EXPECT_TRUE(s.view.GetPinName(&bus, 0).IsEmpty());
  EXPECT_TRUE(s.view.GetPinName(nullptr, 0).IsEmpty());
}

// The hover text of a pointer on a block: the body gives the title, an input
// pin its label, an output nothing; out-of-range hits give nothing.
TEST(ViewPins, HoverTextsFromHits) {
  Scene s;
  s.view.LoadPinNames();
  CBlockObj* b = s.Add(BLOCK_TYPE_AND, 100, 100);
  ASSERT_NE(b, nullptr);
  const int nBody = b->HitTest(CPoint(b->m_ptPos.x + b->m_nWidth / 2, b->m_ptPos.y + b->m_nHeight / 2));
  ASSERT_EQ(nBody, BLOCK_HIT_BODY);
  EXPECT_EQ(s.view.GetPinName(b, nBody), CString(u"AND"));
  CRect rc;
  ASSERT_TRUE(b->GetPinRect(&rc, 1, PIN_MARKER_SIZE));
  const int nPin = b->HitTest(rc.CenterPoint());
  ASSERT_EQ(nPin, 1);
  EXPECT_EQ(s.view.GetPinName(b, nPin), CString(u"In2"));
  EXPECT_TRUE(s.view.GetPinName(b, 10).IsEmpty());
  EXPECT_TRUE(s.view.GetPinName(b, -1).IsEmpty());
  EXPECT_TRUE(s.view.GetPinName(b, 21).IsEmpty());
}

// OnInitialUpdate marks the slots of the document's message-text blocks and
// nothing else: other blocks' parameter field of the same place, slots a
// damaged file puts outside 0-15, and flags of an earlier document.
TEST(ViewPins, TextSlotsOfMessageTextBlocksAfterInitialUpdate) {
  Scene s;
  s.view.m_bTextSlotUsed[7] = TRUE;  // left from before
  const int nSlots[] = {0, 3, 15, -1, 16, 3};
  for (int n : nSlots) {
    CBlockObj* b = s.Add(BLOCK_TYPE_MSGTEXT, 50, 50);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->IsKindOf(RUNTIME_CLASS(CBlockMSGTEXT)));
    b->m_nPulseCount = n;
  }
  CBlockObj* other = s.Add(BLOCK_TYPE_COUNTER, 90, 50);
  ASSERT_NE(other, nullptr);
  other->m_nPulseCount = 5;
  s.view.OnInitialUpdate();
  for (int i = 0; i < CFenraView::TEXT_SLOTS; ++i)
    EXPECT_EQ(s.view.m_bTextSlotUsed[i], i == 0 || i == 3 || i == 15 ? TRUE : FALSE) << i;
  EXPECT_EQ(s.view.m_strPinNames[0][CFenraView::PIN_TITLE_INDEX], CString(u"AND"));
}

// The view's factory hands out the lowest free slot and marks it; other
// types and codes without a class leave the flags alone.
TEST(ViewPins, FactoryTakesTheViewsTextSlots) {
  Scene s;
  for (BOOL& b : s.view.m_bTextSlotUsed) b = TRUE;
  s.view.m_bTextSlotUsed[3] = FALSE;
  s.view.m_bTextSlotUsed[9] = FALSE;
  std::unique_ptr<CBlockObj> first(s.view.CreateBlockByType(BLOCK_TYPE_MSGTEXT));
  std::unique_ptr<CBlockObj> second(s.view.CreateBlockByType(BLOCK_TYPE_MSGTEXT));
  std::unique_ptr<CBlockObj> none(s.view.CreateBlockByType(BLOCK_TYPE_MSGTEXT));
  EXPECT_EQ(first->m_nPulseCount, 3);
  EXPECT_EQ(second->m_nPulseCount, 9);
  EXPECT_EQ(none->m_nPulseCount, -1);  // all taken: the constructor's value
  std::unique_ptr<CBlockObj> plain(s.view.CreateBlockByType(BLOCK_TYPE_SOFTKEY));
  EXPECT_EQ(plain->GetRuntimeClass(), RUNTIME_CLASS(CBlockObj));
  EXPECT_EQ(plain->m_nInputs, 4);
  EXPECT_EQ(plain->m_nWidth, 25);
  EXPECT_EQ(plain->m_nHeight, 40);
}

TEST(ViewPins, ConstructionFieldsAndModuleNames) {
  Scene s;
  g_moduleNames.RemoveAll();
  g_moduleNames.AddTail(CString(u"junk"));
  CFenraView v;
  EXPECT_TRUE(v.m_bSnapshotAfterWire);
  EXPECT_TRUE(v.m_bCtxBlock && v.m_bCtxLine && v.m_bCtxComment);
  EXPECT_EQ(v.m_nWireTargetState, 0);
  EXPECT_EQ(v.m_pTipFont, nullptr);
  const char16_t* names[] = {u"Main", u"Ext.1", u"Ext.2", u"Ext.3", u"Ext.4", u"Ext.5", u"Ext.6", u"Ext.7"};
  ASSERT_EQ(g_moduleNames.GetCount(), 8);
  int i = 0;
  for (const CString& n : g_moduleNames) EXPECT_EQ(n, CString(names[i++]));
}

// A view in a window: the tip font exists while the window does; when the
// window goes, open sheets are closed and a running simulation is stopped.
TEST(ViewPins, WindowLifecycle) {
  Scene s;
  s.Add(BLOCK_TYPE_AND, 40, 40);
  auto* pView = new CFenraView;  // deletes itself with its window
  pView->SetDocument(&s.doc);
  ASSERT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 1));
  ASSERT_NE(pView->m_pTipFont, nullptr);
  LOGFONT lf;
  ASSERT_TRUE(pView->m_pTipFont->GetLogFont(&lf));
  EXPECT_EQ(lf.lfHeight, 12);
  EXPECT_EQ(lf.lfWidth, 6);
  EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(lf.lfOutPrecision, OUT_TT_PRECIS);
  EXPECT_EQ(lf.lfPitchAndFamily & 3, FIXED_PITCH);
  pView->OnInitialUpdate();

  CWnd sheet, msgSheet, closed;
  ASSERT_TRUE(sheet.Create(nullptr, u"sheet", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 2));
  ASSERT_TRUE(msgSheet.Create(nullptr, u"texts", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 3));
  pView->m_blockSheets.AddTail(&sheet);
  pView->m_ladSheets.AddTail(&closed);  // its window is already gone
  pView->m_pMsgTextSheet = &msgSheet;

  pView->EnterSimulation();
  ASSERT_EQ(g_pSimulatingView, pView);
  pView->DestroyWindow();
  QApplication::processEvents();
  EXPECT_EQ(sheet.GetSafeHwnd(), nullptr);
  EXPECT_EQ(msgSheet.GetSafeHwnd(), nullptr);
  EXPECT_EQ(g_pSimulatingView, nullptr);
  EXPECT_FALSE(s.doc.m_bSimulating);
}

}  // namespace
