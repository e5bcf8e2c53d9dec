// The words of a refusal are words a user can act on, in both languages: it
// names each block or element as the diagram draws it (never an operand no
// element has, never a class), counts pins from 1 as the pages do, and its
// box ends in one full stop.
#include <cmath>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "document/ClipboardRecords.h"
#include "document/DocFile.h"
#include "document/DocTestUtil.h"
#include "document/ProgramRuleCases.h"
#include "document/ProgramRules.h"
#include "document/RecordFit.h"
#include "document/docfile_util.h"
#include "platform/core/CoreText.h"
#include "shell_fixture.h"
#include "support/table/Rows.h"

namespace {
using shelltest::Shell;

// The names a refusal gives the blocks of a ladder and of a function block
// diagram: elements on operands of their kind and on operands no element
// has, function blocks, inputs and outputs, the power rail.
std::vector<CString> NamesOfRealBlocks() {
  std::vector<CString> names;
  doctest::TestDoc lad(LANGUAGE_LAD);
  const std::pair<int, int> kElements[] = {
      {BLOCK_TYPE_MAKE, 100},        {BLOCK_TYPE_MAKE, 99999},       {BLOCK_TYPE_BREAK, 50},
      {BLOCK_TYPE_ACONTACT, 4000},   {BLOCK_TYPE_ACONTACT, -3},      {BLOCK_TYPE_RELAYCOIL, 600},
      {BLOCK_TYPE_RELAYCOIL, -259},  {BLOCK_TYPE_INVOUT, 1316},      {BLOCK_TYPE_AOUTLAD, 4230},
      {BLOCK_TYPE_AOUTLAD, -3602},   {BLOCK_TYPE_MAKE, 9000},
  };
  int nId = 12000;
  for (const auto& [nType, nLink] : kElements) names.push_back(RefusalName(lad.doc, lad.Put(nType, nId++, nLink)));
  names.push_back(RefusalName(lad.doc, lad.AddPowerBus()));
  doctest::TestDoc fbd;
  for (const auto& [nType, nId2, nLink] : {std::tuple{BLOCK_TYPE_IN, 100, 0}, {BLOCK_TYPE_OUT, 601, 1},
                                          {BLOCK_TYPE_DPR, 9000, 0}, {BLOCK_TYPE_AAMP, 9001, 0},
                                          {BLOCK_TYPE_ANALOGOUT, 4230, 0}, {BLOCK_TYPE_OUT, 600, -259}})
    names.push_back(RefusalName(fbd.doc, fbd.Put(nType, nId2, nLink)));
  return names;
}

// A text of the core table with each %s a name and each %d a number.
CString Filled(const CString& text, const std::vector<CString>& names, size_t& nNext) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == u'%' && i + 1 < text.GetLength() && (text[i + 1] == u's' || text[i + 1] == u'd')) {
      out += text[i + 1] == u's' ? names[nNext++ % names.size()] : CString(u"3");
      ++i;
    } else {
      out += CString(text.Mid(i, 1));
    }
  }
  return out;
}

class RefusalWords : public Shell {};

}  // namespace

// Every text of the model's table, filled with the names real blocks get and
// shown as the doors show it (a file damaged, clipboard data refused or
// damaged), in English and in Chinese: no box ends in two full stops, none
// names a class or counts a pin from 0, and no name is one of an operand no
// element has ("Q-15-19", "I99899").
TEST_F(RefusalWords, EveryRefusalNamesWhatTheScreenShows) {
  const std::wregex classWord(L"\\bC(Block|PowerBus|Widget|ConnectLine|Fenra|Object)");
  const std::wregex pinFromZero(L"(\\bpin [0-9])|(引脚 ?[0-9])");
  const std::wregex noElement(L"(-[0-9])|([0-9]{5})");
  for (const bool bChinese : {false, true}) {
    SCOPED_TRACE(bChinese ? "Chinese" : "English");
    WriteSettings(bChinese ? u"language=zh_CN\n" : u"");
    Start();
    const std::vector<CString> names = NamesOfRealBlocks();
    for (const CString& name : names) {
      const std::wstring w(name.GetString(), name.GetString() + name.GetLength());
      EXPECT_FALSE(std::regex_search(w, noElement)) << name.ToUtf8();
      EXPECT_FALSE(name.IsEmpty());
    }
    size_t nNext = 0;
    for (const UINT nId : CoreTextIds()) {
      const CString text = Filled(CoreText(nId), names, nNext);
      for (const CString& shown :
           {CString::Formatted(CoreText(coretext::DOC_DAMAGED_BECAUSE).GetString(), u"a.qfb", AsClause(text).GetString()),
            CString::Formatted(CoreText(coretext::CLIP_REFUSED_BECAUSE).GetString(), AsClause(text).GetString()),
            ClipboardDamagedText(text)}) {
        const std::wstring w(shown.GetString(), shown.GetString() + shown.GetLength());
        EXPECT_EQ(shown.Find(u".."), -1) << nId << ": " << shown.ToUtf8();
        EXPECT_EQ(shown.Find(u".\u3002"), -1) << nId << ": " << shown.ToUtf8();
        EXPECT_EQ(shown.Find(u"\u3002\u3002"), -1) << nId << ": " << shown.ToUtf8();
        EXPECT_FALSE(std::regex_search(w, classWord)) << nId << ": " << shown.ToUtf8();
        EXPECT_FALSE(std::regex_search(w, pinFromZero)) << nId << ": " << shown.ToUtf8();
      }
    }
    TearDownApp();
  }
}

