// The program read back from an image, held against the program sent field
// by field, by the tests' own reading of both documents: the function blocks
// (numbers, types, names, the parameter text the view draws beside each), the
// inversion dots on their pins, the operand of every input pin, what each
// message text's LCD shows (its cells and the elements over them) and the
// settings of its page the image carries. Written apart from the download's own comparison of the same
// (image/ReadBack.cpp), so that a field that comparison passes over is still
// judged here: a test that held every program to that one alone would share
// each of its blind spots.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "blocks/BlockComm.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockTypes.h"
#include "document/FenraDoc.h"
#include "drawing/DrawTools.h"
#include "image/DrawnPicture.h"
#include "messagetext/core/Widget.h"

namespace sentfields {

inline std::string Name(int nId) { return sentasdrawn::Label(nId); }

inline bool IsFunction(const CBlockObj* b) { return CFenraDoc::GetBlockCategory(b->m_nType) == 2; }

// The blocks whose input operands the image carries: the function blocks,
// the outputs, open connectors, flags, analog outputs and flags, and the
// data log's trigger.
inline bool CarriesInputs(const CBlockObj* b) {
  switch (b->m_nType) {
    case BLOCK_TYPE_OUT:
    case BLOCK_TYPE_OPENX:
    case BLOCK_TYPE_FLAG:
    case BLOCK_TYPE_ANALOGOUT:
    case BLOCK_TYPE_ANALOGFLAG:
    case BLOCK_TYPE_DATALOG: return true;
    default: return IsFunction(b);
  }
}

// The first block of each number, as the document finds it.
inline std::map<int, const CBlockObj*> Numbered(const CFenraDoc& doc) {
  std::map<int, const CBlockObj*> m;
  for (CObject* o : doc.m_blockList) m.emplace(static_cast<const CBlockObj*>(o)->m_nId, static_cast<const CBlockObj*>(o));
  return m;
}

// An operand: the block number and its type (-1: no block of the program).
struct Operand {
  int nId = 0, nType = 0;
  bool operator==(const Operand&) const = default;
};
inline std::string Text(const Operand& s) {
  return s.nId ? Name(s.nId) + " (type " + std::to_string(s.nType) + ")" : std::string("open");
}
// The device holds one low and one high level: any two of a kind are one signal.
inline bool SameSignal(const Operand& a, const Operand& b) {
  const bool bLevel = a.nType == BLOCK_TYPE_LOW || a.nType == BLOCK_TYPE_HIGH;
  return a == b || (a.nId && b.nId && bLevel && a.nType == b.nType);
}

// The operands a program read back takes into its input pins, by block
// number and pin: every operand entry of a block that carries inputs, past
// the entries its type holds a slot code in.
inline std::map<std::pair<int, int>, Operand> OperandsRead(const CFenraDoc& back) {
  const auto numbered = Numbered(back);
  std::map<std::pair<int, int>, Operand> out;
  for (const auto& [nId, b] : numbered) {
    if (!CarriesInputs(b)) continue;
    for (int k = 0; k < BLOCK_FIRST_OUTPUT; ++k) {
      const int nSrc = b->m_nSrcId[k];
      if (nSrc < 100 || GetTypeSlotCode(b->m_nType, k)) continue;
      const auto s = numbered.find(nSrc);
      out[{nId, k}] = {nSrc, s == numbered.end() ? -1 : s->second->m_nType};
    }
  }
  return out;
}

// Whether the view draws an inversion dot on pin k: a pin it draws (an input
// below the count of inputs, an output below the count of outputs, of a kind)
// marked inverted.
inline bool DotDrawn(const CBlockObj* b, int k) {
  const bool bInput = k < BLOCK_FIRST_OUTPUT;
  const int nCount = bInput ? b->m_nInputs : b->m_nOutputs;
  const int nIndex = bInput ? k : k - BLOCK_FIRST_OUTPUT;
  return nIndex < nCount && b->m_nPinKind[k] != PIN_NONE && b->m_bPinInvert[k];
}

// One line of a message text's LCD as its page shows it: the cells, each
// cell under an element as '#', then the elements on the line (where, what,
// how wide) in the order of their columns.
inline std::string LcdLine(const CBlockMSGTEXT& m, int nSet, int nLine, bool bNewer) {
  const int nCells = LcdLineCells(bNewer);
  std::u16string cells(static_cast<size_t>(nCells), u' ');
  for (int c = 1; c <= nCells; ++c) {
    const CString& cell = nSet ? m.m_strCell2[nLine][c] : m.m_strCell[nLine][c];
    if (!cell.IsEmpty()) cells[static_cast<size_t>(c - 1)] = cell[0];
  }
  std::vector<std::string> elements;
  const auto& line = nSet ? m.m_aWidgets2[nLine - 1] : m.m_aWidgets[nLine - 1];
  for (int i = 0; i < line.GetSize(); ++i) {
    const CWidget* w = line[i];
    if (!w || !w->IsOnLcd()) continue;
    for (int c = w->m_nColumn; c < w->m_nColumn + std::max(w->m_nWidth, 1) && c <= nCells; ++c)
      cells[static_cast<size_t>(c - 1)] = u'#';
    elements.push_back("[column " + std::to_string(w->m_nColumn) + " line " + std::to_string(w->m_nLine) + " kind " +
                       std::to_string(w->m_nKind) + " of " + Name(w->m_nBlockId) + " parameter " +
                       std::to_string(w->m_nParamId) + ", " + std::to_string(w->m_nWidth) + " wide]");
  }
  std::sort(elements.begin(), elements.end());
  std::string out = "\"" + CString(cells.c_str()).ToUtf8() + "\"";
  for (const std::string& e : elements) out += " " + e;
  return out;
}

// Every difference of back from sent, one line each. drawn is the diagram
// the user sees (a ladder beside its conversion sent): a function block's
// parameter text and a message's LCD are taken from it where it holds the
// block. measure measures the parameter texts as the view draws them.
inline std::vector<std::string> Differences(const CFenraDoc& drawn, const CFenraDoc& sent, const CFenraDoc& back,
                                            CDC* pMeasure) {
  std::vector<std::string> out;
  const auto drawnBlocks = Numbered(drawn), sentBlocks = Numbered(sent), backBlocks = Numbered(back);
  const auto asDrawn = [&](const CBlockObj* s) {
    const auto d = drawnBlocks.find(s->m_nId);
    return d != drawnBlocks.end() && d->second->m_nType == s->m_nType ? d->second : s;
  };
  const bool bNewer = drawn.IsNewerSeries();
  for (const auto& [nId, s] : sentBlocks) {
    const auto r = backBlocks.find(nId);
    const CBlockObj* b = r == backBlocks.end() ? nullptr : r->second;
    const std::string what = Name(nId) + " (type " + std::to_string(s->m_nType) + ")";
    if (IsFunction(s)) {
      if (!b) {
        out.push_back(what + " is sent, not read back");
        continue;
      }
      if (b->m_nType != s->m_nType) {
        out.push_back(what + " is read back as type " + std::to_string(b->m_nType));
        continue;
      }
      const CBlockObj* d = asDrawn(s);
      CString drawnName = d->m_strName, backName = b->m_strName;
      drawnName.TrimRight(), backName.TrimRight();
      if (drawnName != backName)
        out.push_back(what + " is named \"" + drawnName.ToUtf8() + "\", read back \"" + backName.ToUtf8() + "\"");
      const CString drawnText = BlockParamText(d, pMeasure), backText = BlockParamText(b, pMeasure);
      if (drawnText != backText)
        out.push_back(what + " shows the parameters \"" + drawnText.ToUtf8() + "\", read back \"" + backText.ToUtf8() +
                      "\"");
      const auto* dm = dynamic_cast<const CBlockMSGTEXT*>(d);
      const auto* bm = dynamic_cast<const CBlockMSGTEXT*>(b);
      if (dm && bm && bNewer) {
        // The settings its image carries: the sets enabled and their tickers
        // (the set the page shows first and its details are the page's alone).
        for (int i = 1; i <= 12; ++i)
          if (dm->m_nSetting[i] != bm->m_nSetting[i])
            out.push_back(what + " has the setting " + std::to_string(i) + " at " + std::to_string(dm->m_nSetting[i]) +
                          ", read back " + std::to_string(bm->m_nSetting[i]));
      }
      if (dm && bm) {
        for (int nSet = 0; nSet < (bNewer ? 2 : 1); ++nSet)
          for (int nLine = 1; nLine <= CBlockMSGTEXT::WIDGET_LINES; ++nLine) {
            const std::string dl = LcdLine(*dm, nSet, nLine, bNewer), bl = LcdLine(*bm, nSet, nLine, bNewer);
            if (dl != bl)
              out.push_back(what + " shows on line " + std::to_string(nLine) + " of set " + std::to_string(nSet + 1) +
                            " " + dl + ", read back " + bl);
          }
      }
    }
    // The dots on its pins (an output without a wire is not sent at all).
    if (!CarriesInputs(s) || !b) continue;
    for (int k = 0; k < BLOCK_PIN_COUNT; ++k) {
      const bool bDrawn = DotDrawn(s, k);
      const bool bBack = k < BLOCK_FIRST_OUTPUT ? b->m_bPinInvert[k] != 0 : DotDrawn(b, k);
      if (bDrawn != bBack)
        out.push_back((k < BLOCK_FIRST_OUTPUT ? "input " + std::to_string(k + 1) : "output " + std::to_string(k - BLOCK_FIRST_OUTPUT + 1)) +
                      " of " + what + " is drawn " + (bDrawn ? "inverted" : "plain") + ", read back " +
                      (bBack ? "inverted" : "plain"));
    }
  }
  for (const auto& [nId, b] : backBlocks)
    if (IsFunction(b) && !sentBlocks.count(nId))
      out.push_back(Name(nId) + " (type " + std::to_string(b->m_nType) + ") is read back, not sent");
  return out;
}

}  // namespace sentfields
