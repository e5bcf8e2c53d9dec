// The texts of a value element: the description that design mode shows on
// the widget's second line, and the value the LCD shows, by the block's type
// and the widget's parameter number.
#pragma once

#include "platform/core/Core.h"

class CBlockObj;
class CView;
class CWidget;

// Description of parameter nParamId of pBlock (nKind: the widget's kind, for a
// parameter widget its position in the type's parameter list). pView is the
// diagram view (simulation state and clock); NULL counts as not simulating.
// Types and parameters without a text leave strText as it was.
void FormatWidgetText(CBlockObj* pBlock, CView* pView, CString& strText, int nParamId, int nKind);
// The LCD value of the same.
void FormatWidgetValue(CBlockObj* pBlock, CView* pView, CString& strText, int nParamId, int nKind);
// The reference label of a widget ("B3 - On-Delay", "I101", "AI100", ...).
CString GetWidgetReferenceLabel(const CWidget& w);
