// Every byte of an image is held by the upload reader or the download's
// read-back: changed (xor 0x01 and xor 0x80, as an encoder that wrote it
// wrong would have it), the image is refused by the reader or the read-back
// names a difference from the program drawn, unless the byte stands on the
// short list below of bytes the device does not use, each with its reason.
// So the reader reads every byte the device uses: an upload shows it. The
// corpus: message texts with every element kind in both character sets and
// the settings changed from their defaults, in both series, and every
// function block type of both series as a file opens it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EveryTypeCases.h"
#include "MessageProgram.h"
#include "SavedProgram.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockIO.h"
#include "document/ActiveDocument.h"
#include "document/DocFile.h"
#include "image/ImageBlockFields.h"
#include "image/ImageLayout.h"
#include "image/MessageTextCodes.h"
#include "platform/core/CoreText.h"

namespace {

using imagetest::ImageDoc;

enum Area { kSections, kProgram, kMessages };

// A byte of an image: its area and offset, and the image it lies in (as
// encoded, before the change).
struct Place {
  Area area;
  int nOffset;
  BYTE mask;  // the change
  const std::vector<BYTE>* pArea;
  bool bNewer;
  int nRecordsEnd;                                // where the last record of J ends
  const std::map<int, const CBlockObj*>* pRecords;  // each record's start in J, its block
};

// The block whose record holds a byte of J and the byte's place in it.
std::pair<const CBlockObj*, int> RecordOf(const Place& p) {
  if (p.area != kProgram || !p.pRecords || p.pRecords->empty() || p.nOffset >= p.nRecordsEnd) return {nullptr, 0};
  const auto at = std::prev(p.pRecords->upper_bound(p.nOffset));
  return {at->second, p.nOffset - at->first};
}

// The section of the settings buffer a byte lies in, and its offset there.
std::pair<std::string, int> SectionOf(int nOffset) {
  for (const ImageSection& s : ImageSectionTable)
    if (s.nBuffer == 0 && nOffset >= s.wOffset && nOffset < s.wOffset + s.wSize) return {s.szName, nOffset - s.wOffset};
  return {"", nOffset};
}

const BYTE* SectionBytes(const Place& p, const char* name) { return p.pArea->data() + FindImageSection(name)->wOffset; }
int Word(const BYTE* p) { return p[0] | (p[1] << 8); }

// The bytes the device does not use, each with its reason.
struct Unused {
  const char* reason;
  std::function<bool(const Place&)> holds;
};

bool In(const Place& p, const char* section, int nFrom, int nTo) {
  const auto [name, at] = SectionOf(p.nOffset);
  return p.area == kSections && name == section && at >= nFrom && at < nTo;
}
bool InSection(const Place& p, const char* section) { return In(p, section, 0, 0x10000); }
// Whether a byte of a section lies past the text it holds, up to the first 0 or 0xFF.
bool PastText(const Place& p, const char* section) {
  if (!InSection(p, section)) return false;
  const BYTE* s = SectionBytes(p, section);
  int nEnd = 0;
  while (nEnd < FindImageSection(section)->wSize && s[nEnd] != 0 && s[nEnd] != 0xFF) ++nEnd;
  return SectionOf(p.nOffset).second > nEnd;
}
// The offset within its message and its line record (set * 4 + line - 1, -1 past them).
int InMessage(const Place& p) { return p.nOffset % MSGTEXT_IMAGE_SIZE; }

const std::vector<Unused>& UnusedBytes() {
  static const std::vector<Unused> list = {
      {"the download's time stamp: the device keeps it and runs nothing by it",
       [](const Place& p) { return InSection(p, "ID"); }},
      {"the sizes and sums of the areas: the transfer checks them; the upload takes the areas by their sizes",
       [](const Place& p) {
         return In(p, "LC", LC_IMAGE_WORDS, LC_IMAGE_WORDS + 2) || In(p, "LC", LC_MSGTEXT_WORDS, LC_LOGO_PRESENT) ||
                InSection(p, "PS");
       }},
      {"the logo's bytes while no logo is sent: the device shows none",
       [](const Place& p) {
         return In(p, "LC", LC_LOGO, LC_LOGO + LC_LOGO_BYTES) && Word(SectionBytes(p, "LC") + LC_LOGO_PRESENT) == 0;
       }},
      {"the bytes of section LC between the logo and the sizes: no field of the layout",
       [](const Place& p) { return In(p, "LC", LC_LOGO + LC_LOGO_BYTES, LC_MSGTEXT_WORDS); }},
      {"past the end of the program name or the password (their first 0 or 0xFF)",
       [](const Place& p) { return PastText(p, "K") || PastText(p, "L"); }},
      {"the entries of the block name tables past the last named block, and a name's bytes past its end",
       [](const Place& p) {
         if (p.area != kSections) return false;  // the tables are sections of the settings
         const BYTE* a = SectionBytes(p, "A");
         int nNames = 0;
         while (nNames < 256 && Word(a + 2 * nNames) != 0xFFFF) ++nNames;
         if (In(p, "A", 2 * nNames, 512)) return true;
         if (!InSection(p, "B")) return false;
         const int at = SectionOf(p.nOffset).second, k = at / IMAGE_BLOCK_NAME_CHARS;
         if (k >= nNames) return true;
         const BYTE* name = SectionBytes(p, "B") + IMAGE_BLOCK_NAME_CHARS * k;
         int nEnd = 0;
         while (nEnd < IMAGE_BLOCK_NAME_CHARS && name[nEnd] != 0) ++nEnd;
         return at % IMAGE_BLOCK_NAME_CHARS > nEnd;
       }},
      {"the entries of the serial port table past the three ports", [](const Place& p) { return In(p, "CM", 66, 176); }},
      {"an output table entry that names no element (kind 12 to 15): the output is open, whatever its other bits",
       [](const Place& p) {
         for (const char* t : {"E", "F", "G1", "G2", "H"})
           if (InSection(p, t)) {
             const int at = SectionOf(p.nOffset).second & ~1;
             return (SectionBytes(p, t)[at + 1] >> 4) >= 12;
           }
         return false;
       }},
      {"the data log's section while the program has none, and past its items",
       [](const Place& p) {
         if (!InSection(p, "DL")) return false;
         const BYTE* dl = SectionBytes(p, "DL");
         const int at = SectionOf(p.nOffset).second;
         if (Word(dl + 2) == 0xFFFF) return at < 2 || at >= 4;
         return at >= IMAGE_DATALOG_HEADER + IMAGE_DATALOG_ITEM * Word(dl + 4) || (at >= 6 && at < IMAGE_DATALOG_HEADER);
       }},
      {"the reserved bytes of section RV", [](const Place& p) { return In(p, "RV", 10, 16) || In(p, "RV", 18, 616); }},
      {"the newer series' section C past its ten setting bytes (the older series' message texts' place)",
       [](const Place& p) { return p.bNewer && In(p, "C", 10, 2048); }},
      {"the sections of the newer series, which the older device does not read",
       [](const Place& p) {
         return !p.bNewer && (InSection(p, "KV") || InSection(p, "QT") || InSection(p, "FV") || InSection(p, "RV") ||
                              InSection(p, "DL"));
       }},
      {"in a line of an older series' message: the column byte of a text line, byte 6 of an element's line, the "
       "bytes from its text's end (its first 0) and bytes 14 and 15 of a text line",
       [](const Place& p) {
         if (p.bNewer || !InSection(p, "C")) return false;
         const int at = SectionOf(p.nOffset).second, i = at % 16;
         const BYTE* r = SectionBytes(p, "C") + (at - i);
         if (r[0] < 1 || r[0] > 6) return false;
         if ((r[0] == 1 && (i == 1 || i >= 14)) || (r[0] == 2 && i == 6)) return true;
         const int nText = r[0] == 2 ? 7 : 2;
         for (int k = nText; k < i; ++k)
           if (r[k] == 0) return true;
         return false;
       }},
      {"the older series' section C past its message texts", [](const Place& p) {
         if (p.bNewer || !InSection(p, "C")) return false;
         const BYTE* c = SectionBytes(p, "C");
         int nMessages = 0;
         while (nMessages * IMAGE_OLD_MESSAGE_BYTES < 2048 && c[nMessages * IMAGE_OLD_MESSAGE_BYTES] != 0xFF) ++nMessages;
         return SectionOf(p.nOffset).second >= nMessages * IMAGE_OLD_MESSAGE_BYTES;
       }},
      {"the fill of section J after the last record",
       [](const Place& p) { return p.area == kProgram && p.nOffset >= p.nRecordsEnd; }},
      {"the bytes of a message's line record past its cells that carry no setting: 24 to 26 and 31, the ticker "
       "mode past the first line, the enabling of the sets past set 1's first line",
       [](const Place& p) {
         const int at = InMessage(p);
         if (p.area != kMessages || at >= 8 * MSG_LINE_RECORD) return false;
         const int rec = at / MSG_LINE_RECORD, b = at % MSG_LINE_RECORD;
         return (b >= 24 && b <= 26) || b == 31 || (b == 27 && rec % 4 != 0) || ((b == 29 || b == 30) && rec != 0);
       }},
      {"the on/off texts and bar graph records of a message past those its elements use",
       [](const Place& p) {
         if (p.area != kMessages) return false;
         const int at = InMessage(p);
         const BYTE* m = p.pArea->data() + (p.nOffset - at);
         const auto used = [&](BYTE code, int nSet) {
           int n = 0;
           for (int l = 0; l < 4; ++l)
             for (int j = 0; j < MSG_LINE_CELLS; ++j) n += m[MSG_LINE_RECORD * (4 * nSet + l) + j] == code;
           return n;
         };
         for (int s = 0; s < 2; ++s) {
           const int onoff = MSG_ONOFF_TEXTS + MSG_ONOFF_SET * s, bars = MSG_BARS + MSG_BAR_SET * s;
           if (at >= onoff + MSG_ONOFF_TEXT * used(8, s) && at < onoff + MSG_ONOFF_SET) return true;
           if (at >= bars + MSG_BAR_RECORD * used(0xA9, s) && at < bars + MSG_BAR_SET) return true;
           if (at >= bars && at < bars + MSG_BAR_SET && ((at - bars) % MSG_BAR_RECORD == 8 || (at - bars) % MSG_BAR_RECORD >= 10))
             return true;  // a bar record's reserved bytes
         }
         return false;
       }},
  };
  return list;
}

// A byte that passed unseen, with what lists it.
struct Unseen {
  Place place;
  BYTE mask;
};

std::string Where(const Place& p) {
  if (p.area == kProgram) return "J byte " + std::to_string(p.nOffset);
  if (p.area == kMessages)
    return "message " + std::to_string(p.nOffset / MSGTEXT_IMAGE_SIZE) + " byte " + std::to_string(InMessage(p));
  const auto [name, at] = SectionOf(p.nOffset);
  return "section " + name + " byte " + std::to_string(at);
}

const char* Listed(const Place& p) {
  for (const Unused& u : UnusedBytes())
    if (u.holds(p)) return u.reason;
  return nullptr;
}

// Why the upload refuses the image rule holds, empty when it takes it: the
// upload reads it into a new diagram, as the program's upload does.
CString UploadRefusal(CFenraCoreRule& rule) {
  CFenraDoc back{CFenraDoc::Unshown{}};
  back.m_bAutoDelete = FALSE;
  back.m_nLanguage = LANGUAGE_FBD;
  CActiveDocumentScope scope(&back);
  CFenraCoreRule reader;
  reader.m_pDoc = &back;
  if (reader.SetUploadedImage(rule.GetSections(), IMAGE_SECTIONS_SIZE, rule.GetProgram(), rule.GetProgramSize(),
                              rule.GetMessages(), rule.GetMessageBytes()))
    reader.DecodeImage(&back, nullptr);
  return reader.GetResult().strMessage;
}

// Changes every byte of the areas asked for in the image of d's program and
// asks the download's read-back; the bytes that pass unseen and stand on no
// list, one line each. The image is put back after each change. With
// pRefusals, the refusals of the read-back and of an upload of each changed
// image are added to it.
std::vector<std::string> UnlistedUnseen(ImageDoc& d, const std::vector<Area>& areas,
                                        std::vector<CString>* pRefusals = nullptr) {
  std::vector<std::string> out;
  d.doc.UpdateBlockMemorySizes();
  const ImageResult sent = d.rule.EncodeDocument(&d.doc);
  if (!sent.IsOk()) return {"refused: " + sent.strMessage.ToUtf8()};
  if (const ImageResult asDrawn = d.rule.ReadBackAsDrawn(nullptr, {}); !asDrawn.IsOk())
    return {"not as drawn: " + asDrawn.strMessage.ToUtf8()};
  // The records lie in number order.
  std::map<int, const CBlockObj*> byNumber, records;
  for (CObject* o : d.doc.m_blockList)
    if (const auto* b = static_cast<const CBlockObj*>(o); CFenraDoc::GetBlockCategory(b->m_nType) == 2) byNumber[b->m_nId] = b;
  int nRecordsEnd = 0;
  for (const auto& [n, b] : byNumber) {
    records[nRecordsEnd] = b;
    nRecordsEnd += b->m_wMemSize;
  }
  for (const Area area : areas) {
    BYTE* p = area == kSections ? d.rule.GetSections() : area == kProgram ? d.rule.GetProgram() : d.rule.GetMessages();
    const int n = area == kSections ? IMAGE_SECTIONS_SIZE : area == kProgram ? d.rule.GetProgramSize() : d.rule.GetMessageBytes();
    const std::vector<BYTE> original(p, p + n);
    for (int i = 0; i < n; ++i)
      for (const BYTE mask : {BYTE{0x01}, BYTE{0x80}}) {
        const Place place{area, i, mask, &original, d.doc.IsNewerSeries() != FALSE, nRecordsEnd, &records};
        if (Listed(place)) continue;
        p[i] ^= mask;
        const ImageResult r = d.rule.ReadBackAsDrawn(nullptr, {});
        if (pRefusals && !r.IsOk()) pRefusals->push_back(r.strMessage);
        if (pRefusals)
          if (CString why = UploadRefusal(d.rule); !why.IsEmpty()) pRefusals->push_back(why);
        p[i] ^= mask;
        if (r.IsOk()) {
          const auto [b, at] = RecordOf(place);
          out.push_back(Where(place) + (mask == 1 ? " xor 01" : " xor 80") + " passes unseen" +
                        (b ? " (type " + std::to_string(b->m_nType) + " byte " + std::to_string(at) + ")" : ""));
        }
      }
  }
  return out;
}

std::string Lines(const std::vector<std::string>& v) {
  std::string out;
  for (size_t i = 0; i < v.size() && i < 4000; ++i) out += v[i] + "\n";
  return out;
}

// A 108 x 64 logo of stripes.
void SetLogo(CFenraDoc& doc) {
  doc.m_bHasLogoBitmap = TRUE;
  doc.m_pLogoBitmap = std::make_unique<BYTE[]>(LOGO_BITMAP_BYTES);
  for (int i = 0; i < LOGO_BITMAP_BYTES; ++i) doc.m_pLogoBitmap[i] = static_cast<BYTE>(i * 37);
}

// The settings of the program changed from their defaults, as the
// properties, the message text settings and an input's page set them.
void ChangeSettings(ImageDoc& d) {
  d.doc.m_comPorts[1] = ComPortSettings{2, 1, 7, 5, 3, 2, 0, 1, 1000, 50, 1, 9};
  d.doc.m_bCopyProtect = TRUE;
  d.doc.m_nRedundancy = 2;
  d.doc.m_nSyncTime = 5000;
  d.doc.m_nTempHigh = 85;
  d.doc.m_nTempLow = -20;
  d.doc.m_strProgramName = u"Pump 2";
  d.doc.m_strPassword = u"AB12";
  if (!d.doc.IsNewerSeries()) return;
  d.doc.m_nAIFilterIndex = 3;
  d.doc.m_nTickerCharMs = 500;
  d.doc.m_nDefaultCharSet = 1;
  d.doc.m_bKeepAnalogOutputs = FALSE;
  d.doc.m_aqRangeTypes[0] = 1;
  d.doc.m_aqRangeTypes[31] = 3;
  d.doc.m_aqStopValues[0] = 5.67;
  d.doc.m_aqStopValues[31] = 0.5;
  d.doc.m_nLcdLanguage = 6;
  d.doc.m_nLogoTime = 2;
  d.doc.m_nContrast = 7;
  d.doc.m_nBacklight = 1;
  d.doc.m_nAI0RangeType = 1;
  SetLogo(d.doc);
  static_cast<CBlockIn*>(d.Put(BLOCK_TYPE_IN, 104, 4))->m_nInputOption = 1;  // I5 counts fast
}

// The newer series' program of the corpus: message texts, the settings
// changed, a named block and a data log.
void BuildNewer(ImageDoc& d) {
  imagetest::BuildNewerMessages(d);
  ChangeSettings(d);
  d.doc.FindBlockByNumber(9000)->m_strName = u"CNT";
  // A data log of the counter, triggered by I1.
  auto* log = static_cast<CBlockDataLog*>(d.Add(BLOCK_TYPE_DATALOG));
  d.Wire(d.doc.FindBlockByNumber(100), log, 0);
  DataLogItem item;
  item.m_nBlockId = 9000;
  item.m_nParamIndex = 0;
  item.m_pBlock = d.doc.FindBlockByNumber(9000);
  log->m_aItems.Add(item);
  imagefields::ItemCount(*log) = 1;
}

void BuildOlder(ImageDoc& d) {
  imagetest::BuildOlderMessages(d);
  ChangeSettings(d);
}

// Every function block type in both series, as a file opens it (a type a
// door refuses left out), each with its name.
void ForEachTypeProgram(const std::function<void(const std::string&, ImageDoc&)>& f) {
  for (const WORD model : {imagetest::kNewerModel, imagetest::kOlderModel})
    for (const everytype::TypeCase& c : everytype::kCases) {
      ImageDoc built(model);
      savedprogram::Build(built, c);
      const std::vector<BYTE> file = savedprogram::Saved(built.doc);
      ImageDoc d(model);
      CString error;
      if (!ReadDocumentBytes(d.doc, file.data(), file.size(), &error)) continue;  // a door refuses it
      f("type " + std::to_string(c.nType) + (model == imagetest::kNewerModel ? " newer" : " older"), d);
    }
}

TEST(ReadBackBytes, NewerMessagesAndSettings) {
  ImageDoc d(imagetest::kNewerModel);
  BuildNewer(d);
  EXPECT_EQ(Lines(UnlistedUnseen(d, {kSections, kProgram, kMessages})), "");
}

TEST(ReadBackBytes, OlderMessagesAndSettings) {
  ImageDoc d(imagetest::kOlderModel);
  BuildOlder(d);
  EXPECT_EQ(Lines(UnlistedUnseen(d, {kSections, kProgram})), "");
}

// Every function block type's record, in both series, as a file opens it.
TEST(ReadBackBytes, EveryTypeInBothSeries) {
  std::string out;
  ForEachTypeProgram([&](const std::string& name, ImageDoc& d) {
    for (const std::string& s : UnlistedUnseen(d, {kProgram})) out += name + ": " + s + "\n";
  });
  EXPECT_EQ(out, "");
}

// The interface in Simplified Chinese for the life of the object, as a
// Chinese start sets it: the model's texts of the Chinese script, the block
// types' Chinese titles.
struct ChineseInterface {
  ChineseInterface() {
    std::ifstream in(FENRA_TESTS_DIR "/../res/core_zh.rc");
    EXPECT_TRUE(in.good());
    const std::regex entry(R"re(^\s*([0-9]+)\s+"(.*)"\s*$)re");
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (!std::regex_match(line, m, entry)) continue;
      const std::string text = std::regex_replace(m[2].str(), std::regex(R"re(\\")re"), "\"");
      SetCoreText(static_cast<UINT>(std::stoul(m[1].str())), CString::FromUtf8(text.c_str()));
    }
    g_nUILanguage = UI_LANGUAGE_CHINESE;
    CFenraDoc::InitBlockTypeNames();
  }
  ~ChineseInterface() {
    for (const UINT nId : CoreTextIds()) SetCoreText(nId, CString());
    g_nUILanguage = UI_LANGUAGE_ENGLISH;
    CFenraDoc::InitBlockTypeNames();
  }
};

