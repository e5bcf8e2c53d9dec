// What a download sends, held against what the view draws. A program the
// program accepts (opened from a file, pasted) is either refused on its way
// to the device with a reason, or its image, read back by the program's own
// upload reader, is the program drawn: the same function blocks of the same
// types and names, the same parameter text beside each block, the same
// source and inversion on every input pin (the source drawn is the block at
// the other end of the wire, through connector pairs; the source read back
// is the operand of the record), the same outputs and the same message text
// elements; and the program read back encodes to the image sent. The wires
// are read twice: by what each stores, as the download's own read-back reads
// them, and by the picture, the pin each route's end lies on (DrawnPicture.h).
//
// Shared by the table of damaged records and the fuzz target of the same
// property: the differences come back as text, one line each, so that a
// test can report them all and a fuzz target can stop on the first.
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/NumbersAndOperands.h"
#include "document/WireRules.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockFactory.h"
#include "blocks/ConnectLine.h"
#include "document/ActiveDocument.h"
#include "document/BlockKinds.h"
#include "document/DocFile.h"
#include "document/FenraDoc.h"
#include "drawing/DrawTools.h"
#include "editor/FenraView.h"
#include "image/DrawnPicture.h"
#include "image/FenraCoreRule.h"
#include "image/ImageLayout.h"
#include "image/ReadBack.h"
#include "image/SentFields.h"
#include "messagetext/core/Widget.h"
#include "platform/ui/WinApp.h"