// A file cut short anywhere, or with its wire count raised, is refused in
// one sentence that ends once.
TEST_F(RefusalWords, ADamagedFilesBoxEndsInOneFullStop) {
  for (const bool bChinese : {false, true}) {
    SCOPED_TRACE(bChinese ? "Chinese" : "English");
    WriteSettings(bChinese ? u"language=zh_CN\n" : u"");
    Start();
    doctest::TestDoc t;
    CBlockObj* in = t.Add(BLOCK_TYPE_IN);
    CBlockObj* q = t.Add(BLOCK_TYPE_OUT);
    in->m_ptPos = {60, 60};
    q->m_ptPos = {200, 60};
    doctest::AddWire(t.doc, in, BLOCK_FIRST_OUTPUT, q, 0);
    const std::vector<BYTE> bytes = docfile::SaveBytes(t.doc);
    int nRefused = 0;
    for (size_t n = 0; n < bytes.size(); n += 7) {
      CFenraDoc opened;
      CActiveDocumentScope scope(&opened);
      CString error;
      if (ReadDocumentBytes(opened, bytes.data(), n, &error)) continue;
      ++nRefused;
      EXPECT_EQ(error.Find(u".."), -1) << n << ": " << error.ToUtf8();
      EXPECT_EQ(error.Find(u"\u3002\u3002"), -1) << n << ": " << error.ToUtf8();
      EXPECT_EQ(error.Find(u".\u3002"), -1) << n << ": " << error.ToUtf8();
    }
    EXPECT_GT(nRefused, 10);
    TearDownApp();
  }
}

// In the Chinese interface a refusal names a contact, coil or analog output
// element by the Chinese name its toolbox button shows, for every element
// type: a ladder element in a function block diagram, and two elements of
// one number in a ladder. Before, they read "B0 [Analog contact]".
TEST_F(RefusalWords, ChineseRefusalsNameLadderElementsAsTheToolboxDoes) {
  WriteSettings(u"language=zh_CN\n");
  Start();
  const std::wregex englishTitle(L"\\[[^\\]]*[A-Za-z][^\\]]*\\]");
  const int kTypes[] = {BLOCK_TYPE_MAKE,      BLOCK_TYPE_BREAK,  BLOCK_TYPE_ACONTACT,
                        BLOCK_TYPE_RELAYCOIL, BLOCK_TYPE_INVOUT, BLOCK_TYPE_AOUTLAD};
  ForEachRow(kTypes, [&](int nType) {
    SCOPED_TRACE(nType);
    CString toolbox;
    ASSERT_TRUE(g_mapChineseText.Lookup(static_cast<WORD>(1604 + nType - BLOCK_TYPE_MAKE), toolbox));
    const CString title = u"[" + toolbox + u"]";
    doctest::TestDoc fbd;
    fbd.Put(nType, 12000, 0);
    doctest::TestDoc lad(LANGUAGE_LAD);
    lad.Put(nType, 12000, 0);
    lad.Put(nType, 12000, 0);
    for (doctest::TestDoc* t : {&fbd, &lad}) {
      CString refusal;
      EXPECT_FALSE(CheckProgramRules(t->doc, t->doc.m_blockList, ProgramDoor::File, &refusal));
      EXPECT_NE(refusal.Find(title), -1) << refusal.ToUtf8();
      const std::wstring w(refusal.GetString(), refusal.GetString() + refusal.GetLength());
      EXPECT_FALSE(std::regex_search(w, englishTitle)) << refusal.ToUtf8();
    }
  });
  TearDownApp();
}