// A refusal's words outside the interface's language: in Chinese its runs of
// three or more Latin letters, in English its Chinese characters. What the
// diagram itself shows is no word of a language: a text in quotes (a name,
// a message text's characters), a hexadecimal code, a block type's title as
// the interface gives it, the names of things the device itself calls so.
std::string ForeignWords(const CString& refusal, bool bChinese) {
  std::wstring s;
  for (int i = 0; i < refusal.GetLength(); ++i) s += static_cast<wchar_t>(refusal[i]);
  s = std::regex_replace(s, std::wregex(L"\"[^\"]*\""), L" ");
  s = std::regex_replace(s, std::wregex(L"0x[0-9A-Fa-f]+"), L" ");
  std::string out;
  if (!bChinese) {
    for (const wchar_t c : s)
      if (c >= 0x2E80 && c <= 0x9FFF) return refusal.ToUtf8();
    return out;
  }
  static const std::set<std::wstring> kShown = [] {
    std::set<std::wstring> words{L"Modbus", L"WiFi", L"Low", L"High", L"STOP"};
    for (POSITION pos = g_blockTypeTitles.GetStartPosition(); pos;) {
      int nType = 0;
      CString title;
      g_blockTypeTitles.GetNextAssoc(pos, nType, title);
      const std::wstring t(title.GetString(), title.GetString() + title.GetLength());
      const std::wregex word(L"[A-Za-z]+");
      for (auto it = std::wsregex_iterator(t.begin(), t.end(), word); it != std::wsregex_iterator(); ++it)
        words.insert(it->str());
    }
    return words;
  }();
  const std::wregex word(L"[A-Za-z]{3,}");
  for (auto it = std::wsregex_iterator(s.begin(), s.end(), word); it != std::wsregex_iterator(); ++it)
    if (!kShown.count(it->str())) return refusal.ToUtf8();
  return out;
}

