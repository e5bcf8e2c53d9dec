// What a download sends, held against what the view draws. A program the
// program accepts (opened from a file, pasted) is either refused on its way
// to the device with a reason, or its image, read back by the program's own
// upload reader, is the program drawn: the same function blocks of the same
// types and names, the same parameter text beside each block, the same
// source and inversion on every input pin (the source drawn is the block at
// the other end of the wire, through connector pairs; the source read back
// is the operand of the record), the same outputs and the same message text
// elements; and the program read back encodes to the image sent.
//
// Shared by the table of damaged records and the fuzz target of the same
// property: the differences come back as text, one line each, so that a
// test can report them all and a fuzz target can stop on the first.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "blocks/BlockComm.h"
#include "blocks/BlockFactory.h"
#include "blocks/ConnectLine.h"
#include "document/ActiveDocument.h"
#include "document/BlockKinds.h"
#include "document/DocFile.h"
#include "document/FenraDoc.h"
#include "drawing/DrawTools.h"
#include "editor/FenraView.h"
#include "image/FenraCoreRule.h"
#include "image/ImageLayout.h"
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
};

inline std::string Utf8(const CString& s) { return s.ToUtf8(); }

// A text of several lines on one line, the lines parted by " / ".
inline std::string OneLine(const CString& s) {
  std::string out;
  for (const char c : Utf8(s)) out += c == '\n' ? std::string(" / ") : std::string(1, c);
  return out;
}

inline std::string Label(int nId) {
  if (nId >= FIRST_FUNCTION_BLOCK_NUMBER) return "B" + std::to_string(nId - FIRST_FUNCTION_BLOCK_NUMBER);
  return "element " + std::to_string(nId);
}

inline bool IsFunctionBlock(const CBlockObj* b) { return CFenraDoc::GetBlockCategory(b->m_nType) == 2; }
inline bool IsOutputLike(int nType) {
  return nType == BLOCK_TYPE_OUT || nType == BLOCK_TYPE_OPENX || nType == BLOCK_TYPE_FLAG ||
         nType == BLOCK_TYPE_ANALOGOUT || nType == BLOCK_TYPE_ANALOGFLAG;
}

// The first block of the list with the number (as the document finds it).
inline std::map<int, CBlockObj*> ByNumber(const CFenraDoc& doc) {
  std::map<int, CBlockObj*> m;
  for (CObject* o : doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(o);
    m.emplace(b->m_nId, b);
  }
  return m;
}

// The source of an input pin: the number and type of the block, 0 for none.
struct Source {
  int nId = 0;
  int nType = 0;
  bool operator==(const Source&) const = default;
};
inline std::string Text(const Source& s) {
  return s.nId ? Label(s.nId) + " (type " + std::to_string(s.nType) + ")" : std::string("open");
}
// Whether two sources send the same signal: the same block, or both a low or
// both a high constant (the device has one of each, and the upload reads every
// low or high operand as that one, whatever number the drawn block has).
inline bool SameSignal(const Source& a, const Source& b) {
  const auto constant = [](int t) { return t == BLOCK_TYPE_LOW || t == BLOCK_TYPE_HIGH; };
  return a == b || (a.nId && b.nId && a.nType == b.nType && constant(a.nType));
}

using Pin = std::pair<int, int>;  // block number, input pin

// The wires drawn into input pins, each pin's sources (more than one where a
// damaged file draws two wires into one pin). A wire from a connector is
// followed to the wire into its partner, as far as a chain can go.
// A wire's ends, its output end first: a wire may be drawn from the input.
struct WireEnds {
  CBlockObj* pOut = nullptr;
  CBlockObj* pIn = nullptr;
  int nInPin = -1;
};
inline WireEnds EndsOf(const CConnectLineObj* w) {
  if (w->m_nSrcPin < BLOCK_FIRST_OUTPUT && w->m_nDstPin >= BLOCK_FIRST_OUTPUT)
    return {w->m_pDstBlock, w->m_pSrcBlock, w->m_nSrcPin};
  return {w->m_pSrcBlock, w->m_pDstBlock, w->m_nDstPin};
}