namespace sentasdrawn {

// A document with its window-free view, as a program window holds one.
struct ViewedDoc {
  explicit ViewedDoc(int nLanguage = LANGUAGE_FBD) {
    doc.m_bAutoDelete = FALSE;
    doc.m_nLanguage = nLanguage;
    view.SetDocument(&doc);
    // A new ladder's window draws its power rail at once.
    view.SheetPowerBus();
  }
  ~ViewedDoc() { view.SetDocument(nullptr); }
  ViewedDoc(const ViewedDoc&) = delete;
  ViewedDoc& operator=(const ViewedDoc&) = delete;
  CFenraDoc doc;
  CFenraView view;
};

struct Outcome {
  bool bRefused = false;
  std::string strReason;                 // why it was refused
  std::vector<std::string> differences;  // sent, but read back otherwise than drawn
  // The program's blocks as the program names them, where it came through
  // its door (a refusal on the way to the device names one of them).
  std::vector<std::string> names;
};

// Whether a refusal on the way to the device names a block, wire or element
// of the program, as the program names them in the interface's language (an
// analog output by its settings too), or a function block's number it lacks
// ("B0 is missing").
inline bool NamesWhatItRefuses(const Outcome& o) {
  for (size_t at = o.strReason.find('B'); at != std::string::npos; at = o.strReason.find('B', at + 1))
    if (at + 1 < o.strReason.size() && std::isdigit(static_cast<unsigned char>(o.strReason[at + 1])) &&
        (at == 0 || !std::isalnum(static_cast<unsigned char>(o.strReason[at - 1]))))
      return true;
  return std::any_of(o.names.begin(), o.names.end(),
                     [&](const std::string& n) { return o.strReason.find(n) != std::string::npos; });
}

inline std::string Utf8(const CString& s) { return s.ToUtf8(); }

// A text of several lines on one line, the lines parted by " / ".
inline std::string OneLine(const CString& s) {
  std::string out;
  for (const char c : Utf8(s)) out += c == '\n' ? std::string(" / ") : std::string(1, c);
  return out;
}

// The model's comparison (image/ReadBack.h), which the download holds every
// program to, is the one this property names.
inline bool IsFunctionBlock(const CBlockObj* b) { return readback::IsFunctionBlock(b); }
inline bool IsOutputLike(int nType) { return readback::IsOutputLike(nType); }

// The first block of the list with the number (as the document finds it).
inline std::map<int, CBlockObj*> ByNumber(const CFenraDoc& doc) { return readback::ByNumber(doc); }

// The source of an input pin: the number and type of the block, 0 for none.
using Source = readback::Source;
inline std::string Text(const Source& s) {
  return s.nId ? Label(s.nId) + " (type " + std::to_string(s.nType) + ")" : std::string("open");
}
// Whether two sources send the same signal (see readback::SameSignal).
inline bool SameSignal(const Source& a, const Source& b) { return readback::SameSignal(a, b); }

using Pin = readback::Pin;  // block number, input pin

// The wires drawn into input pins, each pin's sources (more than one where a
// damaged file draws two wires into one pin), through connector pairs.
inline std::map<Pin, std::vector<Source>> DrawnSources(const CFenraDoc& doc) { return readback::DrawnSources(doc); }

// The operands read back: every input entry of a block that is not its
// type's slot code.
inline std::map<Pin, Source> ReadBackSources(const CFenraDoc& doc) { return readback::ReadBackSources(doc); }

// The inversion dots drawn on a block's pins.
inline bool DrawnInverted(const CBlockObj* b, int k) { return readback::DrawnInverted(b, k); }

// A message text element as its page places it.
inline std::string ElementText(const CWidget* w) {
  return "line " + std::to_string(w->m_nLine) + " column " + std::to_string(w->m_nColumn) + " kind " +
         std::to_string(w->m_nKind) + " naming " + std::to_string(w->m_nBlockId) + "/" + std::to_string(w->m_nParamId);
}
// Whether the message text page shows an element (see readback::ShownOnPage).
inline bool ShownOnPage(const CWidget* w, const CFenraDoc& doc) { return readback::ShownOnPage(w, doc); }
inline std::vector<std::string> Elements(const CBlockObj* b, const CFenraDoc& doc) {
  std::vector<std::string> out;
  for (const readback::Element& e : readback::Elements(b, doc))
    out.push_back("set " + std::to_string(e.nSet) + " line " + std::to_string(e.nLine) + " column " +
                  std::to_string(e.nColumn) + " kind " + std::to_string(e.nKind) + " naming " +
                  std::to_string(e.nBlockId) + "/" + std::to_string(e.nParamId));
  return out;
}

inline CString Trimmed(CString s) {
  s.TrimRight();
  return s;
}

// The differences between the program drawn and the program read back.
// drawn is the diagram the view shows; wired the function block diagram it
// is sent as (the diagram itself, or a ladder's conversion). The parameter
// texts are measured as the view draws them.
inline std::vector<std::string> Differences(CFenraView& view, const CFenraDoc& drawn, const CFenraDoc& wired,
                                            const CFenraDoc& back) {
  AfxEnsureToolkit();  // texts are measured as the view draws them
  CDC* pMeasure = view.MeasureDC();
  std::vector<std::string> out;
  for (const ReadBackDifference& d :
       ReadBackDifferences(drawn, wired, back, [&](const CBlockObj* b) { return BlockParamText(b, pMeasure); }))
    out.push_back(Utf8(d.strText));
  return out;
}

// The sources the picture of sent draws (DrawnPicture.h), held against the
// operands read back from its image, pin by pin: the drawn side reads which
// pin each route's end lies on, not what the wire stores, the side read back
// the operands of the records (SentFields.h), both apart from the download's
// own comparison. view draws sent.
inline std::vector<std::string> PictureDifferences(CFenraView& view, const CFenraDoc& sent,
                                                   const CFenraDoc& back) {
  const picture::Picture drawn = picture::Read(view, sent);
  std::vector<std::string> out = drawn.faults;
  const auto sources = picture::Sources(drawn, sent, &out);
  // The image names a block by its number: two blocks taking inputs that
  // hold one number cannot both be sent as drawn.
  std::map<int, const CBlockObj*> taking;
  for (CObject* o : sent.m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(o);
    if (!sentfields::CarriesInputs(b)) continue;
    if (const auto [at, bNew] = taking.emplace(b->m_nId, b); !bNew)
      out.push_back(Label(b->m_nId) + " is drawn twice: blocks of types " + std::to_string(at->second->m_nType) +
                    " and " + std::to_string(b->m_nType) + " hold its number");
  }
  const auto backSources = sentfields::OperandsRead(back);
  std::set<Pin> compared;
  const auto pinText = [](const Pin& pin) { return "input " + std::to_string(pin.second + 1) + " of " + Label(pin.first); };
  for (const auto& [pin, drawnFrom] : sources) {
    const Pin numbered{pin.first->m_nId, pin.second};
    if (!compared.insert(numbered).second) continue;  // a number held twice, said above
    if (drawnFrom.size() > 1)
      out.push_back(std::to_string(drawnFrom.size()) + " wires are drawn into " + pinText(numbered));
    const sentfields::Operand drawnSource{drawnFrom.front()->m_nId, drawnFrom.front()->m_nType};
    const auto b = backSources.find(numbered);
    const sentfields::Operand backSource = b == backSources.end() ? sentfields::Operand{} : b->second;
    if (!sentfields::SameSignal(drawnSource, backSource))
      out.push_back(pinText(numbered) + " is drawn from " + sentfields::Text(drawnSource) + ", read back from " +
                    sentfields::Text(backSource));
  }
  for (const auto& [pin, backSource] : backSources)
    if (!compared.count(pin))
      out.push_back(pinText(pin) + " is drawn open, read back from " + sentfields::Text(backSource));
  return out;
}

inline void Clock(SYSTEMTIME* st) { *st = SYSTEMTIME{2025, 6, 1, 2, 10, 20, 30, 0}; }

// The areas of an image in the order the upload reader takes them.
struct Image {
  std::vector<BYTE> sections, program, messages;
  bool operator==(const Image&) const = default;
};

// Where two images first differ: the area, the byte and both values (the
// sums in the header differ with any byte: they come last).
inline std::string FirstDifference(const Image& a, const Image& b) {
  const std::pair<const char*, const std::vector<BYTE>*> areas[] = {
      {"sections", &a.sections}, {"program", &a.program}, {"messages", &a.messages}};
  const std::vector<BYTE>* others[] = {&b.sections, &b.program, &b.messages};
  const auto isSum = [](int k, size_t i) { return k == 0 && i >= LC_MSGTEXT_CHECKSUM && i < LC_LOGO_PRESENT; };
  for (const bool bSums : {false, true})
  for (int k = 0; k < 3; ++k) {
    const std::vector<BYTE>& x = *areas[k].second;
    const std::vector<BYTE>& y = *others[k];
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i)
      if (x[i] != y[i] && isSum(k, i) == bSums)
        return std::string(areas[k].first) + " byte " + std::to_string(i) + " sent " + std::to_string(x[i]) +
               ", again " + std::to_string(y[i]);
    if (x.size() != y.size())
      return std::string(areas[k].first) + ": " + std::to_string(x.size()) + " bytes sent, " + std::to_string(y.size()) +
             " again";
  }
  return "";
}

