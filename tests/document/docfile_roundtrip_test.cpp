// Whole documents through a file and back: every block class, wires with
// routes and junctions, comments, the power bus, the ladder maps, widgets and
// the logo; files of the older forms and the fix-ups after loading.
#include <cstring>

#include "blocks/BlockComm.h"
#include "blocks/BlockComment.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockTime.h"
#include "blocks/ConnectLine.h"
#include "document/docfile_util.h"
#include "messagetext/core/Widget.h"
#include "support/table/Rows.h"

namespace {

using docfile::PathString;
using docfile::ReadAll;
using docfile::SaveBytes;

// A wire as the editor draws it, with a junction dot on its second point.
CConnectLineObj* AddWire(CFenraDoc& doc, CBlockObj* pFrom, int nFromPin, CBlockObj* pTo, int nToPin) {
  CConnectLineObj* w = doctest::AddWire(doc, pFrom, nFromPin, pTo, nToPin);
  w->m_junctions.SetSize(LINE_JUNCTION_SLOTS);
  for (int i = 0; i < LINE_JUNCTION_SLOTS; ++i) w->m_junctions[i] = POINT{ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED};
  w->m_junctions[1] = w->m_route[1];
  return w;
}

CWidget* NewWidget(int nLine, int nColumn, int nBlockId, int nParamId) {
  auto* w = new CWidget(nColumn * 10, nLine * 16, 60, 16, RGB(9, 8, 7));
  w->m_nLine = nLine;
  w->m_nColumn = nColumn;
  w->m_nBlockId = nBlockId;
  w->m_nParamId = nParamId;
  w->m_nKind = 0;  // a counter's count (parameter 16) is the first of its list
  w->m_nWidth = GetParameterWidth(nParamId);
  w->m_strText = u"Counter";
  return w;
}

class DocFileRoundTripTest : public docfile::DocFileTest {
 protected:
  // Saves to a file and opens it in a new document.
  std::unique_ptr<CFenraDoc> SaveAndOpen(CFenraDoc& doc) {
    const CString path = PathString(dir / "program.qfb");
    EXPECT_TRUE(doc.OnSaveDocument(path));
    auto back = std::make_unique<CFenraDoc>();
    EXPECT_TRUE(back->OnOpenDocument(path));
    EXPECT_TRUE(messages.empty()) << messages.front().ToUtf8();
    return back;
  }
};

TEST_F(DocFileRoundTripTest, EveryBlockClassWiresCommentsWidgetsAndLogoSurvive) {
  doctest::TestDoc t(LANGUAGE_FBD, 0x5188);
  CFenraDoc& doc = t.doc;
  int nBlocks = 0;
  for (int nType = 300; nType < 1000; ++nType) {
    const bool bPlain = nType == 601 || nType == 811;
    if (nType == BLOCK_TYPE_POWERBUS || (!GetBlockClassOfType(nType) && !bPlain)) continue;
    // A ladder's elements are a ladder's: a function block diagram file
    // holding one is refused.
    if (nType >= BLOCK_TYPE_MAKE && nType <= BLOCK_TYPE_AOUTLAD) continue;
    CBlockObj* b = CreateBlockByType(nType);
    ASSERT_TRUE(b) << nType;
    b->m_ptPos = {40 * (nBlocks % 20), 50 * (nBlocks / 20)};
    b->m_strComment = CString::Formatted(u"type %d", nType);
    ASSERT_TRUE(doc.AddBlock(b)) << nType;
    ++nBlocks;
  }
  ASSERT_GT(nBlocks, 100);

  CBlockObj* pAnd = doc.FindBlockByNumber(9000);
  CBlockObj* pOr = doc.FindBlockByNumber(9004);
  ASSERT_TRUE(pAnd && pOr);
  const CConnectLineObj* pDrawn = AddWire(doc, pAnd, 10, pOr, 1);
  AddWire(doc, doc.FindBlockByNumber(100), 10, pAnd, 0);

  auto* c = new CBlockComment;
  c->m_ptPos = {5, 600};
  c->m_strText = u"a\r\nb";
  c->m_nLines = 2;
  doc.AddComment(c);

  CBlockMSGTEXT* pText = nullptr;
  for (CObject* p : doc.m_blockList)
    if (!pText) pText = dynamic_cast<CBlockMSGTEXT*>(p);
  ASSERT_TRUE(pText);
  CBlockObj* pCounter = nullptr;
  for (CObject* p : doc.m_blockList)
    if (static_cast<CBlockObj*>(p)->m_nType == BLOCK_TYPE_COUNTER) pCounter = static_cast<CBlockObj*>(p);
  ASSERT_TRUE(pCounter);
  pText->m_aWidgets[1].Add(NewWidget(2, 3, pCounter->m_nId, 16));
  pText->m_aWidgets2[3].Add(NewWidget(4, 1, 100, 132));
  pText->m_aWidgets2[3][0]->m_nKind = WIDGET_ONOFF;
  pText->m_aWidgets2[3][0]->m_nWidth = lcdelement::kOnOffCells;  // as wide as the page makes it
  pText->m_aWidgets2[0].Add(NewWidget(1, 9, -1, -1));  // a graph picture takes the four lines
  pText->m_aWidgets2[0][0]->m_nKind = WIDGET_GRAPH;
  pText->m_aWidgets2[0][0]->m_nWidth = lcdelement::kGraphCells;

  doc.m_bHasLogoBitmap = TRUE;
  doc.m_pLogoBitmap.reset(new BYTE[LOGO_BITMAP_BYTES]);
  for (int i = 0; i < LOGO_BITMAP_BYTES; ++i) doc.m_pLogoBitmap[i] = static_cast<BYTE>(i * 7);
  doc.m_strProgramName = u"Pump 3";
  doc.m_fZoom = 1.5f;
  doc.UpdateBlockMemorySizes();  // as placed in the program's series

  const std::vector<BYTE> bytes = SaveBytes(doc);
  auto back = SaveAndOpen(doc);
  ASSERT_EQ(back->m_blockList.GetCount(), nBlocks);
  POSITION a = doc.m_blockList.GetHeadPosition(), b = back->m_blockList.GetHeadPosition();
  while (a && b) {
    auto* x = static_cast<CBlockObj*>(doc.m_blockList.GetNext(a));
    auto* y = static_cast<CBlockObj*>(back->m_blockList.GetNext(b));
    EXPECT_EQ(x->GetRuntimeClass(), y->GetRuntimeClass()) << x->m_nType;
    EXPECT_EQ(x->m_nType, y->m_nType);
    EXPECT_EQ(x->m_nId, y->m_nId);
    EXPECT_EQ(x->m_ptPos.y, y->m_ptPos.y);
    EXPECT_EQ(x->m_strComment, y->m_strComment);
    EXPECT_EQ(y->m_pDoc, back.get());
  }

  ASSERT_EQ(back->m_lineList.GetCount(), 2);
  auto* w = static_cast<CConnectLineObj*>(back->m_lineList.GetHead());
  EXPECT_EQ(w->m_pSrcBlock, back->FindBlockByNumber(9000));
  EXPECT_EQ(w->m_pDstBlock, back->FindBlockByNumber(9004));
  EXPECT_EQ(w->m_nDstPin, 1);
  ASSERT_EQ(w->m_route.GetSize(), pDrawn->m_route.GetSize());
  for (int i = 0; i < w->m_route.GetSize(); ++i)
    EXPECT_TRUE(w->m_route[i].x == pDrawn->m_route[i].x && w->m_route[i].y == pDrawn->m_route[i].y) << i;
  EXPECT_TRUE(w->IsJunctionSet(1));
  EXPECT_FALSE(w->IsJunctionSet(2));

  ASSERT_EQ(back->m_commentList.GetCount(), 1);
  EXPECT_EQ(static_cast<CBlockComment*>(back->m_commentList.GetHead())->m_strText, CString(u"a\r\nb"));

  CBlockMSGTEXT* pTextBack = dynamic_cast<CBlockMSGTEXT*>(back->FindBlockByNumber(pText->m_nId));
  ASSERT_TRUE(pTextBack);
  ASSERT_EQ(pTextBack->m_aWidgets[1].GetSize(), 1);
  EXPECT_EQ(pTextBack->m_aWidgets[1][0]->m_pBlock, back->FindBlockByNumber(pCounter->m_nId));
  EXPECT_EQ(pTextBack->m_aWidgets[0].GetSize(), 0);
  ASSERT_EQ(pTextBack->m_aWidgets2[3].GetSize(), 1);
  EXPECT_EQ(pTextBack->m_aWidgets2[3][0]->m_pBlock, back->FindBlockByNumber(100));
  ASSERT_EQ(pTextBack->m_aWidgets2[0].GetSize(), 1);
  EXPECT_EQ(pTextBack->m_aWidgets2[0][0]->m_pBlock, nullptr) << "a graph names no block";
  EXPECT_EQ(pTextBack->m_aWidgets2[0][0]->m_pDoc, back.get());

  ASSERT_TRUE(back->m_bHasLogoBitmap && back->m_pLogoBitmap);
  EXPECT_EQ(std::memcmp(back->m_pLogoBitmap.get(), doc.m_pLogoBitmap.get(), LOGO_BITMAP_BYTES), 0);
  EXPECT_EQ(back->m_strProgramName, CString(u"Pump 3"));
  EXPECT_EQ(back->m_fZoom, 1.5f);
  EXPECT_FALSE(back->IsModified());

  EXPECT_EQ(SaveBytes(*back), bytes) << "a reloaded document writes the same file";
}

TEST_F(DocFileRoundTripTest, LadderPowerBusMapsAndRailWiresSurvive) {
  doctest::TestDoc t(LANGUAGE_LAD, 0x5188);
  CFenraDoc& doc = t.doc;
  CPowerBusObj* bus = t.AddPowerBus();
  bus->m_nHeight = 400;
  CBlockObj* pMake = t.Add(BLOCK_TYPE_MAKE);
  CBlockObj* pCoil = t.Add(BLOCK_TYPE_RELAYCOIL);
  ASSERT_TRUE(pMake && pCoil);
  pMake->m_ptPos = {60, 40};
  pCoil->m_ptPos = {200, 40};
  AddWire(doc, bus, 10, pMake, 0);
  AddWire(doc, pMake, 10, pCoil, 0);
  doc.m_ladNames.SetAt(100, u"Start\r\nbutton");
  doc.m_ladNames.SetAt(600, u"Motor");
  doc.m_ladInputSim.SetAt(100, LadInputSimulation{1, 2, 3, 4, 1});

  const std::vector<BYTE> bytes = SaveBytes(doc);
  auto back = SaveAndOpen(doc);
  ASSERT_EQ(back->m_powerBusList.GetCount(), 1);
  auto* busBack = static_cast<CBlockObj*>(back->m_powerBusList.GetHead());
  EXPECT_EQ(busBack->m_nHeight, 400);
  ASSERT_EQ(back->m_lineList.GetCount(), 2);
  EXPECT_EQ(static_cast<CConnectLineObj*>(back->m_lineList.GetHead())->m_pSrcBlock, busBack);
  CString name;
  ASSERT_TRUE(back->m_ladNames.Lookup(100, name));
  EXPECT_EQ(name, CString(u"Start\r\nbutton"));
  LadInputSimulation sim;
  ASSERT_TRUE(back->m_ladInputSim.Lookup(100, sim));
  EXPECT_EQ(sim.nMax, 4);
  EXPECT_EQ(sim.nKind, 1);
  EXPECT_EQ(SaveBytes(*back), bytes);
}

// A ladder program opened and saved again writes the file it was opened
// from: inputs I1 to I11 share a bucket of the operand maps, whose entries
// must keep their order through a load.
TEST_F(DocFileRoundTripTest, ReopenedLadderProgramSavesTheSameBytes) {
  doctest::TestDoc t(LANGUAGE_LAD, 0x5188);
  CFenraDoc& doc = t.doc;
  CBlockObj* bus = t.AddPowerBus();
  CBlockObj* pLeft = bus;
  int x = 60;
  for (auto [nType, nLink] : {std::pair{BLOCK_TYPE_MAKE, 103}, {BLOCK_TYPE_BREAK, 104}, {BLOCK_TYPE_MAKE, 101},
                              {BLOCK_TYPE_RELAYCOIL, 602}}) {
    CBlockObj* b = t.Add(nType);
    ASSERT_TRUE(b) << nType;
    b->m_nLinkId = nLink;
    b->m_ptPos = {x, 40};
    x += 80;
    AddWire(doc, pLeft, BLOCK_FIRST_OUTPUT, b, 0);
    pLeft = b;
  }
  for (int nLink : {101, 103, 104, 602}) doc.m_ladNames.SetAt(nLink, CString::Formatted(u"name %d", nLink));
  for (int nLink : {104, 101, 103}) doc.m_ladInputSim.SetAt(nLink, LadInputSimulation{0, nLink, 0, 0, nLink % 3});

  const std::vector<BYTE> first = SaveBytes(doc);
  auto once = SaveAndOpen(doc);
  EXPECT_EQ(SaveBytes(*once), first);
  auto twice = SaveAndOpen(*once);
  EXPECT_EQ(SaveBytes(*twice), first);
  CString name;
  ASSERT_TRUE(twice->m_ladNames.Lookup(104, name));
  EXPECT_EQ(name, CString(u"name 104"));
}

// In a ladder diagram several wires may meet at an input (parallel contacts):
// the input's entry keeps the one of them it names, whichever wire came first
// in the file; an entry that names none of them (a block of the program that
// no wire brings there) takes the block of the first wire.
TEST_F(DocFileRoundTripTest, AnInputWhereLadderWiresMeetKeepsTheSourceItNames) {
  enum Named { kFirstWire, kSecondWire, kUnwiredContact };
  const struct {
    const char* name;
    Named named;
    Named expected;
  } kRows[] = {
      {"the second wire's contact", kSecondWire, kSecondWire},
      {"the first wire's contact", kFirstWire, kFirstWire},
      {"a contact no wire brings there", kUnwiredContact, kFirstWire},
  };
  ForEachRow(kRows, [&](const auto& row) {
    SCOPED_TRACE(row.name);
    doctest::TestDoc t(LANGUAGE_LAD, 0x5188);
    CBlockObj* bus = t.AddPowerBus();
    CBlockObj* contacts[3] = {t.Add(BLOCK_TYPE_MAKE), t.Add(BLOCK_TYPE_MAKE), t.Add(BLOCK_TYPE_MAKE)};
    CBlockObj* coil = t.Add(BLOCK_TYPE_RELAYCOIL);
    ASSERT_TRUE(contacts[0] && contacts[1] && contacts[2] && coil);
    for (int i = 0; i < 3; ++i) {
      contacts[i]->m_nLinkId = 100 + i;
      contacts[i]->m_ptPos = {60, 40 + 60 * i};
      AddWire(t.doc, bus, BLOCK_FIRST_OUTPUT, contacts[i], 0);
    }
    coil->m_ptPos = {200, 40};
    AddWire(t.doc, contacts[kFirstWire], BLOCK_FIRST_OUTPUT, coil, 0);
    AddWire(t.doc, contacts[kSecondWire], BLOCK_FIRST_OUTPUT, coil, 0);
    coil->m_nSrcId[0] = contacts[row.named]->m_nId;

    auto back = SaveAndOpen(t.doc);
    const CBlockObj* coilBack = back->FindBlockByNumber(coil->m_nId);
    ASSERT_TRUE(coilBack);
    EXPECT_EQ(coilBack->m_nSrcId[0], contacts[row.expected]->m_nId);
  });
}

// ---------------------------------------------------------------------------
// Files of the older forms, written here item by item.

struct LegacyForm {
  BYTE signature[3] = {'U', 'U', 'U'};
  // One widget array per message text (the oldest form) instead of eight.
  std::vector<CWidget*> oneArray;
};

std::vector<BYTE> LegacyFile(CFenraDoc& d, const LegacyForm& form) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  ar.m_pDocument = &d;
  BYTE sig[SIGNATURE_BYTES];
  std::memset(sig, 0xAA, sizeof sig);
  std::memcpy(sig, form.signature, 3);
  ar.Write(sig, SIGNATURE_BYTES);
  ar << 0;
  for (int i = 0; i < 10; ++i) ar << 1;
  ar << CString() << CString() << 0 << CString() << CString() << CString();
  ar << RECT{0, 0, 800, 600} << d.m_nLanguage << CString(u"Old") << CString() << 1.0f;
  for (int i = 0; i < 10; ++i) ar << CString();
  ar << 1 << CString() << 0 << 0 << 5000 << 90 << -20;
  for (int i = 0; i < 36; ++i) ar << 0;
  ar << 0 << 0;  // no logo
  ar.WriteCount(0);
  const bool bHardware = form.signature[0] == 'U';
  if (bHardware) {
    ar << d.m_hardware.m_wModel << WORD(0) << WORD(0xC100) << WORD(0) << CString(u"S");
    ar << 1;
    d.m_aqRangeTypes.Serialize(ar);
    ar.WriteCount(32);
    for (int i = 0; i < 32; ++i) ar << 0.0;
    for (int i = 0; i < 11; ++i) ar << 7;
    if (form.signature[1] == 'U') ar << 3 << 4;
  }
  ar.WriteCount(static_cast<DWORD_PTR>(d.m_blockList.GetCount()));
  for (CObject* p : d.m_blockList) ar.WriteObject(p);
  ar.WriteCount(0);  // wires
  for (CObject* p : d.m_blockList) {
    if (!p->IsKindOf(RUNTIME_CLASS(CBlockMSGTEXT))) continue;
    if (bHardware) {
      for (int i = 0; i < 8; ++i) ar.WriteCount(0);
    } else {
      ar.WriteCount(form.oneArray.size());
      for (CWidget* w : form.oneArray) ar.WriteObject(w);
    }
  }
  ar.Close();
  return file.Detach();
}