inline std::map<Pin, std::vector<Source>> DrawnSources(const CFenraDoc& doc) {
  std::map<CBlockObj*, CBlockObj*> into;  // the output end of the first wire into each block's pin 0
  for (CObject* o : doc.m_lineList) {
    const WireEnds e = EndsOf(static_cast<CConnectLineObj*>(o));
    if (e.pIn && e.pOut && e.nInPin == 0) into.emplace(e.pIn, e.pOut);
  }
  const auto numbers = ByNumber(doc);
  const auto resolve = [&](CBlockObj* src) -> Source {
    for (int step = 0; src && step < 16; ++step) {
      if (src->m_nType != BLOCK_TYPE_MALE && src->m_nType != BLOCK_TYPE_FEMALE) return {src->m_nId, src->m_nType};
      const int nPartner = ConnectorPartnerNumber(src);
      const auto p = numbers.find(nPartner);
      if (!nPartner || p == numbers.end()) return {};
      const auto w = into.find(p->second);
      src = w == into.end() ? nullptr : w->second;
    }
    return {};
  };
  std::map<Pin, std::vector<Source>> out;
  for (CObject* o : doc.m_lineList) {
    const WireEnds e = EndsOf(static_cast<CConnectLineObj*>(o));
    if (!e.pIn || !e.pOut || e.nInPin < 0 || e.nInPin >= BLOCK_FIRST_OUTPUT) continue;
    const int t = e.pIn->m_nType;
    if (t == BLOCK_TYPE_MALE || t == BLOCK_TYPE_FEMALE) continue;
    const Source s = resolve(e.pOut);
    if (s.nId) out[{e.pIn->m_nId, e.nInPin}].push_back(s);
  }
  return out;
}

// The operands read back: every input entry of a block that is not its
// type's slot code.
inline std::map<Pin, Source> ReadBackSources(const CFenraDoc& doc) {
  const auto numbers = ByNumber(doc);
  std::map<Pin, Source> out;
  for (const auto& [nId, b] : numbers) {
    if (!IsFunctionBlock(b) && !IsOutputLike(b->m_nType)) continue;
    for (int k = 0; k < BLOCK_FIRST_OUTPUT; ++k) {
      if (GetTypeSlotCode(b->m_nType, k)) continue;
      const int nSrc = b->m_nSrcId[k];
      if (nSrc < 100) continue;
      const auto s = numbers.find(nSrc);
      out[{nId, k}] = {nSrc, s == numbers.end() ? -1 : s->second->m_nType};
    }
  }
  return out;
}

// The inversion dots drawn on a block's pins: on each input below its count
// of inputs and each output below its count of outputs that has a kind.
inline bool DrawnInverted(const CBlockObj* b, int k) {
  const int nPins = k < BLOCK_FIRST_OUTPUT ? std::clamp(b->m_nInputs, 0, BLOCK_MAX_INPUTS)
                                           : BLOCK_FIRST_OUTPUT + std::clamp(b->m_nOutputs, 0, BLOCK_PIN_COUNT - BLOCK_FIRST_OUTPUT);
  return k < nPins && b->m_nPinKind[k] != PIN_NONE && b->m_bPinInvert[k];
}

