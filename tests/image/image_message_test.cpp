// Message texts through the image: byte layouts written by the encoder and
// the texts and value elements the decoder rebuilds from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ImageRoundTrip.h"
#include "MessageProgram.h"
#include "support/table/Rows.h"
#include "document/MessageElements.h"
#include "image/MessageTextCodes.h"
#include "messagetext/core/ParamCatalogue.h"

using namespace imagetest;

namespace {

CBlockMSGTEXT* Message(CFenraDoc& doc, int nId) {
  return dynamic_cast<CBlockMSGTEXT*>(doc.FindBlockByNumber(nId));
}

const CWidget* WidgetAt(CBlockMSGTEXT* pMsg, int nSet, int nLine, int nIndex) {
  const auto& list = imagefields::Widgets(*pMsg, nSet, nLine);
  return nIndex < list.GetSize() ? list[nIndex] : nullptr;
}

}  // namespace

TEST(ImageMessages, NewerSeriesLayout) {
  ImageDoc d;
  BuildNewerMessages(d);
  d.Encode();
  const BYTE* m = d.rule.GetMessages();
  ASSERT_NE(m, nullptr);
  // Line 1 of set 1: 'T' single, degree Celsius code 21, euro 14, then the
  // GBK bytes of 中 (D6 D0) as one word and a space word whose type stays 0xFF.
  EXPECT_EQ(Hex(m, 6), "01 01 01 01 61 FF");
  EXPECT_EQ(Hex(m + 256, 12), "54 00 3D 00 15 00 0E 00 D0 D6 20 00");
  // The counter value element at column 9: code 2, function code 43, B0 at position 0.
  EXPECT_EQ(Hex(m + 8, 4), "02 2B 00 00");
  EXPECT_EQ(Hex(m + 15, 1), "03");  // the current time
  EXPECT_EQ(Hex(m + 32, 4), "07 01 01 80");  // AI2 (index 1)
  EXPECT_EQ(Hex(m + 37, 3), "0E 01 A0");     // AM2
  EXPECT_EQ(Hex(m + 32 + 13, 2), "A9 00");    // the first bar of set 1
  EXPECT_EQ(Hex(m + 1024, 10), "01 00 10 00 E8 03 CE FF 00 05");
  EXPECT_EQ(Hex(m + 64, 4), "08 00 00 50");  // on/off of Q1
  EXPECT_EQ(Hex(m + 640, 16), "62 63 64 65 66 67 68 69 42 43 44 45 46 47 48 49");
  // Byte 27 of line 1 the ticker mode, 29 and 30 the sets enabled.
  EXPECT_EQ(Hex(m + 27, 4), "01 00 01 01");
  // The scope of set 2 fills lines 1-3 of its records.
  EXPECT_EQ(Hex(m + 128, 12), "0B 00 00 00 0A 01 F4 01 0C FE 19 00");
  EXPECT_EQ(Hex(m + 160, 2), "1B 00");
  EXPECT_EQ(Hex(m + 192, 2), "2B 00");
  // The graph of the second message in all four line records of set 1.
  EXPECT_EQ(Hex(m + 1280 + 2, 3), "DD 00 05");
  EXPECT_EQ(Hex(m + 1280 + 96 + 2, 3), "DD 03 05");
}