class DocFileLegacyTest : public DocFileRoundTripTest {
 protected:
  std::unique_ptr<CFenraDoc> Open(const std::vector<BYTE>& bytes) {
    docfile::WriteAll(dir / "old.qfb", bytes);
    auto doc = std::make_unique<CFenraDoc>();
    EXPECT_TRUE(doc->OnOpenDocument(PathString(dir / "old.qfb")));
    EXPECT_TRUE(messages.empty()) << messages.front().ToUtf8();
    return doc;
  }
};

TEST_F(DocFileLegacyTest, FileWithoutHardwarePartTakesTheOldModelAndOneWidgetArray) {
  doctest::TestDoc t(LANGUAGE_FBD, 0x5188);
  CBlockObj* pAnd = t.Add(BLOCK_TYPE_AND);
  auto* pText = static_cast<CBlockMSGTEXT*>(t.Add(BLOCK_TYPE_MSGTEXT));
  ASSERT_TRUE(pAnd && pText);
  pAnd->m_nPinKind[0] = PIN_PARAMETER;  // wrong: the file's pin kinds are not trusted
  LegacyForm form;
  form.signature[0] = 'X';
  form.signature[2] = 'X';
  std::vector<std::unique_ptr<CWidget>> widgets;
  CBlockObj* pCounter = t.Add(BLOCK_TYPE_COUNTER);
  ASSERT_TRUE(pCounter);
  for (int i = 0; i < 10; ++i)
    widgets.emplace_back(i == 1 ? nullptr : NewWidget(i % 4 + 1, i == 0 ? 1 : i, pCounter->m_nId, 16));
  for (auto& w : widgets) form.oneArray.push_back(w.get());

  auto back = Open(LegacyFile(t.doc, form));
  EXPECT_EQ(back->m_hardware.m_wModel, 0x1188);
  EXPECT_EQ(back->m_signature[0], 'U');
  EXPECT_EQ(back->m_signature[2], 'U');
  EXPECT_EQ(back->m_signature[3], 0xAA);
  auto* pAndBack = back->FindBlockByNumber(pAnd->m_nId);
  EXPECT_EQ(pAndBack->m_nPinKind[0], PinKindTable[PinKindRow(BLOCK_TYPE_AND)][0]) << "pin kinds derived again";

  auto* pTextBack = static_cast<CBlockMSGTEXT*>(back->FindBlockByNumber(pText->m_nId));
  int nWidgets = 0;
  for (int i = 0; i < 4; ++i) nWidgets += pTextBack->m_aWidgets[i].GetSize() + pTextBack->m_aWidgets2[i].GetSize();
  EXPECT_EQ(nWidgets, 7) << "elements 0 and 2-7 are kept, the empty one and those past the eighth are not";
  EXPECT_EQ(pTextBack->m_aWidgets[1].GetSize(), 0);
  ASSERT_EQ(pTextBack->m_aWidgets2[3].GetSize(), 1);
  EXPECT_EQ(pTextBack->m_aWidgets2[3][0]->m_nColumn, 7);
  // Saved again, the file has the whole hardware part.
  CFenraDoc again;
  const std::vector<BYTE> bytes = SaveBytes(*back);
  ASSERT_TRUE(ReadDocumentBytes(again, bytes.data(), bytes.size(), nullptr));
  EXPECT_EQ(again.m_hardware.m_wModel, 0x1188);
}

