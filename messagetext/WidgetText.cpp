#include "messagetext/WidgetText.h"

#include <algorithm>
#include <cmath>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockTime.h"
#include "document/ActiveDocument.h"
#include "editor/FenraView.h"
#include "image/ImageBlockFields.h"
#include "messagetext/core/Widget.h"

namespace {

using namespace imagefields;

// Time bases: label, LCD unit letter, milliseconds per unit, divisor, scale,
// largest referenced value.
struct TimeBase {
  const char16_t* pszLabel;
  const char16_t* pszUnit;
  double dUnitMs;
  int nDivisor;
  int nScale;
  int nMaxRef;
};
constexpr TimeBase kBases[4] = {{u"Hours(h:m)", u"h", 60000, 60, 1, 5999},
                                {u"Minutes(..", u"m", 1000, 60, 1, 5999},
                                {u"Seconds..", u"s", 10, 100, 10, 99990},
                                {u"", u"ms", 10, 100, 10, 99990}};

const TimeBase& Base(int n) { return kBases[std::clamp(n, 0, 3)]; }

bool IsSimulating(CView* pView) {
  auto* p = dynamic_cast<CFenraView*>(pView);
  return p && p->IsSimulating();
}

// A time slot 1-4 of a block: its two numbers, its effective base and its reference.
struct Slot {
  int nFirst = 0, nSecond = 0, nBase = 0;
  CBlockObj* pRef = nullptr;
};

Slot GetSlot(CBlockObj& b, int k) {
  Slot s;
  const int nRefIndex = k - 1;
  s.pRef = ActiveRef(b, nRefIndex);
  switch (k) {
    case 1: s.nFirst = Par1(b); s.nSecond = Par1Sub(b); break;
    case 2: s.nFirst = Par2(b); s.nSecond = Par2Sub(b); break;
    case 3: s.nFirst = Par3(b); s.nSecond = Par3Sub(b); break;
    default: s.nFirst = Par4(b); s.nSecond = Par4Sub(b); break;
  }
  if (k == 1) s.nBase = s.pRef ? RefTimeBase1(b) : TimeBase1(b);
  else s.nBase = s.pRef ? RefTimeBase2(b) : TimeBase2(b);
  return s;
}

CString BlockReference(const CBlockObj* pRef) { return CString::Formatted(u"B%d", pRef->m_nId - 9000); }

CString SetTimeText(CBlockObj& b, int k, bool bValue) {
  const Slot s = GetSlot(b, k);
  const TimeBase& base = Base(s.nBase);
  if (bValue) {
    if (s.pRef) return BlockReference(s.pRef) + Base(s.nBase + 1).pszUnit;
    return CString::Formatted(u"%02d:%02d", s.nFirst, s.nSecond) + base.pszUnit;
  }
  int nFirst = s.nFirst, nSecond = s.nSecond;
  if (s.pRef) {
    double v = 0;
    b.GetRefValue(s.pRef, &v);
    const bool bZeroFloor = b.m_nType == 400 || b.m_nType == 401 || b.m_nType == 403 || b.m_nType == 404;
    if (bZeroFloor && v <= 0) v = 0;
    v = std::clamp(v, -static_cast<double>(base.nMaxRef), static_cast<double>(base.nMaxRef));
    const int n = static_cast<int>(v / base.nScale);
    nFirst = n / base.nDivisor;
    nSecond = n % base.nDivisor;
  }
  return CString::Formatted(u"%02d:%02d %s", nFirst, nSecond, base.pszLabel);
}

CString WithoutUnitLetter(CString text) {
  const int i = text.FindOneOf(u"smh");
  if (i >= 0) text = text.Left(i) + text.Mid(i + 1);
  return text;
}

int ActiveSlot(CBlockObj& b) {
  switch (b.m_nType) {
    case 402: case 405: case 406: case 407: {
      auto* t = dynamic_cast<CBlockTime*>(&b);
      return t && t->m_nPhase ? 2 : 1;
    }
    case 408: return 2;
    case 409: {
      auto* m = dynamic_cast<CBlockMFS*>(&b);
      return m && (m->m_nState & 1) ? 1 : 2;
    }
    default: return 1;
  }
}

CString RunningText(CBlockObj& b, CView* pView, int nSlot, bool bValue) {
  auto* pFenraView = dynamic_cast<CFenraView*>(pView);
  if (!bValue && !IsSimulating(pView)) b.FormatTime(pFenraView, b.m_strValueText);
  const Slot s = GetSlot(b, nSlot);
  const CString t = WithoutUnitLetter(b.m_strValueText);
  return bValue ? t + Base(s.nBase).pszUnit : t + u" " + Base(s.nBase).pszLabel;
}

CString RemainingText(CBlockObj& b, int nSlot, bool bValue) {
  const Slot s = GetSlot(b, nSlot);
  int nFirst = 0, nSecond = 0;
  auto* t = dynamic_cast<CBlockTime*>(&b);
  if (t && t->m_bTiming) CBlockObj::SplitTime(b.m_dRemaining, std::clamp(s.nBase, 0, 2), &nFirst, &nSecond, TRUE);
  const TimeBase& base = Base(s.nBase);
  return bValue ? CString::Formatted(u"%02d:%02d", nFirst, nSecond) + base.pszUnit
                : CString::Formatted(u"%02d:%02d %s", nFirst, nSecond, base.pszLabel);
}

bool IsTiming(CBlockObj& b) {
  auto* t = dynamic_cast<CBlockTime*>(&b);
  return t && t->m_bTiming;
}

// Timers 400-409: the set-time slot of a parameter, 0 for the running time.
int TimerParamSlot(int nType, int nParam) {
  switch (nParam) {
    case 4: case 5: case 6: case 10: case 14: case 40: return nType == 408 ? 2 : 1;
    case 7: return nType == 402 ? 2 : 1;
    case 11: case 39: case 41: return 2;
    case 12: return 3;
    case 13: return 4;
    default: return 0;
  }
}

bool FormatTimer(CBlockObj& b, CView* pView, CString& text, int nParam, bool bValue) {
  if (nParam == 0) {
    text = RunningText(b, pView, ActiveSlot(b), bValue);
    return true;
  }
  if (nParam == 50) {
    int nSlot = ActiveSlot(b);
    if (b.m_nType == 409) {
      auto* m = dynamic_cast<CBlockMFS*>(&b);
      const int nMode = m ? m->m_nState : 0;
      nSlot = bValue ? 2 : (nMode == 0 || nMode == 1 || nMode == 3 ? 1 : 2);
    }
    text = RemainingText(b, nSlot, bValue);
    return true;
  }
  const int nSlot = TimerParamSlot(b.m_nType, nParam);
  if (!nSlot) return false;
  // A set time gives way to the running time while it is being timed.
  const bool bRunning = !bValue && nSlot <= 2 && IsTiming(b) && ActiveSlot(b) == nSlot;
  text = bRunning ? RunningText(b, pView, nSlot, false) : SetTimeText(b, nSlot, bValue);
  return true;
}

CString AnalogForm(double v, int nDecimals, bool bShort) {
  static const char16_t* const kLong[4] = {u"%6.0f ", u"%7.1f", u"%7.2f", u"%7.3f"};
  static const char16_t* const kShort[4] = {u"%5.0f ", u"%6.1f", u"%6.2f", u"%6.3f"};
  if (nDecimals < 0 || nDecimals > 3) return CString();
  return CString::Formatted(bShort ? kShort[nDecimals] : kLong[nDecimals], v / std::pow(10.0, nDecimals));
}

bool FormatAnalog(CBlockObj& b, CString& text, int nParam, bool bValue) {
  auto* a = dynamic_cast<CBlockAnalog*>(&b);
  if (!a) return false;
  const int d = a->m_nDecimals;
  auto refOr = [&](int nRef, double dOwn) -> std::pair<CBlockObj*, double> {
    CBlockObj* pRef = ActiveRef(b, nRef);
    double v = dOwn;
    if (pRef) b.GetRefValue(pRef, &v);
    return {pRef, v};
  };
  auto scaled = [&](int nRef, double dOwn) {
    auto [pRef, v] = refOr(nRef, dOwn);
    text = bValue && pRef ? BlockReference(pRef) : AnalogForm(v, d, false);
  };
  switch (nParam) {
    case 24: case 68: scaled(0, ParamA(*a)); return true;
    case 25: case 69: {
      auto [pRef, v] = refOr(1, ParamB(*a));
      if (b.m_nType == 807 && (!bValue ? true : nParam == 25)) v += refOr(0, ParamA(*a)).second;
      text = bValue && pRef ? BlockReference(pRef) : AnalogForm(v, d, false);
      return true;
    }
    case 31: scaled(1, ParamB(*a)); return true;
    case 26: text = CString::Formatted(u"%5.2f", a->m_dGain); return true;
    case 27: text = CString::Formatted(u"%6d", a->m_nOffset); return true;
    case 28: text = AnalogForm(a->m_nAx, d, false); return true;
    case 29: text = AnalogForm(a->m_nAy, d, false); return true;
    case 30: case 70: text = AnalogForm(a->m_nAQ, d, false); return true;
    case 32: text = AnalogForm(a->m_nAnalogState, d, false); return true;
    default: break;
  }
  if (b.m_nType == 815 || b.m_nType == 816) {
    const int nV = nParam >= 84 ? nParam - 84 : nParam - 71;
    if (nV < 0 || nV > 3 || (nParam > 74 && nParam < 84) || nParam > 87) return false;
    const int own[4] = {Par1(b), Par2(b), Par3(b), Par4(b)};
    auto [pRef, v] = refOr(nV, own[nV]);
    if (pRef && !bValue) v = std::clamp(v, -32768.0, 32767.0);
    text = bValue && pRef ? BlockReference(pRef) : AnalogForm(v, d, false);
    return true;
  }
  return false;
}

void Format(CBlockObj* pBlock, CView* pView, CString& text, int nParam, int nKind, bool bValue) {
  if (!pBlock) return;
  CBlockObj& b = *pBlock;
  const int t = b.m_nType;
  if (t >= 400 && t <= 409) {
    FormatTimer(b, pView, text, nParam, bValue);
    return;
  }
  if (t == 410) {
    auto* w = dynamic_cast<CBlockTime*>(&b);
    if (!w) return;
    const int nCam = nKind >= 0 && nKind <= 8 ? nKind / 3 : 0;
    if (nParam == 15 || nParam == 44 || nParam == 47) {
      static const char16_t kLetters[] = u"SMTWTFS";
      CString days;
      for (int i = 1; i <= 7; ++i) {
        const int d = i % 7;  // Monday first, Sunday last
        days += w->m_nCamDays[nCam][d] ? kLetters[d] : u'-';
      }
      text = days;
    } else if (nParam == 42 || nParam == 45 || nParam == 48 || nParam == 43 || nParam == 46 || nParam == 49) {
      const bool bOn = nParam == 42 || nParam == 45 || nParam == 48;
      const int* hm = bOn ? w->m_nCamOn[nCam] : w->m_nCamOff[nCam];
      text = CString::Formatted(bValue ? u"%02d:%02d" : u"%02d:%02d Hours", hm[0], hm[1]);
    }
    return;
  }
  if (t == 413 && nParam == 80) {
    static const char16_t* const kUnits[] = {u"h", u"m", u"s"};
    text = TimeBase1(b) >= 0 && TimeBase1(b) <= 2 ? kUnits[TimeBase1(b)] : u"ms";
    return;
  }
  if (t == 800) {
    switch (nParam) {
      case 16: text = bValue || IsSimulating(pView) ? b.m_strValueText : CString::Formatted(u"%d", static_cast<int>(b.m_dValue)); return;
      case 17: case 18: {
        CBlockObj* pRef = ActiveRef(b, nParam - 17);
        double v = nParam == 17 ? Par1(b) : Par2(b);
        if (pRef && bValue) {
          text = BlockReference(pRef);
          return;
        }
        if (pRef) b.GetRefValue(pRef, &v);
        text = CString::Formatted(u"%d", static_cast<int>(v));
        return;
      }
      case 64: text = CString::Formatted(u"%d", StartValue(b)); return;
      default: return;
    }
  }
  if ((t >= 803 && t <= 807) || (t >= 815 && t <= 819)) {
    FormatAnalog(b, text, nParam, bValue);
    return;
  }
  if (t == 810 && (nParam == 34 || nParam == 1)) {
    SYSTEMTIME st;
    if (auto* v = dynamic_cast<CFenraView*>(pView); v && v->IsSimulating()) GetActiveSimTime(&st);
    else GetLocalTime(&st);
    if (nParam == 1) {
      text = CString::Formatted(u"%04d-%02d-%02d", st.wYear, st.wMonth, st.wDay);
    } else if (bValue) {
      static const char16_t* const kDays[] = {u"Su", u"Mo", u"Tu", u"We", u"Th", u"Fr", u"Sa"};
      text = CString::Formatted(u"%s %02d:%02d", kDays[st.wDayOfWeek % 7], st.wHour, st.wMinute);
    } else {
      const int h12 = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
      text = CString::Formatted(u"%s %02d:%02d:%02d", st.wHour < 12 ? u"AM" : u"PM", h12, st.wMinute, st.wSecond);
    }
    return;
  }
  if (t >= 848 && t <= 852) {
    switch (nParam) {
      case 144: text = CString::Formatted(u"%d", static_cast<int>(b.m_dValue)); return;
      case 140: text = CString::Formatted(u"%d", StartValue(b)); return;
      case 130: text = Par3(b) ? u"I2&I3" : u"I0&I1"; return;
      default: return;
    }
  }
  if (t >= 832 && t <= 879 && nParam == 114) {
    const int v = static_cast<int>(b.m_dValue);
    if (t == 832 || t == 856) text = CString::Formatted(u"0x%04X", v & 0xFFFF);
    else if (t == 853) text = CString::Formatted(u"0x%02X", v & 0xFF);
    else text = CString::Formatted(u"%d", v);
    return;
  }
  if (t >= 864 && t <= 879 && nParam == 123) {
    text = CString::Formatted(u"%.2f", b.m_dAmp);
    return;
  }
  if ((t == 608 || t == 610) && !bValue) text = CString::Formatted(u"%6.1f", static_cast<double>(b.m_nAnalogValue));
}

}  // namespace

void FormatWidgetText(CBlockObj* pBlock, CView* pView, CString& strText, int nParamId, int nKind) {
  switch (nKind) {
    case WIDGET_BAR: strText = u"Bar"; return;
    case WIDGET_SCOPE: strText = u"Scope 12 X 3"; return;
    case WIDGET_POINTER: strText = u"Pointer 12 X 3"; return;
    case WIDGET_GRAPH: strText = u"Graph 12 X 4"; return;
    case WIDGET_TIME:
    case WIDGET_ONOFF: return;
    default: break;
  }
  Format(pBlock, pView, strText, nParamId, nKind, false);
}

void FormatWidgetValue(CBlockObj* pBlock, CView* pView, CString& strText, int nParamId, int nKind) {
  Format(pBlock, pView, strText, nParamId, nKind, true);
}