// Every refusal of the corpus's changed images, by the upload or the
// download's read-back, speaks the interface's language: in Chinese no
// English word, in English no Chinese character. And it names the blocks as
// the diagram does (no "B-5" for a number below the function blocks'), and
// ends in one full stop of the language, whichever check found the damage.
TEST(ReadBackBytes, RefusalsSpeakTheInterfacesLanguage) {
  for (const bool bChinese : {false, true}) {
    SCOPED_TRACE(bChinese ? "Chinese" : "English");
    std::unique_ptr<ChineseInterface> chinese;
    if (bChinese) chinese = std::make_unique<ChineseInterface>();
    std::vector<CString> refusals;
    {
      ImageDoc d(imagetest::kNewerModel);
      BuildNewer(d);
      UnlistedUnseen(d, {kSections, kProgram, kMessages}, &refusals);
    }
    {
      ImageDoc d(imagetest::kOlderModel);
      BuildOlder(d);
      UnlistedUnseen(d, {kSections, kProgram}, &refusals);
    }
    ForEachTypeProgram([&](const std::string&, ImageDoc& d) { UnlistedUnseen(d, {kProgram}, &refusals); });
    EXPECT_FALSE(refusals.empty());
    std::set<std::string> foreign;
    const std::regex noBlock(R"(\bB-[0-9])");
    const std::string stop = bChinese ? "\u3002" : ".";
    const auto endsIn = [](const std::string& s, const std::string& end) {
      return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    };
    for (const CString& r : refusals) {
      const std::string s = r.ToUtf8();
      if (std::string w = ForeignWords(r, bChinese); !w.empty()) foreign.insert(w);
      if (std::regex_search(s, noBlock) || !endsIn(s, stop) || endsIn(s, stop + stop)) foreign.insert(s);
    }
    EXPECT_EQ(Lines({foreign.begin(), foreign.end()}), "");
  }
}

}  // namespace
