// What a message text's cells and on/off texts carry to the device: one rule
// (MessageSetCarries, OnOffTextCarries) that the download, opening a file and
// a paste ask; and the read-back, which names any character that comes back
// otherwise than drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MessageProgram.h"
#include "ImageRoundTrip.h"
#include "SavedProgram.h"
#include "document/DocFile.h"
#include "document/docfile_util.h"
#include "document/MessageElements.h"
#include "image/MessageTextCodes.h"
#include "image/ReadBack.h"
#include "messagetext/core/CellCharacters.h"
#include "platform/core/CodePage.h"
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
  // Asked again (each set's answers are kept once asked), the same.
  for (int nAsk = 0; nAsk < 2; ++nAsk)
    ForEachRow(rows, [](const Row& r) { EXPECT_EQ(MessageSetCarries(r.nCharSet, r.ch), r.bCarried); });
  EXPECT_TRUE(OnOffTextCarries(u'O'));
  EXPECT_FALSE(OnOffTextCarries(u'\u00E9'));  // é: one byte, but no set shows it so
  EXPECT_FALSE(OnOffTextCarries(0x7F));
  EXPECT_FALSE(OnOffTextCarries(u'\u958B'));  // 開: two bytes, the record holds one a cell
  EXPECT_FALSE(OnOffTextCarries(u'\u5F00'));  // 开: its low byte 0 would end the text
  EXPECT_FALSE(OnOffTextCarries(0));
}

// The ten special characters and their LCD codes 14-23, both ways (the
// lowest of them, ±, too); any other character or code has none.
TEST(MessageCharacters, SpecialCharactersAndTheirCodes) {
  for (int nCode = 14; nCode <= 23; ++nCode) {
    const WCHAR ch = SpecialCharOfCode(nCode);
    ASSERT_NE(ch, 0) << nCode;
    EXPECT_EQ(SpecialCharCode(ch), nCode);
  }
  EXPECT_EQ(SpecialCharCode(u'\u00B1'), 20);
  for (const WCHAR ch : {u'\0', u'A', u'\x7F', u'\u00B0', u'\u00B2', u'\u4E2D', u'\u25A1'})
    EXPECT_EQ(SpecialCharCode(ch), 0) << static_cast<int>(ch);
  EXPECT_EQ(SpecialCharOfCode(13), 0);
  EXPECT_EQ(SpecialCharOfCode(24), 0);
}

// A cell goes to the device as its set shows it: a plain character or a
// special one (by its LCD code) in a word of its own, any other one a Chinese
// set carries as the two bytes its code page writes, in the set of others
// the character itself. Every special character, and characters past the
// plain ones that are none, in each kind of set.
TEST(MessageCharacters, EachCellIsSentAsItsSetShowsIt) {
  std::vector<char16_t> chars = {u' ', u'A', u'~', u'\u00B0', u'\u00E9', u'\u4E2D'};
  for (int nCode = 14; nCode <= 23; ++nCode) chars.push_back(static_cast<char16_t>(SpecialCharOfCode(nCode)));
  for (const int nCharSet : {0, 1, 2})
    for (const char16_t ch : chars) {
      if (!MessageSetCarries(nCharSet, ch)) continue;
      SCOPED_TRACE(testing::Message() << "set " << nCharSet << ", character " << static_cast<int>(ch));
      ImageDoc d;
      d.doc.m_nCharSet1 = nCharSet;
      auto* msg = static_cast<CBlockMSGTEXT*>(d.Add(BLOCK_TYPE_MSGTEXT));
      Cell(*msg, 0, 1, 1) = CString(ch, 1);
      ASSERT_TRUE(d.Encode().IsOk()) << d.rule.GetResult().strMessage.ToUtf8();
      const BYTE* m = d.rule.GetMessages();
      const int nWord = m[MSG_CELL_WORDS] | m[MSG_CELL_WORDS + 1] << 8;
      const std::string bytes = nCharSet == 2 ? std::string() : WideToCodePage(MessageSetCodePage(nCharSet), std::u16string_view(&ch, 1));
      if (ch < 0x80 || SpecialCharCode(ch) || bytes.size() != 2) {
        EXPECT_EQ(m[0], MSG_CELL_SINGLE);
        EXPECT_EQ(nWord, SpecialCharCode(ch) ? SpecialCharCode(ch) : ch);
      } else {
        EXPECT_EQ(m[0], MessageSetCode(nCharSet));
        EXPECT_EQ(nWord, static_cast<BYTE>(bytes[0]) << 8 | static_cast<BYTE>(bytes[1]));
      }
    }
}

