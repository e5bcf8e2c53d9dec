#include "document/MessageElements.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "blocks/BlockComm.h"
#include "blocks/IoNumbers.h"
#include "document/FenraDoc.h"
#include "messagetext/core/CellCharacters.h"
#include "messagetext/core/ParamCatalogue.h"
#include "messagetext/core/Widget.h"
#include "platform/core/CoreText.h"

namespace {

std::function<void(const CString&)>& Notice() {
  static std::function<void(const CString&)> notice;
  return notice;
}

// Whether element w, in message text msg, names the message text itself:
// its time and dates, which the image carries by the value alone.
bool NamesItsMessage(const CBlockMSGTEXT& msg, const CWidget& w) { return ElementNamesItsMessage(w, msg.m_nId); }

// Whether a parameter element's kind names its parameter nParamId: its
// position in the list of type nType.
bool KindNamesParam(int nKind, int nType, BOOL bNewer, int nParamId) {
  const int nNamed = GetMessageTextParam(nType, bNewer, nKind);
  return nNamed >= 0 && nNamed == nParamId;
}

// Whether the image carries the value of element w of msg alone, with no
// position in a list: the message text's own time and dates, and an analog
// input's or analog flag's value. Its kind is WIDGET_PARAM.
bool CarriesValueAlone(const CBlockMSGTEXT& msg, const CWidget& w) {
  return NamesItsMessage(msg, w) || WidgetNumberTarget(w.m_nBlockId) == WidgetTarget::AnalogOperand;
}

// Whether the value that element w shows is one its function block offers
// and the one its image record carries back: a bar graph, scale time, scope
// or pointer the entry of the type's graphic list at its value index; an
// on/off text the block's output; a parameter element of its own message
// text that text's time and dates, of any other block the entry its kind
// names in the type's list.
bool HasValue(const CBlockMSGTEXT& msg, const CBlockObj& block, const CWidget& w, BOOL bNewer) {
  switch (w.m_nKind) {
    case WIDGET_BAR: case WIDGET_TIME: case WIDGET_SCOPE: case WIDGET_POINTER: {
      const CArray<int, int> graphics = GetGraphicParams(block.m_nType);
      return w.m_nValueIndex >= 0 && w.m_nValueIndex < graphics.GetSize() &&
             w.m_nParamId == graphics[w.m_nValueIndex];
    }
    case WIDGET_ONOFF:
      return true;
    default:
      break;
  }
  if (!NamesItsMessage(msg, w)) return KindNamesParam(w.m_nKind, block.m_nType, bNewer, w.m_nParamId);
  return w.m_nKind == WIDGET_PARAM && (w.m_nParamId == 34 || (w.m_nParamId >= 1 && w.m_nParamId <= 3));
}

// Whether an analog input's or analog flag's element shows the one value
// its image record carries back: the first of its type's list.
bool ShowsAnalogValue(const CWidget& w) {
  const int nType = w.m_nBlockId >= 4288 ? BLOCK_TYPE_ANALOGFLAG : BLOCK_TYPE_ANALOGIN;
  return w.m_nKind == WIDGET_PARAM && w.m_nParamId == FirstMessageTextEntry(nType);
}

// The width the page gives an element of w's kind and parameter, which the
// upload reads back: a bar graph's is its own (its record carries it), a
// value's its parameter's (0 for a parameter of none: kept as it is).
int PageWidth(const CWidget& w) {
  switch (w.m_nKind) {
    case WIDGET_BAR: return w.m_nWidth;
    case WIDGET_GRAPH: return lcdelement::kGraphCells;
    case WIDGET_TIME: return lcdelement::kTimeCells;
    case WIDGET_SCOPE: case WIDGET_POINTER: return lcdelement::kChartCells;
    case WIDGET_ONOFF: return lcdelement::kOnOffCells;
    default: {
      const int nWidth = GetParameterWidth(w.m_nParamId);
      return nWidth > 0 ? nWidth : w.m_nWidth;
    }
  }
}

// Puts back what element w of msg holds that neither its image record
// carries nor the page draws, as the upload reads it: a graph picture names
// no parameter; an on/off text of a block of the program the first entry of
// its type's list; an element whose value the image carries alone has no
// position (files of an earlier version kept other ones); an element but a
// bar graph is as wide as the page makes one of its kind and parameter (a
// file may hold another width, which the page would draw and the device
// would not show).
void PutBackUncarried(const CFenraDoc& doc, const CBlockMSGTEXT& msg, CWidget& w) {
  if (w.m_nKind == WIDGET_GRAPH) {
    w.m_nParamId = -1;
  } else if (w.m_nKind == WIDGET_ONOFF) {
    if (const int nParam = OnOffElementParam(doc, w.m_nBlockId)) w.m_nParamId = nParam;
  } else if (IsWidgetParameterKind(w.m_nKind) && CarriesValueAlone(msg, w)) {
    w.m_nKind = WIDGET_PARAM;
  }
  w.m_nWidth = PageWidth(w);
}

// The lines and cells of the LCD that element w of msg keeps, as the page
// keeps them: the cells it is drawn over, those the device shows it in and
// the bytes its record writes from its column, whichever reach further. A
// line of the older series holds one element, whatever its width.
struct Span {
  int nFirstLine, nLastLine, nFirstCell, nEndCell;
  bool Meets(const Span& o) const {
    return nFirstLine <= o.nLastLine && o.nFirstLine <= nLastLine && nFirstCell < o.nEndCell &&
           o.nFirstCell < nEndCell;
  }
};

Span SpanOf(const CFenraDoc& doc, const CBlockMSGTEXT& msg, const CWidget& w) {
  const int c = w.m_nColumn - 1, l = w.m_nLine;
  if (!doc.IsNewerSeries()) return {l, l, 0, INT_MAX};
  return Span{l, l + GetWidgetLineCount(w.m_nKind) - 1, c, c + ElementKeptColumns(w, w.m_nWidth, TRUE, msg.m_nId)};
}

// The elements of set nSet of msg, by line and then column (as listed where
// two share a place).
std::vector<const CWidget*> InReadingOrder(const CBlockMSGTEXT& msg, int nSet) {
  std::vector<const CWidget*> all;
  for (int l = 0; l < CBlockMSGTEXT::WIDGET_LINES; ++l) {
    const CArray<CWidget*, CWidget*>& list = nSet == 0 ? msg.m_aWidgets[l] : msg.m_aWidgets2[l];
    for (int i = 0; i < list.GetSize(); ++i)
      if (list[i]) all.push_back(list[i]);
  }
  std::stable_sort(all.begin(), all.end(), [](const CWidget* a, const CWidget* b) {
    return a->m_nLine != b->m_nLine ? a->m_nLine < b->m_nLine : a->m_nColumn < b->m_nColumn;
  });
  return all;
}

}  // namespace

