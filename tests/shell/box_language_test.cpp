// The boxes and refusals speak the interface's language: in the Chinese
// interface every box a user meets shows Chinese (the transfer commands'
// boxes against the simulated controller, the editor's placement notices,
// the properties' refusals), in the English one none shows Chinese; and
// every text of the box tables has a Chinese text that keeps its places
// ("%d", "%s") in their order.
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/BlockComm.h"
#include "blocks/BlockFactory.h"
#include "comm/DeviceTransfer.h"
#include "controls/NumberEdit.h"
#include "controller_fixture.h"
#include "document/DiagramEdit.h"
#include "document/ViewLists.h"
#include "messagetext/MessageInsert.h"
#include "platform/ui/Resource.h"
#include "shell_fixture.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/table/Rows.h"

namespace {
using namespace shelltest;

constexpr int kPort = 46;

// The places of a text in order: "%d", "%s", "%.2f", "%%", "%1".
std::vector<std::string> Places(const CString& text) {
  static const std::regex place("%([-+ #0]*[0-9]*(\\.[0-9]+)?(l|ll|h)?[dusxXfcp%]|[1-9])");
  const std::string s = text.ToUtf8();
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), place); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

bool HasChinese(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] >= 0x3000) return true;
  return false;
}

// The first English word of a text: three Latin letters in a row, not in a
// place ("%s") nor a hexadecimal number, nor a name that reads the same in
// both interfaces; empty when it has none.
std::string EnglishWord(const CString& text) {
  static const std::set<std::string> kNames = {"COM", "Modbus", "FBD", "LAD", "BMP", "SSID", "TD", "RTU", "PC"};
  const std::string s =
      std::regex_replace(text.ToUtf8(), std::regex("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z]|0x[0-9A-Fa-f]+"), " ");
  static const std::regex word("[A-Za-z]{3,}");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), word); it != std::sregex_iterator(); ++it)
    if (!kNames.count(it->str())) return it->str();
  return {};
}

// A text a user reads in the Chinese interface: Chinese, no English word.
::testing::AssertionResult ReadsChinese(const CString& text) {
  if (!HasChinese(text)) return ::testing::AssertionFailure() << "no Chinese: " << text.ToUtf8();
  if (const std::string w = EnglishWord(text); !w.empty())
    return ::testing::AssertionFailure() << "English word \"" << w << "\": " << text.ToUtf8();
  return ::testing::AssertionSuccess();
}

// The string table of one resource script of the program.
std::map<UINT, CString> ScriptStrings(const char* name) {
  std::ifstream in(std::filesystem::path(FENRA_TESTS_DIR) / ".." / "res" / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  CResources script;
  CString error;
  EXPECT_TRUE(script.LoadScript(text.str(), &error)) << name << ": " << error.ToUtf8();
  return script.StringTable();
}

// The string ids of the boxes and refusals the editor's doors show: the
// placement notices of every block type at every limit.
std::set<UINT> PlacementNoticeIds() {
  std::set<UINT> ids;
  for (int nType = 0; nType < 1200; ++nType)
    for (PlacementLimit limit : {PLACEMENT_TOO_MANY_BLOCKS, PLACEMENT_TYPE_LIMIT, PLACEMENT_NO_MEMORY})
      ids.insert(GetPlacementNoticeId(nType, limit));
  return ids;
}

class BoxLanguage : public Shell {};

}  // namespace

// Every text of the tables whose texts a user reads in boxes and refusals
// (and of the other tables, the placement notices, the file commands',
// the ask-to-save and the print boxes, a wire's refusals) has its Chinese
// text: Chinese, with no English word, with the English one's places in
// their order; and no Chinese text of any table changes the places of its
// English text.
TEST_F(BoxLanguage, EveryBoxTextHasAChineseTextWithTheSamePlaces) {
  WriteSettings(u"language=zh_CN\n");
  Start();
  ASSERT_EQ(g_nUILanguage, UI_LANGUAGE_CHINESE);
  const std::map<UINT, CString>& zh = AfxGetResources().StringTable("zh_CN");
  std::set<UINT> ids;
  for (const char* script : {"xfer.rc", "props.rc", "view.rc", "colors.rc", "msgtext.rc", "pages.rc", "pages_datalog.rc",
                             "pages_analog.rc"})
    for (const auto& [id, english] : ScriptStrings(script)) ids.insert(id);
  for (UINT id : PlacementNoticeIds()) ids.insert(id);
  for (UINT id : {IDS_BAD_FILE_TYPE, 935u, 950u, AFX_IDP_ASK_TO_SAVE, IDS_OPEN_ERROR, IDS_TOO_MANY_TO_SAVE, IDS_LANGUAGE_AT_RESTART,
                  IDS_HELP_PAGE_MISSING, IDS_NO_WEB_BROWSER, IDS_CITY_LIST_DAMAGED, AFX_IDP_FAILED_TO_START_PRINT, 7145u, 7146u})
    ids.insert(id);
  ASSERT_GT(ids.size(), 100u);
  for (UINT id : ids) {
    SCOPED_TRACE(::testing::Message() << "string " << id);
    const CString english = AfxLoadString(id);
    ASSERT_FALSE(english.IsEmpty());
    EXPECT_FALSE(HasChinese(english)) << english.ToUtf8();
    const auto it = zh.find(id);
    ASSERT_NE(it, zh.end()) << "no Chinese text for \"" << english.ToUtf8() << "\"";
    EXPECT_TRUE(ReadsChinese(it->second));
    EXPECT_EQ(AfxLoadUiString(id), it->second);
  }
  for (const auto& [id, text] : zh) {
    CString english;
    if (!AfxGetResources().LoadString(id, english)) continue;
    EXPECT_EQ(Places(text), Places(english)) << "string " << id << ": " << english.ToUtf8() << " / " << text.ToUtf8();
  }
}