TEST_F(DocFileLegacyTest, SignatureBytesOneAndTwo) {
  doctest::TestDoc t(LANGUAGE_FBD, 0x5188);
  CBlockObj* pAnd = t.Add(BLOCK_TYPE_AND);
  pAnd->m_nPinKind[0] = PIN_PARAMETER;
  {
    LegacyForm form;
    form.signature[1] = 'X';  // no analog input range types
    auto back = Open(LegacyFile(t.doc, form));
    EXPECT_EQ(back->m_nAI0RangeType, 0);
    EXPECT_EQ(back->m_nAI1RangeType, 0);
    EXPECT_EQ(back->m_nScopeTime, 7);
    // A pin's kind is its type's whatever the file holds: a parameter kind on
    // a gate's input would hide a pin that the download sends.
    EXPECT_EQ(back->FindBlockByNumber(pAnd->m_nId)->m_nPinKind[0], PIN_DIGITAL) << "the type's kind";
  }
  {
    LegacyForm form;
    auto back = Open(LegacyFile(t.doc, form));
    EXPECT_EQ(back->m_nAI0RangeType, 3);
    EXPECT_EQ(back->m_nAI1RangeType, 4);
  }
}

// ---------------------------------------------------------------------------
// Fix-ups after loading.

TEST_F(DocFileRoundTripTest, ReferencesAndDataLogItemsAreResolved) {
  doctest::TestDoc t(LANGUAGE_FBD, 0x5188);
  CBlockObj* pCounter = t.Add(BLOCK_TYPE_COUNTER);  // 9000
  CBlockObj* pTimer = t.Add(BLOCK_TYPE_DPR);        // 9001
  CBlockObj* pTimer2 = t.Add(BLOCK_TYPE_DPR);       // 9002
  auto* pLog = static_cast<CBlockDataLog*>(t.Add(BLOCK_TYPE_DATALOG));
  ASSERT_TRUE(pCounter && pTimer && pTimer2 && pLog);
  pTimer->m_pRefBlock[0] = pCounter;
  pTimer->m_nOptH = 1;
  pTimer2->m_nOptH = 1;  // references nothing
  pLog->m_nTime1High = 2;
  pLog->m_aItems.SetSize(2);
  pLog->m_aItems[0].m_strItemText = u"B0";
  pLog->m_aItems[0].m_nBlockId = 9000;
  pLog->m_aItems[1].m_strItemText = u"I1";
  pLog->m_aItems[1].m_nBlockId = 100;  // the inputs from I1, as the page logs them

  auto back = SaveAndOpen(t.doc);
  CBlockObj* pCounterBack = back->FindBlockByNumber(9000);
  CBlockObj* pTimerBack = back->FindBlockByNumber(9001);
  CBlockObj* pTimer2Back = back->FindBlockByNumber(9002);
  EXPECT_EQ(pTimerBack->m_pRefBlock[0], pCounterBack);
  EXPECT_EQ(pTimerBack->m_nOptH, 1);
  EXPECT_EQ(pTimer2Back->m_pRefBlock[0], nullptr);
  EXPECT_EQ(pTimer2Back->m_nOptH, 0) << "no reference: the flag is cleared";
  auto* pLogBack = static_cast<CBlockDataLog*>(back->FindBlockByNumber(DATALOG_BLOCK_NUMBER));
  ASSERT_EQ(pLogBack->m_aItems.GetSize(), 2);
  EXPECT_EQ(pLogBack->m_aItems[0].m_pBlock, pCounterBack);
  EXPECT_EQ(pLogBack->m_aItems[1].m_pBlock, nullptr) << "an I/O item has no block";
}