bool HoldsOperand(const CFenraDoc& doc, int n) {
  if (doc.FindBlockByNumber(n)) return true;
  if (!doc.IsLadder()) return false;
  for (CObject* p : doc.m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(p);
    if (b->m_nLinkId == n && CFenraDoc::GetBlockCategory(b->m_nType) != 2) return true;
  }
  return false;
}

int OnOffElementParam(const CFenraDoc& doc, int n) {
  const CBlockObj* pBlock = doc.FindBlockByNumber(n);
  const int nType = pBlock ? pBlock->m_nType : doc.IsLadder() ? ionumbers::TypeOfNumber(n) : 0;
  return nType ? FirstMessageTextEntry(nType) : 0;
}

UINT WidgetFault(const CFenraDoc& doc, const CBlockMSGTEXT& msg, const CWidget& w, int nLine) {
  if (w.m_nLine != nLine || w.m_nColumn < 1 || w.m_nColumn > LcdLineCells(doc.IsNewerSeries()))
    return coretext::IMAGE_ELEMENT_OUTSIDE_LINE;
  const WidgetTarget target = WidgetNumberTarget(w.m_nBlockId);
  if (target == WidgetTarget::NoSuch) return coretext::IMAGE_ELEMENT_NO_BLOCK;
  if (!WidgetKindShows(w.m_nKind, target, doc.IsNewerSeries())) return coretext::MSG_ELEMENT_WRONG_OPERAND;
  // A graph picture takes the four lines, a scope or a pointer its line and
  // the two below it.
  if (w.m_nLine + GetWidgetLineCount(w.m_nKind) - 1 > CBlockMSGTEXT::WIDGET_LINES)
    return coretext::IMAGE_ELEMENT_NOT_FIT_LINES;
  // The image holds a bar graph's width less one in a byte.
  if (w.m_nKind == WIDGET_BAR && w.m_nWidth < 1) return coretext::IMAGE_ELEMENT_VALUE_RANGE;
  // Its cells and the bytes of its record lie within its line, as the page
  // keeps them.
  if (!ElementKeptInItsLine(w, doc.IsNewerSeries(), msg.m_nId)) return coretext::IMAGE_ELEMENT_NOT_FIT;
  switch (target) {
    case WidgetTarget::Nothing: return 0;
    case WidgetTarget::FunctionBlock: {
      const CBlockObj* pBlock = doc.FindBlockByNumber(w.m_nBlockId);
      if (!pBlock) return coretext::IMAGE_ELEMENT_NO_BLOCK;
      return HasValue(msg, *pBlock, w, doc.IsNewerSeries()) ? 0u : UINT{coretext::IMAGE_ELEMENT_NO_VALUE};
    }
    case WidgetTarget::AnalogOperand:
      if (!HoldsOperand(doc, w.m_nBlockId)) return coretext::IMAGE_ELEMENT_NO_BLOCK;
      return ShowsAnalogValue(w) ? 0u : UINT{coretext::IMAGE_ELEMENT_NO_VALUE};
    default: return HoldsOperand(doc, w.m_nBlockId) ? 0u : UINT{coretext::IMAGE_ELEMENT_NO_BLOCK};
  }
}

