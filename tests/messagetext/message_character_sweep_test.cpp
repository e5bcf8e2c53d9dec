// What a message text's cell takes is one rule: every character of both
// Chinese sets' code pages, the other letters and some characters outside
// them, in each of the three character sets, typed into the page's grid,
// pasted into it, brought by a file, by clipboard data and by an upload,
// are taken by all of them or by none; and a cell taken is sent as drawn.
// The same for the cells of an on/off text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "document/ActiveDocument.h"
#include "document/ClipboardRecords.h"
#include "document/DocFile.h"
#include "document/MessageElements.h"
#include "grid_fixture.h"
#include "image/ImageCodes.h"
#include "image/ImageRoundTrip.h"
#include "image/ImageTestUtil.h"
#include "image/MessageProgram.h"
#include "messagetext/core/CellCharacters.h"
#include "platform/core/CodePage.h"
#include "shell/core/TextClass.h"

namespace {

using gridtest::TestGrid;

constexpr int kSetCodes[] = {0, 1, 2};  // Simplified, Traditional Chinese, others
constexpr int kLines = 4, kPerLine = 12;  // a character on every other cell, room for two cells each
constexpr int kPerText = 2 * kLines * kPerLine;
constexpr int kTextsPerProgram = 16;

bool InCodePage(UINT nCodePage, char16_t ch) {
  const std::string bytes = WideToCodePage(nCodePage, std::u16string_view(&ch, 1));
  return bytes.size() == 2 && CodePageToWide(nCodePage, bytes) == CString(ch);
}

// Every character either Chinese code page writes in two bytes, every
// character below 0x80 from the blank, the special characters, the other
// letters and every 61st character besides.
std::vector<char16_t> SweptCharacters() {
  std::vector<char16_t> out;
  for (unsigned u = 0x20; u <= 0xFFFD; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    const auto ch = static_cast<char16_t>(u);
    if (u < 0x80 || SpecialCharCode(ch) || ClassifyTextChar(ch) != TEXT_CLASS_OTHER || InCodePage(936, ch) ||
        InCodePage(950, ch) || u % 61 == 0)
      out.push_back(ch);
  }
  return out;
}

// Whether the grid of a page showing a set of code nCode takes ch at the
// start of a line, typed or pasted.
bool GridTakes(TestGrid& g, char16_t ch, bool bTyped) {
  for (int c = 1; c <= 2; ++c) {
    g.SetItemText(1, c, u"");
    g.SetItemState(1, c, g.GetItemState(1, c) & ~(GCS_WIDE_LEFT | GCS_WIDE_RIGHT));
  }
  g.SetFocusCell(1, 1);
  if (bTyped) g.TypeChar(ch);
  else g.PasteText(1, 1, CString(ch), TRUE);
  const bool bTaken = g.GetItemText(1, 1) == CString(ch);
  // A character of two cells fills the next one as the download sends it.
  if (bTaken) EXPECT_EQ((g.GetItemState(1, 1) & GCS_WIDE_LEFT) != 0, MessageSetTakesTwoCells(g.m_anCharSetCode[0], ch));
  return bTaken;
}

// The cell of character k of a message text: set, line, column.
struct Place {
  int nSet, nLine, nColumn;
};
Place PlaceOf(int k) { return {k / (kLines * kPerLine), k / kPerLine % kLines + 1, 2 * (k % kPerLine) + 1}; }

CString& CellOf(CBlockMSGTEXT& msg, const Place& p) {
  return p.nSet == 0 ? msg.m_strCell[p.nLine][p.nColumn] : msg.m_strCell2[p.nLine][p.nColumn];
}

// A newer program whose two sets are of code nCode, its message texts
// holding chars from first (a blank where they run out).
struct Program {
  Program(int nCode, const std::vector<char16_t>& chars, size_t first) {
    d.doc.m_nCharSet1 = d.doc.m_nCharSet2 = nCode;
    for (int t = 0; t < kTextsPerProgram && first < chars.size(); ++t) {
      auto* msg = static_cast<CBlockMSGTEXT*>(d.Add(BLOCK_TYPE_MSGTEXT));
      for (int k = 0; k < kPerText; ++k, ++first) CellOf(*msg, PlaceOf(k)) = first < chars.size() ? CString(chars[first]) : CString(u" ");
    }
  }
  imagetest::ImageDoc d;
};

// The characters of the message texts of blocks, in the order Program put
// them; 0 for a cell emptied.
std::vector<char16_t> Held(const CObList& blocks) {
  std::vector<char16_t> out;
  for (CObject* o : blocks)
    if (auto* msg = dynamic_cast<CBlockMSGTEXT*>(o))
      for (int k = 0; k < kPerText; ++k) {
        const CString& cell = CellOf(*msg, PlaceOf(k));
        out.push_back(cell.IsEmpty() ? 0 : cell[0]);
      }
  return out;
}

// The cells of chars from first as a file brings them in and as clipboard
// data of an unknown source brings them into a program of the same sets.
void OpenAndPaste(int nCode, const std::vector<char16_t>& chars, size_t first, std::vector<char16_t>& opened,
                  std::vector<char16_t>& pasted) {
  Program p(nCode, chars, first);
  SetWidgetLeftOutNotice([](const CString&) {});
  imagetest::ImageDoc file;
  CString error;
  CMemFile f;
  WriteDocument(p.d.doc, f);
  const std::vector<BYTE> bytes = f.Detach();
  EXPECT_TRUE(ReadDocumentBytes(file.doc, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
  opened = Held(file.doc.m_blockList);

  const CObList none;
  const std::vector<BYTE> records = WriteClipboardRecords(p.d.doc.m_blockList, none, none);
  imagetest::ImageDoc target;
  target.doc.m_nCharSet1 = target.doc.m_nCharSet2 = nCode;
  CObList blocks, lines, comments;
  EXPECT_TRUE(ReadClipboardRecords(nullptr, records.data(), records.size(), blocks, lines, comments, &error))
      << error.ToUtf8();
  for (CObject* o : blocks)
    if (auto* msg = dynamic_cast<CBlockMSGTEXT*>(o)) SettlePastedWidgets(target.doc, FALSE, FALSE, *msg, {}, {});
  pasted = Held(blocks);
  for (CObList* list : {&blocks, &lines, &comments})
    for (CObject* o : *list) delete o;
  SetWidgetLeftOutNotice(nullptr);
}

// The image of one message text whose first cell holds ch as the download
// would send it were it taken: a character of two cells in a Chinese set
// where the code page writes it, a special character by its code, any other
// in one cell word.
bool UploadTakes(int nCode, char16_t ch, const imagetest::ImageBytes& blank) {
  imagetest::ImageBytes image = blank;
  BYTE* rec = image.messages.data();
  BYTE* words = image.messages.data() + 256;
  const UINT nCodePage = nCode == 0 ? 936 : nCode == 1 ? 950 : 0;
  WORD w = SpecialCharCode(ch) ? static_cast<WORD>(SpecialCharCode(ch)) : static_cast<WORD>(ch);
  if (nCodePage && ch >= 0x80 && !SpecialCharCode(ch) && InCodePage(nCodePage, ch)) {
    const std::string bytes = WideToCodePage(nCodePage, std::u16string_view(&ch, 1));
    rec[0] = nCode == 0 ? 0x61 : 0x51;
    w = static_cast<WORD>((static_cast<BYTE>(bytes[0]) << 8) | static_cast<BYTE>(bytes[1]));
    rec[1] = 0xFF;
  }
  words[0] = static_cast<BYTE>(w & 0xFF);
  words[1] = static_cast<BYTE>(w >> 8);
  CFenraDoc doc;
  CActiveDocumentScope scope(&doc);
  const ImageResult result = imagetest::DecodeInto(image, &doc);
  if (!result.IsOk()) return false;
  const auto* msg = dynamic_cast<CBlockMSGTEXT*>(doc.FindBlockByNumber(FIRST_FUNCTION_BLOCK_NUMBER));
  return msg && msg->m_strCell[1][1] == CString(ch);
}

class MessageCharacterSweep : public gridtest::GridTest {};

TEST_F(MessageCharacterSweep, TypedPastedOpenedAndUploadedACellTakesWhatItsSetCarries) {
  const std::vector<char16_t> chars = SweptCharacters();
  ASSERT_GT(chars.size(), 20000u);
  for (const int nCode : kSetCodes) {
    SCOPED_TRACE(nCode);
    TestGrid g;
    g.m_anCharSetCode[0] = nCode;
    std::vector<bool> carried(chars.size());
    int nCarried = 0, nDisagree = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
      const char16_t ch = chars[i];
      carried[i] = MessageSetCarries(nCode, ch);
      nCarried += carried[i];
      const bool bTyped = GridTakes(g, ch, true);
      // A pasted blank is trimmed: it empties its cell.
      const bool bPasted = ch == u' ' ? carried[i] : GridTakes(g, ch, false);
      if ((bTyped != carried[i] || bPasted != carried[i]) && ++nDisagree < 10)
        ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(ch) << " carried " << carried[i] << ", typed "
                      << bTyped << ", pasted " << bPasted;
    }
    // Each set takes the characters of its kind and no others.
    EXPECT_GT(nCarried, nCode == 2 ? 1000 : 13000);
    EXPECT_LT(nCarried, nCode == 2 ? 2000 : 22000);

    for (size_t first = 0; first < chars.size(); first += kPerText * kTextsPerProgram) {
      std::vector<char16_t> opened, pasted;
      OpenAndPaste(nCode, chars, first, opened, pasted);
      ASSERT_EQ(opened.size(), pasted.size());
      for (size_t k = 0; k < opened.size() && first + k < chars.size(); ++k) {
        const char16_t ch = chars[first + k];
        const bool bKept = carried[first + k];
        if ((opened[k] == ch) != bKept || (pasted[k] == ch) != bKept) {
          if (++nDisagree < 10)
            ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(ch) << " carried " << bKept << ", opened "
                          << (opened[k] == ch) << ", pasted " << (pasted[k] == ch);
        }
        EXPECT_TRUE(opened[k] == ch || opened[k] == 0);  // a cell not taken opens empty
      }
    }

    // Sent and read back, every character taken is the character drawn.
    std::vector<char16_t> taken;
    for (size_t i = 0; i < chars.size(); ++i)
      if (carried[i] && chars[i] != u' ') taken.push_back(chars[i]);
    for (size_t first = 0; first < taken.size(); first += kPerText * kTextsPerProgram) {
      Program p(nCode, taken, first);
      CString error;
      const imagetest::ImageBytes image = imagetest::EncodeImage(&p.d.doc, &error);
      ASSERT_FALSE(image.sections.empty()) << error.ToUtf8();
      CFenraDoc back;
      CActiveDocumentScope scope(&back);
      const ImageResult result = imagetest::DecodeInto(image, &back);
      ASSERT_TRUE(result.IsOk()) << result.strMessage.ToUtf8();
      EXPECT_EQ(Held(back.m_blockList), Held(p.d.doc.m_blockList));
    }

    // An upload brings each character the download would send: refused by
    // name where the set does not carry it.
    const std::vector<char16_t> none;
    Program blankProgram(nCode, std::vector<char16_t>(1, u'A'), 0);
    const imagetest::ImageBytes blank = imagetest::EncodeImage(&blankProgram.d.doc);
    ASSERT_FALSE(blank.messages.empty());
    for (size_t i = 0; i < chars.size(); ++i) {
      if (chars[i] == u' ') continue;
      const bool bUploaded = UploadTakes(nCode, chars[i], blank);
      if (bUploaded != carried[i] && ++nDisagree < 10)
        ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(chars[i]) << " carried " << carried[i]
                      << ", uploaded " << bUploaded;
    }
    EXPECT_EQ(nDisagree, 0);
  }
}

// The older series shows a cell by its device's one-byte code: the grid
// (typed and pasted) and a file take a character exactly where the device
// has a code for it, so no program the page makes or a file brings is
// refused at the download for a character, and none is sent otherwise.
TEST_F(MessageCharacterSweep, AnOlderSeriesCellTakesWhatItsDeviceHasACodeFor) {
  std::vector<char16_t> chars = SweptCharacters();
  chars.push_back(0x7F);
  TestGrid g;
  g.m_bySeries = 0x50;
  int nDisagree = 0;
  std::vector<bool> carried(chars.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    const char16_t ch = chars[i];
    carried[i] = OlderMessageCellCarries(ch);
    const bool bCode = ch == u' ' || DeviceShownCharCode(ch) != 0;
    const bool bTyped = GridTakes(g, ch, true);
    const bool bPasted = ch == u' ' ? carried[i] : GridTakes(g, ch, false);
    if ((bCode != carried[i] || bTyped != carried[i] || bPasted != carried[i]) && ++nDisagree < 10)
      ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(ch) << " carried " << carried[i] << ", code " << bCode
                    << ", typed " << bTyped << ", pasted " << bPasted;
  }
  // A file brings each character into an older program's texts, 4 x 12 cells each.
  SetWidgetLeftOutNotice([](const CString&) {});
  constexpr int kOldCells = 4 * 12;
  for (size_t first = 0; first < chars.size(); first += kOldCells * kTextsPerProgram) {
    imagetest::ImageDoc p(imagetest::kOlderModel);
    std::vector<std::pair<CBlockMSGTEXT*, size_t>> texts;
    for (int t = 0; t < kTextsPerProgram && first + t * kOldCells < chars.size(); ++t) {
      auto* msg = static_cast<CBlockMSGTEXT*>(p.Add(BLOCK_TYPE_MSGTEXT));
      for (int k = 0; k < kOldCells; ++k) {
        const size_t i = first + t * kOldCells + k;
        msg->m_strCell[k / 12 + 1][k % 12 + 1] = i < chars.size() ? CString(chars[i]) : CString(u"A");
      }
    }
    CMemFile f;
    WriteDocument(p.doc, f);
    const std::vector<BYTE> bytes = f.Detach();
    imagetest::ImageDoc file(imagetest::kOlderModel);
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(file.doc, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
    size_t i = first;
    for (CObject* o : file.doc.m_blockList) {
      auto* msg = dynamic_cast<CBlockMSGTEXT*>(o);
      if (!msg) continue;
      for (int k = 0; k < kOldCells && i < chars.size(); ++k, ++i) {
        const CString& cell = msg->m_strCell[k / 12 + 1][k % 12 + 1];
        const bool bKept = cell == CString(chars[i]);
        if (bKept != carried[i] && chars[i] != u' ' && ++nDisagree < 10)
          ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(chars[i]) << " carried " << carried[i]
                        << ", opened " << bKept;
        EXPECT_TRUE(bKept || cell.IsEmpty());
      }
    }
    // What opened is sent: no cell is refused at the download.
    const imagetest::ImageBytes image = imagetest::EncodeImage(&file.doc, &error);
    EXPECT_FALSE(image.sections.empty()) << error.ToUtf8();
  }
  SetWidgetLeftOutNotice(nullptr);
  EXPECT_EQ(nDisagree, 0);
}

// An on/off text's cell holds one byte, shown as a plain character in every
// set: the status-name dialog's grid (typed and pasted), a file, clipboard
// data and an upload take a character exactly where OnOffTextCarries does,
// and what they take is sent as drawn. Every character below 0x100 and the
// sweep's others.
TEST_F(MessageCharacterSweep, AnOnOffTextCellTakesWhatItsRecordCarriesAndEverySetShows) {
  std::vector<char16_t> chars;
  for (char16_t ch = 1; ch < 0x20; ++ch) chars.push_back(ch);
  for (const char16_t ch : SweptCharacters()) chars.push_back(ch);
  for (char16_t ch = 0x7F; ch < 0x100; ++ch)
    if (ch % 61 != 0 && !SpecialCharCode(ch) && ClassifyTextChar(ch) == TEXT_CLASS_OTHER) chars.push_back(ch);
  std::vector<bool> carried(chars.size());
  for (size_t i = 0; i < chars.size(); ++i) carried[i] = OnOffTextCarries(chars[i]);
  int nDisagree = 0;
  const auto disagree = [&](char16_t ch, const char* what, bool bTaken, bool bCarried) {
    if (bTaken != bCarried && ++nDisagree < 10)
      ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(ch) << " carried " << bCarried << ", " << what << " "
                    << bTaken;
  };

  // The dialog's grid: two rows of eight cells, the status names.
  TestGrid g;
  g.m_nOwnerKind = GRID_OWNER_STATUS_NAMES;
  for (size_t i = 0; i < chars.size(); ++i) {
    const char16_t ch = chars[i];
    const auto takes = [&](bool bTyped) {
      g.SetItemText(1, 1, u"x");
      g.SetFocusCell(1, 1);
      if (bTyped) g.TypeChar(ch);
      else g.PasteText(1, 1, CString(ch), TRUE);
      return g.GetItemText(1, 1) == CString(ch);
    };
    // A control character is a key, not one typed; a pasted blank is trimmed.
    if (ch >= 0x20) disagree(ch, "typed", takes(true), carried[i]);
    if (ch != u' ') disagree(ch, "pasted", takes(false), carried[i]);
  }

  // A file and clipboard data: 12 on/off texts a set, 16 cells each, in
  // each message text of a program.
  constexpr int kTexts = 12, kCells = 16, kPerMessage = 2 * kTexts * kCells;
  const auto cellOf = [](CWidget& w, int k) -> CString& { return w.m_strStateText[1 + k / 8][1 + k % 8]; };
  const auto build = [&](imagetest::ImageDoc& d, size_t first, const std::vector<char16_t>& from) {
    CBlockObj* q = d.Add(BLOCK_TYPE_OUT);
    for (int t = 0; t < kTextsPerProgram && first < from.size(); ++t) {
      auto* msg = static_cast<CBlockMSGTEXT*>(d.Add(BLOCK_TYPE_MSGTEXT));
      for (int n = 0; n < 2 * kTexts; ++n) {
        CWidget* w = imagetest::AddWidget(msg, n / kTexts, n % kTexts / 3 + 1, 1 + 8 * (n % 3), q, WIDGET_ONOFF, 133, 8);
        for (int k = 0; k < kCells; ++k, ++first) cellOf(*w, k) = first < from.size() ? CString(from[first]) : CString(u"A");
      }
    }
  };
  const auto held = [&](const CObList& blocks) {
    std::vector<CString> out;
    for (CObject* o : blocks)
      if (auto* msg = dynamic_cast<CBlockMSGTEXT*>(o))
        for (int s = 0; s < 2; ++s)
          for (int l = 1; l <= kLines; ++l)
            for (CWidget* w : s == 0 ? msg->m_aWidgets[l - 1] : msg->m_aWidgets2[l - 1])
              for (int k = 0; k < kCells; ++k) out.push_back(cellOf(*w, k));
    return out;
  };
  SetWidgetLeftOutNotice([](const CString&) {});
  for (size_t first = 0; first < chars.size(); first += kPerMessage * kTextsPerProgram) {
    imagetest::ImageDoc p;
    p.doc.m_nCharSet1 = 0;
    p.doc.m_nCharSet2 = 2;
    build(p, first, chars);
    CMemFile f;
    WriteDocument(p.doc, f);
    const std::vector<BYTE> bytes = f.Detach();
    imagetest::ImageDoc file;
    CString error;
    ASSERT_TRUE(ReadDocumentBytes(file.doc, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
    const std::vector<CString> opened = held(file.doc.m_blockList);
    const CObList none;
    const std::vector<BYTE> records = WriteClipboardRecords(p.doc.m_blockList, none, none);
    CObList blocks, lines, comments;
    ASSERT_TRUE(ReadClipboardRecords(nullptr, records.data(), records.size(), blocks, lines, comments, &error))
        << error.ToUtf8();
    for (CObject* o : blocks)
      if (auto* msg = dynamic_cast<CBlockMSGTEXT*>(o)) SettlePastedWidgets(p.doc, FALSE, FALSE, *msg, {}, {});
    const std::vector<CString> pasted = held(blocks);
    for (CObList* list : {&blocks, &lines, &comments})
      for (CObject* o : *list) delete o;
    ASSERT_EQ(opened.size(), pasted.size());
    for (size_t k = 0; k < opened.size() && first + k < chars.size(); ++k) {
      const char16_t ch = chars[first + k];
      disagree(ch, "opened", opened[k] == CString(ch), carried[first + k]);
      disagree(ch, "pasted as data", pasted[k] == CString(ch), carried[first + k]);
      EXPECT_TRUE(opened[k] == CString(ch) || opened[k] == u" ");  // a cell not taken opens blank
    }
    // What opened is sent, and comes back as drawn.
    const imagetest::ImageBytes image = imagetest::EncodeImage(&file.doc, &error);
    ASSERT_FALSE(image.sections.empty()) << error.ToUtf8();
    CFenraDoc back;
    CActiveDocumentScope scope(&back);
    const ImageResult result = imagetest::DecodeInto(image, &back);
    ASSERT_TRUE(result.IsOk()) << result.strMessage.ToUtf8();
    EXPECT_EQ(held(back.m_blockList), opened);
  }
  SetWidgetLeftOutNotice(nullptr);

  // An upload: each byte in the first cell of the first on/off text.
  imagetest::ImageDoc one;
  build(one, 0, std::vector<char16_t>(1, u'A'));
  const imagetest::ImageBytes blank = imagetest::EncodeImage(&one.doc);
  ASSERT_FALSE(blank.messages.empty());
  ASSERT_EQ(blank.messages[640], 'A');
  for (int by = 1; by < 0x100; ++by) {
    imagetest::ImageBytes image = blank;
    image.messages[640] = static_cast<BYTE>(by);
    CFenraDoc doc;
    CActiveDocumentScope scope(&doc);
    const ImageResult result = imagetest::DecodeInto(image, &doc);
    disagree(static_cast<char16_t>(by), "uploaded", result.IsOk(), OnOffTextCarries(static_cast<char16_t>(by)));
    if (!result.IsOk())
      EXPECT_NE(result.strMessage.Find(u"on/off text of the message text B0 at line 1, column 1"), -1)
          << result.strMessage.ToUtf8();
  }
  EXPECT_EQ(nDisagree, 0);
}

}  // namespace