// In the newer series the timers (but not the calendar blocks 410-413), most
// of the analog family and the listed word blocks take their references; the
// others keep neither pointer nor have their flag touched.
TEST_F(DocFileRoundTripTest, NewerSeriesResolvesReferencesOfTheListedClassesOnly) {
  doctest::TestDoc t(LANGUAGE_FBD, 0x5188);
  CBlockObj* pCounter = t.Add(BLOCK_TYPE_COUNTER);  // 9000
  struct Case {
    int nType;
    bool bResolved;
  } cases[] = {{BLOCK_TYPE_DPR, true},   {BLOCK_TYPE_WT, false}, {BLOCK_TYPE_ACOMP, true},
               {BLOCK_TYPE_AAMP, false}, {BLOCK_TYPE_ROL, true}, {BLOCK_TYPE_AND, false}};
  std::vector<int> ids;
  ForEachRow(cases, [&](const Case& c) {
    CBlockObj* b = t.Add(c.nType);
    ASSERT_TRUE(b) << c.nType;
    b->m_pRefBlock[0] = pCounter;
    b->m_nOptH = 1;
    ids.push_back(b->m_nId);
  });
  auto back = SaveAndOpen(t.doc);
  for (size_t i = 0; i < ids.size(); ++i) {
    CBlockObj* b = back->FindBlockByNumber(ids[i]);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->m_pRefBlock[0], cases[i].bResolved ? back->FindBlockByNumber(9000) : nullptr) << cases[i].nType;
    // A reference the type does not take is none: the view would draw a block
    // where the device is sent the constant.
    EXPECT_EQ(b->m_nOptH, cases[i].bResolved ? 1 : 0) << cases[i].nType;
  }
}