TEST(ImageMessages, OlderSeriesLayout) {
  ImageDoc d(kOlderModel);
  BuildOlderMessages(d);
  d.Encode();
  // Line 1: the element code 2 at column 4 (c = 3), B0, the on-delay's
  // function code 33, position 1; the text without the covered cells.
  EXPECT_EQ(d.Section("C", 0, 16), "02 03 00 00 21 01 00 41 42 5B 73 5B 00 00 00 00");
  EXPECT_EQ(d.Section("C", 16, 16), "03 01 5B 5B 4F 4B 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(d.Section("C", 32, 16), "01 00 50 75 6D 70 5B 5F 32 60 7B 78 5B 5B 00 00");
  // The random generator's position is stored one higher.
  EXPECT_EQ(d.Section("C", 48, 8), "02 00 02 00 30 01 00 65");
}

TEST(ImageMessages, RoundTripInBothSeries) {
  {
    ImageDoc d;
    BuildNewerMessages(d);
    ExpectRoundTrip(&d.doc);
  }
  {
    ImageDoc d(kOlderModel);
    BuildOlderMessages(d);
    ExpectRoundTrip(&d.doc);
  }
}

TEST(ImageMessages, DecodedElementsOfEveryKind) {
  ImageDoc d;
  BuildNewerMessages(d);
  const ImageBytes image = EncodeImage(&d.doc);
  CFenraDoc doc;
  CActiveDocumentScope scope(&doc);
  ASSERT_TRUE(DecodeInto(image, &doc).IsOk());
  CBlockMSGTEXT* msg = Message(doc, 9002);
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(imagefields::Cell(*msg, 0, 1, 3), CString(u'\u2103', 1));
  EXPECT_EQ(imagefields::Cell(*msg, 0, 1, 4), CString(u'\u20AC', 1));
  EXPECT_EQ(imagefields::Cell(*msg, 0, 1, 5), CString(u'\u4E2D', 1));
  EXPECT_TRUE(imagefields::Cell(*msg, 0, 1, 6).IsEmpty());
  EXPECT_EQ(imagefields::Cell(*msg, 1, 4, 1), CString(u'\u9AD4', 1));
  const struct { int nSet, nLine, nIndex, nKind, nBlock, nParam, nWidth; } kExpected[] = {
      {0, 1, 0, 0, 9000, 16, 6},                 // counter value, position 0
      {0, 1, 1, WIDGET_PARAM, 9002, 34, 8},      // the message's current time
      {0, 2, 0, WIDGET_PARAM, 4001, 131, 4},     // AI2
      {0, 2, 1, WIDGET_PARAM, 4289, 137, 7},     // AM2
      {0, 2, 2, WIDGET_BAR, 9001, 29, 6},        // bar of value index 1
      {0, 3, 0, WIDGET_ONOFF, 600, 133, 8},      // Q1's on/off text
      {0, 4, 0, WIDGET_TIME, 9001, 28, 11},      // time
      {1, 1, 0, WIDGET_SCOPE, 9000, 16, 12},     // scope
      {1, 2, 0, WIDGET_POINTER, 9001, 30, 12},   // pointer
  };
  ForEachRow(kExpected, [&](const auto& e) {
    SCOPED_TRACE(::testing::Message() << "set " << e.nSet << " line " << e.nLine << " #" << e.nIndex);
    const CWidget* w = WidgetAt(msg, e.nSet, e.nLine, e.nIndex);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_nKind, e.nKind);
    EXPECT_EQ(w->m_nBlockId, e.nBlock);
    ASSERT_NE(w->m_pBlock, nullptr);
    EXPECT_EQ(w->m_pBlock->m_nId, e.nBlock);
    EXPECT_EQ(w->m_nParamId, e.nParam);
    EXPECT_EQ(w->m_nWidth, e.nWidth);
  });
  EXPECT_EQ(WidgetAt(msg, 0, 3, 0)->m_strStateText[2][1], CString(_T("B")));
  EXPECT_EQ(WidgetAt(msg, 1, 1, 0)->m_nOption, 25);
  EXPECT_EQ(doc.m_nScopeTime, 25);
  const CWidget* graph = WidgetAt(Message(doc, 9003), 0, 1, 0);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->m_nKind, WIDGET_GRAPH);
  EXPECT_EQ(graph->m_nOption, 5);
  EXPECT_EQ(imagefields::Widgets(*Message(doc, 9003), 0, 2).GetSize(), 0);  // one graph, in line 1
}

