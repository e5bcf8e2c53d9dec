// The download's read-back: the program an image reads back as, held against
// the program drawn. Each difference names the block or wire and what
// differs; an image whose record disagrees with the wire drawn is refused by
// name, and a sound program is let go.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MessageProgram.h"
#include "image/ReadBack.h"
#include "support/table/Rows.h"

namespace {

using imagetest::AddWidget;
using imagetest::ImageDoc;

// I000 and I001 into the AND gate B0, which drives Q000; a counter B1 from
// I000; the message text B2 shows the counter's value at line 1, column 1.
struct Program {
  Program() {
    i1 = d.Put(BLOCK_TYPE_IN, 100, 0);
    i2 = d.Put(BLOCK_TYPE_IN, 101, 1);
    gate = d.Add(BLOCK_TYPE_AND);
    counter = d.Add(BLOCK_TYPE_COUNTER);
    msg = static_cast<CBlockMSGTEXT*>(d.Add(BLOCK_TYPE_MSGTEXT));
    d.Wire(i1, gate, 0);
    d.Wire(i2, gate, 1);
    d.Wire(gate, d.Put(BLOCK_TYPE_OUT, 600, 0), 0);
    d.Wire(i1, counter, 0);
    d.Wire(i1, msg, 0);
    counter->m_nTime1High = 5;
    AddWidget(msg, 0, 1, 1, counter, 0, 16, 6);
  }
  CWidget* Element() const { return msg->m_aWidgets[0][0]; }
  ImageDoc d;
  CBlockObj *i1, *i2, *gate, *counter;
  CBlockMSGTEXT* msg;
};

// A parameter text of the drawing's kind: a column of lines.
CString ParamText(const CBlockObj* b) { return CString::Formatted(u"On=%d\nOff=%d", b->m_nTime1High, b->m_nTime2High); }

std::string FirstDifference(const CFenraDoc& drawn, const CFenraDoc& back) {
  const auto differences = ReadBackDifferences(drawn, drawn, back, ParamText, 1);
  return differences.empty() ? std::string() : differences.front().strText.ToUtf8();
}

TEST(ReadBack, EachDifferenceNamesTheBlockOrWireAndWhatDiffers) {
  struct Row {
    const char* what;
    std::function<void(Program& drawn, Program& back)> change;
    const char* difference;
  };
  const Row rows[] = {
      {"nothing", [](Program&, Program&) {}, ""},
      {"a type", [](Program&, Program& b) { b.gate->m_nType = BLOCK_TYPE_OR; }, "B0[AND] reads back as [OR]"},
      {"a block lost",
       [](Program&, Program& b) {
         CObList& lines = b.d.doc.m_lineList;
         for (POSITION pos = lines.GetHeadPosition(); pos;) {
           const POSITION at = pos;
           auto* w = static_cast<CConnectLineObj*>(lines.GetNext(pos));
           if (w->m_pDstBlock != b.counter) continue;
           lines.RemoveAt(at);
           delete w;
         }
         b.d.doc.m_blockList.RemoveAt(b.d.doc.m_blockList.Find(b.counter));
         b.d.doc.InvalidateNumberIndex();
         delete b.counter;
       },
       "B1[Up/Down Counter] is missing"},
      {"a block gained", [](Program&, Program& b) { b.d.Add(BLOCK_TYPE_OR); }, "it holds B3[OR], which is not drawn"},
      {"a name", [](Program&, Program& b) { b.gate->m_strName = u"GATE"; },
       "B0 reads back named \"GATE\", drawn \"\""},
      {"a name's trailing blanks", [](Program& d, Program&) { d.gate->m_strName = u"GATE  "; }, "B0 reads back named \"\", drawn \"GATE  \""},
      {"a parameter", [](Program&, Program& b) { b.counter->m_nTime1High = 7; },
       "the parameters of B1 read back \"On=7 / Off=0\", drawn \"On=5 / Off=0\""},
      {"an element moved", [](Program&, Program& b) { b.Element()->m_nColumn = 5; },
       "the message text B2 loses its value element at line 1, column 1 of character set 1"},
      {"an element's value", [](Program&, Program& b) { b.Element()->m_nParamId = 17; },
       "the value element of the message text B2 at line 1, column 1 of character set 1 reads back otherwise"},
      {"an element gained", [](Program&, Program& b) { AddWidget(b.msg, 1, 3, 2, b.counter, 0, 16, 6); },
       "the message text B2 gains a value element at line 3, column 2 of character set 2, which is not drawn"},
      // The page shows an element whatever it names: one naming a block the
      // program no longer holds is drawn, and the device would show none.
      {"an element naming no block lost",
       [](Program& d, Program& b) {
         d.Element()->m_nBlockId = 9050;
         b.Element()->m_nColumn = 0;
       },
       "the message text B2 loses its value element at line 1, column 1 of character set 1"},
      {"a source", [](Program&, Program& b) { b.gate->m_nSrcId[1] = 100; },
       "input 2 of B0 is drawn from I001, but reads back from I000"},
      {"a source lost", [](Program&, Program& b) { b.gate->m_nSrcId[1] = SRC_UNCONNECTED; },
       "input 2 of B0 is drawn from I001, but reads back from nothing"},
      {"an inversion gained", [](Program&, Program& b) { b.gate->m_bPinInvert[0] = TRUE; },
       "input 1 of B0 is drawn plain, but reads back inverted"},
      {"an inversion lost", [](Program& d, Program&) { d.gate->m_bPinInvert[1] = TRUE; },
       "input 2 of B0 is drawn inverted, but reads back plain"},
      {"an output's dot", [](Program&, Program& b) { b.gate->m_bPinInvert[BLOCK_FIRST_OUTPUT] = TRUE; },
       "output 1 of B0 is drawn plain, but reads back inverted"},
      {"two wires into a pin", [](Program& d, Program&) { d.d.Wire(d.i2, d.gate, 0); },
       "2 wires are drawn into input 1 of B0"},
  };
  ForEachRow(rows, [](const Row& r) {
    SCOPED_TRACE(r.what);
    Program drawn, back;
    r.change(drawn, back);
    EXPECT_EQ(FirstDifference(drawn.d.doc, back.d.doc), r.difference);
  });
}

// In the Chinese interface a block's title is the Chinese one, put after its
// reference as the program's block lists put it, once.
TEST(ReadBack, ABlocksTitleReadsAsTheInterfaceGivesIt) {
  const int nSaved = g_nUILanguage;
  g_nUILanguage = UI_LANGUAGE_CHINESE;
  CFenraDoc::InitBlockTypeNames();
  Program drawn, back, gained;
  back.gate->m_nType = BLOCK_TYPE_OR;
  gained.d.Add(BLOCK_TYPE_OR);
  const std::string type = FirstDifference(drawn.d.doc, back.d.doc);
  const std::string more = FirstDifference(drawn.d.doc, gained.d.doc);
  g_nUILanguage = nSaved;
  CFenraDoc::InitBlockTypeNames();
  EXPECT_EQ(type, "B0 [AND (与)] reads back as [OR (或)]");
  EXPECT_EQ(more, "it holds B3 [OR (或)], which is not drawn");
}

// The same program read back without a drawing to measure: the rest is compared.
TEST(ReadBack, WithoutParameterTextsTheRestIsCompared) {
  Program drawn, back;
  back.counter->m_nTime1High = 7;
  EXPECT_TRUE(ReadBackDifferences(drawn.d.doc, drawn.d.doc, back.d.doc).empty());
  back.gate->m_nSrcId[0] = 101;
  const auto differences = ReadBackDifferences(drawn.d.doc, drawn.d.doc, back.d.doc);
  ASSERT_EQ(differences.size(), 1u);
  EXPECT_EQ(differences[0].nBlockId, 9000);
}

// The image of a sound program reads back as drawn; one whose record names
// another source than the wire drawn into the pin is refused, naming both.
TEST(ReadBack, TheImageOfAProgramIsReadBackBeforeItIsSent) {
  {
    Program p;
    ASSERT_TRUE(p.d.rule.EncodeDocument(&p.d.doc).IsOk());
    p.d.rule.FinishForDownload();
    const ImageResult r = p.d.rule.ReadBackAsDrawn(nullptr, ParamText);
    EXPECT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
    EXPECT_TRUE(p.d.rule.GetResult().IsOk());
  }
  Program p;
  p.gate->m_nSrcId[0] = 9500;  // the wire still runs from I000
  ASSERT_TRUE(p.d.rule.EncodeDocument(&p.d.doc).IsOk());
  const ImageResult r = p.d.rule.ReadBackAsDrawn(nullptr, ParamText);
  EXPECT_EQ(r.nError, ImageError::NotAsDrawn);
  EXPECT_EQ(r.nBlockId, 9000);
  EXPECT_EQ(r.strMessage.ToUtf8(),
            "Read back as the device would hold it, the program is not the one drawn: input 1 of B0 is drawn from I000, "
            "but reads back from nothing.");
  EXPECT_EQ(p.d.rule.GetResult().strMessage, r.strMessage);
}

// A wire the editor would refuse is not sent, though the image could hold
// it: the refusal names the wire's ends and why.
TEST(ReadBack, AWireTheEditorRefusesIsNotSent) {
  struct Row {
    const char* what;
    std::function<void(Program&)> wire;
    const char16_t* words;
  };
  const Row rows[] = {
      {"an analog value into an on/off input",
       [](Program& p) { p.d.Wire(p.d.Add(BLOCK_TYPE_AMUX), p.d.Put(BLOCK_TYPE_OUT, 601, 1), 0); },
       u"to input 1 of Q001 [Output], which takes another kind of value"},
      {"an on/off value into an analog output",
       [](Program& p) { p.d.Wire(p.d.Add(BLOCK_TYPE_YT), p.d.Put(BLOCK_TYPE_ANALOGOUT, 4230, 0), 0); },
       u"to input 1 of AQ000"},
      {"a gate into itself", [](Program& p) { p.d.Wire(p.gate, p.gate, 1); }, u"which feeds B0 [AND] into itself"},
  };
  ForEachRow(rows, [](const Row& row) {
    Program p;
    row.wire(p);
    ASSERT_TRUE(p.d.rule.EncodeDocument(&p.d.doc).IsOk());
    const ImageResult r = p.d.rule.ReadBackAsDrawn(nullptr, ParamText);
    EXPECT_EQ(r.nError, ImageError::NotAsDrawn);
    EXPECT_NE(r.strMessage.Find(row.words), -1) << r.strMessage.ToUtf8();
  });
}

// No image to read back: nothing is let go.
TEST(ReadBack, WithoutAnImageNothingIsLetGo) {
  CFenraCoreRule rule;
  EXPECT_EQ(rule.ReadBackAsDrawn(nullptr, {}).nError, ImageError::NoDocument);
}

}  // namespace