// Widgets of an older-series program: both character sets' arrays are kept
// (the file has the hardware part), and a widget whose width is not its
// parameter's takes that width on the 12-column line.
TEST_F(DocFileRoundTripTest, OlderSeriesMessageTextKeepsEightWidgetArraysAndFixesWidths) {
  doctest::TestDoc t(LANGUAGE_FBD, 0x2188);
  CBlockObj* pCounter = t.Add(BLOCK_TYPE_COUNTER);
  auto* pText = static_cast<CBlockMSGTEXT*>(t.Add(BLOCK_TYPE_MSGTEXT));
  ASSERT_TRUE(pCounter && pText);
  CWidget* w = NewWidget(1, 10, pCounter->m_nId, 16);  // parameter 16 is 6 wide
  w->m_nWidth = 2;
  w->m_rect = {100, 16, 120, 32};
  pText->m_aWidgets[0].Add(w);
  pText->m_aWidgets2[2].Add(NewWidget(3, 1, pCounter->m_nId, 16));

  auto back = SaveAndOpen(t.doc);
  auto* pTextBack = static_cast<CBlockMSGTEXT*>(back->FindBlockByNumber(pText->m_nId));
  ASSERT_TRUE(pTextBack);
  ASSERT_EQ(pTextBack->m_aWidgets[0].GetSize(), 1);
  const CWidget* fixed = pTextBack->m_aWidgets[0][0];
  EXPECT_EQ(fixed->m_nColumn, 7);
  EXPECT_EQ(fixed->m_nWidth, 6);
  EXPECT_EQ(fixed->m_rect.left, 70);
  EXPECT_EQ(fixed->m_rect.right, 120);
  ASSERT_EQ(pTextBack->m_aWidgets2[2].GetSize(), 1);
  EXPECT_EQ(pTextBack->m_aWidgets2[2][0]->m_pBlock, back->FindBlockByNumber(pCounter->m_nId));
}