// An upload reads the parameter names itself: its elements and data log
// items keep theirs though no page that fills the names ran before it, and
// each element comes back with the text its insertion gave it.
TEST(ImageMessages, ReadBackElementsAndDataLogItemsKeepTheirParameterNames) {
  for (const WORD wModel : {kNewerModel, kOlderModel}) {
    const bool bOlder = wModel == kOlderModel;
    SCOPED_TRACE(bOlder ? "older" : "newer");
    ImageDoc d(wModel);
    if (bOlder) {
      BuildOlderMessages(d);
    } else {
      BuildNewerMessages(d);
      // An astronomical clock's time zone, which an element names "Time Z".
      AddWidget(Message(d.doc, 9002), 0, 3, 12, d.Add(412), 2, 77, 4);
      auto* log = static_cast<CBlockDataLog*>(d.Add(BLOCK_TYPE_DATALOG));
      DataLogItem item;
      item.m_nBlockId = 9000;  // the counter
      item.m_pBlock = d.doc.FindBlockByNumber(9000);
      log->m_aItems.Add(item);
      log->m_nTime1High = 1;
    }
    const ImageBytes image = EncodeImage(&d.doc);
    g_parameterNames.RemoveAll();
    CFenraDoc doc;
    CActiveDocumentScope scope(&doc);
    ASSERT_TRUE(DecodeInto(image, &doc).IsOk());
    const struct { int nMsg, nSet, nLine, nIndex; const char16_t* pszName; } kNewer[] = {
        {9002, 0, 1, 0, u"Counter"}, {9002, 0, 1, 1, u"Current Time"}, {9002, 0, 2, 2, u"Ay,Amplified"},
        {9002, 0, 3, 1, u"Time Z"}, {9002, 1, 1, 0, u"Counter"}},
      kOlder[] = {{9001, 0, 1, 0, u"On-Delay"}, {9001, 0, 2, 0, u"Current Time"},
                  {9001, 0, 4, 0, u"Max. On Delay(TH)"}};
    for (const auto& e : bOlder ? std::vector(std::begin(kOlder), std::end(kOlder))
                                : std::vector(std::begin(kNewer), std::end(kNewer))) {
      SCOPED_TRACE(::testing::Message() << "set " << e.nSet << " line " << e.nLine << " #" << e.nIndex);
      CBlockMSGTEXT* msg = Message(doc, e.nMsg);
      ASSERT_NE(msg, nullptr);
      const CWidget* w = WidgetAt(msg, e.nSet, e.nLine, e.nIndex);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->m_strText.ToUtf8(), CString(e.pszName).ToUtf8());
    }
    if (!bOlder) {
      const CBlockDataLog* log = nullptr;
      for (CObject* p : doc.m_blockList)
        if (auto* l = dynamic_cast<CBlockDataLog*>(p)) log = l;
      ASSERT_NE(log, nullptr);
      ASSERT_EQ(log->m_aItems.GetSize(), 1);
      EXPECT_FALSE(log->m_aItems[0].m_strParamText.IsEmpty());
    }
  }
}

// A message block numbered before the blocks its elements show still ends
// with every element resolved.
TEST(ImageMessages, ElementsOfLaterBlocksAreResolved) {
  ImageDoc d;
  auto* msg = static_cast<CBlockMSGTEXT*>(d.Add(BLOCK_TYPE_MSGTEXT));
  CBlockObj* counter = d.Add(BLOCK_TYPE_COUNTER);
  CWidget* bar = AddWidget(msg, 0, 1, 1, counter, WIDGET_BAR, 16, 4);
  bar->m_nMaxValue = 10;
  const ImageBytes image = EncodeImage(&d.doc);
  CFenraDoc doc;
  CActiveDocumentScope scope(&doc);
  ASSERT_TRUE(DecodeInto(image, &doc).IsOk());
  CBlockMSGTEXT* back = Message(doc, 9000);
  const CWidget* w = WidgetAt(back, 0, 1, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_pBlock, doc.FindBlockByNumber(9001));
  EXPECT_EQ(w->m_nParamId, 16);
  EXPECT_EQ(back->m_bVisited, 0);
}