// The older series shows a character by its one-byte code: one past 0xFF
// is refused naming its cell, not sent as the character of its low byte
// (\u0141 as "A", \u0265 as "e").
TEST(MessageCharacters, AnOlderSeriesCellPastItsCodesIsRefused) {
  for (const char16_t ch : {u'\u0141', u'\u0265'}) {
    SCOPED_TRACE(static_cast<int>(ch));
    ImageDoc d(imagetest::kOlderModel);
    auto* msg = static_cast<CBlockMSGTEXT*>(d.Add(BLOCK_TYPE_MSGTEXT));
    Cell(*msg, 0, 2, 3) = CString(ch, 1);
    const ImageResult r = d.rule.EncodeDocument(&d.doc);
    EXPECT_FALSE(r.IsOk());
    EXPECT_EQ(r.strMessage, u"The message text B0 (line 2, column 3) holds a character the device cannot show.");
    Cell(*msg, 0, 2, 3) = CString(static_cast<char16_t>(ch & 0xFF), 1);
    EXPECT_TRUE(d.Encode().IsOk());
  }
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

// Saves the program of t and opens the file into opened, with the words
// opening gives.
void SaveAndOpen(Texts& t, ImageDoc& opened, std::vector<std::string>& words) {
  const std::vector<BYTE> file = savedprogram::Saved(t.d.doc);
  SetWidgetLeftOutNotice([&](const CString& line) { words.push_back(line.ToUtf8()); });
  CString error;
  const BOOL bRead = ReadDocumentBytes(opened.doc, file.data(), file.size(), &error);
  SetWidgetLeftOutNotice(nullptr);
  ASSERT_TRUE(bRead) << error.ToUtf8();
}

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
       "The on/off text of the message text B2 (line 3, column 1) holds \"\u958B\", which an on/off text cannot show."},
      {"开 in an on/off text", [](Texts& t) { t.onoff->m_strStateText[1][4] = u"\u5F00"; },
       "The on/off text of the message text B2 (line 3, column 1) holds \"\u5F00\", which an on/off text cannot show."},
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
  ImageDoc opened;
  std::vector<std::string> words;
  ASSERT_NO_FATAL_FAILURE(SaveAndOpen(t, opened, words));
  const std::vector<std::string> expected = {
      "An on/off text of the message text B2 (line 3, column 1) holds \"\u958B\", which an on/off text cannot show: a "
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

// In a Chinese set a character of two cells shows over the next cell, which
// the device holds blank: a file bringing a character there opens with the
// cell empty, with a word; a character of one cell, a blank, or any
// character in the set of others leaves the next cell as it is.
TEST(MessageCharacters, AFileBringingACharacterIntoTheSecondCellOfAWideOneOpensItEmpty) {
  const struct Row {
    const char* what;
    int nSet, nCharSet, nColumn;
    const char16_t* pszText;    // from the column
    const char16_t* pszOpened;  // the cells from the column as opened, an empty one as '_'
    const char* word;           // "" none
  } rows[] = {
      {"a letter after a Traditional character", 1, 1, 3, u"\u8000bc", u"\u8000_c", "column 4 of character set 2) holds \"b\""},
      {"a wide character after another", 0, 0, 13, u"\u8000\u8000x", u"\u8000_x",
       "column 14 of character set 1) holds \"\u8000\""},
      {"a blank after a wide character", 1, 1, 3, u"\u8000 c", u"\u8000_c", ""},
      {"a letter after a special character", 0, 0, 13, u"\u20ACb", u"\u20ACb", ""},
      {"a letter after a character in the set of others", 1, 2, 3, u"\u00E9b", u"\u00E9b", ""},
      {"a wide character on the last cell", 0, 0, 23, u"a\u8000", u"a\u8000", ""},
  };
  ForEachRow(rows, [](const Row& r) {
    SCOPED_TRACE(r.what);
    Texts t;
    if (r.nCharSet == 2) {  // the set of others holds no Chinese character
      t.d.doc.m_nCharSet2 = 2;
      for (int l = 1; l <= 4; ++l)
        for (int c = 1; c <= 24; ++c)
          if (!Cell(*t.msg, 1, l, c).IsEmpty() && Cell(*t.msg, 1, l, c)[0] >= 0x80) Cell(*t.msg, 1, l, c).Empty();
    }
    imagetest::SetText(t.msg, r.nSet, 4, r.nColumn, r.pszText);
    ImageDoc opened;
    std::vector<std::string> words;
    ASSERT_NO_FATAL_FAILURE(SaveAndOpen(t, opened, words));
    if (*r.word) {
      ASSERT_EQ(words.size(), 1u);
      EXPECT_NE(words[0].find(std::string("The message text B2 (line 4, ") + r.word), std::string::npos) << words[0];
      EXPECT_NE(words[0].find("in the second cell of a character of two cells"), std::string::npos) << words[0];
    } else {
      EXPECT_EQ(words, std::vector<std::string>{});
    }
    auto* msg = static_cast<CBlockMSGTEXT*>(opened.doc.FindBlockByNumber(9002));
    ASSERT_NE(msg, nullptr);
    std::u16string cells;
    for (int c = r.nColumn; c < r.nColumn + static_cast<int>(std::u16string(r.pszOpened).size()); ++c)
      cells += Cell(*msg, r.nSet, 4, c).IsEmpty() ? u'_' : Cell(*msg, r.nSet, 4, c)[0];
    EXPECT_EQ(CString(cells.c_str()).ToUtf8(), CString(r.pszOpened).ToUtf8());
    opened.Encode();
  });
}

// An upload takes a message cell only as the page would send it: a code its
// set has no character for there (a character of two cells in one, a
// special character or a control code, a Chinese character outside the
// set's code page) is refused by name, not opened to be refused at the next
// download. The cell is one of line 4 of set 2 (Traditional) or of set 1
// (Simplified) beside the elements there, written into the image of the
// program. A Chinese character on the last cell, which the page keeps in one
// cell there, is read back as sent.
TEST(MessageCharacters, AnUploadRefusesByNameACellCodeItsSetHasNoCharacterFor) {
  const struct Row {
    const char* what;
    int nSet, nColumn;
    BYTE byType;  // of the cell; a character of two cells leaves the fill in the next
    WORD wWord;
    const char16_t* pszCell;  // as opened; nullptr: refused
  } rows[] = {
      {"a letter", 1, 3, 1, u'x', u"x"},
      {"们 in two cells of the Simplified set", 0, 13, 0x61, 0xC3C7, u"\u4EEC"},
      {"們 in two cells of the Traditional set", 1, 3, 0x51, 0xADCC, u"\u5011"},
      {"中 on the last cell of the Simplified set", 0, 24, 0x61, 0xD6D0, u"\u4E2D"},
      {"们 in one cell of the Traditional set", 1, 3, 1, 0x4EEC, nullptr},
      {"中 in one cell of the Simplified set", 0, 13, 1, 0x4E2D, nullptr},
      {"a control code", 0, 13, 1, 0x0007, nullptr},
      {"degree Celsius in two cells of the Traditional set", 1, 3, 0x51, 0xA24A, nullptr},
  };
  ForEachRow(rows, [](const Row& r) {
    SCOPED_TRACE(r.what);
    Texts t;
    imagetest::ImageBytes image = imagetest::EncodeImage(&t.d.doc);
    ASSERT_FALSE(image.messages.empty());
    const int nColumn = r.nColumn;
    BYTE* rec = image.messages.data() + 128 * r.nSet + 32 * 3;
    BYTE* words = image.messages.data() + 256 + 192 * r.nSet + 48 * 3;
    rec[nColumn - 1] = r.byType;
    words[2 * (nColumn - 1)] = static_cast<BYTE>(r.wWord & 0xFF);
    words[2 * (nColumn - 1) + 1] = static_cast<BYTE>(r.wWord >> 8);
    if (r.byType != 1 && nColumn < 24) rec[nColumn] = 0xFF;
    CFenraDoc doc;
    CActiveDocumentScope scope(&doc);
    const ImageResult result = imagetest::DecodeInto(image, &doc);
    if (!r.pszCell) {
      ASSERT_FALSE(result.IsOk());
      char code[8];
      std::snprintf(code, sizeof code, "%04X", r.wWord);
      EXPECT_NE(result.strMessage.ToUtf8().find("the message text B2 holds the code 0x" + std::string(code) +
                                                " at line 4, column " + std::to_string(nColumn) +
                                                " of character set " + std::to_string(r.nSet + 1) +
                                                ", which is no character that set shows there."),
                std::string::npos)
          << result.strMessage.ToUtf8();
      EXPECT_TRUE(doc.m_blockList.IsEmpty());
      return;
    }
    ASSERT_TRUE(result.IsOk()) << result.strMessage.ToUtf8();
    auto* msg = static_cast<CBlockMSGTEXT*>(doc.FindBlockByNumber(9002));
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(Cell(*msg, r.nSet, 4, nColumn), CString(r.pszCell));
  });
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

// Writes a program for a look in the real program: FENRA_WRITE_DIR names the
// folder. Its message text B2 holds in the Simplified set 1 an e acute and a
// fullwidth comma, which that set does not take, beside a Chinese character
// and a euro sign, which it does.
TEST(MessageCharacters, DISABLED_WriteHandFiles) {
  const char* dir = std::getenv("FENRA_WRITE_DIR");
  ASSERT_NE(dir, nullptr);
  Texts t;
  imagetest::SetText(t.msg, 0, 4, 13, u"A\u00E9\uFF0C\u4E2D \u20ACB");
  int x = 60;
  for (CObject* o : t.d.doc.m_blockList) {  // each block apart, for a double click
    static_cast<CBlockObj*>(o)->m_ptPos = {x, 100};
    x += 120;
  }
  docfile::WriteAll(std::string(dir) + "/message-characters-outside-the-set.qfb", savedprogram::Saved(t.d.doc));
}

}  // namespace