namespace {

// Tells the user, in text nText, of a cell or element of msg put back.
template <typename... TArgs>
void TellPutBack(const CBlockMSGTEXT& msg, UINT nText, const TArgs&... args) {
  if (!Notice()) return;
  const CString block = CString::Formatted(u"B%d", msg.m_nId - FIRST_FUNCTION_BLOCK_NUMBER);
  Notice()(CString::Formatted(CoreText(nText).GetString(), block.GetString(), args...));
}

// Empties each cell of line l of set s (columns 1 to nColumns - 1) whose
// character carries() refuses, and tells the user of each.
template <typename Carries>
void EmptyUncarriedCells(CBlockMSGTEXT& msg, int s, int l, int nColumns, const Carries& carries) {
  for (int c = 1; c < nColumns; ++c) {
    CString& cell = s == 0 ? msg.m_strCell[l][c] : msg.m_strCell2[l][c];
    if (cell.IsEmpty() || carries(cell[0])) continue;
    TellPutBack(msg, coretext::MSG_CELL_LEFT_OUT, l, c, s + 1, cell.Left(1).GetString());
    cell.Empty();
  }
}

// Puts back, as the page would, what a cell of msg holds that its character
// set or an on/off text cannot show: the cell is emptied, an on/off text's
// cell takes a blank; the user is told of each.
void PutBackUncarriedCharacters(const CFenraDoc& doc, CBlockMSGTEXT& msg) {
  for (int s = 0; s < 2; ++s) {
    const int nCharSet = s == 0 ? doc.m_nCharSet1 : doc.m_nCharSet2;
    for (int l = 1; l <= CBlockMSGTEXT::WIDGET_LINES; ++l) {
      EmptyUncarriedCells(msg, s, l, CBlockMSGTEXT::COLUMNS,
                          [&](char16_t ch) { return MessageSetCarries(nCharSet, ch); });
      // In a Chinese set a character of two cells shows over the next cell
      // too, which the page keeps empty and the device blank.
      if (nCharSet == 0 || nCharSet == 1)
        for (int c = 1; c + 1 < CBlockMSGTEXT::COLUMNS; ++c) {
          const CString& cell = s == 0 ? msg.m_strCell[l][c] : msg.m_strCell2[l][c];
          if (cell.IsEmpty() || !MessageSetTakesTwoCells(nCharSet, cell[0])) continue;
          CString& next = s == 0 ? msg.m_strCell[l][c + 1] : msg.m_strCell2[l][c + 1];
          if (!next.IsEmpty() && next != u" ")
            TellPutBack(msg, coretext::MSG_WIDE_HALF_LEFT_OUT, l, c + 1, s + 1, next.Left(1).GetString());
          next.Empty();
          ++c;
        }
      for (CWidget* w : s == 0 ? msg.m_aWidgets[l - 1] : msg.m_aWidgets2[l - 1]) {
        if (!w || w->m_nKind != WIDGET_ONOFF) continue;
        for (int row = 1; row < CWidget::STATE_ROWS; ++row)
          for (int col = 1; col < CWidget::STATE_COLUMNS; ++col) {
            CString& cell = w->m_strStateText[row][col];
            if (cell.IsEmpty() || OnOffTextCarries(cell[0])) continue;
            TellPutBack(msg, coretext::MSG_ONOFF_CELL_LEFT_OUT, w->m_nLine, w->m_nColumn, cell.Left(1).GetString());
            cell = u" ";
          }
      }
    }
  }
}

// The same for an older series' text: a cell of its one set holding a
// character its device shows none for is emptied, and the user told.
void PutBackUncarriedOlderCharacters(CBlockMSGTEXT& msg) {
  for (int l = 1; l <= CBlockMSGTEXT::WIDGET_LINES; ++l)
    EmptyUncarriedCells(msg, 0, l, CBlockMSGTEXT::OLD_SERIES_COLUMNS, OlderMessageCellCarries);
}

}  // namespace

