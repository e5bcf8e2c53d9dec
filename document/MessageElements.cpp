#include "document/MessageElements.h"

#include <utility>

#include "blocks/BlockComm.h"
#include "document/FenraDoc.h"
#include "messagetext/core/ParamCatalogue.h"
#include "messagetext/core/Widget.h"
#include "platform/core/CoreText.h"

namespace {

std::function<void(const CString&)>& Notice() {
  static std::function<void(const CString&)> notice;
  return notice;
}

// Whether the program holds the operand of number n: its block, or in a
// ladder diagram an element (no function block) linked to it.
bool HoldsOperand(const CFenraDoc& doc, int n) {
  if (doc.FindBlockByNumber(n)) return true;
  if (!doc.IsLadder()) return false;
  for (CObject* p : doc.m_blockList) {
    const auto* b = static_cast<const CBlockObj*>(p);
    if (b->m_nLinkId == n && CFenraDoc::GetBlockCategory(b->m_nType) != 2) return true;
  }
  return false;
}

// Whether the value that element w shows is one its function block offers:
// a bar graph, scale time, scope or pointer an entry of the type's graphic
// list; an on/off text the block's output; a parameter element a message
// text's own time and dates, or of any other type the entry at the element's
// position in the type's list.
bool HasValue(const CBlockObj& block, const CWidget& w, BOOL bNewer) {
  switch (w.m_nKind) {
    case WIDGET_BAR: case WIDGET_TIME: case WIDGET_SCOPE: case WIDGET_POINTER:
      return w.m_nValueIndex >= 0 && w.m_nValueIndex < GetGraphicParams(block.m_nType).GetSize();
    case WIDGET_ONOFF:
      return true;
    default:
      break;
  }
  if (block.m_nType == BLOCK_TYPE_MSGTEXT)
    return w.m_nParamId == 34 || (w.m_nParamId >= 1 && w.m_nParamId <= 3);
  return GetMessageTextParam(block.m_nType, bNewer, w.m_nKind) >= 0;
}

}  // namespace

UINT WidgetFault(const CFenraDoc& doc, const CWidget& w, int nLine) {
  if (w.m_nLine != nLine || w.m_nColumn < 1) return coretext::IMAGE_ELEMENT_OUTSIDE_LINE;
  const WidgetTarget target = WidgetNumberTarget(w.m_nBlockId);
  if (target == WidgetTarget::NoSuch) return coretext::IMAGE_ELEMENT_NO_BLOCK;
  if (!WidgetKindShows(w.m_nKind, target, doc.IsNewerSeries())) return coretext::MSG_ELEMENT_WRONG_OPERAND;
  switch (target) {
    case WidgetTarget::Nothing: return 0;
    case WidgetTarget::FunctionBlock: {
      const CBlockObj* pBlock = doc.FindBlockByNumber(w.m_nBlockId);
      if (!pBlock) return coretext::IMAGE_ELEMENT_NO_BLOCK;
      return HasValue(*pBlock, w, doc.IsNewerSeries()) ? 0 : coretext::IMAGE_ELEMENT_NO_VALUE;
    }
    default: return HoldsOperand(doc, w.m_nBlockId) ? 0 : coretext::IMAGE_ELEMENT_NO_BLOCK;
  }
}

int LeaveOutUnsoundWidgets(const CFenraDoc& doc, CBlockMSGTEXT& msg) {
  int nLeftOut = 0;
  const int nSets = doc.IsNewerSeries() ? 2 : 1;
  for (int s = 0; s < nSets; ++s)
    for (int l = 0; l < CBlockMSGTEXT::WIDGET_LINES; ++l) {
      CArray<CWidget*, CWidget*>& list = s == 0 ? msg.m_aWidgets[l] : msg.m_aWidgets2[l];
      for (int i = 0; i < list.GetSize();) {
        CWidget* w = list[i];
        const UINT nFault = w ? WidgetFault(doc, *w, l + 1) : 0;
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
  return nLeftOut;
}

void TellWidgetLeftOut(const CBlockMSGTEXT& msg, const CWidget& w, UINT nFault) {
  if (!Notice()) return;
  const CString block = CString::Formatted(u"B%d", msg.m_nId - FIRST_FUNCTION_BLOCK_NUMBER);
  const CString line = CString::Formatted(u"%d", w.m_nLine), column = CString::Formatted(u"%d", w.m_nColumn);
  Notice()(CString::Formatted(CoreText(coretext::MSG_ELEMENT_LEFT_OUT).GetString(), block.GetString(),
                              line.GetString(), column.GetString(), CoreText(nFault).GetString()));
}

void SetWidgetLeftOutNotice(std::function<void(const CString& line)> notice) { Notice() = std::move(notice); }