TEST_F(DocFileRoundTripTest, OlderSeriesResolvesOnlyTimerAndCounterReferences) {
  doctest::TestDoc t(LANGUAGE_FBD, 0x2188);
  CBlockObj* pCounter = t.Add(BLOCK_TYPE_COUNTER);  // 9000
  CBlockObj* pTimer = t.Add(BLOCK_TYPE_DPR);        // 9001
  CBlockObj* pTrigger = t.Add(BLOCK_TYPE_THTRG);    // 9002
  pCounter->m_pRefBlock[1] = pTimer;
  pCounter->m_nOptI = 1;
  pTimer->m_pRefBlock[0] = pCounter;
  pTimer->m_nOptH = 1;
  pTrigger->m_pRefBlock[0] = pCounter;
  pTrigger->m_nOptH = 1;
  auto back = SaveAndOpen(t.doc);
  EXPECT_EQ(back->FindBlockByNumber(9000)->m_pRefBlock[1], back->FindBlockByNumber(9001));
  EXPECT_EQ(back->FindBlockByNumber(9001)->m_pRefBlock[0], back->FindBlockByNumber(9000));
  EXPECT_EQ(back->FindBlockByNumber(9002)->m_pRefBlock[0], nullptr) << "not fixed up in the older series";
  EXPECT_EQ(back->FindBlockByNumber(9002)->m_nOptH, 0) << "drawn as the constant it is sent as";
}

}  // namespace
