// What the editor lets a user wire is what every door and the download
// take, and what it refuses no door opens. Every type a toolbox of either
// language offers in each series, every input pin that takes a wire, and a
// source of each kind (an on/off and an analog input or contact, a block of
// each kind of value, the power rail, the block itself) are wired through
// the view's own handlers: by the two clicks, through a connector pair drawn
// into the sending connector and out of the receiving one, by cutting the
// wire into a pair and joining it again, at a junction and by dragging a
// wire's output end onto the source with the pointer (onto the rail, too).
// Each program made is saved and opened, pasted into another
// program, undone to its first step and redone to its last, and passed
// through the download's image and its read-back; each wire refused, written
// into a file and into clipboard data, is refused by name there.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "document/ActiveDocument.h"
#include "document/BlockKinds.h"
#include "document/ClipboardRecords.h"
#include "document/DocFile.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "editor/draw_fixture.h"
#include "editor/WorkspaceView.h"
#include "image/FenraCoreRule.h"
#include "platform/ui/WinApp.h"
#include "download_image.h"
#include "shell/DownloadChecks.h"
#include "shell/core/Catalogue.h"

namespace {

constexpr int kRail = -1;  // the power rail as a source
constexpr int kSelf = -2;  // the block's own output as a source

// A program with its window-free view, as a program window holds one.
struct Program {
  Program(int nLanguage, WORD wModel) : scope(&doc) {
    doc.m_bAutoDelete = FALSE;
    doc.m_nLanguage = nLanguage;
    doc.m_hardware.SetModel(wModel);
    doc.m_rcDiagram = {0, 0, 1600, 1200};
    view.SetDocument(&doc);
    view.UpdateScrollSizes();
    if (nLanguage == LANGUAGE_LAD) bus = view.SheetPowerBus();
  }
  ~Program() { view.SetDocument(nullptr); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  CBlockObj* Add(int nType, int x, int y) {
    if (nType == kRail) return bus;
    CBlockObj* b = nType == BLOCK_TYPE_MALE     ? new CBlockMale(nType)
                   : nType == BLOCK_TYPE_FEMALE ? static_cast<CBlockObj*>(new CBlockFemale(nType))
                                                : CreateBlockByType(nType);
    if (!b || !doc.AddBlock(b)) {
      delete b;
      return nullptr;
    }
    b->m_ptPos = {x, y};
    if (!b->m_nWidth) SetNewBlockSize(b);
    return b;
  }
  POINT Pin(CBlockObj* b, int nPin, int y) {
    POINT p{};
    if (b == bus) return {bus->m_ptPos.x + 1, y};
    RECT rc{};
    if (doc.GetPinPoint(&rc, b, nPin)) p = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    return p;
  }
  // The two clicks of the connection tool, from an output to an input;
  // whether a wire was made.
  bool Click(CBlockObj* out, CBlockObj* in, int nPin) {
    const int n = doc.m_lineList.GetCount();
    const POINT q = Pin(in, nPin, 0), p = Pin(out, BLOCK_FIRST_OUTPUT, q.y);
    view.ConnectPins(p.x, p.y, nullptr, -1, FALSE);
    view.ConnectPins(q.x, q.y, nullptr, -1, FALSE);
    view.ResetEditState();
    return doc.m_lineList.GetCount() > n;
  }
  CConnectLineObj* LineBetween(const CBlockObj* a, const CBlockObj* b) {
    for (CObject* o : doc.m_lineList) {
      auto* w = static_cast<CConnectLineObj*>(o);
      if ((w->m_pSrcBlock == a && w->m_pDstBlock == b) || (w->m_pSrcBlock == b && w->m_pDstBlock == a)) return w;
    }
    return nullptr;
  }
  CBlockObj* OfType(int nType) {
    for (CObject* o : doc.m_blockList)
      if (static_cast<CBlockObj*>(o)->m_nType == nType) return static_cast<CBlockObj*>(o);
    return nullptr;
  }
  // What the wires mean: each output feeding each input, the pairs looked
  // through by their numbers.
  std::set<std::tuple<int, int, int, int>> Meaning() {
    std::set<std::tuple<int, int, int, int>> links;
    std::vector<std::tuple<CBlockObj*, int, CBlockObj*, int>> wires;
    for (CObject* o : doc.m_lineList) {
      const auto* w = static_cast<CConnectLineObj*>(o);
      const bool bForward = w->m_nSrcPin >= BLOCK_FIRST_OUTPUT;
      wires.emplace_back(bForward ? w->m_pSrcBlock : w->m_pDstBlock, bForward ? w->m_nSrcPin : w->m_nDstPin,
                         bForward ? w->m_pDstBlock : w->m_pSrcBlock, bForward ? w->m_nDstPin : w->m_nSrcPin);
    }
    for (const auto& [out, nOut, in, nIn] : wires) {
      if (!out || !in || out->m_nType == BLOCK_TYPE_FEMALE) continue;
      if (in->m_nType != BLOCK_TYPE_MALE) {
        links.emplace(out->m_nId, nOut, in->m_nId, nIn);
        continue;
      }
      for (const auto& [o2, n2, i2, m2] : wires)
        if (o2 && i2 && o2->m_nType == BLOCK_TYPE_FEMALE && o2->m_nId == in->m_nId + 2000)
          links.emplace(out->m_nId, nOut, i2->m_nId, m2);
    }
    return links;
  }

  CFenraDoc doc;
  CActiveDocumentScope scope;
  CFenraView view;
  CBlockObj* bus = nullptr;
};

std::string Boxes() {
  std::string out;
  for (const CModalRecord& r : CTestAnswers::Shown(CModalRecord::MessageBox)) out += r.text.ToUtf8() + " | ";
  return out;
}

// The sources of a language: an on/off and an analog one of the I/O page,
// the constant Low and High, a block of each kind of output value, the
// rail, the block itself.
std::vector<int> Sources(int nLanguage) {
  if (nLanguage == LANGUAGE_LAD)
    return {kRail, BLOCK_TYPE_MAKE, BLOCK_TYPE_ACONTACT, BLOCK_TYPE_ACOMP, 805 /* amplifier */, kSelf};
  return {BLOCK_TYPE_IN, BLOCK_TYPE_ANALOGIN, BLOCK_TYPE_LOW, BLOCK_TYPE_HIGH, BLOCK_TYPE_ACOMP, 805, kSelf};
}

bool TakesAWire(const CBlockObj* b, int nPin) {
  return b->m_nPinKind[nPin] != PIN_NONE && GetTypeSlotCodes(b->m_nType)[nPin] == 0;
}

class WireSweep {
 public:
  WireSweep(int nLanguage, WORD wModel) : m_nLanguage(nLanguage), m_wModel(wModel) {}