int LeaveOutUnsoundWidgets(const CFenraDoc& doc, CBlockMSGTEXT& msg) {
  int nLeftOut = 0;
  const int nSets = doc.IsNewerSeries() ? 2 : 1;
  if (doc.IsNewerSeries()) PutBackUncarriedCharacters(doc, msg);
  else PutBackUncarriedOlderCharacters(msg);
  for (int s = 0; s < nSets; ++s)
    for (int l = 0; l < CBlockMSGTEXT::WIDGET_LINES; ++l) {
      CArray<CWidget*, CWidget*>& list = s == 0 ? msg.m_aWidgets[l] : msg.m_aWidgets2[l];
      for (int i = 0; i < list.GetSize();) {
        CWidget* w = list[i];
        if (w) PutBackUncarried(doc, msg, *w);
        const UINT nFault = w ? WidgetFault(doc, msg, *w, l + 1) : 0;
        if (!nFault) {
          ++i;
          continue;
        }
        TellWidgetLeftOut(msg, *w, nFault);
        list.RemoveAt(i);
        delete w;
        ++nLeftOut;
      }
    }
  for (int s = 0; s < nSets; ++s)
    while (const CWidget* w = OverlappingWidget(doc, msg, s)) {
      TellWidgetLeftOut(msg, *w, coretext::MSG_ELEMENT_OVERLAPS);
      for (int l = 0; l < CBlockMSGTEXT::WIDGET_LINES; ++l) {
        CArray<CWidget*, CWidget*>& list = s == 0 ? msg.m_aWidgets[l] : msg.m_aWidgets2[l];
        for (int i = 0; i < list.GetSize(); ++i)
          if (list[i] == w) list.RemoveAt(i--);
      }
      delete w;
      ++nLeftOut;
    }
  // In a Chinese set a character of two cells whose second cell an element
  // covers cannot be sent beside it (the page takes none there): its cell is
  // blank, as the page leaves it.
  if (doc.IsNewerSeries())
    for (int s = 0; s < nSets; ++s) {
      const int nCharSet = s == 0 ? doc.m_nCharSet1 : doc.m_nCharSet2;
      if (nCharSet != 0 && nCharSet != 1) continue;
      std::vector<Span> spans;
      for (const CWidget* w : InReadingOrder(msg, s)) spans.push_back(SpanOf(doc, msg, *w));
      const auto covered = [&](int l, int nCell) {
        return std::any_of(spans.begin(), spans.end(), [&](const Span& t) {
          return l >= t.nFirstLine && l <= t.nLastLine && nCell >= t.nFirstCell && nCell < t.nEndCell;
        });
      };
      for (int l = 1; l <= CBlockMSGTEXT::WIDGET_LINES; ++l)
        for (int c = 1; c < CBlockMSGTEXT::COLUMNS; ++c) {
          CString& cell = s == 0 ? msg.m_strCell[l][c] : msg.m_strCell2[l][c];
          if (cell.IsEmpty() || !MessageSetTakesTwoCells(nCharSet, cell[0])) continue;
          if (!covered(l, c - 1) && covered(l, c)) cell.Empty();
        }
    }
  // The older series' record of a line keeps the element and the text beside
  // it, none under it: a cell the element covers is blank, as the upload
  // reads it back.
  if (!doc.IsNewerSeries())
    for (int l = 0; l < CBlockMSGTEXT::WIDGET_LINES; ++l)
      for (const CWidget* w : msg.m_aWidgets[l]) {
        if (!w || w->m_nLine < 1 || w->m_nLine > CBlockMSGTEXT::WIDGET_LINES) continue;
        for (int c = std::max(w->m_nColumn, 1); c < std::min(w->m_nColumn + w->m_nWidth, int{CBlockMSGTEXT::COLUMNS}); ++c)
          msg.m_strCell[w->m_nLine][c].Empty();
      }
  return nLeftOut;
}

const CWidget* OverlappingWidget(const CFenraDoc& doc, const CBlockMSGTEXT& msg, int nSet) {
  std::vector<Span> taken;
  for (const CWidget* w : InReadingOrder(msg, nSet)) {
    const Span span = SpanOf(doc, msg, *w);
    if (std::any_of(taken.begin(), taken.end(), [&](const Span& t) { return t.Meets(span); })) return w;
    taken.push_back(span);
  }
  return nullptr;
}

void TellWidgetLeftOut(const CBlockMSGTEXT& msg, const CWidget& w, UINT nFault) {
  if (!Notice()) return;
  const CString block = CString::Formatted(u"B%d", msg.m_nId - FIRST_FUNCTION_BLOCK_NUMBER);
  const CString line = CString::Formatted(u"%d", w.m_nLine), column = CString::Formatted(u"%d", w.m_nColumn);
  Notice()(CString::Formatted(CoreText(coretext::MSG_ELEMENT_LEFT_OUT).GetString(), block.GetString(),
                              line.GetString(), column.GetString(), CoreText(nFault).GetString()));
}

void SetWidgetLeftOutNotice(std::function<void(const CString& line)> notice) { Notice() = std::move(notice); }
