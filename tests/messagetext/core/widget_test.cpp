// The message text widget: its record in both schemas, the width fix of the
// older series, copying and hit testing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "messagetext/core/Widget.h"
#include "platform/core/Archive.h"
#include "platform/core/Document.h"
#include "support/table/Rows.h"

namespace {

// A document stand-in: a series byte and one block the widgets can find.
class FakeDoc : public CDocument {
 public:
  BYTE series = 0x51;
};
CBlockObj* const kFoundBlock = reinterpret_cast<CBlockObj*>(0x1000);
constexpr int kFoundId = 9003;

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWidgetClass();
    SetWidgetDocumentOps([](CDocument*, int nId) { return nId == kFoundId ? kFoundBlock : nullptr; },
                         [](CDocument* p) { return static_cast<FakeDoc*>(p)->series; });
  }
  void TearDown() override { SetWidgetDocumentOps(nullptr, nullptr); }

  static std::vector<BYTE> Store(const CWidget& w) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(&w);
    ar.Close();
    return file.Detach();
  }
  std::unique_ptr<CWidget> Load(const std::vector<BYTE>& bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &doc;
    return std::unique_ptr<CWidget>(static_cast<CWidget*>(ar.ReadObject(RUNTIME_CLASS(CWidget))));
  }
  // A schema-0 record: the class header with schema 0, then items 1-9.
  static std::vector<BYTE> Schema0Record(RECT rc, int nLine, int nColumn, int nBlockId, int nParamId, int nKind,
                                         int nWidth) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    const char name[] = "CWidget";
    ar << WORD(0xFFFF) << WORD(0) << WORD(7);
    ar.Write(name, 7);
    ar << rc << DWORD(0x00FF00) << nLine << nColumn << nBlockId << nParamId << CString(u"Counter") << nKind << nWidth;
    ar.Close();
    return file.Detach();
  }

  FakeDoc doc;
};

TEST_F(WidgetTest, RecordKeepsEveryStoredFieldAndResolvesTheBlock) {
  CWidget w(10, 20, 48, 16, RGB(1, 2, 3));
  w.m_nLine = 2;
  w.m_nColumn = 5;
  w.m_nBlockId = kFoundId;
  w.m_nParamId = 16;
  w.m_strText = u"Counter";
  w.m_nKind = WIDGET_BAR;
  w.m_nWidth = 6;
  w.m_strStateText[1][3] = u"F";
  w.m_strStateText[2][8] = u"T";
  w.m_nValueIndex = 1;
  w.m_nMinValue = -100;
  w.m_nMaxValue = 300;
  w.m_nOption = 6;
  w.m_bSelected = TRUE;

  const std::vector<BYTE> bytes = Store(w);
  // Class header (2 + 2 + 2 + 7), 9 fixed items, 27 one-cell strings, 4 ints.
  const size_t header = 13, items = 16 + 4 * 7 + (4 + 2 * 7), cells = 27 * (4 + 2);
  EXPECT_EQ(bytes.size(), header + items + cells + 16);
  EXPECT_EQ(bytes[2], 1) << "schema 1";

  auto r = Load(bytes);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->m_rect.left, 10);
  EXPECT_EQ(r->m_rect.bottom, 36);
  EXPECT_EQ(r->m_crFill, RGB(1, 2, 3));
  EXPECT_EQ(r->m_nLine, 2);
  EXPECT_EQ(r->m_nColumn, 5);
  EXPECT_EQ(r->m_nParamId, 16);
  EXPECT_EQ(r->m_strText, CString(u"Counter"));
  EXPECT_EQ(r->m_nKind, WIDGET_BAR);
  EXPECT_EQ(r->m_nWidth, 6);
  EXPECT_EQ(r->m_strStateText[1][3], CString(u"F"));
  EXPECT_EQ(r->m_strStateText[2][8], CString(u"T"));
  EXPECT_EQ(r->m_nMinValue, -100);
  EXPECT_EQ(r->m_nMaxValue, 300);
  EXPECT_EQ(r->m_nOption, 6);
  EXPECT_EQ(r->m_pBlock, kFoundBlock);
  EXPECT_EQ(r->m_pDoc, &doc);
  EXPECT_FALSE(r->m_bSelected) << "selection is not stored";
}