  void Run() {
    int nTaken = 0, nRefused = 0;
    for (const int nType : downloadimage::ToolboxTypes(m_nLanguage, m_wModel)) {
      std::optional<Program> probe;
      probe.emplace(m_nLanguage, m_wModel);
      CBlockObj* t = probe->Add(nType, 400, 200);
      if (!t) continue;
      m_bTypePastes = PastesIntoAnother(*probe);
      CTestAnswers::Reset();
      for (int nPin = 0; nPin < t->m_nInputs && nPin < BLOCK_MAX_INPUTS; ++nPin) {
        if (!TakesAWire(t, nPin)) continue;
        std::vector<std::pair<int, bool>> answers;  // each source and whether its wire was taken
        for (const int nSource : Sources(m_nLanguage)) {
          if (nSource == kSelf && t->m_nOutputs == 0) continue;
          SCOPED_TRACE(::testing::Message() << "type " << nType << " pin " << nPin << " from " << nSource);
          CTestAnswers::Reset();
          const std::optional<bool> taken = Direct(nType, nPin, nSource);
          if (!taken) continue;
          answers.emplace_back(nSource, *taken);
          if (*taken) {
            ++nTaken;
            CutAndJoin(nType, nPin, nSource);
            Junction(nType, nPin, nSource);
          } else {
            ++nRefused;
            RefusedAtTheDoors(nType, nPin, nSource, false);
            RefusedAtTheDoors(nType, nPin, nSource, true);
          }
          ThroughAPair(nType, nPin, nSource, *taken);
          EXPECT_EQ(Boxes(), "");
          if (::testing::Test::HasFatalFailure()) return;
        }
        // A wire from another source taken, its start moved onto each source.
        for (const auto& [nSource, bTaken] : answers) {
          if (nSource == kSelf) continue;
          SCOPED_TRACE(::testing::Message() << "type " << nType << " pin " << nPin << " moved onto " << nSource);
          for (const auto& [nOther, bOtherTaken] : answers)
            if (bOtherTaken && nOther != nSource && nOther != kSelf) {
              MovedEnd(nType, nPin, nOther, nSource, bTaken);
              break;
            }
          if (::testing::Test::HasFatalFailure()) return;
        }
      }
    }
    EXPECT_GT(nTaken, 20);
    EXPECT_GT(nRefused, 5);
  }