// The texts the doors word from the tables come out in the interface's
// language: the message element's placement refusal with its block's
// number, the page layout's refusals (the dialog's and a paste's), and the
// range an edit takes, as its hint says.
TEST_F(BoxLanguage, RefusalsWordedFromTheTablesFollowTheInterface) {
  for (const bool bChinese : {false, true}) {
    SCOPED_TRACE(bChinese ? "Chinese" : "English");
    WriteSettings(bChinese ? u"language=zh_CN\n" : u"");
    Start();
    const CString texts[] = {PlacementRefusedText(9003), PageLayoutRefusalText(PAGE_LAYOUT_CUTS_BLOCK),
                             PageLayoutRefusalText(PAGE_LAYOUT_CUTS_WIRE_DOWN), RangeHint(0, 10)};
    for (const CString& text : texts) {
      if (bChinese) EXPECT_TRUE(ReadsChinese(text));
      else EXPECT_FALSE(HasChinese(text)) << text.ToUtf8();
    }
    if (bChinese) EXPECT_EQ(texts[0], CString(u"无法在此位置插入所选对象 B3 [信息文本]"));
    else EXPECT_EQ(texts[0], CString(u"Can't insert the selected Object at this position B3 [Message Texts]"));
    TearDownApp();
  }
}

// The diagram's own refusals read the interface's language: a block whose
// kind is all used (the data log, one to a program) and a place outside
// the sheet.
TEST_F(BoxLanguage, TheDiagramsRefusalsReadTheInterfacesLanguage) {
  for (const bool bChinese : {false, true}) {
    SCOPED_TRACE(bChinese ? "Chinese" : "English");
    WriteSettings(bChinese ? u"language=zh_CN\n" : u"");
    Start();
    Command(ID_FILE_NEW);
    CFenraDoc* doc = GetActiveDocument();
    CMDIChildWnd* child = Frame()->MDIGetActive();
    CFenraView* view = child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(doc->AddBlock(CreateBlockByType(BLOCK_TYPE_DATALOG)));
    CTestAnswers::Reset();
    CPoint pt(200, 200);
    EXPECT_EQ(view->PlaceNewBlock(BLOCK_TYPE_DATALOG, pt), nullptr);
    CPoint outside(-500, -500);
    EXPECT_FALSE(view->ClampToDiagramArea(&outside, nullptr));
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 2u);
    for (const CModalRecord& b : boxes) {
      if (bChinese) EXPECT_TRUE(ReadsChinese(b.text));
      else EXPECT_FALSE(HasChinese(b.text)) << b.text.ToUtf8();
    }
    doc->SetModifiedFlag(FALSE);
    TearDownApp();
  }
}

// A box shown for real reads the interface's language to its buttons: the
// Clear program question with its Yes and No.
TEST_F(BoxLanguage, ARealBoxAsksAndIsAnsweredInTheInterfacesLanguage) {
  for (const bool bChinese : {false, true}) {
    SCOPED_TRACE(bChinese ? "Chinese" : "English");
    WriteSettings(bChinese ? u"language=zh_CN\n" : u"");
    Start();
    CTestAnswers::Enable(false);
    std::vector<CString> seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !seen.empty()) return;
      seen.push_back(CString::FromUtf8(box->text().toStdString()));
      for (QAbstractButton* b : box->buttons()) seen.push_back(CString::FromUtf8(b->text().toStdString()));
      box->button(QMessageBox::No)->click();
    });
    poll.start(5);
    EXPECT_EQ(AfxMessageBox(IDS_CONFIRM_CLEAR, MB_YESNO | MB_ICONQUESTION), IDNO);
    poll.stop();
    CTestAnswers::Enable(true);
    ASSERT_EQ(seen.size(), 3u);
    for (const CString& text : seen) {
      if (bChinese) EXPECT_TRUE(HasChinese(text) && EnglishWord(text).empty()) << text.ToUtf8();
      else EXPECT_FALSE(HasChinese(text)) << text.ToUtf8();
    }
    TearDownApp();
  }
}