// The acknowledge bit and the priority of a message record: 0xFF is priority
// 127 with the acknowledge, as the device reads it.
TEST(ImageMessages, PriorityAndAcknowledge) {
  const struct { int nAck, nPriority; const char* byte; } kCases[] = {
      {0, 3, "03"}, {1, 15, "8F"}, {0, 127, "7F"}, {1, 127, "FF"}};
  ForEachRow(kCases, [&](const auto& k) {
    SCOPED_TRACE(k.byte);
    ImageDoc d;
    CBlockObj* msg = d.Add(BLOCK_TYPE_MSGTEXT);
    imagefields::ParMode(*msg) = k.nAck;
    imagefields::ParCount(*msg) = k.nPriority;
    d.Encode();
    EXPECT_EQ(Hex(d.rule.GetProgram() + 4, 1), k.byte);
    const ImageBytes image = EncodeImage(&d.doc);
    CFenraDoc doc;
    CActiveDocumentScope scope(&doc);
    ASSERT_TRUE(DecodeInto(image, &doc).IsOk());
    EXPECT_EQ(imagefields::ParMode(*doc.FindBlockByNumber(9000)), k.nAck);
    EXPECT_EQ(imagefields::ParCount(*doc.FindBlockByNumber(9000)), k.nPriority);
  });
}

// A bar graph, scale time, scope or pointer shows entry m_nValueIndex of its
// block type's graphic list; the image codes that value from its own table.
// The two agree for every type and index, so that an element the program
// keeps for its graphic list is one the download can send.
TEST(ImageMessages, GraphicListsAndValueCodesAgree) {
  for (int nType = 300; nType < 1000; ++nType) {
    const INT_PTR nGraphics = GetGraphicParams(nType).GetSize();
    for (int i = -1; i <= 4; ++i) {
      SCOPED_TRACE(::testing::Message() << "type " << nType << ", value " << i);
      BYTE byCode = 0, byFlag = 0;
      EXPECT_EQ(GetWidgetValueCode(nType, i, &byCode, &byFlag) != FALSE, i >= 0 && i < nGraphics);
    }
  }
}

// A two-cell character whose cells a value element's bytes lie over (its
// first cell, or both) is read back as the character sent, so that the
// program read back sends the same message.
TEST(ImageMessages, TwoCellCharacterUnderAValueElementReadsBackAsSent) {
  const struct { int nColumn; const char* name; } kCases[] = {{5, "its first cell under the element"},
                                                              {2, "both cells under the element"}};
  ForEachRow(kCases, [&](const auto& k) {
    SCOPED_TRACE(k.name);
    ImageDoc d;
    d.doc.m_nCharSet1 = 0;
    CBlockObj* counter = d.Add(BLOCK_TYPE_COUNTER);
    auto* msg = static_cast<CBlockMSGTEXT*>(d.Add(BLOCK_TYPE_MSGTEXT));
    SetText(msg, 0, 1, k.nColumn, u"\u4E2D");
    AddWidget(msg, 0, 1, 1, counter, 0, 16, 6);
    const ImageBytes image = EncodeImage(&d.doc);
    ASSERT_FALSE(image.messages.empty());
    CFenraDoc doc;
    CActiveDocumentScope scope(&doc);
    ASSERT_TRUE(DecodeInto(image, &doc).IsOk());
    EXPECT_EQ(imagefields::Cell(*Message(doc, 9001), 0, 1, k.nColumn), CString(u"\u4E2D"));
    EXPECT_TRUE(EncodeImage(&doc) == image);
  });
}