// Encodes doc as the download does; false with the reason when refused.
inline bool Encode(CFenraDoc& doc, Image* pImage, std::string* pReason) {
  doc.UpdateBlockMemorySizes();
  CFenraCoreRule rule;
  rule.SetClock(Clock);
  const ImageResult r = rule.EncodeDocument(&doc);
  if (!r.IsOk()) {
    *pReason = r.strMessage.IsEmpty() ? std::string("<refused without a reason>") : Utf8(r.strMessage);
    return false;
  }
  rule.FinishForDownload();
  pImage->sections.assign(rule.GetSections(), rule.GetSections() + IMAGE_SECTIONS_SIZE);
  pImage->program.assign(rule.GetProgram(), rule.GetProgram() + rule.GetProgramSize());
  if (rule.GetMessages()) pImage->messages.assign(rule.GetMessages(), rule.GetMessages() + rule.GetMessageBytes());
  return true;
}

// The image read back into doc as an upload reads it (its wires made on the
// document: the sources compared are the operands read).
inline bool ReadBack(const Image& image, ViewedDoc& into, std::string* pReason) {
  CFenraCoreRule rule;
  rule.m_pDoc = &into.doc;
  CActiveDocumentScope scope(&into.doc);
  if (!rule.SetUploadedImage(image.sections.data(), static_cast<int>(image.sections.size()), image.program.data(),
                             static_cast<int>(image.program.size()), image.messages.data(),
                             static_cast<int>(image.messages.size()))) {
    *pReason = Utf8(rule.GetResult().strMessage);
    return false;
  }
  const ImageResult r = rule.DecodeImage(&into.doc, nullptr);
  if (!r.IsOk()) *pReason = Utf8(r.strMessage);
  return r.IsOk();
}

