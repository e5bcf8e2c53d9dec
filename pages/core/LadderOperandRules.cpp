/*
 * Translates between a ladder element's link number and its operand text, and corrects its
 * simulation settings. BuildLadOperandList makes the entries to choose from, FindLadOperandEntry
 * picks one by typed text, ParseLadOperand turns a text into a link and LadOperandText turns a
 * link into text. A contact on an output or flag is linked to the element number of the coil that
 * writes it, so both directions need the current block list. Prefixes, bases and module sizes must
 * agree across these functions.
 */
#include "pages/core/LadderOperandRules.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "blocks/PageRanges.h"

namespace pagerules {

namespace {

BOOL In(int n, int lo, int hi) { return n >= lo && n <= hi; }

BOOL StartsWith(const CString& s, const char16_t* pszPrefix) {
  const int n = static_cast<int>(std::char_traits<char16_t>::length(pszPrefix));
  return s.GetLength() >= n && s.Left(n) == CString(pszPrefix);
}

// The whole number that begins at nFrom (at most nMax digits; 0 when none).
int NumberAt(const CString& s, int nFrom, int nMax = 9) {
  // The default of nine digits keeps the value inside an int; the first non-digit ends it, so a
  // title after the number is ignored.
  int n = 0;
  for (int i = nFrom, k = 0; i < s.GetLength() && k < nMax; ++i, ++k) {
    const char16_t c = s[i];
    if (c < u'0' || c > u'9') break;
    n = n * 10 + (c - u'0');
  }
  return n;
}

// A module-numbered operand written "P%d%02d" (module, number): its three
// digits after the prefix.
int ModuleOperand(const CString& s, int nPrefix, int nBase, int nPerModule) {
  // "I215" gives d = 215, so nBase + 32 * 2 + 15 with 32 inputs a module.
  const int d = NumberAt(s, nPrefix, 3);
  return nBase + nPerModule * (d / 100) + d % 100;
}

BOOL WrittenByOther(const std::vector<LadBlockInfo>& blocks, int nElementId, int nLink, int nFirstType,
                    int nLastType) {
  return std::any_of(blocks.begin(), blocks.end(), [&](const LadBlockInfo& b) {
    // The element itself is passed over, so its present operand stays on offer to it.
    return b.nId != nElementId && b.nLink == nLink && In(b.nType, nFirstType, nLastType);
  });
}

const LadBlockInfo* FindById(const std::vector<LadBlockInfo>& blocks, int nId) {
  for (const LadBlockInfo& b : blocks)
    if (b.nId == nId) return &b;
  return nullptr;
}

// The number of the element of the type that writes the operand; 0 when none.
int WriterOf(const std::vector<LadBlockInfo>& blocks, int nType, int nLink) {
  for (const LadBlockInfo& b : blocks)
    if (b.nType == nType && b.nLink == nLink) return b.nId;
  return 0;
}

}  // namespace

BOOL IsLadderElementNumber(int nId) { return In(nId, LAD_ELEMENT_FIRST, LAD_ELEMENT_LAST); }
BOOL IsLadderDigitalInput(int nLink) { return In(nLink, 100, 355) || In(nLink, 1300, 1304); }
BOOL IsLadderAnalogInput(int nLink) { return In(nLink, 4000, 4127); }
BOOL HasLadderSimulation(int nLink) { return IsLadderDigitalInput(nLink) || IsLadderAnalogInput(nLink); }

BOOL IsWidgetOperand(int nElementType, int nLink) {
  // Contacts are told from writing elements by order alone: contact types must be numbered up to
  // LAD_ACONTACT, coils and analog outputs above it.
  if (nElementType <= LAD_ACONTACT)
    return In(nLink, 100, 355) || In(nLink, 1000, 1063) || In(nLink, 1300, 1304) || In(nLink, 1870, 2869) ||
           In(nLink, 2900, 3899) || In(nLink, 4000, 4127);
  return In(nLink, 600, 727) || In(nLink, 1316, 1827) || In(nLink, 4288, 4799);
}

// For contacts the fixed operands go straight into the list, then those that depend on the
// document's blocks are gathered in pending and sorted by key. For coils and analog outputs each
// operand is tried in turn and kept if free. Another element type gets an empty list.
std::vector<LadOperandEntry> BuildLadOperandList(int nElementType, int nElementId, BOOL bNewer,
                                                 const std::vector<LadBlockInfo>& blocks, const LadTypeNames& names) {
  std::vector<LadOperandEntry> list;
  auto add = [&list](int nKey, const CString& s) { list.push_back({nKey, s}); };
  auto moduled = [](const char16_t* p, int nModule, int nNumber, const CString& name) {
    return CString::Formatted(u"%s%d%02d%s", p, nModule, nNumber, name);
  };
  // Entries that follow in key order, an equal key after the earlier ones.
  std::vector<LadOperandEntry> pending;
  auto flushPending = [&] {
    // The sort must be stable: a coil and an inverted coil on the same flag share a key and keep
    // their block order.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const LadOperandEntry& a, const LadOperandEntry& b) { return a.nKey < b.nKey; });
    list.insert(list.end(), pending.begin(), pending.end());
    pending.clear();
  };
  auto functionBlock = [&](const LadBlockInfo& b) {
    pending.push_back({b.nId, CString::Formatted(u"B%d%s", b.nId - LAD_FUNCTION_BASE, names.Name(b.nType))});
  };
  switch (nElementType) {
    case LAD_MAKE:
    case LAD_BREAK: {
      const CString in = names.Name(600), key = names.Name(611), sh = names.Name(602);
      for (const int k : pageranges::FixedContactOperands(nElementType, bNewer)) {
        // Offset 70 from LAD_INPUT_BASE is module 70 / 32 = 2, input 70 % 32 = 6, shown as "I206".
        if (In(k, LAD_INPUT_BASE, LAD_INPUT_BASE + 255))
          add(k, moduled(u"I", (k - LAD_INPUT_BASE) / 32, (k - LAD_INPUT_BASE) % 32, in));
        else if (In(k, LAD_FKEY_BASE, LAD_FKEY_BASE + 4))
          add(k, CString::Formatted(u"F%d%s", k - LAD_FKEY_BASE, key));
        else if (k == LAD_HIGH)
          add(k, u"High" + names.Name(604));
        else if (k == LAD_LOW)
          add(k, u"Low" + names.Name(603));
        else
          add(k, CString::Formatted(u"S%d.%d%s", (k - LAD_SHIFT_BASE) / 16, (k - LAD_SHIFT_BASE) % 16, sh));
      }
      for (const LadBlockInfo& b : blocks) {
        // An output or flag is listed for a contact only through a coil that writes it; two coils
        // on one operand give two entries. A coil on a connector falls in neither range and is not
        // listed.
        if (b.nType == LAD_COIL || b.nType == LAD_INVCOIL) {
          if (In(b.nLink, 1316, 1827))
            pending.push_back({b.nLink, CString::Formatted(u"M%d%s", b.nLink - LAD_FLAG_BASE, names.Name(607))});
          else if (In(b.nLink, 600, 727))
            pending.push_back({b.nLink, moduled(u"Q", (b.nLink - 600) / 16, (b.nLink - 600) % 16, names.Name(605))});
        } else if (ContactReadsBlock(nElementType, b)) {
          functionBlock(b);
        }
      }
      flushPending();
      break;
    }
    case LAD_ACONTACT: {
      const CString ai = names.Name(608);
      for (const int k : pageranges::FixedContactOperands(nElementType, bNewer))
        add(k, moduled(u"AI", (k - LAD_AI_BASE) / 8, (k - LAD_AI_BASE) % 8, ai));
      for (const LadBlockInfo& b : blocks) {
        if (b.nType == LAD_AOUT) {
          // The higher base is tested first, since an analog flag also lies above LAD_AQ_BASE.
          if (b.nLink >= LAD_AFLAG_BASE)
            pending.push_back({b.nLink, CString::Formatted(u"AM%d%s", b.nLink - LAD_AFLAG_BASE, names.Name(610))});
          else if (b.nLink >= LAD_AQ_BASE)
            pending.push_back({b.nLink, moduled(u"AQ", (b.nLink - LAD_AQ_BASE) / 4, (b.nLink - LAD_AQ_BASE) % 4,
                                                names.Name(609))});
        } else if (ContactReadsBlock(nElementType, b)) {
          functionBlock(b);
        }
      }
      flushPending();
      break;
    }
    case LAD_COIL:
    case LAD_INVCOIL:
    case LAD_AOUT: {
      // What a coil (an analog output element) may write: what no other
      // element of its kind writes.
      const BOOL bAnalog = nElementType == LAD_AOUT;
      // Coils and inverted coils count as one kind, so either one bars the other from its operand.
      const int nFirst = bAnalog ? LAD_AOUT : LAD_COIL, nLast = bAnalog ? LAD_AOUT : LAD_INVCOIL;
      auto addFree = [&](int nKey, const CString& s) {
        if (!WrittenByOther(blocks, nElementId, nKey, nFirst, nLast)) add(nKey, s);
      };
      const int nFlagBase = bAnalog ? LAD_AFLAG_BASE : LAD_FLAG_BASE;
      const CString flag = names.Name(bAnalog ? 610 : 607);
      for (int n = 0; n < 512; ++n) addFree(nFlagBase + n, CString::Formatted(u"%s%d%s", bAnalog ? u"AM" : u"M", n, flag));
      // Digital outputs stand 16 apart per module though 8 are listed: Q107 has the offset 16 * 1
      // + 7 = 23.
      const int nPerModule = bAnalog ? 4 : 8, nStride = bAnalog ? 4 : 16;
      const int nOutBase = bAnalog ? LAD_AQ_BASE : LAD_OUTPUT_BASE;
      const CString out = names.Name(bAnalog ? 609 : 605);
      for (int m = 0; m < 8; ++m)
        for (int n = 0; n < nPerModule; ++n) addFree(nOutBase + nStride * m + n, moduled(bAnalog ? u"AQ" : u"Q", m, n, out));
      if (bAnalog) break;
      // Connectors are offered only to a coil that no contact reads; a contact names its coil by
      // element number, hence the test against nElementId.
      const BOOL bRead = std::any_of(blocks.begin(), blocks.end(), [&](const LadBlockInfo& b) {
        return (b.nType == LAD_MAKE || b.nType == LAD_BREAK) && b.nLink == nElementId;
      });
      if (!bRead) {
        const CString x = names.Name(606);
        for (int n = 0; n < 128; ++n) addFree(LAD_CONNECTOR_BASE + n, CString::Formatted(u"X%d%s", n, x));
      }
      break;
    }
    default: break;
  }
  return list;
}

BOOL ContactReadsBlock(int nElementType, const LadBlockInfo& b) {
  return pageranges::ContactReadsBlockOfKind(nElementType, b.bFunctionBlock, b.bAnalogOut, b.bHasOutput);
}

CString LadOperandText(int nLink, const std::vector<LadBlockInfo>& blocks) {
  // A link to an element stands for the operand that element is linked to, so it is resolved
  // first, one step only; an element not among the blocks gives an empty text.
  if (In(nLink, LAD_COIL_FIRST, LAD_ELEMENT_LAST)) {
    const LadBlockInfo* p = FindById(blocks, nLink);
    if (!p) return CString();
    nLink = p->nLink;
  }
  auto moduled = [](const char16_t* p, int n, int nPer) {
    return CString::Formatted(u"%s%d%02d", p, n / nPer, n % nPer);
  };
  // The input range runs past eight modules of 32, so link 360 still gets a text, "I804".
  if (In(nLink, 100, 599)) return moduled(u"I", nLink - LAD_INPUT_BASE, 32);
  if (In(nLink, 600, 999)) return moduled(u"Q", nLink - LAD_OUTPUT_BASE, 16);
  if (In(nLink, 1000, 1299)) return CString::Formatted(u"S%d.%d", (nLink - 1000) / 16, (nLink - 1000) % 16);
  if (In(nLink, 1300, 1304)) return CString::Formatted(u"F%d", nLink - LAD_FKEY_BASE);
  if (In(nLink, 1316, 1869)) return CString::Formatted(u"M%d", nLink - LAD_FLAG_BASE);
  if (In(nLink, 1870, 2899)) return u"Low";
  if (In(nLink, 2900, 3999)) return u"High";
  if (In(nLink, 4000, 4229)) return moduled(u"AI", nLink - LAD_AI_BASE, 8);
  if (In(nLink, 4230, 4287)) return moduled(u"AQ", nLink - LAD_AQ_BASE, 4);
  if (In(nLink, 4288, 4799)) return CString::Formatted(u"AM%d", nLink - LAD_AFLAG_BASE);
  if (In(nLink, 4800, 8999)) return CString::Formatted(u"X%d", nLink - LAD_CONNECTOR_BASE);
  if (In(nLink, 9000, 20999)) return CString::Formatted(u"B%d", nLink - LAD_FUNCTION_BASE);
  return CString();
}

// The prefix decides the operand's kind and the digits its position; the element type decides
// whether a writer is looked up. An unrecognised text gives nOldLink, so the element keeps its
// operand.
int ParseLadOperand(int nElementType, const CString& s, int nOldLink, const std::vector<LadBlockInfo>& blocks) {
  if (nElementType <= LAD_ACONTACT) {
    // A contact on an output or flag reads the coil that writes it.
    auto viaCoil = [&](int nOperand) {
      // A plain coil goes before an inverted one; with neither, the operand itself becomes the
      // link.
      if (int n = WriterOf(blocks, LAD_COIL, nOperand)) return n;
      if (int n = WriterOf(blocks, LAD_INVCOIL, nOperand)) return n;
      return nOperand;
    };
    auto viaAnalogOut = [&](int nOperand) {
      const int n = WriterOf(blocks, LAD_AOUT, nOperand);
      return n ? n : nOperand;
    };
    if (StartsWith(s, u"High")) return LAD_HIGH;
    if (StartsWith(s, u"Low")) return LAD_LOW;
    if (StartsWith(s, u"I") && !StartsWith(s, u"IM")) return ModuleOperand(s, 1, LAD_INPUT_BASE, 32);
    if (StartsWith(s, u"F")) return LAD_FKEY_BASE + NumberAt(s, 1);
    // One digit is read at position 1 and the rest from position 3, past the dot: "S1.5" gives
    // LAD_SHIFT_BASE + 16 + 5. A bare "S" keeps the old link.
    if (StartsWith(s, u"S") && s.GetLength() > 1)
      return LAD_SHIFT_BASE + 16 * NumberAt(s, 1, 1) + NumberAt(s, 3);
    if (StartsWith(s, u"AI")) return ModuleOperand(s, 2, LAD_AI_BASE, 8);
    if (StartsWith(s, u"AQ")) return viaAnalogOut(ModuleOperand(s, 2, LAD_AQ_BASE, 4));
    if (StartsWith(s, u"AM")) return viaAnalogOut(LAD_AFLAG_BASE + NumberAt(s, 2));
    if (StartsWith(s, u"Q")) return viaCoil(ModuleOperand(s, 1, LAD_OUTPUT_BASE, 16));
    if (StartsWith(s, u"M")) return viaCoil(LAD_FLAG_BASE + NumberAt(s, 1));
    if (StartsWith(s, u"B")) return LAD_FUNCTION_BASE + NumberAt(s, 1, 4);
    return nOldLink;
  }
  if (StartsWith(s, u"AQ")) return ModuleOperand(s, 2, LAD_AQ_BASE, 4);
  if (StartsWith(s, u"AM")) return LAD_AFLAG_BASE + NumberAt(s, 2);
  if (StartsWith(s, u"Q")) return ModuleOperand(s, 1, LAD_OUTPUT_BASE, 16);
  if (StartsWith(s, u"M")) return LAD_FLAG_BASE + NumberAt(s, 1);
  if (StartsWith(s, u"X")) return LAD_CONNECTOR_BASE + NumberAt(s, 1);
  return nOldLink;
}

namespace {

void SwapOrHold(LadSimSettings& s) {
  if (s.nMax < s.nMin) std::swap(s.nMin, s.nMax);
  else s.nValue = std::clamp(s.nValue, s.nMin, s.nMax);
}

}  // namespace

void CorrectDigitalLadSim(LadSimSettings& s) {
  // The range is set before the value is held, so a value of 12000 becomes 9999 whatever limits
  // were typed.
  if (s.nAutoRange && s.nKind == 3) {
    s.nMin = 0;
    s.nMax = 9999;
  }
  SwapOrHold(s);
}

void CorrectAnalogLadSim(LadSimSettings& s, int nFedMin, int nFedMax) {
  SwapOrHold(s);
  if (s.nAutoRange) {
    // Fed blocks that allow the whole -32767..32767 count as no limit, and the automatic range is
    // then 0..1000.
    const BOOL bNoLimit = nFedMin == -32767 && nFedMax == 32767;
    s.nMin = bNoLimit ? 0 : nFedMin;
    s.nMax = bNoLimit ? 1000 : nFedMax;
  } else if (s.nMax < nFedMin || s.nMin > nFedMax) {
    // A typed range wholly outside the one the fed blocks allow gives way
    // to it: narrowing would leave the minimum above the maximum.
    s.nMin = nFedMin;
    s.nMax = nFedMax;
  } else {
    // The two ranges overlap here, so narrowing keeps the limits in order: 0..500 typed and
    // 100..1000 fed give 100..500.
    s.nMin = std::max(s.nMin, nFedMin);
    s.nMax = std::min(s.nMax, nFedMax);
  }
  // Needed again because the limits may have moved: with 100..500 a value of 50 becomes 100.
  // nFedMin must not lie above nFedMax, or std::clamp gets reversed limits.
  s.nValue = std::clamp(s.nValue, s.nMin, s.nMax);
}

int FindLadOperandEntry(const std::vector<LadOperandEntry>& list, const CString& strTyped) {
  // An empty text is a prefix of every entry and would pick the first one.
  if (strTyped.IsEmpty()) return -1;
  CString typed = strTyped;
  typed.MakeUpper();
  for (size_t i = 0; i < list.size(); ++i) {
    CString text = list[i].strText;
    text.MakeUpper();
    // The first match in list order wins, so "m1" takes M1 before M10 when the list has both in
    // ascending order.
    if (StartsWith(text, typed.GetString())) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace pagerules