// An element whose record bytes lie on its line while the cells the device
// shows it in run past the line's 24 (an image no download of this program
// writes) is left out of the rebuilt program with the word opening a file
// gives, and the program read back is sent again; one that ends on the last
// cell is read back where it lies. Each element is written at column 1 of
// line 1 and its record moved to the row's column.
TEST(ImageMessages, AnUploadedElementPastItsLineIsLeftOutWithAWord) {
  struct Row {
    const char* name;
    int nKind, nParamId, nWidth, nBytes, nColumn;
    bool bKept;
  };
  const Row rows[] = {
      {"value of 6 cells, ends on 24", 0, 16, 6, 4, 19, true},
      {"value of 6 cells, its 4 bytes on the line", 0, 16, 6, 4, 20, false},
      {"own time of 8 cells, ends on 24", WIDGET_PARAM, 34, 8, 1, 17, true},
      {"own time of 8 cells, its byte on the last cell", WIDGET_PARAM, 34, 8, 1, 24, false},
      {"on/off text, ends on 24", WIDGET_ONOFF, 133, 8, 4, 17, true},
      {"on/off text, its 4 bytes on the line", WIDGET_ONOFF, 133, 8, 4, 21, false},
      {"scale time, ends on 24", WIDGET_TIME, 28, 11, 7, 14, true},
      {"scale time, its 7 bytes on the line", WIDGET_TIME, 28, 11, 7, 18, false},
      {"graph, ends on 24", WIDGET_GRAPH, -1, 12, 3, 13, true},
      {"graph, its 3 bytes on the line", WIDGET_GRAPH, -1, 12, 3, 22, false},
  };
  std::vector<std::string> words;
  SetWidgetLeftOutNotice([&](const CString& line) { words.push_back(line.ToUtf8()); });
  ForEachRow(rows, [&](const Row& r) {
    SCOPED_TRACE(r.name);
    words.clear();
    ImageDoc d;
    d.Add(BLOCK_TYPE_COUNTER);
    CBlockObj* comp = d.Add(BLOCK_TYPE_ACOMP);
    auto* msg = static_cast<CBlockMSGTEXT*>(d.Add(BLOCK_TYPE_MSGTEXT));
    CBlockObj* q1 = d.Put(BLOCK_TYPE_OUT, 600, 0);
    CBlockObj* shown = r.nKind == WIDGET_ONOFF ? q1 : r.nKind == WIDGET_GRAPH ? nullptr : r.nParamId == 34 ? msg : comp;
    if (r.nKind == 0) shown = d.doc.FindBlockByNumber(9000);
    AddWidget(msg, 0, 1, 1, shown, r.nKind, r.nParamId, r.nWidth);
    ImageBytes image = EncodeImage(&d.doc);
    ASSERT_FALSE(image.messages.empty());
    // Set 1 of the only message, from line 1: a graph's record on each of its lines.
    for (int l = 0; l < (r.nKind == WIDGET_GRAPH ? 4 : 1); ++l) {
      BYTE* rec = image.messages.data() + MSG_LINE_RECORD * l;
      const std::vector<BYTE> element(rec, rec + r.nBytes);
      std::fill(rec, rec + r.nBytes, MSG_CELL_SINGLE);
      std::copy(element.begin(), element.end(), rec + r.nColumn - 1);
    }
    CFenraDoc doc;
    CActiveDocumentScope scope(&doc);
    const ImageResult read = DecodeInto(image, &doc);
    ASSERT_TRUE(read.IsOk()) << read.strMessage.ToUtf8();
    CBlockMSGTEXT* back = Message(doc, msg->m_nId);
    ASSERT_NE(back, nullptr);
    const CWidget* w = WidgetAt(back, 0, 1, 0);
    if (r.bKept) {
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->m_nColumn, r.nColumn);
      EXPECT_TRUE(words.empty()) << words.front();
    } else {
      EXPECT_EQ(w, nullptr);
      EXPECT_EQ(words, std::vector<std::string>{CString::Formatted(u"A value element of the message text B2 (line 1, "
                                                                   u"column %d) does not fit its line: it is left out.",
                                                                   r.nColumn)
                                                    .ToUtf8()});
    }
    CString error;
    EXPECT_FALSE(EncodeImage(&doc, &error).sections.empty()) << error.ToUtf8();
  });
  SetWidgetLeftOutNotice(nullptr);
}