// A message text element as its page places it.
inline std::string ElementText(const CWidget* w) {
  return "line " + std::to_string(w->m_nLine) + " column " + std::to_string(w->m_nColumn) + " kind " +
         std::to_string(w->m_nKind) + " naming " + std::to_string(w->m_nBlockId) + "/" + std::to_string(w->m_nParamId);
}
// Whether the message text page shows an element: on a line and column of
// the grid, naming nothing, a block the program holds, or an I/O number.
inline bool ShownOnPage(const CWidget* w, const CFenraDoc& doc) {
  if (w->m_nLine < 1 || w->m_nLine > CBlockMSGTEXT::WIDGET_LINES || w->m_nColumn < 1) return false;
  return w->m_nBlockId < 0 || IsWidgetIoNumber(w->m_nBlockId) || doc.FindBlockByNumber(w->m_nBlockId);
}
inline std::vector<std::string> Elements(const CBlockObj* b, const CFenraDoc& doc) {
  std::vector<std::string> out;
  const auto* m = dynamic_cast<const CBlockMSGTEXT*>(b);
  if (!m) return out;
  // The second character set is a newer series' alone: no page of the older
  // series shows it, nor does its image carry it.
  for (int set = 0; set < (doc.IsNewerSeries() ? 2 : 1); ++set)
    for (int l = 0; l < CBlockMSGTEXT::WIDGET_LINES; ++l) {
      const auto& line = set ? m->m_aWidgets2[l] : m->m_aWidgets[l];
      for (int i = 0; i < line.GetSize(); ++i)
        if (line[i] && ShownOnPage(line[i], doc)) out.push_back("set " + std::to_string(set + 1) + " " + ElementText(line[i]));
    }
  std::sort(out.begin(), out.end());
  return out;
}

inline CString Trimmed(CString s) {
  s.TrimRight();
  return s;
}