 private:
  struct Made {
    std::unique_ptr<Program> p;
    CBlockObj* source = nullptr;
    CBlockObj* target = nullptr;
  };
  // The source and the target placed; NULL source where it cannot be placed.
  Made Place(int nType, int nSource) {
    Made m;
    m.p = std::make_unique<Program>(m_nLanguage, m_wModel);
    m.target = m.p->Add(nType, 400, 200);
    m.source = nSource == kSelf ? m.target : m.p->Add(nSource, 80, 160);
    m.p->doc.m_undo.SaveSnapshot(&m.p->doc);
    return m;
  }

  // The wire by two clicks; what the program made goes through every door.
  std::optional<bool> Direct(int nType, int nPin, int nSource) {
    Made m = Place(nType, nSource);
    if (!m.source || !m.target) return std::nullopt;
    const bool bTaken = m.p->Click(m.source, m.target, nPin);
    if (bTaken) {
      EXPECT_NE(m.p->LineBetween(m.source, m.target), nullptr);
      ThroughEveryDoor(*m.p, "by two clicks", m_bTypePastes);
    }
    return bTaken;
  }

  // Cut into a pair, both halves wired, then joined again from either end
  // (a wire of the power rail is not cut).
  void CutAndJoin(int nType, int nPin, int nSource) {
    if (nSource == kRail) return;
    for (const int nJoinAt : {BLOCK_TYPE_MALE, BLOCK_TYPE_FEMALE}) {
      Made m = Place(nType, nSource);
      ASSERT_TRUE(m.p->Click(m.source, m.target, nPin));
      const auto meant = m.p->Meaning();
      m.p->view.OnCutJoinConnection();
      m.p->view.SeparateOrJoinAt(drawtest::MiddleOfWire(m.p->LineBetween(m.source, m.target)));
      ASSERT_NE(m.p->OfType(nJoinAt), nullptr) << "the cut made no pair";
      EXPECT_EQ(m.p->Meaning(), meant) << "the cut changed what the wires mean";
      if (nJoinAt == BLOCK_TYPE_MALE) ThroughEveryDoor(*m.p, "cut into a pair", m_bTypePastes);
      const CBlockObj* c = m.p->OfType(nJoinAt);  // Undo and Redo made the blocks anew
      ASSERT_NE(c, nullptr);
      m.p->view.SeparateOrJoinAt({c->m_ptPos.x + 7, c->m_ptPos.y + 5});
      EXPECT_EQ(m.p->OfType(nJoinAt), nullptr) << "the join left the pair";
      EXPECT_EQ(m.p->Meaning(), meant) << "the join changed what the wires mean";
    }
  }

  // The source at a junction: its output wired to the same pin of a second
  // block of the type too.
  void Junction(int nType, int nPin, int nSource) {
    if (nSource == kSelf || nSource == kRail) return;
    Made m = Place(nType, nSource);
    CBlockObj* second = m.p->Add(nType, 400, 500);
    if (!second) return;
    ASSERT_TRUE(m.p->Click(m.source, m.target, nPin));
    EXPECT_TRUE(m.p->Click(m.source, second, nPin)) << "the second branch of a junction";
    ThroughEveryDoor(*m.p, "at a junction", false);  // two of a type may pass a paste's limit
  }