// A contact on an operand it cannot read, or on one the program does not
// have, is refused in words the screen shows, in either language: the
// operand by the name the element or block that carries it shows, or in
// words where none does (never the number a file holds), and the contact by
// the label the diagram draws on it where that names something, else by its
// type and place.
TEST_F(RefusalWords, AContactsRefusalNamesItsOperandAsTheScreenShowsIt) {
  const struct Row {
    const char* name;
    int nType, nLink, nOperandType;
    const char16_t* english;  // %T: the contact's title
    const char16_t* chinese;
  } kRows[] = {
      {"on no operand", BLOCK_TYPE_MAKE, 99999, 0,
       u"%T at (60, 60) reads an operand that no element of this program carries",
       u"%T (位置 60, 60) 读取的操作数不属于本程序的任何元素"},
      {"on an analog input", BLOCK_TYPE_BREAK, 4000, 0, u"%T at (60, 60) reads AI000, which no element of its kind can read",
       u"%T (位置 60, 60) 读取 AI000, 而这种元素不能读取它"},
      {"on an input", BLOCK_TYPE_ACONTACT, 101, 0, u"%T at (60, 60) reads I001, which no element of its kind can read",
       u"%T (位置 60, 60) 读取 I001, 而这种元素不能读取它"},
      {"on a flag", BLOCK_TYPE_MAKE, 1328, 0, u"M12 %T reads M12, which no element of its kind can read",
       u"M12 %T 读取 M12, 而这种元素不能读取它"},
      {"on a coil the program does not have", BLOCK_TYPE_MAKE, 21005, 0,
       u"I20905 %T reads an operand that no element of this program carries",
       u"I20905 %T 读取的操作数不属于本程序的任何元素"},
      {"on a function block the program does not have", BLOCK_TYPE_BREAK, 9003, 0,
       u"B3 %T reads B3, which the program does not have", u"B3 %T 读取 B3, 而程序中没有它"},
      {"on a function block of another kind", BLOCK_TYPE_ACONTACT, 9000, BLOCK_TYPE_DPR,
       u"B0 %T reads B0 %B, which no element of its kind can read", u"B0 %T 读取 B0 %B, 而这种元素不能读取它"},
  };
  for (const bool bChinese : {false, true}) {
    SCOPED_TRACE(bChinese ? "Chinese" : "English");
    WriteSettings(bChinese ? u"language=zh_CN\n" : u"");
    Start();
    ForEachRow(kRows, [&](const Row& r) {
      SCOPED_TRACE(r.name);
      doctest::TestDoc t(LANGUAGE_LAD);
      const CBlockObj* c = programrules::Rung(t, r.nType, r.nLink, r.nOperandType);
      const CBlockObj* b = t.doc.FindBlockByNumber(FIRST_FUNCTION_BLOCK_NUMBER);
      CString expected = bChinese ? r.chinese : r.english;
      const auto title = [](int nType) {
        CString s;
        g_blockTypeTitles.Lookup(nType, s);
        s.Trim();
        return s;
      };
      expected.Replace(u"%T", title(c->m_nType));
      if (b) expected.Replace(u"%B", title(b->m_nType));
      CString refusal;
      if (CheckProgramRules(t.doc, t.doc.m_blockList, ProgramDoor::File, &refusal))
        EXPECT_FALSE(CheckContactOperandsExist(t.doc, t.doc.m_blockList, &refusal));
      EXPECT_EQ(refusal.ToUtf8(), expected.ToUtf8());
      if (r.nLink != 21005)  // whose label holds it
        EXPECT_EQ(refusal.Find(CString::Formatted(u"%d", r.nLink)), -1) << "the number the file holds";
    });
    TearDownApp();
  }
}

namespace {

// A ladder whose make contact at (120, 60) reads nLink: the rail into it, it
// into the coil of Q001.
struct ContactRung {
  explicit ContactRung(int nLink) {
    CBlockObj* bus = t.AddPowerBus();
    contact = t.Put(BLOCK_TYPE_MAKE, 12000, nLink);
    contact->m_ptPos = {120, 60};
    CBlockObj* coil = t.Put(BLOCK_TYPE_RELAYCOIL, 21001, 601);
    coil->m_ptPos = {300, 60};
    doctest::AddWire(t.doc, bus, BLOCK_FIRST_OUTPUT, contact, 0);
    doctest::AddWire(t.doc, contact, BLOCK_FIRST_OUTPUT, coil, 0);
  }
  doctest::TestDoc t{LANGUAGE_LAD};
  CBlockObj* contact = nullptr;
};

}  // namespace

