// The edits several block pages share: a hexadecimal entry, and the
// amplification edit that a spin steps by 0.01 (rules: PageEditRules.h).
#pragma once

#include "controls/NumberEdit.h"

// Hexadecimal digits only; a-f typed become A-F.
class CHexFilter : public CEditFilter {
 public:
  using CEditFilter::CEditFilter;
  CString GetValidText() const override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};

class CHexEdit : public CFilterEdit, public CHexFilter {
  DECLARE_DYNAMIC(CHexEdit)

 public:
  CHexEdit() : CHexFilter(this) {}
  CString GetValidText() const override { return CHexFilter::GetValidText(); }
  void Refilter() override { CFilterEdit::Refilter(); }
  // A paste holding anything but hexadecimal digits is refused whole, as
  // typing refuses each such character.
  BOOL AcceptsPaste(const CString& strResult) const override;

 protected:
  CEditFilter* Filter() override { return this; }
};

// A decimal edit with two decimals and a spin without integer buddy: each
// spin step adds or takes 0.01; a typed value is held to the range while the
// edit has the focus.
class CAmplificationEdit : public CNumberEdit {
  DECLARE_DYNAMIC(CAmplificationEdit)

 public:
  CAmplificationEdit() : CNumberEdit(5, 2) {}
  // After the edit is bound: digits, sign, range, filter flag 0x2000 and the
  // spin's range and position.
  void Setup(CWnd* pSpin, double dLow, double dHigh, int nWholeDigits = 5);
  // UDN_DELTAPOS of the spin: the value moved by nDelta hundredths.
  void OnSpinDelta(int nDelta);
  // A page's WM_NOTIFY: TRUE (with *pResult 0) when it was the step of the
  // spin nSpinId, which then moved the value.
  BOOL HandleSpinNotify(UINT nSpinId, LPARAM lParam, LRESULT* pResult);
  // EN_UPDATE: the value held to the range while the edit has the focus.
  void HoldToRange();

 private:
  double m_dLow = -10000.0;
  double m_dHigh = 10000.0;
};