// Clipboard data never hold a wire from a ladder's power rail (a copy
// refuses it): a wire of a new ladder that runs from the rail after a paste
// was made one of a wire whose end the data name otherwise. "" when none.
inline std::string PastedRailWire(const CFenraDoc& doc) {
  const CBlockObj* pBus = doc.IsLadder() ? doc.GetPowerBus() : nullptr;
  for (CObject* o : doc.m_lineList) {
    const auto* w = static_cast<const CConnectLineObj*>(o);
    if (pBus && (w->m_pSrcBlock == pBus || w->m_pDstBlock == pBus))
      return "a pasted wire to " + Label(w->m_pSrcBlock == pBus ? w->m_nDstId : w->m_nSrcId) + " runs from the rail";
  }
  return "";
}

// Gives every low and high constant of doc the number of the one of its
// kind in back, in the blocks and wires that name it; whether any changed.
inline bool NumberConstantsAs(CFenraDoc& doc, const CFenraDoc& back) {
  bool bChanged = false;
  for (const int t : {BLOCK_TYPE_LOW, BLOCK_TYPE_HIGH}) {
    const CBlockObj* pOne = nullptr;
    for (CObject* o : back.m_blockList)
      if (static_cast<const CBlockObj*>(o)->m_nType == t) pOne = static_cast<const CBlockObj*>(o);
    if (!pOne) continue;
    const int n = pOne->m_nId;
    std::set<int> others;
    for (CObject* o : doc.m_blockList)
      if (auto* b = static_cast<CBlockObj*>(o); b->m_nType == t && b->m_nId != n) others.insert(std::exchange(b->m_nId, n));
    if (others.empty()) continue;
    bChanged = true;
    for (CObject* o : doc.m_blockList)
      for (int& nSrc : static_cast<CBlockObj*>(o)->m_nSrcId)
        if (others.count(nSrc)) nSrc = n;
    for (CObject* o : doc.m_lineList) {
      auto* w = static_cast<CConnectLineObj*>(o);
      if (others.count(w->m_nSrcId)) w->m_nSrcId = n;
      if (others.count(w->m_nDstId)) w->m_nDstId = n;
    }
  }
  if (bChanged) doc.InvalidateNumberIndex();
  return bChanged;
}

// As the download does before it sends: a wire the editor would refuse, in
// the program drawn or in a ladder's conversion, is refused by name ("" for
// none).
inline std::string WireRulesRefusal(const CFenraDoc& drawn, const CFenraDoc& sent) {
  for (const CFenraDoc* pDoc : {&drawn, &sent})
    if (const CString why = ProgramWiresRefusal(*pDoc, pDoc->m_blockList, pDoc->m_lineList); !why.IsEmpty())
      return Utf8(why);
  return std::string();
}

// The download's own read-back of its image (CFenraCoreRule::ReadBackAsDrawn):
// "" when it lets the program go, else its refusal.
inline std::string DownloadReadBackRefusal(ViewedDoc& drawn, CFenraDoc& sent) {
  CActiveDocumentScope scope(&sent);
  sent.UpdateBlockMemorySizes();
  CFenraCoreRule rule;
  rule.SetClock(Clock);
  if (!rule.EncodeDocument(&sent).IsOk()) return "the encoder refuses it: " + Utf8(rule.GetResult().strMessage);
  rule.FinishForDownload();
  CDC* pMeasure = drawn.view.MeasureDC();
  const ImageResult r = rule.ReadBackAsDrawn(&sent == &drawn.doc ? nullptr : &drawn.doc,
                                             [&](const CBlockObj* b) { return BlockParamText(b, pMeasure); });
  return r.IsOk() ? std::string() : Utf8(r.strMessage);
}