  // A pair placed first: the wire drawn into the sending connector and out
  // of the receiving one, in either order, is taken exactly when the direct
  // wire is.
  void ThroughAPair(int nType, int nPin, int nSource, bool bDirect) {
    for (const bool bSendingFirst : {true, false}) {
      Made m = Place(nType, nSource);
      CBlockObj* male = m.p->Add(BLOCK_TYPE_MALE, 240, 100);
      CBlockObj* female = m.p->Add(BLOCK_TYPE_FEMALE, 300, 300);
      ASSERT_TRUE(male && female);
      bool bIn, bOut;
      if (bSendingFirst) {
        bIn = m.p->Click(m.source, male, 0);
        bOut = m.p->Click(female, m.target, nPin);
      } else {
        bOut = m.p->Click(female, m.target, nPin);
        bIn = m.p->Click(m.source, male, 0);
      }
      EXPECT_EQ(bIn && bOut, bDirect) << (bSendingFirst ? "into the sending connector first" : "out first");
      if (bIn && bOut) ThroughEveryDoor(*m.p, "through a pair drawn", m_bTypePastes);
    }
  }

  // A wire from an accepted source into the pin, its output end dragged by
  // the pointer and dropped on the source's output (on the rail, at the
  // height of a rung's first element standing against it): moved exactly
  // where the direct wire is taken.
  void MovedEnd(int nType, int nPin, int nAccepted, int nSource, bool bDirect) {
    Made m = Place(nType, nSource);
    CBlockObj* bus = m.p->bus;
    CBlockObj* first = m.p->Add(nAccepted, bus ? bus->m_ptPos.x + bus->m_nWidth + 6 : 80, 400);
    if (!first) return;
    ASSERT_TRUE(m.p->Click(first, m.target, nPin));
    CConnectLineObj* w = m.p->LineBetween(first, m.target);
    ASSERT_NE(w, nullptr);
    CFenraView& view = m.p->view;
    view.m_nEditMode = EDIT_MODE_DRAG_WIRE;
    view.m_pCurLine = w;
    w->m_bEndDrag = 1;
    w->m_nDragEnd = w->m_pSrcBlock == first ? -1 : 1;  // the source's end moves
    const POINT at = m.source == bus ? POINT{bus->m_ptPos.x + 1, first->m_ptPos.y + first->m_nHeight / 2}
                                     : m.p->Pin(m.source, BLOCK_FIRST_OUTPUT, m.p->Pin(m.target, nPin, 0).y);
    const auto before = m.p->Meaning();
    view.CheckWireTargetText(at);
    view.FinishEndDrag(at);
    view.m_nEditMode = EDIT_MODE_SELECT;
    view.m_nWireTargetState = 0;
    const bool bMoved = GetWireEnds(*w).pOut == m.source;
    // A move makes exactly what the clicks make; one refused changes nothing.
    EXPECT_EQ(bMoved, bDirect) << "a moved end";
    if (!bMoved) EXPECT_EQ(m.p->Meaning(), before);
    if (bMoved) ThroughEveryDoor(*m.p, "a moved end", m_bTypePastes);
  }

  // Its blocks and their wires (not the rail's, which a copy leaves) copied
  // and pasted into another program of the language and series.
  static std::vector<BYTE> CopyOf(Program& p) {
    p.view.OnEditSelectAll();
    for (CObject* o : p.doc.m_lineList) {
      auto* w = static_cast<CConnectLineObj*>(o);
      if (p.bus && (w->m_pSrcBlock == p.bus || w->m_pDstBlock == p.bus)) p.view.DeselectObject(w);
    }
    std::vector<BYTE> records = p.view.CopySelection();
    p.view.ClearSelection(SELECTION_ALL);
    return records;
  }
  bool PastesIntoAnother(Program& p) {
    const std::vector<BYTE> records = CopyOf(p);
    Program other(m_nLanguage, m_wModel);
    other.view.m_ptLastClick = {40, 40};
    return other.view.PasteRecords(records.data(), records.size()) != FALSE;
  }

