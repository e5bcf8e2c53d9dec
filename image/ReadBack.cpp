#include "image/ReadBack.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "blocks/BlockComm.h"
#include "blocks/BlockFactory.h"
#include "blocks/ConnectLine.h"
#include "document/ActiveDocument.h"
#include "document/BlockKinds.h"
#include "document/FenraDoc.h"
#include "messagetext/core/CellCharacters.h"
#include "document/WireRules.h"
#include "messagetext/core/Widget.h"
#include "platform/core/CoreText.h"

namespace readback {

bool IsFunctionBlock(const CBlockObj* b) { return CFenraDoc::GetBlockCategory(b->m_nType) == 2; }

bool IsOutputLike(int nType) {
  return nType == BLOCK_TYPE_OUT || nType == BLOCK_TYPE_OPENX || nType == BLOCK_TYPE_FLAG ||
         nType == BLOCK_TYPE_ANALOGOUT || nType == BLOCK_TYPE_ANALOGFLAG;
}

std::map<int, CBlockObj*> ByNumber(const CFenraDoc& doc) {
  std::map<int, CBlockObj*> m;
  for (CObject* o : doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(o);
    m.emplace(b->m_nId, b);
  }
  return m;
}

bool HasSentInputs(const CBlockObj* b) {
  return IsFunctionBlock(b) || IsOutputLike(b->m_nType) || b->m_nType == BLOCK_TYPE_DATALOG;
}

bool SameSignal(const Source& a, const Source& b) {
  const auto constant = [](int t) { return t == BLOCK_TYPE_LOW || t == BLOCK_TYPE_HIGH; };
  return a == b || (a.nId && b.nId && a.nType == b.nType && constant(a.nType));
}

namespace {

bool IsConnector(int nType) { return nType == BLOCK_TYPE_MALE || nType == BLOCK_TYPE_FEMALE; }

}  // namespace

std::map<Pin, std::vector<Source>> DrawnSources(const CFenraDoc& doc) {
  std::map<CBlockObj*, CBlockObj*> into;  // the output end of the first wire into each block's pin 0
  for (CObject* o : doc.m_lineList) {
    const WireEnds e = GetWireEnds(*static_cast<const CConnectLineObj*>(o));
    if (e.pIn && e.pOut && e.nInPin == 0) into.emplace(e.pIn, e.pOut);
  }
  const auto numbers = ByNumber(doc);
  const auto resolve = [&](CBlockObj* src) -> Source {
    for (int step = 0; src && step < 16; ++step) {
      if (!IsConnector(src->m_nType)) return {src->m_nId, src->m_nType};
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
    const WireEnds e = GetWireEnds(*static_cast<const CConnectLineObj*>(o));
    if (!e.pIn || !e.pOut || e.nInPin < 0 || e.nInPin >= BLOCK_FIRST_OUTPUT) continue;
    if (IsConnector(e.pIn->m_nType)) continue;
    const Source s = resolve(e.pOut);
    if (s.nId) out[{e.pIn->m_nId, e.nInPin}].push_back(s);
  }
  return out;
}

std::map<Pin, Source> ReadBackSources(const CFenraDoc& doc) {
  const auto numbers = ByNumber(doc);
  std::map<Pin, Source> out;
  for (const auto& [nId, b] : numbers) {
    if (!HasSentInputs(b)) continue;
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

bool DrawnInverted(const CBlockObj* b, int k) {
  const int nPins = k < BLOCK_FIRST_OUTPUT ? std::clamp(b->m_nInputs, 0, BLOCK_MAX_INPUTS)
                                           : BLOCK_FIRST_OUTPUT +
                                                 std::clamp(b->m_nOutputs, 0, BLOCK_PIN_COUNT - BLOCK_FIRST_OUTPUT);
  return k < nPins && b->m_nPinKind[k] != PIN_NONE && b->m_bPinInvert[k];
}

bool ShownOnPage(const CWidget* w, const CFenraDoc&) { return w->IsOnLcd(); }

std::vector<Element> Elements(const CBlockObj* b, const CFenraDoc& doc) {
  std::vector<Element> out;
  const auto* m = dynamic_cast<const CBlockMSGTEXT*>(b);
  if (!m) return out;
  // The second character set is a newer series' alone: no page of the older
  // series shows it, nor does its image carry it.
  for (int set = 0; set < (doc.IsNewerSeries() ? 2 : 1); ++set)
    for (int l = 0; l < CBlockMSGTEXT::WIDGET_LINES; ++l) {
      const auto& line = set ? m->m_aWidgets2[l] : m->m_aWidgets[l];
      for (int i = 0; i < line.GetSize(); ++i)
        if (const CWidget* w = line[i]; w && ShownOnPage(w, doc))
          out.push_back({set + 1, w->m_nLine, w->m_nColumn, w->m_nKind, w->m_nBlockId, w->m_nParamId});
    }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace readback

using namespace readback;

namespace {

CString Text(UINT nId, const auto&... args) {
  return CString::Formatted(CoreText(nId).GetString(), args...);
}

CString Trimmed(CString s) {
  s.TrimRight();
  return s;
}

// A text of several lines on one line, the lines parted by " / ".
CString OneLine(CString s) {
  s.Replace(u"\n", u" / ");
  return s;
}

// The type's title as the program puts it after a block's reference
// ("[On-Delay]" in English, " [接通延时定时器]" in Chinese).
CString StoredTitle(int nType) {
  CString s;
  if (!g_blockTypeTitles.Lookup(nType, s) || s.IsEmpty()) return CString::Formatted(u"[%d]", nType);
  CString bare = s;
  bare.Trim();
  return !bare.IsEmpty() && bare[0] == u'[' ? s : CString::Formatted(u"[%s]", bare.GetString());
}

// The type's title alone ("[On-Delay]").
CString TypeTitle(int nType) {
  CString s = StoredTitle(nType);
  s.Trim();
  return s;
}

// A block as the program names it, with its type's title, as a block's sheet
// caption and the block lists show it.
CString Titled(const CFenraDoc& doc, const CBlockObj* b) { return doc.FormatBlockReference(b) + StoredTitle(b->m_nType); }

// The block a number names, as the program names it ("element n" for none).
CString Named(const CFenraDoc& doc, const std::map<int, CBlockObj*>& blocks, int nId) {
  const auto it = blocks.find(nId);
  if (it == blocks.end()) return Text(coretext::IMAGE_ELEMENT_LABEL, nId);
  return doc.FormatBlockReference(it->second);
}

// The first difference between two sorted element lists of a message text.
CString ElementDifference(const CString& strMessage, const std::vector<Element>& drawn,
                          const std::vector<Element>& back) {
  const auto at = [](const std::vector<Element>& v, const Element& e) {
    return std::find_if(v.begin(), v.end(), [&](const Element& x) {
             return x.nSet == e.nSet && x.nLine == e.nLine && x.nColumn == e.nColumn;
           }) != v.end();
  };
  for (const Element& e : drawn)
    if (!std::binary_search(back.begin(), back.end(), e))
      return Text(at(back, e) ? coretext::READBACK_ELEMENT_OTHER : coretext::READBACK_ELEMENT_LOST,
                  strMessage.GetString(), e.nLine, e.nColumn, e.nSet);
  for (const Element& e : back)
    if (!std::binary_search(drawn.begin(), drawn.end(), e))
      return Text(coretext::READBACK_ELEMENT_ADDED, strMessage.GetString(), e.nLine, e.nColumn, e.nSet);
  return CString();
}

// A cell as the device holds it: an empty one is a blank.
CString DeviceCell(const CString& s) { return s.IsEmpty() ? CString(u" ") : s.Left(1); }

// The two lines of an on/off text, one character a cell (an empty cell ends
// the text on the device), parted by " / ".
CString OnOffText(const CWidget& w) {
  CString out;
  for (int row = 1; row <= 2; ++row) {
    if (row == 2) out += u" / ";
    for (int c = 1; c < CWidget::STATE_COLUMNS; ++c) {
      const CString& cell = w.m_strStateText[row][c];
      if (cell.IsEmpty()) break;
      out += cell.Left(1);
    }
  }
  return out;
}

// The first difference in the characters of a message text drawn d and
// read back b: its cells (in the newer series both sets', a character of two
// cells in a Chinese set taking the cell after it; in the older series the 12
// of its one set) and its on/off texts.
CString TextDifference(const CFenraDoc& drawn, const CString& strMessage, const CBlockObj* d, const CBlockObj* b) {
  const auto* dm = dynamic_cast<const CBlockMSGTEXT*>(d);
  const auto* bm = dynamic_cast<const CBlockMSGTEXT*>(b);
  if (!dm || !bm) return CString();
  const bool bNewer = drawn.IsNewerSeries();
  for (int s = 0; s < (bNewer ? 2 : 1); ++s) {
    const bool bChinese = bNewer && (s == 0 ? drawn.m_nCharSet1 : drawn.m_nCharSet2) < 2;
    for (int l = 1; l <= CBlockMSGTEXT::WIDGET_LINES; ++l) {
      for (int c = 1; c <= LcdLineCells(bNewer); ++c) {
        const CString dc = DeviceCell(s ? dm->m_strCell2[l][c] : dm->m_strCell[l][c]);
        const CString bc = DeviceCell(s ? bm->m_strCell2[l][c] : bm->m_strCell[l][c]);
        if (dc != bc)
          return Text(coretext::READBACK_CHARACTER, strMessage.GetString(), l, c, s + 1, bc.GetString(),
                      dc.GetString());
        if (bChinese && dc[0] >= 0x80 && !SpecialCharCode(dc[0])) ++c;
      }
      const auto& drawnList = s ? dm->m_aWidgets2[l - 1] : dm->m_aWidgets[l - 1];
      const auto& backList = s ? bm->m_aWidgets2[l - 1] : bm->m_aWidgets[l - 1];
      for (const CWidget* w : drawnList) {
        if (!w || w->m_nKind != WIDGET_ONOFF) continue;
        for (const CWidget* r : backList)
          if (r && r->m_nKind == WIDGET_ONOFF && r->m_nColumn == w->m_nColumn && OnOffText(*r) != OnOffText(*w))
            return Text(coretext::READBACK_ONOFF_TEXT, strMessage.GetString(), l, w->m_nColumn, s + 1,
                        OnOffText(*r).GetString(), OnOffText(*w).GetString());
      }
    }
  }
  return CString();
}

}  // namespace

std::vector<ReadBackDifference> ReadBackDifferences(const CFenraDoc& drawn, const CFenraDoc& sent,
                                                    const CFenraDoc& back, const BlockTextFn& paramText,
                                                    size_t nMax) {
  std::vector<ReadBackDifference> out;
  const auto full = [&] { return nMax && out.size() >= nMax; };
  const auto say = [&](int nId, const CString& s) { out.push_back({nId, s}); };
  const auto drawnBlocks = ByNumber(drawn);
  const auto sentBlocks = ByNumber(sent);
  const auto backBlocks = ByNumber(back);

  // The program's name and password, as the device shows and asks them.
  if (drawn.m_strProgramName != back.m_strProgramName)
    say(0, Text(coretext::READBACK_PROGRAM_NAME, back.m_strProgramName.GetString(), drawn.m_strProgramName.GetString()));
  if (drawn.m_strPassword != back.m_strPassword) say(0, Text(coretext::READBACK_PASSWORD));

  // Function blocks: types, names, parameter texts, message text elements.
  for (const auto& [nId, d] : drawnBlocks) {
    if (full()) return out;
    if (!IsFunctionBlock(d)) continue;
    const auto r = backBlocks.find(nId);
    if (r == backBlocks.end()) {
      say(nId, Text(coretext::READBACK_BLOCK_MISSING, Titled(drawn, d).GetString()));
      continue;
    }
    const CBlockObj* b = r->second;
    if (b->m_nType != d->m_nType) {
      say(nId, Text(coretext::READBACK_BLOCK_TYPE, Titled(drawn, d).GetString(), TypeTitle(b->m_nType).GetString()));
      continue;
    }
    const CString strBlock = drawn.FormatBlockReference(d);
    if (Trimmed(d->m_strName) != Trimmed(b->m_strName))
      say(nId, Text(coretext::READBACK_NAME, strBlock.GetString(), b->m_strName.GetString(), d->m_strName.GetString()));
    if (paramText) {
      const CString drawnText = paramText(d), backText = paramText(b);
      if (drawnText != backText)
        say(nId, Text(coretext::READBACK_PARAMETERS, strBlock.GetString(), OneLine(backText).GetString(),
                      OneLine(drawnText).GetString()));
    }
    const CString strElements = ElementDifference(strBlock, Elements(d, drawn), Elements(b, back));
    if (!strElements.IsEmpty()) say(nId, strElements);
    if (const CString strText = TextDifference(drawn, strBlock, d, b); !strText.IsEmpty()) say(nId, strText);
  }
  // A ladder's contacts and inverted coils are sent as the logic gates of its
  // conversion: those are drawn as the ladder's elements.
  const auto isConversionGate = [&](int nId, const CBlockObj* b) {
    const auto w = sentBlocks.find(nId);
    return drawn.IsLadder() && b->m_nType >= BLOCK_TYPE_AND && b->m_nType <= BLOCK_TYPE_NOT &&
           w != sentBlocks.end() && w->second->m_nType == b->m_nType;
  };
  for (const auto& [nId, b] : backBlocks) {
    if (full()) return out;
    if (IsFunctionBlock(b) && !drawnBlocks.count(nId) && !isConversionGate(nId, b))
      say(nId, Text(coretext::READBACK_BLOCK_ADDED, Titled(back, b).GetString()));
  }

  // Every input pin: its source and its inversion.
  const auto drawnSources = DrawnSources(sent);
  const auto backSources = ReadBackSources(back);
  // A pin as the program names it: of the block sent, else of the one read back.
  const auto pinText = [&](int nId, int k) {
    const auto w = sentBlocks.find(nId);
    const CString strBlock = w != sentBlocks.end() ? sent.FormatBlockReference(w->second) : Named(back, backBlocks, nId);
    return k < BLOCK_FIRST_OUTPUT ? Text(coretext::READBACK_INPUT_PIN, k + 1, strBlock.GetString())
                                  : Text(coretext::READBACK_OUTPUT_PIN, k - BLOCK_FIRST_OUTPUT + 1, strBlock.GetString());
  };
  const auto inversion = [&](int nId, int k, bool bDrawnInverted) {
    say(nId, Text(bDrawnInverted ? coretext::READBACK_DRAWN_INVERTED : coretext::READBACK_DRAWN_PLAIN,
                  pinText(nId, k).GetString()));
  };
  std::set<Pin> pins;
  for (const auto& [pin, s] : drawnSources) pins.insert(pin);
  for (const auto& [pin, s] : backSources) pins.insert(pin);
  for (const auto& [nId, b] : sentBlocks)
    if (HasSentInputs(b)) {
      for (int k = 0; k < BLOCK_MAX_INPUTS; ++k)
        if (DrawnInverted(b, k)) pins.insert({nId, k});
      // An output's dot belongs to its type (a NOT gate's): the block read
      // back draws the same dots.
      const auto r = backBlocks.find(nId);
      for (int k = BLOCK_FIRST_OUTPUT; k < BLOCK_PIN_COUNT && r != backBlocks.end(); ++k) {
        if (full()) return out;
        if (DrawnInverted(b, k) != DrawnInverted(r->second, k)) inversion(nId, k, DrawnInverted(b, k));
      }
    }
  for (const auto& [nId, b] : backBlocks)
    for (int k = 0; k < BLOCK_MAX_INPUTS; ++k)
      if (b->m_bPinInvert[k]) pins.insert({nId, k});
  for (const Pin& pin : pins) {
    if (full()) return out;
    const auto w = sentBlocks.find(pin.first);
    const auto r = backBlocks.find(pin.first);
    // Outputs without a wire are not sent: they have nothing to compare.
    if (r == backBlocks.end() && w != sentBlocks.end() && IsOutputLike(w->second->m_nType) &&
        !drawnSources.count(pin))
      continue;
    const auto d = drawnSources.find(pin);
    const Source drawnSource = d == drawnSources.end() ? Source{} : d->second.front();
    if (d != drawnSources.end() && d->second.size() > 1)
      say(pin.first, Text(coretext::READBACK_WIRES_INTO, static_cast<int>(d->second.size()),
                          pinText(pin.first, pin.second).GetString()));
    const auto b = backSources.find(pin);
    const Source backSource = b == backSources.end() ? Source{} : b->second;
    if (!SameSignal(drawnSource, backSource))
      say(pin.first, Text(coretext::READBACK_SOURCE, pinText(pin.first, pin.second).GetString(),
                          (drawnSource.nId ? Named(sent, sentBlocks, drawnSource.nId) : CoreText(coretext::READBACK_NOTHING)).GetString(),
                          (backSource.nId ? Named(back, backBlocks, backSource.nId) : CoreText(coretext::READBACK_NOTHING)).GetString()));
    const bool bDrawnInv = w != sentBlocks.end() && DrawnInverted(w->second, pin.second);
    const bool bBackInv = r != backBlocks.end() && r->second->m_bPinInvert[pin.second];
    if (bDrawnInv != bBackInv) inversion(pin.first, pin.second, bDrawnInv);
  }
  if (nMax && out.size() > nMax) out.resize(nMax);
  return out;
}

ImageResult CFenraCoreRule::ReadBackAsDrawn(const CFenraDoc* pDrawn, const BlockTextFn& paramText) {
  if (!m_pDoc || m_buf[0].size() != IMAGE_SECTIONS_SIZE) {
    m_result = ImageResult{ImageError::NoDocument, 0, CoreText(coretext::IMAGE_NOT_PREPARED)};
    return m_result;
  }
  // A wire the editor would refuse is not sent, whatever the image makes of
  // it: one drawn, or one a ladder's conversion makes (a contact on a block
  // feeding that block).
  for (const CFenraDoc* pDoc : {pDrawn, static_cast<const CFenraDoc*>(m_pDoc)}) {
    if (!pDoc) continue;
    if (CString why = ProgramWiresRefusal(*pDoc, pDoc->m_blockList, pDoc->m_lineList); !why.IsEmpty()) {
      m_result = ImageResult{ImageError::NotAsDrawn, 0, why};
      return m_result;
    }
  }
  // The program the upload would rebuild of the image: a document of its own,
  // made on the document as the blocks' own (no window draws it).
  CFenraDoc back{CFenraDoc::Unshown{}};
  back.m_bAutoDelete = FALSE;
  back.m_nLanguage = LANGUAGE_FBD;
  ImageResult read;
  {
    CActiveDocumentScope scope(&back);
    CFenraCoreRule reader;
    reader.m_pDoc = &back;
    reader.m_bHoldAsSent = true;
    if (reader.SetUploadedImage(GetSections(), IMAGE_SECTIONS_SIZE, GetProgram(), m_nProgramSize, GetMessages(),
                                GetMessageBytes()))
      reader.DecodeImage(&back, nullptr);
    read = reader.GetResult();
  }
  if (!read.IsOk()) {
    m_result = ImageResult{ImageError::NotAsDrawn, read.nBlockId,
                           Text(coretext::READBACK_UNREADABLE, read.strMessage.GetString())};
    return m_result;
  }
  const std::vector<ReadBackDifference> differences =
      ReadBackDifferences(pDrawn ? *pDrawn : *m_pDoc, *m_pDoc, back, paramText, 1);
  if (!differences.empty()) {
    m_result = ImageResult{ImageError::NotAsDrawn, differences.front().nBlockId,
                           Text(coretext::READBACK_NOT_AS_DRAWN, differences.front().strText.GetString())};
    return m_result;
  }
  // What no text shows: the program read back writes the image the program
  // sent writes, byte for byte.
  const CString strAgain = WrittenAgainDifference(back);
  m_result = strAgain.IsEmpty() ? ImageResult{}
                                : ImageResult{ImageError::NotAsDrawn, 0,
                                              Text(coretext::READBACK_NOT_AS_DRAWN, strAgain.GetString())};
  return m_result;
}

CString CFenraCoreRule::WrittenAgainDifference(CFenraDoc& back) const {
  // Both written at one time: the stamp is the same.
  const ImageClock clock = [](SYSTEMTIME* st) { *st = SYSTEMTIME{2000, 1, 6, 1, 0, 0, 0, 0}; };
  CFenraCoreRule sent, again;
  sent.SetClock(clock);
  again.SetClock(clock);
  {
    CActiveDocumentScope scope(m_pDoc);
    if (!sent.EncodeDocument(m_pDoc).IsOk()) return Text(coretext::READBACK_UNREADABLE, sent.GetResult().strMessage.GetString());
  }
  if (!m_logo.empty()) sent.StoreLogo(m_logo.data());
  {
    CActiveDocumentScope scope(&back);
    back.UpdateBlockMemorySizes();
    if (!again.EncodeDocument(&back).IsOk())
      return Text(coretext::READBACK_UNREADABLE, again.GetResult().strMessage.GetString());
  }
  if (back.m_bHasLogoBitmap && back.m_pLogoBitmap) again.StoreLogo(back.m_pLogoBitmap.get());
  // The first byte at which two areas differ (their length where one ends first), -1 for none.
  const auto firstDifference = [](const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    const auto [pa, pb] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return pa == a.end() && pb == b.end() ? -1 : static_cast<int>(pa - a.begin());
  };
  // The output tables are held by their sources above (an output the
  // rebuild draws no wire into, fed by a block without an output, is the
  // program drawn): the rest of the settings byte for byte.
  std::vector<BYTE> sentSettings = sent.m_buf[0], againSettings = again.m_buf[0];
  for (const char* table : {"E", "F", "G1", "G2", "H"}) {
    const ImageSection* t = FindImageSection(table);
    std::fill_n(sentSettings.begin() + t->wOffset, t->wSize, BYTE{0});
    std::fill_n(againSettings.begin() + t->wOffset, t->wSize, BYTE{0});
  }
  if (const int i = firstDifference(sentSettings, againSettings); i >= 0) {
    const ImageSection* pIn = nullptr;
    for (const ImageSection& t : ImageSectionTable)
      if (t.nBuffer == 0 && i >= t.wOffset && i < t.wOffset + t.wSize) pIn = &t;
    return Text(coretext::READBACK_SETTINGS, pIn ? i - pIn->wOffset : i, CString(pIn ? pIn->szName : "?").GetString());
  }
  if (const int i = firstDifference(std::vector<BYTE>(sent.m_buf[1].begin(), sent.m_buf[1].begin() + sent.m_nProgramSize),
                                    std::vector<BYTE>(again.m_buf[1].begin(), again.m_buf[1].begin() + again.m_nProgramSize));
      i >= 0) {
    const auto record = std::upper_bound(sent.m_recordStarts.begin(), sent.m_recordStarts.end(), i,
                                         [](int n, const auto& r) { return n < r.first; });
    if (record != sent.m_recordStarts.begin())
      return Text(coretext::READBACK_RECORD, m_pDoc->FormatBlockReference(std::prev(record)->second).GetString(),
                  i - std::prev(record)->first);
    return Text(coretext::READBACK_SETTINGS, i, u"J");
  }
  if (const int i = firstDifference(sent.m_msgBuf, again.m_msgBuf); i >= 0) {
    for (const auto& [pMsg, k] : sent.m_messageIndexes)
      if (k == i / MSGTEXT_IMAGE_SIZE)
        return Text(coretext::READBACK_MESSAGE, m_pDoc->FormatBlockReference(pMsg).GetString(), i % MSGTEXT_IMAGE_SIZE);
    return Text(coretext::READBACK_MESSAGE, u"?", i % MSGTEXT_IMAGE_SIZE);
  }
  return CString();
}