// The download of the program a view draws: refused with its reason, or
// sent and read back as drawn (the differences, when not). With
// bDownloadReadsBack, a program read back as drawn must also be one the
// download's own read-back lets go.
inline Outcome Download(ViewedDoc& drawn, bool bDownloadReadsBack = false) {
  Outcome out;
  for (CObject* o : drawn.doc.m_blockList)
    if (const auto* b = static_cast<const CBlockObj*>(o); b->m_nType != BLOCK_TYPE_POWERBUS)
      if (const std::string n = Utf8(drawn.doc.FormatBlockReference(b)); !n.empty()) out.names.push_back(n);
  // The analog outputs are the program's by their settings too (a STOP
  // value each), whether or not a block stands for one.
  for (INT_PTR i = 0; i < drawn.doc.m_aqStopValues.GetSize(); ++i) out.names.push_back("AQ" + std::to_string(i + 1));
  const auto refuse = [&](const std::string& why) {
    out.bRefused = true;
    out.strReason = why.empty() ? std::string("<refused without a reason>") : why;
    return out;
  };
  // A ladder goes as the function block diagram of its conversion.
  std::unique_ptr<ViewedDoc> converted;
  CFenraDoc* pSent = &drawn.doc;
  if (drawn.doc.IsLadder()) {
    // As the download does: a contact on a coil the ladder no longer has is
    // refused by name before the conversion.
    if (CString why; !CheckContactOperandsExist(drawn.doc, drawn.doc.m_blockList, &why)) return refuse(why.ToUtf8());
    converted = std::make_unique<ViewedDoc>();
    converted->doc.m_hardware = drawn.doc.m_hardware;
    CActiveDocumentScope scope(&converted->doc);
    if (CString why; !converted->view.ConvertLadToFbd(&drawn.doc, &why))
      return refuse("the ladder was not converted: " + why.ToUtf8());
    pSent = &converted->doc;
  }
  if (const std::string why = WireRulesRefusal(drawn.doc, *pSent); !why.empty()) return refuse(why);
  Image image;
  std::string reason;
  {
    CActiveDocumentScope scope(pSent);
    if (!Encode(*pSent, &image, &reason)) return refuse(reason);
  }
  ViewedDoc back;
  if (!ReadBack(image, back, &reason)) {
    out.differences.push_back("the upload reader refuses the image sent: " + reason);
    return out;
  }
  out.differences = Differences(drawn.view, drawn.doc, *pSent, back.doc);
  // And by the tests' own reading of both programs, field by field.
  for (std::string& d : sentfields::Differences(drawn.doc, *pSent, back.doc, drawn.view.MeasureDC()))
    out.differences.push_back(std::move(d));
  // The wires as the user sees them: a ladder's picture is the one its
  // conversion reads by the wires' numbers, the conversion's the one sent.
  if (converted)
    for (std::string& d : picture::EndsOtherThanStored(drawn.view, drawn.doc)) out.differences.push_back(std::move(d));
  for (std::string& d : PictureDifferences(converted ? converted->view : drawn.view, *pSent, back.doc))
    out.differences.push_back(std::move(d));
  if (bDownloadReadsBack && out.differences.empty())
    if (const std::string refusal = DownloadReadBackRefusal(drawn, *pSent); !refusal.empty())
      out.differences.push_back("the download refuses a program read back as drawn: " + refusal);
  // What no text shows comes back too: the program read back sends the same image.
  Image again;
  CActiveDocumentScope scope(&back.doc);
  if (!Encode(back.doc, &again, &reason))
    out.differences.push_back("the program read back is refused: " + reason);
  else if (!(again == image)) {
    // Low and high operands name their constant alone (see SameSignal): the
    // image is the one the drawn program sends with its constants numbered
    // as read back.
    Image sent = image;
    CActiveDocumentScope sentScope(pSent);
    if (NumberConstantsAs(*pSent, back.doc) && !Encode(*pSent, &sent, &reason))
      out.differences.push_back("the program with its constants renumbered is refused: " + reason);
    else if (!(again == sent))
      out.differences.push_back("the program read back encodes to another image: " + FirstDifference(sent, again));
  }
  return out;
}

// Opens the bytes of a file as the program does and downloads what it draws.
inline Outcome DownloadFile(const BYTE* pData, size_t nSize, bool bDownloadReadsBack = false) {
  ViewedDoc drawn;
  CActiveDocumentScope scope(&drawn.doc);
  CString error;
  if (!ReadDocumentBytes(drawn.doc, pData, nSize, &error)) {
    Outcome out;
    out.bRefused = true;
    out.strReason = error.IsEmpty() ? std::string("<refused without a reason>") : Utf8(error);
    return out;
  }
  return Download(drawn, bDownloadReadsBack);
}

}  // namespace sentasdrawn
