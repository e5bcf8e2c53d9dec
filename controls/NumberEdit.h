// Validating edits: every keystroke, paste and program-set text passes a
// filter before it reaches the field. CNumberEdit (decimal numbers),
// CIntNumberEdit (whole numbers) and CMaskEdit (a fixed pattern such as
// "##:##") are a window part (CFilterEdit) and a filter part (CEditFilter).
#pragma once

#include <vector>

#include "platform/ui/Afx.h"

class CEditFilter;

// The tip "Number between nLow and nHigh" (string 376) of a number edit.
CString RangeHint(int nLow, int nHigh);

class CFilterEdit : public CEdit {
  DECLARE_DYNAMIC(CFilterEdit)

 public:
  // Sets the valid text as the window text when it differs.
  virtual void Refilter();
  // The text the control is to show: the window text unchanged here.
  virtual CString GetValidText() const { return GetText(); }
  CString GetText() const { return GetWindowText(); }
  void SetText(const CString& text) { SetWindowText(text); }
  // Whether a paste that leaves this text is taken; a refused paste leaves
  // the field as it was.
  virtual BOOL AcceptsPaste(const CString& strResult) const { return TRUE; }

  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKillFocus(CWnd* pNewWnd) override;

 protected:
  virtual CEditFilter* Filter() { return nullptr; }
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnPaste(WPARAM, LPARAM);
  LRESULT OnCut(WPARAM, LPARAM);
  LRESULT OnClear(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

class CEditFilter {
 public:
  explicit CEditFilter(CFilterEdit* pEdit) : m_pEdit(pEdit) {}
  virtual ~CEditFilter() = default;
  virtual CString GetValidText() const = 0;
  virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
  virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { m_pEdit->Default(); }
  virtual void OnKillFocus(CWnd* pNewWnd) { m_pEdit->Default(); }
  virtual void Refilter() { m_pEdit->Refilter(); }

  // new flags = dwAdd | (old & ~dwRemove); refilters and returns TRUE when they changed.
  BOOL ModifyFlags(DWORD dwAdd, DWORD dwRemove);
  DWORD GetFlags() const { return m_dwFlags; }

 protected:
  BOOL IsReadOnly() const { return (m_pEdit->GetStyle() & ES_READONLY) || IsWidgetReadOnly(); }
  BOOL IsWidgetReadOnly() const;
  void GetSel(int& s, int& e) const { m_pEdit->GetSel(s, e); }
  // Replaces [s, s+1) (or [s, n) when the selection reaches the end) by ch.
  void Overtype(char16_t ch);
  // Default processing of the character, then the valid text with the selection kept.
  void InsertAndRevalidate();
  void SetValidKeepingSelection();

  CFilterEdit* m_pEdit;
  DWORD m_dwFlags = 0;
};

// Number filter options.
enum NumberFilterFlag : DWORD {
  NF_CLAMP_ON_KILLFOCUS = 0x0004,
  NF_NO_NEGATIVE = 0x1000,
  NF_AUTO_DECIMAL_POINT = 0x2000,
};

class CNumberFilter : public CEditFilter {
 public:
  CNumberFilter(CFilterEdit* pEdit, int nMaxWholeDigits, int nMaxDecimals);

  void SetMaxWholeDigits(int n);
  void SetMaxDecimals(int n);
  void AllowNegative(BOOL bAllow);
  void SetRange(double dMin, double dMax);
  double GetDouble() const;
  int GetInt() const;
  void SetDouble(double value, BOOL bTrimZeros = TRUE);
  virtual BOOL IsWithinRange() const;
  void AdjustWithinRange();

  int GetMaxWholeDigits() const { return m_nMaxWholeDigits; }
  int GetMaxDecimals() const { return m_nMaxDecimals; }
  char16_t GetMinusSign() const { return m_chMinus; }
  char16_t GetDecimalPoint() const { return m_chDecimal; }
  double GetMin() const { return m_dMin; }
  double GetMax() const { return m_dMax; }

  CString GetValidText() const override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKillFocus(CWnd* pNewWnd) override;

  // The rules on a given text, without a window.
  CString ValidTextOf(const CString& text) const;
  CString NumericTextOf(const CString& text) const;
  double ValueOf(const CString& text) const;
  CString FormatDouble(double value, BOOL bTrimZeros) const;

 protected:
  int m_nMaxWholeDigits;
  int m_nMaxDecimals;
  char16_t m_chMinus = u'-';
  char16_t m_chDecimal = u'.';
  double m_dMin = -1.7976931348623157e308;
  double m_dMax = 1.7976931348623157e308;
};

class CNumberEdit : public CFilterEdit, public CNumberFilter {
  DECLARE_DYNAMIC(CNumberEdit)

 public:
  explicit CNumberEdit(int nMaxWholeDigits = 9, int nMaxDecimals = 4);
  CString GetValidText() const override { return CNumberFilter::GetValidText(); }
  void Refilter() override { CFilterEdit::Refilter(); }

 protected:
  CEditFilter* Filter() override { return this; }
};

class CIntNumberEdit : public CNumberEdit {
  DECLARE_DYNAMIC(CIntNumberEdit)

 public:
  explicit CIntNumberEdit(int nMaxWholeDigits = 9) : CNumberEdit(nMaxWholeDigits, 0) {}
};

// A placeholder character of a mask and the characters it accepts.
class CMaskSymbol {
 public:
  using ValidateFn = int (*)(wint_t);
  using ConvertFn = wint_t (*)(wint_t);
  CMaskSymbol(char16_t ch = 0, ValidateFn validate = nullptr, ConvertFn convert = nullptr)
      : m_ch(ch), m_validate(validate), m_convert(convert) {}
  virtual ~CMaskSymbol() = default;
  virtual BOOL Validate(char16_t ch) const { return m_validate ? m_validate(ch) != 0 : TRUE; }
  virtual char16_t Convert(char16_t ch) const { return m_convert ? static_cast<char16_t>(m_convert(ch)) : ch; }
  char16_t GetChar() const { return m_ch; }

 private:
  char16_t m_ch;
  ValidateFn m_validate;
  ConvertFn m_convert;
};

class CMaskFilter : public CEditFilter {
 public:
  CMaskFilter(CFilterEdit* pEdit, const CString& mask);
  void SetMask(const CString& mask);
  const CString& GetMask() const { return m_strMask; }
  CString GetNumericText() const;

  CString GetValidText() const override { return ValidTextOf(m_pEdit->GetText()); }
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  CString ValidTextOf(const CString& text) const;

 protected:
  const CMaskSymbol* SymbolAt(int pos) const;
  CString m_strMask;
  std::vector<CMaskSymbol> m_symbols;
};

class CMaskEdit : public CFilterEdit, public CMaskFilter {
  DECLARE_DYNAMIC(CMaskEdit)

 public:
  explicit CMaskEdit(const CString& mask = CString()) : CMaskFilter(this, mask) {}
  CString GetValidText() const override { return CMaskFilter::GetValidText(); }
  void Refilter() override { CFilterEdit::Refilter(); }
  void OnKillFocus(CWnd* pNewWnd) override { Default(); }

 protected:
  CEditFilter* Filter() override { return this; }
};