  // Saved and opened, pasted into another program (where a block of the
  // type pastes at all: the paste has limits of its own), undone to the first step
  // and redone to the last, and sent: none of them refuses it.
  void ThroughEveryDoor(Program& p, const char* how, bool bPaste = true) {
    SCOPED_TRACE(how);
    const auto meant = p.Meaning();
    {
      CMemFile f;
      WriteDocument(p.doc, f);
      const std::vector<BYTE> bytes = f.Detach();
      CFenraDoc opened;
      CActiveDocumentScope scope(&opened);
      CString error;
      EXPECT_TRUE(ReadDocumentBytes(opened, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
    }
    if (bPaste) EXPECT_TRUE(PastesIntoAnother(p)) << Boxes();
    const int nLast = p.doc.m_undo.GetCurrentIndex();
    int nSteps = 0;
    while (p.doc.m_undo.CanUndo()) {
      p.view.StepHistory(TRUE);
      ++nSteps;
    }
    for (int i = 0; i < nSteps; ++i) p.view.StepHistory(FALSE);
    EXPECT_EQ(p.doc.m_undo.GetCurrentIndex(), nLast);
    EXPECT_EQ(p.Meaning(), meant) << "undone and redone";
    EXPECT_EQ(Boxes(), "");
    // The download's image and its read-back: a refusal may say the program
    // is not complete, never that it is sent otherwise than drawn.
    CFenraCoreRule rule;
    if (m_nLanguage == LANGUAGE_FBD) {
      BuildDownloadImage(&p.doc, &rule);
    } else {
      Program converted(LANGUAGE_FBD, m_wModel);
      if (!converted.view.ConvertLadToFbd(&p.doc)) return;
      BuildDownloadImage(&converted.doc, &rule, &p.doc);
    }
    EXPECT_NE(rule.GetResult().nError, ImageError::NotAsDrawn) << rule.GetResult().strMessage.ToUtf8();
  }

  // A wire from output 10 of out to input nIn of in, as a file holds it.
  static void Lay(Program& p, CBlockObj* out, CBlockObj* in, int nIn) {
    const POINT a = p.Pin(out, BLOCK_FIRST_OUTPUT, 0), z = p.Pin(in, nIn, 0);
    auto* w = new CConnectLineObj;
    w->m_pDocument = &p.doc;
    w->m_pSrcBlock = out;
    w->m_pDstBlock = in;
    w->m_nSrcId = out->m_nId;
    w->m_nDstId = in->m_nId;
    w->m_nSrcPin = BLOCK_FIRST_OUTPUT;
    w->m_nDstPin = nIn;
    w->m_ptStart = a;
    w->m_ptEnd = z;
    for (POINT pt : {a, POINT{a.x + 20, a.y}, POINT{a.x + 20, z.y + 200}, POINT{z.x - 20, z.y + 200},
                     POINT{z.x - 20, z.y}, z})
      w->m_route.Add(pt);
    p.doc.AddLine(w);
    in->m_nSrcId[nIn] = out->m_nId;
    out->m_nSrcId[BLOCK_FIRST_OUTPUT] = in->m_nId;
  }

  // The refused wire as a file and as clipboard data holds it: refused by
  // name at both doors, the program not opened and nothing pasted. The
  // constant Low into an input that takes an analog value reads as that
  // input left open: both doors bring the program in with the input open.
  void RefusedAtTheDoors(int nType, int nPin, int nSource, bool bThroughPair) {
    if (nSource == kRail) return;  // clipboard data hold no wire of the rail; a file's is held apart
    SCOPED_TRACE(bThroughPair ? "through a pair" : "direct");
    Made m = Place(nType, nSource);
    // Wires as a file holds them; the refusal names the block whose input
    // they reach (through a pair, either end of the wire it names).
    std::vector<CString> names = {m.p->doc.FormatBlockReference(m.target)};
    if (bThroughPair) {
      CBlockObj* male = m.p->Add(BLOCK_TYPE_MALE, 240, 100);
      CBlockObj* female = m.p->Add(BLOCK_TYPE_FEMALE, 300, 300);
      ASSERT_TRUE(male && female);
      Lay(*m.p, m.source, male, 0);
      Lay(*m.p, female, m.target, nPin);
      names.push_back(m.p->doc.FormatBlockReference(male));
    } else {
      Lay(*m.p, m.source, m.target, nPin);
    }
    const auto named = [&](const std::string& text) {
      for (const CString& n : names)
        if (text.find(n.ToUtf8()) != std::string::npos) return true;
      return false;
    };
    const bool bOpenInput = nSource == BLOCK_TYPE_LOW;
    // The input of the target's type is open in doc, no wire ending there.
    const auto leftOpen = [&](CFenraDoc& doc) {
      CBlockObj* t = nullptr;
      for (CObject* o : doc.m_blockList)
        if (static_cast<CBlockObj*>(o)->m_nType == nType) t = static_cast<CBlockObj*>(o);
      if (!t) return false;
      for (CObject* o : doc.m_lineList) {
        const WireEnds e = GetWireEnds(*static_cast<CConnectLineObj*>(o));
        if (e.pIn == t && e.nInPin == nPin) return false;
      }
      return t->m_nSrcId[nPin] == SRC_UNCONNECTED;
    };
    {
      CMemFile f;
      WriteDocument(m.p->doc, f);
      const std::vector<BYTE> bytes = f.Detach();
      CFenraDoc opened;
      CActiveDocumentScope scope(&opened);
      CString error;
      if (bOpenInput) {
        EXPECT_TRUE(ReadDocumentBytes(opened, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
        EXPECT_TRUE(leftOpen(opened)) << "a file";
      } else {
        EXPECT_FALSE(ReadDocumentBytes(opened, bytes.data(), bytes.size(), &error)) << "a file";
        EXPECT_TRUE(named(error.ToUtf8())) << error.ToUtf8();
      }
    }
    // This program's own copy, and another client's data.
    for (const bool bOwn : {true, false}) {
      SCOPED_TRACE(bOwn ? "its own copy" : "another client's data");
      const std::vector<BYTE> records =
          bOwn ? CopyOf(*m.p) : WriteClipboardRecords(m.p->doc.m_blockList, m.p->doc.m_lineList, m.p->doc.m_commentList);
      Program other(m_nLanguage, m_wModel);
      other.view.m_ptLastClick = {40, 40};
      // Refused by name, or pasted without the wiring refused (a ladder's
      // paste leaves out what it cannot connect, and asks of another
      // client's data).
      if (other.view.PasteRecords(records.data(), records.size(), bOwn)) {
        if (bOpenInput) {
          EXPECT_TRUE(leftOpen(other.doc)) << "clipboard data";
        } else {
          EXPECT_EQ(m_nLanguage, LANGUAGE_LAD) << "clipboard data";
          EXPECT_LT(other.doc.m_lineList.GetCount(), bThroughPair ? 2 : 1) << "the refused wiring came along";
        }
      } else if (bOpenInput) {
        EXPECT_FALSE(m_bTypePastes) << Boxes();
      } else if (m_bTypePastes && (bOwn || m_nLanguage == LANGUAGE_FBD)) {
        EXPECT_TRUE(named(Boxes())) << Boxes();
      }
      CTestAnswers::Reset();
    }
  }

  int m_nLanguage;
  WORD m_wModel;
  bool m_bTypePastes = true;
};

class WireSweepTest : public downloadimage::WithAnswers<::testing::TestWithParam<std::tuple<int, WORD>>> {};

}  // namespace

TEST_P(WireSweepTest, WhatTheEditorWiresEveryDoorTakesAndWhatItRefusesNoneOpens) {
  WireSweep(std::get<0>(GetParam()), std::get<1>(GetParam())).Run();
}

// One model of each series the Hardware page offers, in both languages.
INSTANTIATE_TEST_SUITE_P(EverySeries, WireSweepTest,
                         ::testing::Combine(::testing::Values(LANGUAGE_FBD, LANGUAGE_LAD),
                                            ::testing::Values(WORD{0x1188}, WORD{0x2188}, WORD{0x5188}, WORD{0x5288},
                                                              WORD{0x6188})),
                         [](const ::testing::TestParamInfo<std::tuple<int, WORD>>& info) {
                           char name[32];
                           std::snprintf(name, sizeof name, "%s_%04X",
                                         std::get<0>(info.param) == LANGUAGE_LAD ? "Ladder" : "Diagram",
                                         std::get<1>(info.param));
                           return std::string(name);
                         });