TEST_F(WidgetTest, Schema0RecordKeepsThePresetStatusCells) {
  auto r = Load(Schema0Record({0, 0, 60, 16}, 1, 2, 9999, 16, 0, 6));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->m_strStateText[0][4], CString(u"W"));
  EXPECT_EQ(r->m_strStateText[1][0], CString(u"W"));
  EXPECT_EQ(r->m_strStateText[2][5], CString(u" "));
  EXPECT_EQ(r->m_pBlock, nullptr) << "no block 9999";
  EXPECT_EQ(r->m_nWidth, 6);
}

TEST_F(WidgetTest, AnotherSchemaIsRefused) {
  std::vector<BYTE> bytes = Schema0Record({0, 0, 60, 16}, 1, 2, 0, 16, 0, 6);
  bytes[2] = 2;
  try {
    Load(bytes);
    FAIL() << "schema 2 loaded";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
  }
}

// A widget sits on a line 1-4 and a column 1-24 (-1 while unset), at most a
// line wide; anything else in a file is damage, not a place to draw at.
TEST_F(WidgetTest, PlaceOutsideTheLinesIsRefused) {
  struct Case {
    int nLine, nColumn, nWidth;
    bool bLoads;
  } cases[] = {
      {1, 1, 6, true},    {4, 24, 1, true},  {-1, -1, 0, true},   {0, 1, 6, true},  {5, 1, 6, false},
      {-2, 1, 6, false},  {1, 25, 6, false}, {1, 0x7FFFFFFF, 6, false}, {1, -9, 6, false},
      {1, 1, 25, false},  {1, 1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nLine << "/" << c.nColumn << "/" << c.nWidth);
    const std::vector<BYTE> bytes = Schema0Record({0, 0, 60, 16}, c.nLine, c.nColumn, 0, 16, 0, c.nWidth);
    if (c.bLoads) {
      EXPECT_TRUE(Load(bytes));
      continue;
    }
    try {
      Load(bytes);
      ADD_FAILURE() << "loaded";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::genericException);
      EXPECT_NE(e.GetErrorMessage().Find(u"widget"), -1);
    }
  }
}

// Older-series lines: cell = (right - left) / width, excess = W + column - 13.
TEST_F(WidgetTest, OlderSeriesWidthFix) {
  struct Case {
    BYTE series;
    int nColumn, nWidth, nParamId;
    RECT rc;
    int nColumnAfter, nWidthAfter;
    RECT rcAfter;
  } cases[] = {
      // Parameter 16 is 6 wide: column 10 runs over by 3, moves 3 cells left.
      {0x21, 10, 2, 16, {100, 0, 120, 16}, 7, 6, {70, 0, 120, 16}},
      // Column 2 fits: the right edge follows the new width.
      {0x21, 2, 2, 16, {100, 0, 120, 16}, 2, 6, {100, 0, 160, 16}},
      // The newer series and a width that already matches are left alone.
      {0x51, 10, 2, 16, {100, 0, 120, 16}, 10, 2, {100, 0, 120, 16}},
      {0x21, 10, 6, 16, {100, 0, 160, 16}, 10, 6, {100, 0, 160, 16}},
      // No parameter number, and a stored width of 0 (no cell size): no crash.
      {0x21, 10, 2, -1, {100, 0, 120, 16}, 10, 2, {100, 0, 120, 16}},
      {0x21, 2, 0, 16, {100, 0, 120, 16}, 2, 6, {100, 0, 100, 16}},
  };
  ForEachRow(cases, [&](const Case& c) {
    doc.series = c.series;
    auto r = Load(Schema0Record(c.rc, 1, c.nColumn, 0, c.nParamId, 0, c.nWidth));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->m_nColumn, c.nColumnAfter) << "column " << c.nColumn << " series " << int(c.series);
    EXPECT_EQ(r->m_nWidth, c.nWidthAfter);
    EXPECT_EQ(r->m_rect.left, c.rcAfter.left);
    EXPECT_EQ(r->m_rect.right, c.rcAfter.right);
  });
}