// The differences between the program drawn and the program read back.
// drawn is the diagram the view shows; wired the function block diagram it
// is sent as (the diagram itself, or a ladder's conversion).
inline std::vector<std::string> Differences(CFenraView& view, const CFenraDoc& drawn, const CFenraDoc& wired,
                                            const CFenraDoc& back) {
  std::vector<std::string> out;
  const auto say = [&](const std::string& s) { out.push_back(s); };
  const auto drawnBlocks = ByNumber(drawn);
  const auto wiredBlocks = ByNumber(wired);
  const auto backBlocks = ByNumber(back);
  AfxEnsureToolkit();  // texts are measured as the view draws them
  CDC* pMeasure = view.MeasureDC();

  // Function blocks: types, names, parameter texts, message text elements.
  for (const auto& [nId, d] : drawnBlocks) {
    if (!IsFunctionBlock(d)) continue;
    const auto r = backBlocks.find(nId);
    if (r == backBlocks.end()) {
      say(Label(nId) + " (type " + std::to_string(d->m_nType) + ") drawn, not read back");
      continue;
    }
    const CBlockObj* b = r->second;
    if (b->m_nType != d->m_nType) {
      say(Label(nId) + " drawn as type " + std::to_string(d->m_nType) + ", read back as " + std::to_string(b->m_nType));
      continue;
    }
    if (Trimmed(d->m_strName) != Trimmed(b->m_strName))
      say(Label(nId) + " named \"" + Utf8(d->m_strName) + "\", read back \"" + Utf8(b->m_strName) + "\"");
    const CString drawnText = BlockParamText(d, pMeasure), backText = BlockParamText(b, pMeasure);
    if (drawnText != backText)
      say(Label(nId) + " parameter text drawn \"" + OneLine(drawnText) + "\", read back \"" + OneLine(backText) + "\"");
    if (Elements(d, drawn) != Elements(b, back)) {
      std::string s = Label(nId) + " message elements drawn {";
      for (const auto& e : Elements(d, drawn)) s += e + "; ";
      s += "} read back {";
      for (const auto& e : Elements(b, back)) s += e + "; ";
      say(s + "}");
    }
  }
  // A ladder's contacts and inverted coils are sent as the logic gates of its
  // conversion: those are drawn as the ladder's elements.
  const auto isConversionGate = [&](int nId, const CBlockObj* b) {
    const auto w = wiredBlocks.find(nId);
    return drawn.IsLadder() && b->m_nType >= BLOCK_TYPE_AND && b->m_nType <= BLOCK_TYPE_NOT &&
           w != wiredBlocks.end() && w->second->m_nType == b->m_nType;
  };
  for (const auto& [nId, b] : backBlocks)
    if (IsFunctionBlock(b) && !drawnBlocks.count(nId) && !isConversionGate(nId, b))
      say(Label(nId) + " (type " + std::to_string(b->m_nType) + ") read back, not drawn");

  // Every input pin: its source and its inversion.
  const auto drawnSources = DrawnSources(wired);
  const auto backSources = ReadBackSources(back);
  std::set<Pin> pins;
  for (const auto& [pin, s] : drawnSources) pins.insert(pin);
  for (const auto& [pin, s] : backSources) pins.insert(pin);
  for (const auto& [nId, b] : wiredBlocks)
    if (IsFunctionBlock(b) || IsOutputLike(b->m_nType)) {
      for (int k = 0; k < BLOCK_MAX_INPUTS; ++k)
        if (DrawnInverted(b, k)) pins.insert({nId, k});
      // An output's dot belongs to its type (a NOT gate's): the block read
      // back draws the same dots.
      const auto r = backBlocks.find(nId);
      for (int k = BLOCK_FIRST_OUTPUT; k < BLOCK_PIN_COUNT && r != backBlocks.end(); ++k)
        if (DrawnInverted(b, k) != DrawnInverted(r->second, k))
          say(Label(nId) + " output pin " + std::to_string(k) + (DrawnInverted(b, k) ? " drawn inverted" : " drawn plain") +
              ", read back otherwise");
    }
  for (const auto& [nId, b] : backBlocks)
    for (int k = 0; k < BLOCK_MAX_INPUTS; ++k)
      if (b->m_bPinInvert[k]) pins.insert({nId, k});
  for (const Pin& pin : pins) {
    const auto w = wiredBlocks.find(pin.first);
    const auto r = backBlocks.find(pin.first);
    // Outputs without a wire are not sent: they have nothing to compare.
    if (r == backBlocks.end() && w != wiredBlocks.end() && IsOutputLike(w->second->m_nType) &&
        !drawnSources.count(pin))
      continue;
    const std::string where = Label(pin.first) + " pin " + std::to_string(pin.second);
    const auto d = drawnSources.find(pin);
    const Source drawnSource = d == drawnSources.end() ? Source{} : d->second.front();
    if (d != drawnSources.end() && d->second.size() > 1) say(where + ": " + std::to_string(d->second.size()) + " wires drawn");
    const auto b = backSources.find(pin);
    const Source backSource = b == backSources.end() ? Source{} : b->second;
    if (!SameSignal(drawnSource, backSource)) say(where + ": drawn from " + Text(drawnSource) + ", read back from " + Text(backSource));
    const bool bDrawnInv = w != wiredBlocks.end() && DrawnInverted(w->second, pin.second);
    const bool bBackInv = r != backBlocks.end() && r->second->m_bPinInvert[pin.second];
    if (bDrawnInv != bBackInv)
      say(where + (bDrawnInv ? ": drawn inverted, read back plain" : ": drawn plain, read back inverted"));
  }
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

// The download of the program a view draws: refused with its reason, or
// sent and read back as drawn (the differences, when not).
inline Outcome Download(ViewedDoc& drawn) {
  Outcome out;
  const auto refuse = [&](const std::string& why) {
    out.bRefused = true;
    out.strReason = why.empty() ? std::string("<refused without a reason>") : why;
    return out;
  };
  // A ladder goes as the function block diagram of its conversion.
  std::unique_ptr<ViewedDoc> converted;
  CFenraDoc* pSent = &drawn.doc;
  if (drawn.doc.IsLadder()) {
    converted = std::make_unique<ViewedDoc>();
    converted->doc.m_hardware = drawn.doc.m_hardware;
    CActiveDocumentScope scope(&converted->doc);
    if (!converted->view.ConvertLadToFbd(&drawn.doc)) return refuse("the ladder was not converted");
    pSent = &converted->doc;
  }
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
inline Outcome DownloadFile(const BYTE* pData, size_t nSize) {
  ViewedDoc drawn;
  CActiveDocumentScope scope(&drawn.doc);
  CString error;
  if (!ReadDocumentBytes(drawn.doc, pData, nSize, &error)) {
    Outcome out;
    out.bRefused = true;
    out.strReason = error.IsEmpty() ? std::string("<refused without a reason>") : Utf8(error);
    return out;
  }
  return Download(drawn);
}

}  // namespace sentasdrawn