// Every refusal that can name a ladder contact names it as the screen shows
// it, at the file and the paste door, in both languages: a contact on a coil
// that is there, and one on a coil that is not (a file's: the editor deletes
// the contacts of a coil it deletes), by the label the diagram draws on it and
// its type; one on no element, which no door lets onto the screen, by its type
// and place, never by a label naming nothing ("I99899").
TEST_F(RefusalWords, EveryRefusalNamesAContactAsTheScreenShowsIt) {
  const struct Contact {
    const char* name;
    int nLink;
    bool bDrawn;
  } kContacts[] = {{"on a coil", 21001, true}, {"on a deleted coil", 21005, true}, {"on no element", 99999, false}};
  const struct Kind {
    const char* name;
    std::function<void(ContactRung&)> edit;
    bool bFile, bPaste;  // the doors it comes by (a paste gives each block a free number)
  } kKinds[] = {
      {"a second element of its number",
       [](ContactRung& r) { r.t.Put(BLOCK_TYPE_BREAK, 12000, 100)->m_ptPos = {400, 200}; }, true, false},
      {"a wire from an output it has not",
       [](ContactRung& r) {
         CBlockObj* coil = r.t.Put(BLOCK_TYPE_RELAYCOIL, 21002, 602);
         coil->m_ptPos = {300, 200};
         doctest::AddWire(r.t.doc, r.contact, BLOCK_FIRST_OUTPUT + 3, coil, 0);
       },
       true, true},
      {"a wire into an analog output element",
       [](ContactRung& r) {
         CBlockObj* aout = r.t.Put(BLOCK_TYPE_AOUTLAD, 22000, 4230);
         aout->m_ptPos = {300, 200};
         doctest::AddWire(r.t.doc, r.contact, BLOCK_FIRST_OUTPUT, aout, 0);
       },
       true, true},
      {"a setting that is no number",
       [](ContactRung& r) { r.contact->m_dAmp = std::numeric_limits<double>::quiet_NaN(); }, true, true},
      {"its operand", [](ContactRung&) {}, true, true},
  };
  const struct Door {
    const char* name;
    BOOL (*pass)(CFenraDoc&, CString*);
    bool Kind::*comes;
  } kDoors[] = {{"file", programrules::OpenSaved, &Kind::bFile}, {"paste", programrules::PasteSaved, &Kind::bPaste}};
  for (const bool bChinese : {false, true}) {
    SCOPED_TRACE(bChinese ? "Chinese" : "English");
    WriteSettings(bChinese ? u"language=zh_CN\n" : u"");
    Start();
    int nNamed = 0;
    for (const Door& door : kDoors)
      for (const Kind& kind : kKinds)
        for (const Contact& c : kContacts) {
          if (!(kind.*door.comes)) continue;
          SCOPED_TRACE(std::string(door.name) + ", " + kind.name + ", " + c.name);
          ContactRung r(c.nLink);
          kind.edit(r);
          CString refusal;
          // Its operand alone refuses only a contact on no element, and one
          // on a deleted coil at a paste (a file of it opens).
          if (door.pass(r.t.doc, &refusal)) {
            EXPECT_TRUE(std::string(kind.name) == "its operand" &&
                        (c.nLink == 21001 || (c.nLink == 21005 && door.pass == programrules::OpenSaved)))
                << "taken";
            continue;
          }
          ++nNamed;
          CString title;
          g_blockTypeTitles.Lookup(BLOCK_TYPE_MAKE, title);
          title.Trim();
          // What the diagram draws over the contact, by the view's own label.
          const CString label = r.contact->GetLadderLabel();
          ASSERT_FALSE(label.IsEmpty());
          if (c.bDrawn) {
            EXPECT_NE(refusal.Find(label + u" " + title), -1) << refusal.ToUtf8();
          } else {
            EXPECT_EQ(refusal.Find(label), -1) << refusal.ToUtf8();
            EXPECT_NE(refusal.Find(title), -1) << refusal.ToUtf8();
            EXPECT_NE(refusal.Find(u"120, 60"), -1) << refusal.ToUtf8();
          }
        }
    EXPECT_EQ(nNamed, 24);
    TearDownApp();
  }
}