TEST_F(WidgetTest, CopyToCopiesAllButTheDocument) {
  CWidget src(1, 2, 3, 4, 5);
  src.m_nBlockId = 9001;
  src.m_pBlock = kFoundBlock;
  src.m_bSelected = TRUE;
  src.m_strStateText[2][1] = u"x";
  src.m_nOption = 7;
  src.m_pDoc = &doc;
  CWidget dest;
  src.CopyTo(&dest);
  EXPECT_EQ(dest.m_nBlockId, 9001);
  EXPECT_EQ(dest.m_pBlock, kFoundBlock);
  EXPECT_TRUE(dest.m_bSelected);
  EXPECT_EQ(dest.m_strStateText[2][1], CString(u"x"));
  EXPECT_EQ(dest.m_nOption, 7);
  EXPECT_EQ(dest.m_rect.right, 4);
  EXPECT_EQ(dest.m_pDoc, nullptr);
  src.CopyTo(nullptr);  // nothing happens
}

TEST_F(WidgetTest, HitTestExcludesRightAndBottomEdges) {
  CWidget w(10, 10, 20, 10, 0);
  POINT in{10, 10}, right{30, 15}, bottom{15, 20}, last{29, 19};
  EXPECT_TRUE(w.HitTest(&in));
  EXPECT_TRUE(w.HitTest(&last));
  EXPECT_FALSE(w.HitTest(&right));
  EXPECT_FALSE(w.HitTest(&bottom));
}

// A widget loaded with a number whose block the program does not hold names
// nothing it could show; a graph picture names no block, and a ladder
// program's I/O are named by number alone, at both ends of each range.
TEST_F(WidgetTest, OneNamingABlockTheProgramDoesNotHoldIsDangling) {
  const struct { int nBlockId, nKind; bool bDangling; } cases[] = {
      {kFoundId, 0, false},     {9004, 0, true},       {9004, WIDGET_BAR, true}, {-1, WIDGET_GRAPH, false},
      {-1, WIDGET_PARAM, true}, {100, 0, false},       {355, 0, false},          {356, 0, true},
      {600, WIDGET_ONOFF, false}, {727, 0, false},     {728, 0, true},           {1000, 0, false},
      {1063, 0, false},         {1300, 0, false},      {1304, 0, false},         {1305, 0, true},
      {1316, 0, false},         {1827, 0, false},      {4000, 0, false},         {4127, 0, false},
      {4128, 0, true},          {4230, 0, true},       {4288, 0, false},         {4799, 0, false},
      {4800, 0, true},          {99, 0, true},
  };
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(::testing::Message() << "number " << c.nBlockId << ", kind " << c.nKind);
    CWidget w;
    w.m_nLine = 1, w.m_nColumn = 1, w.m_nBlockId = c.nBlockId, w.m_nKind = c.nKind;
    const std::unique_ptr<CWidget> loaded = Load(Store(w));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->IsDangling() != FALSE, c.bDangling);
  });
}

TEST(ParameterWidth, CatalogueWidths) {
  EXPECT_EQ(GetParameterWidth(0), 6);
  EXPECT_EQ(GetParameterWidth(34), 8);
  EXPECT_EQ(GetParameterWidth(75), 11);
  EXPECT_EQ(GetParameterWidth(144), 7);
  EXPECT_EQ(GetParameterWidth(145), 0);
  EXPECT_EQ(GetParameterWidth(-1), 0);
}

}  // namespace
