// What a message text's cells and on/off texts carry to the device: one rule
// (MessageSetCarries, OnOffTextCarries) that the download, opening a file and
// a paste ask; and the read-back, which names any character that comes back
// otherwise than drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageProgram.h"
#include "SavedProgram.h"
#include "document/DocFile.h"
#include "document/MessageElements.h"
#include "image/ReadBack.h"
#include "messagetext/core/CellCharacters.h"
#include "support/table/Rows.h"

namespace {

using imagetest::ImageDoc;
using imagefields::Cell;

TEST(MessageCharacters, EachSetCarriesWhatItsCellsShowAsDrawn) {
  const struct Row {
    int nCharSet;
    char16_t ch;
    bool bCarried;
  } rows[] = {
      {0, u'A', true},      {1, u'A', true},      {2, u'A', true},       // plain letters in every set
      {0, u'\u4E2D', true}, {1, u'\u4E2D', true},                      // 中 in both Chinese sets
      {0, u'\u4EEC', true}, {1, u'\u4EEC', false},                     // 们: not in the Traditional code page
      {1, u'\u5011', true}, {0, u'\u5011', true},                      // 們
      {0, u'\u20AC', true}, {1, u'\u2103', true},                      // special characters
      {0, u'\u0E01', false}, {1, u'\u0E01', false}, {2, u'\u0E01', true},  // a Thai letter: no Chinese code page has it
      {0, u'\x07', false},  {2, u'\x07', false},                       // a control character
  };
  ForEachRow(rows, [](const Row& r) { EXPECT_EQ(MessageSetCarries(r.nCharSet, r.ch), r.bCarried); });
  EXPECT_TRUE(OnOffTextCarries(u'O'));
  EXPECT_TRUE(OnOffTextCarries(u'\u00E9'));
  EXPECT_FALSE(OnOffTextCarries(u'\u958B'));  // 開: two bytes, the record holds one a cell
  EXPECT_FALSE(OnOffTextCarries(u'\u5F00'));  // 开: its low byte 0 would end the text
  EXPECT_FALSE(OnOffTextCarries(0));
}

// A newer program whose message text B2 holds "? 們 OK"-like text in the
// Traditional set 2 and an on/off text on Q1 in set 1.
struct Texts {
  Texts() {
    imagetest::BuildNewerMessages(d);
    msg = static_cast<CBlockMSGTEXT*>(d.doc.FindBlockByNumber(9002));
    for (CWidget* w : msg->m_aWidgets[2])
      if (w->m_nKind == WIDGET_ONOFF) onoff = w;
  }
  ImageDoc d;
  CBlockMSGTEXT* msg = nullptr;
  CWidget* onoff = nullptr;
};

// The download refuses, by name, a character its set or its record cannot
// carry: nothing is sent as "?" or cut at a 0.
TEST(MessageCharacters, TheDownloadRefusesACharacterItsSetOrRecordCannotCarry) {
  const struct Row {
    const char* what;
    void (*change)(Texts&);
    const char* refusal;
  } rows[] = {
      {"们 in the Traditional set", [](Texts& t) { Cell(*t.msg, 1, 4, 3) = u"\u4EEC"; },
       "The message text B2 (line 4, column 3 of character set 2) holds \"\u4EEC\", which its character set cannot show."},
      {"開 in an on/off text", [](Texts& t) { t.onoff->m_strStateText[2][1] = u"\u958B"; },
       "The on/off text of the message text B2 (line 3, column 1) holds \"\u958B\", which its record cannot carry."},
      {"开 in an on/off text", [](Texts& t) { t.onoff->m_strStateText[1][4] = u"\u5F00"; },
       "The on/off text of the message text B2 (line 3, column 1) holds \"\u5F00\", which its record cannot carry."},
  };
  ForEachRow(rows, [](const Row& r) {
    SCOPED_TRACE(r.what);
    Texts t;
    t.d.Encode();  // sound as built
    r.change(t);
    const ImageResult result = t.d.rule.EncodeDocument(&t.d.doc);
    EXPECT_EQ(result.nError, ImageError::MessageText);
    EXPECT_EQ(result.strMessage.ToUtf8(), r.refusal);
  });
}

// Opening a file puts back, as the page would, what no cell can carry: the
// cell emptied, an on/off text's cell a blank, each with a word; the
// program then downloads.
TEST(MessageCharacters, AFileBringingWhatNoCellCarriesIsPutBackWithAWord) {
  Texts t;
  Cell(*t.msg, 1, 4, 3) = u"\u4EEC";
  t.onoff->m_strStateText[2][1] = u"\u958B";
  const std::vector<BYTE> file = savedprogram::Saved(t.d.doc);
  std::vector<std::string> words;
  SetWidgetLeftOutNotice([&](const CString& line) { words.push_back(line.ToUtf8()); });
  ImageDoc opened;
  CString error;
  ASSERT_TRUE(ReadDocumentBytes(opened.doc, file.data(), file.size(), &error)) << error.ToUtf8();
  SetWidgetLeftOutNotice(nullptr);
  const std::vector<std::string> expected = {
      "An on/off text of the message text B2 (line 3, column 1) holds \"\u958B\", which its record cannot carry: a "
      "blank takes its place.",
      "The message text B2 (line 4, column 3 of character set 2) holds \"\u4EEC\", which its character set cannot "
      "show: the cell is emptied."};
  EXPECT_EQ(words, expected);
  auto* msg = static_cast<CBlockMSGTEXT*>(opened.doc.FindBlockByNumber(9002));
  ASSERT_NE(msg, nullptr);
  EXPECT_TRUE(Cell(*msg, 1, 4, 3).IsEmpty());
  EXPECT_EQ(Cell(*msg, 1, 4, 1), CString(u"\u9AD4"));  // what the set carries stays
  EXPECT_EQ(msg->m_aWidgets[2][0]->m_strStateText[2][1], CString(u" "));
  opened.Encode();
}

// The read-back names every character of a message text that comes back
// otherwise than drawn (a cell of either set, an on/off text's cell), and of
// the program's name and password.
TEST(MessageCharacters, TheReadBackNamesEveryCharacterThatComesBackOtherwise) {
  const struct Row {
    const char* what;
    void (*change)(Texts&);
    const char* difference;
  } rows[] = {
      {"nothing", [](Texts&) {}, ""},
      {"a letter", [](Texts& t) { Cell(*t.msg, 0, 1, 1) = u"U"; },
       "the message text B2 at line 1, column 1 of character set 1 reads back \"U\", drawn \"T\""},
      {"a cell emptied", [](Texts& t) { Cell(*t.msg, 1, 4, 1).Empty(); },
       "the message text B2 at line 4, column 1 of character set 2 reads back \" \", drawn \"\u9AD4\""},
      {"an on/off text", [](Texts& t) { t.onoff->m_strStateText[1][8] = u"z"; },
       "the on/off text of the message text B2 at line 3, column 1 of character set 1 reads back \"bcdefghz / "
       "BCDEFGHI\", drawn \"bcdefghi / BCDEFGHI\""},
      {"the program name", [](Texts& t) { t.d.doc.m_strProgramName = u"Pump"; },
       "the program name reads back \"Pump\", drawn \"\""},
      {"the password", [](Texts& t) { t.d.doc.m_strPassword = u"ABCDEFGH"; },
       "the program's password reads back otherwise than it is set"},
      {"an on/off text cut", [](Texts& t) { t.onoff->m_strStateText[2][3].Empty(); },
       "the on/off text of the message text B2 at line 3, column 1 of character set 1 reads back \"bcdefghi / "
       "BC\", drawn \"bcdefghi / BCDEFGHI\""},
  };
  ForEachRow(rows, [](const Row& r) {
    SCOPED_TRACE(r.what);
    Texts drawn, back;
    r.change(back);
    const auto differences = ReadBackDifferences(drawn.d.doc, drawn.d.doc, back.d.doc, {}, 1);
    EXPECT_EQ(differences.empty() ? std::string() : differences.front().strText.ToUtf8(), r.difference);
  });
}

}  // namespace