// The transfer commands against the simulated controller, in each
// interface: a download to a port that cannot be opened, one the device
// does not answer (the cable question and the failure), Clear program's
// question, an upload of an empty device, and the refusals before the port
// is touched. Every box reads the interface's language.
class TransferBoxes : public ShellWithController<kPort>, public ::testing::WithParamInterface<bool> {
 protected:
  void StartWith(void (*build)(simtest::SimDoc&)) {
    const fs::path file = m_dir / "program.qfb";
    simtest::SimDoc d;
    build(d);
    simtest::RouteWires(d.doc);
    ASSERT_TRUE(d.doc.OnSaveDocument(CString::FromUtf8(file.c_str())));
    ASSERT_TRUE(m_app->OpenDocumentFile(CString::FromUtf8(file.c_str())));
    Pump();
  }
  void CloseProgram() {
    Frame()->GetActiveDiagram()->SetModifiedFlag(FALSE);
    Command(ID_FILE_CLOSE);
  }
  // The boxes shown since the last Reset, each in the interface's language.
  void ExpectBoxesInTheLanguage(size_t nAtLeast) {
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    EXPECT_GE(boxes.size(), nAtLeast);
    for (const CModalRecord& b : boxes) {
      if (GetParam()) EXPECT_TRUE(ReadsChinese(b.text));
      else EXPECT_FALSE(HasChinese(b.text)) << b.text.ToUtf8();
    }
  }
};

void WiredProgram(simtest::SimDoc& d) {
  CBlockObj* in = d.Add(BLOCK_TYPE_IN);
  CBlockObj* gate = d.Add(BLOCK_TYPE_AND);
  CBlockObj* out = d.Add(BLOCK_TYPE_OUT);
  d.Wire(in, BLOCK_FIRST_OUTPUT, gate, 0);
  d.Wire(gate, BLOCK_FIRST_OUTPUT, out, 0);
}

TEST_P(TransferBoxes, EveryTransferBoxReadsTheInterfacesLanguage) {
  WriteSettings(GetParam() ? u"language=zh_CN\n" : u"");
  Start();
  Frame()->m_nComPort = kPort;
  Frame()->m_nTransferPausePercent = 0;
  Frame()->m_transfer.m_nTimeoutPercent = 10;
  StartWith(WiredProgram);

  // A port that cannot be opened.
  Frame()->m_nComPort = 250;
  CTestAnswers::Reset();
  Command(32807);
  ExpectBoxesInTheLanguage(2);
  Frame()->m_nComPort = kPort;

  // A device that does not answer: the cable question, then the failure.
  simdev::SimFaults silent;
  silent.silent = true;
  sim->SetFaults(silent);
  CTestAnswers::Reset();
  Command(32807);
  ExpectBoxesInTheLanguage(2);
  sim->ClearFaults();

  // Clear program asks first; an upload then finds the device empty.
  CTestAnswers::Reset();
  CTestAnswers::PushMessageBox(IDYES);
  Command(32820);
  Command(32806);
  ExpectBoxesInTheLanguage(2);
  CloseProgram();

  // Refused before the port is touched.
  void (*const kRefused[])(simtest::SimDoc&) = {
      [](simtest::SimDoc&) {},
      [](simtest::SimDoc& d) { d.Add(BLOCK_TYPE_IN); },
      [](simtest::SimDoc& d) {
        auto* mr = static_cast<CBlockMR*>(d.Add(BLOCK_TYPE_MR));
        d.Wire(mr, BLOCK_FIRST_OUTPUT, d.Add(BLOCK_TYPE_OUT), 0);
        mr->m_nReq[CBlockMR::REQ_PORT] = 1;
        d.doc.m_comPorts[1].nModel = 0;
      },
  };
  ForEachRow(kRefused, [&](void (*build)(simtest::SimDoc&)) {
    StartWith(build);
    sim->ClearRecords();
    CTestAnswers::Reset();
    Command(32807);
    ExpectBoxesInTheLanguage(1);
    EXPECT_EQ(sim->RequestCount(), 0u);
    CloseProgram();
  });
}

INSTANTIATE_TEST_SUITE_P(Languages, TransferBoxes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Chinese" : "English"; });
