/*
 * Holds the text of an edit box to a number format or a mask while the user types or pastes and
 * when a program sets it. CFilterEdit catches the messages and passes characters, keys and focus
 * loss to its CEditFilter, or to the default handling if it has none. The filter works on the
 * control through messages and judges a whole text with ValidTextOf. Set and pasted text is stored
 * first and then replaced by its valid form, so a filter must return an already valid text
 * unchanged.
 */
#include "controls/NumberEdit.h"

#include <QtWidgets/QLineEdit>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cwctype>
#include <string>

#include "controls/PageEditRules.h"

IMPLEMENT_DYNAMIC(CFilterEdit, CEdit)
IMPLEMENT_DYNAMIC(CNumberEdit, CFilterEdit)
IMPLEMENT_DYNAMIC(CIntNumberEdit, CNumberEdit)
IMPLEMENT_DYNAMIC(CMaskEdit, CFilterEdit)

namespace {
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsPrintable(UINT c) { return c >= 0x20 && c != 0x7F && std::iswprint(static_cast<wint_t>(c)); }
}  // namespace

CString RangeHint(int nLow, int nHigh) {
  constexpr UINT kStringNumberRange = 376;
  return CString::Formatted(AfxLoadUiString(kStringNumberRange), nLow, nHigh);
}

// --- CFilterEdit --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFilterEdit, CEdit)
  ON_MESSAGE(WM_SETTEXT, &CFilterEdit::OnSetText)
  ON_MESSAGE(WM_PASTE, &CFilterEdit::OnPaste)
  ON_MESSAGE(WM_CUT, &CFilterEdit::OnCut)
  ON_MESSAGE(WM_CLEAR, &CFilterEdit::OnClear)
END_MESSAGE_MAP()

void CFilterEdit::Refilter() {
  if (!m_hWnd) return;
  CString valid = GetValidText();
  if (valid != GetWindowText()) SetWindowText(valid);
}

// Default stores the text first because GetValidText reads it from the window. The inner
// SetWindowText comes back here and ends there, as a valid text filters to itself.
LRESULT CFilterEdit::OnSetText(WPARAM, LPARAM lParam) {
  LRESULT r = Default();
  CString given(reinterpret_cast<const char16_t*>(lParam));
  CString valid = GetValidText();
  if (valid != given) SetWindowText(valid);
  return r;
}

// The paste is carried out and then judged, since AcceptsPaste needs the resulting text. A refusal
// restores the old text and selection; a corrected text also gets the old selection back, not the
// position after the paste.
LRESULT CFilterEdit::OnPaste(WPARAM, LPARAM) {
  int s, e;
  GetSel(s, e);
  const CString before = GetWindowText();
  Default();
  if (!AcceptsPaste(GetWindowText())) {
    SetWindowText(before);
    SendMessage(EM_SETSEL, static_cast<WPARAM>(s), e);
    return 0;
  }
  CString valid = GetValidText();
  if (valid != GetWindowText()) {
    SetWindowText(valid);
    SendMessage(EM_SETSEL, static_cast<WPARAM>(s), e);
    SendMessage(EM_SCROLLCARET);
  }
  return 0;
}

LRESULT CFilterEdit::OnCut(WPARAM, LPARAM) {
  int s, e;
  GetSel(s, e);
  if (s != e) {
    SendMessage(WM_COPY);
    SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u""));
  }
  return 0;
}

LRESULT CFilterEdit::OnClear(WPARAM, LPARAM) {
  int s, e;
  GetSel(s, e);
  // Sent as a Delete key so that the filter's OnKeyDown applies its own rules to the removal.
  if (s != e) SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  return 0;
}

void CFilterEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (CEditFilter* f = Filter()) f->OnChar(nChar, nRepCnt, nFlags);
  else Default();
}

void CFilterEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (CEditFilter* f = Filter()) f->OnKeyDown(nChar, nRepCnt, nFlags);
  else Default();
}

void CFilterEdit::OnKillFocus(CWnd* pNewWnd) {
  if (CEditFilter* f = Filter()) f->OnKillFocus(pNewWnd);
  else Default();
}

// --- CEditFilter --------------------------------------------------------------------

BOOL CEditFilter::ModifyFlags(DWORD dwAdd, DWORD dwRemove) {
  DWORD flags = dwAdd | (m_dwFlags & ~dwRemove);
  if (flags == m_dwFlags) return FALSE;
  m_dwFlags = flags;
  Refilter();
  return TRUE;
}

BOOL CEditFilter::IsWidgetReadOnly() const {
  auto* e = qobject_cast<QLineEdit*>(m_pEdit->GetWidget());
  return e && e->isReadOnly();
}

// Replaces one character after the start of the selection, or everything from there if the
// selection ends at the end of the text. With "123" and the caret at 1, typing 9 gives "193"; with
// the caret at the end it inserts.
void CEditFilter::Overtype(char16_t ch) {
  int s, e;
  GetSel(s, e);
  int n = m_pEdit->GetWindowTextLength();
  int end = e != n ? s + 1 : n;
  m_pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(s), end);
  m_pEdit->SendMessage(EM_SCROLLCARET);
  char16_t text[2] = {ch, 0};
  m_pEdit->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

void CEditFilter::SetValidKeepingSelection() {
  int s, e;
  GetSel(s, e);
  CString valid = GetValidText();
  if (valid == m_pEdit->GetWindowText()) return;
  m_pEdit->SetWindowText(valid);
  int n = valid.GetLength();
  m_pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(std::min(s, n)), std::min(e, n));
}

void CEditFilter::InsertAndRevalidate() {
  m_pEdit->Default();
  SetValidKeepingSelection();
}

// --- CNumberFilter ------------------------------------------------------------------

CNumberFilter::CNumberFilter(CFilterEdit* pEdit, int nMaxWholeDigits, int nMaxDecimals)
    : CEditFilter(pEdit), m_nMaxWholeDigits(nMaxWholeDigits < 0 ? -nMaxWholeDigits : nMaxWholeDigits),
      m_nMaxDecimals(std::max(nMaxDecimals, 0)) {
  // A negative count stands for its absolute value without a sign: -5 allows five whole digits and
  // no minus.
  if (nMaxWholeDigits < 0) m_dwFlags |= NF_NO_NEGATIVE;
  // One character of the user locale's minus sign and decimal point.
  char16_t buf[16];
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SNEGATIVESIGN, buf, 16) > 1) m_chMinus = buf[0];
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 16) > 1) m_chDecimal = buf[0];
}

void CNumberFilter::SetMaxWholeDigits(int n) {
  int count = n < 0 ? -n : n;
  bool noNegative = n < 0;
  if (count == m_nMaxWholeDigits && noNegative == ((m_dwFlags & NF_NO_NEGATIVE) != 0)) return;
  m_nMaxWholeDigits = count;
  if (noNegative) m_dwFlags |= NF_NO_NEGATIVE;
  else m_dwFlags &= ~static_cast<DWORD>(NF_NO_NEGATIVE);
  Refilter();
}

void CNumberFilter::SetMaxDecimals(int n) {
  n = std::max(n, 0);
  if (n == m_nMaxDecimals) return;
  m_nMaxDecimals = n;
  Refilter();
}

void CNumberFilter::AllowNegative(BOOL bAllow) {
  if (bAllow) ModifyFlags(0, NF_NO_NEGATIVE);
  else ModifyFlags(NF_NO_NEGATIVE, 0);
}

void CNumberFilter::SetRange(double dMin, double dMax) {
  m_dMin = dMin;
  m_dMax = dMax;
  // The range does not limit the text here: ValidTextOf ignores it, and AdjustWithinRange applies
  // it.
  Refilter();
}

// A minus anywhere in the scanned part moves to the front, and surplus whole digits are dropped
// while the scan goes on to the point. With 3 whole digits and 2 decimals, "12-34.5" becomes
// "-123.5" and "1234.567" becomes "123.56".
CString CNumberFilter::ValidTextOf(const CString& text) const {
  bool negative = false, point = false;
  int whole = 0, decimals = 0;
  std::u16string out;
  for (char16_t c : text.str()) {
    if (c == m_chMinus) {
      if (!(m_dwFlags & NF_NO_NEGATIVE)) negative = true;
    } else if (IsDigit(c)) {
      if (!point) {
        if (whole < m_nMaxWholeDigits) {
          out += c;
          ++whole;
        }
      } else {
        if (decimals >= m_nMaxDecimals) break;
        out += c;
        ++decimals;
      }
    } else if (c == m_chDecimal && !point) {
      // Stopping here makes "12.7" read 12; skipping the point alone would give 127.
      if (m_nMaxDecimals == 0) break;
      point = true;
      out += c;
    }
  }
  if (negative) out.insert(out.begin(), m_chMinus);
  return CString(out);
}

// Unlike ValidTextOf it applies no digit limits and no sign ban: "a1-2.5.3" gives "-12.53".
CString CNumberFilter::NumericTextOf(const CString& text) const {
  bool negative = false, point = false;
  std::u16string out;
  for (char16_t c : text.str()) {
    if (c == m_chMinus) negative = true;
    else if (IsDigit(c)) out += c;
    else if (c == m_chDecimal && !point) {
      point = true;
      out += c;
    }
  }
  if (negative) out.insert(out.begin(), m_chMinus);
  return CString(out);
}

double CNumberFilter::ValueOf(const CString& text) const {
  // The locale's signs are normalised, so any locale reads the same.
  std::string ascii;
  bool digits = false;
  CString numeric = NumericTextOf(text);
  for (char16_t c : numeric.str()) {
    if (c == m_chMinus) ascii += '-';
    else if (c == m_chDecimal) ascii += '.';
    else {
      ascii += static_cast<char>(c);
      digits = true;
    }
  }
  if (!digits) return 0.0;
  const char* first = ascii.data();
  // A zero goes in front of a leading point, so ".5" is parsed as "0.5"; first is fetched again
  // because insert can move the buffer.
  if (*first == '-' && ascii.size() > 1 && ascii[1] == '.') {
    ascii.insert(1, "0");
    first = ascii.data();
  } else if (*first == '.') {
    ascii.insert(0, "0");
    first = ascii.data();
  }
  double v = 0.0;
  std::from_chars(first, first + ascii.size(), v);
  return v;
}

double CNumberFilter::GetDouble() const { return ValueOf(m_pEdit->GetWindowText()); }

int CNumberFilter::GetInt() const {
  // Leading sign and digits, as _wtoi reads them; out-of-range values saturate.
  CString num = NumericTextOf(m_pEdit->GetWindowText());
  bool negative = num.GetLength() && num[0] == m_chMinus;
  long long v = 0;
  for (int i = negative ? 1 : 0; i < num.GetLength() && IsDigit(num[i]); ++i) {
    v = v * 10 + (num[i] - u'0');
    // Stops long before v could overflow. The limit is INT_MAX + 1 so that "-2147483648" is read
    // in full, while "99999999999" stops at ten digits and is clamped to 2147483647.
    if (v > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) v = -v;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

CString CNumberFilter::FormatDouble(double value, BOOL bTrimZeros) const {
  char buf[400];
  // Prints six decimals, so 2.5 gives "2.500000", which trimming cuts to "2.5", and 3 ends as "3".
  // The largest double has 309 whole digits and still fits the buffer.
  std::snprintf(buf, sizeof buf, "%lf", value);
  std::u16string s;
  for (const char* p = buf; *p; ++p) {
    if (*p == '.') s += m_chDecimal;
    else if (*p == '-') s += m_chMinus;
    else s += static_cast<char16_t>(*p);
  }
  if (bTrimZeros && s.find(m_chDecimal) != std::u16string::npos) {
    while (!s.empty() && s.back() == u'0') s.pop_back();
    if (!s.empty() && s.back() == m_chDecimal) s.pop_back();
  }
  return CString(s);
}

// The filter then cuts the text to m_nMaxDecimals: with 2 decimals, 2.456 shows as 2.45, truncated
// and not rounded.
void CNumberFilter::SetDouble(double value, BOOL bTrimZeros) { m_pEdit->SetWindowText(FormatDouble(value, bTrimZeros)); }

CString CNumberFilter::GetValidText() const { return ValidTextOf(m_pEdit->GetWindowText()); }

BOOL CNumberFilter::IsWithinRange() const {
  double v = GetDouble();
  return m_dMin <= v && v <= m_dMax;
}

void CNumberFilter::AdjustWithinRange() {
  if (IsWithinRange()) return;
  Refilter();
  double v = GetDouble();
  if (v < m_dMin) SetDouble(m_dMin, TRUE);
  else if (v > m_dMax) SetDouble(m_dMax, TRUE);
}

// The character is tried in order as a sign, a decimal point, a digit right of the point and a
// digit left of it, then as anything else. Branches that return without a call drop the character.
void CNumberFilter::OnChar(UINT nChar, UINT, UINT) {
  if (IsReadOnly()) return;
  const char16_t ch = static_cast<char16_t>(nChar);
  CString text = m_pEdit->GetWindowText();
  int n = text.GetLength();
  int s, e;
  GetSel(s, e);
  int p = text.Find(m_chDecimal);
  CString numeric = NumericTextOf(text);
  bool signedNum = numeric.GetLength() && numeric[0] == m_chMinus;

  if (ch == m_chMinus && !(m_dwFlags & NF_NO_NEGATIVE)) {
    if (s > 0) {
      // The sign toggles; nothing goes in at the caret.
      if (n && text[0] == m_chMinus) {
        m_pEdit->SendMessage(EM_SETSEL, 0, 1);
        m_pEdit->SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u""));
        m_pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(s - 1), e - 1);
      } else {
        char16_t sign[2] = {m_chMinus, 0};
        m_pEdit->SendMessage(EM_SETSEL, 0, 0);
        m_pEdit->SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(sign));
        // The caret moves with its digit: "12" with the caret at 1 becomes "-12" with the caret at
        // 2.
        m_pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(s + 1), e + 1);
      }
    } else if (signedNum) {
      Overtype(ch);
    } else {
      m_pEdit->Default();
    }
    return;
  }
  if (ch == m_chDecimal && m_nMaxDecimals > 0) {
    // A point goes in if there is none yet or if the selection covers the old one, which it
    // replaces; otherwise the caret jumps behind the existing point.
    if (p < 0 || (s <= p && p < e)) {
      InsertAndRevalidate();
    } else {
      m_pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(p + 1), p + 1);
      m_pEdit->SendMessage(EM_SCROLLCARET);
    }
    return;
  }
  if (IsDigit(ch) && p >= 0 && p < s) {
    int np = numeric.Find(m_chDecimal);
    int decimals = np < 0 ? 0 : numeric.GetLength() - np - 1;
    // With 2 decimals "1.25" is full: at caret 2 or 3 the digit overtypes, at 4 it is dropped.
    if (decimals < m_nMaxDecimals) m_pEdit->Default();
    else if (s > p + m_nMaxDecimals) return;
    else Overtype(ch);
    return;
  }
  if (IsDigit(ch)) {
    switch (editrules::DigitAtMinusSign(text, s, e, m_chMinus)) {
      case editrules::DigitAtSign::Ignored: return;
      case editrules::DigitAtSign::ReplacesSelection: InsertAndRevalidate(); return;
      case editrules::DigitAtSign::Elsewhere: break;
    }
    int g = signedNum ? 1 : 0;
    // The caret is behind the last allowed whole digit, with g counting the sign. Under
    // NF_AUTO_DECIMAL_POINT with 3 whole digits, typing 4 after "123" gives "123.4", and in
    // "123.5" with the caret at 3 it replaces ".5".
    if (s == g + m_nMaxWholeDigits) {
      if (!(m_dwFlags & NF_AUTO_DECIMAL_POINT) || m_nMaxDecimals == 0) return;
      int end = e == n ? n : std::min(s + 2, n);
      m_pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(s), end);
      m_pEdit->SendMessage(EM_SCROLLCARET);
      char16_t ins[3] = {m_chDecimal, ch, 0};
      m_pEdit->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(ins));
      return;
    }
    int np = numeric.Find(m_chDecimal);
    int wholeLen = np < 0 ? numeric.GetLength() : np;
    if (wholeLen == g + m_nMaxWholeDigits) Overtype(ch);
    else InsertAndRevalidate();
    return;
  }
  // Drops letters and other printable characters, also a minus or point that the settings rule
  // out; backspace and other control characters go on to the control.
  if (IsPrintable(nChar)) return;
  InsertAndRevalidate();
}

void CNumberFilter::OnKeyDown(UINT nChar, UINT, UINT) {
  if (nChar != VK_DELETE) {
    m_pEdit->Default();
    return;
  }
  int s0, e0;
  GetSel(s0, e0);
  // Must be read before the deletion, which changes the length.
  bool toEnd = e0 == m_pEdit->GetWindowTextLength();
  m_pEdit->Default();
  SetValidKeepingSelection();
  if (toEnd) {
    m_pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(s0), s0);
    m_pEdit->SendMessage(EM_SCROLLCARET);
  }
}

void CNumberFilter::OnKillFocus(CWnd*) {
  m_pEdit->Default();
  if (!(m_dwFlags & NF_CLAMP_ON_KILLFOCUS)) return;
  // An empty text stays empty; it would otherwise count as 0 and might be replaced by a limit.
  if (m_pEdit->GetWindowTextLength() > 0 && !IsWithinRange()) AdjustWithinRange();
}

CNumberEdit::CNumberEdit(int nMaxWholeDigits, int nMaxDecimals) : CNumberFilter(this, nMaxWholeDigits, nMaxDecimals) {}

// --- CMaskFilter --------------------------------------------------------------------

CMaskFilter::CMaskFilter(CFilterEdit* pEdit, const CString& mask) : CEditFilter(pEdit), m_strMask(mask) {
  m_symbols.emplace_back(u'#', [](wint_t c) { return static_cast<int>(std::iswdigit(c)); });
}

void CMaskFilter::SetMask(const CString& mask) {
  if (mask == m_strMask) return;
  m_strMask = mask;
  Refilter();
}

const CMaskSymbol* CMaskFilter::SymbolAt(int pos) const {
  if (pos < 0 || pos >= m_strMask.GetLength()) return nullptr;
  for (const CMaskSymbol& sym : m_symbols)
    if (sym.GetChar() == m_strMask[pos]) return &sym;
  return nullptr;
}

// Keeps the longest start that fits the mask, so a partly filled text is valid too. With "##:##",
// "12:x4" becomes "12:"; an empty mask lets the text pass.
CString CMaskFilter::ValidTextOf(const CString& text) const {
  if (m_strMask.IsEmpty()) return text;
  std::u16string out;
  int n = std::min(text.GetLength(), m_strMask.GetLength());
  for (int i = 0; i < n; ++i) {
    char16_t c = text[i];
    if (const CMaskSymbol* sym = SymbolAt(i)) {
      if (!sym->Validate(c)) break;
      out += sym->Convert(c);
    } else {
      if (c != m_strMask[i]) break;
      out += c;
    }
  }
  return CString(out);
}

CString CMaskFilter::GetNumericText() const {
  std::u16string out;
  CString text = m_pEdit->GetWindowText();
  for (char16_t c : text.str())
    if (std::iswdigit(c)) out += c;
  return CString(out);
}

void CMaskFilter::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsReadOnly()) return;
  if (m_strMask.IsEmpty()) {
    m_pEdit->Default();
    return;
  }
  const char16_t ch = static_cast<char16_t>(nChar);
  int m = m_strMask.GetLength();
  int s, e;
  GetSel(s, e);
  if (s >= m && nChar != VK_BACK) return;
  if (nChar == VK_BACK) {
    // Backspace zeroes the character before the caret and steps left; it
    // steps over the separator without a change.
    CString text = m_pEdit->GetWindowText();
    // The zero goes through OnChar, which overtypes and moves the caret right again, hence the
    // second step left. "12:34" with the caret at 5 becomes "12:30" with the caret at 4.
    if (s > 0 && s <= text.GetLength() && text[s - 1] != u':') {
      m_pEdit->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
      m_pEdit->SendMessage(WM_CHAR, u'0', 0);
    }
    m_pEdit->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    return;
  }
  if (!IsPrintable(nChar)) {
    m_pEdit->Default();
    return;
  }
  if (const CMaskSymbol* sym = SymbolAt(s)) {
    if (sym->Validate(ch)) Overtype(sym->Convert(ch));
    return;
  }
  if (ch == m_strMask[s]) {
    Overtype(ch);
    return;
  }
  // The literals up to the next placeholder go in first, then the character there.
  int next = s;
  while (next < m && !SymbolAt(next)) ++next;
  if (next >= m) return;
  // With "##:##" and the text "12", typing 3 at caret 2 first puts in ":" and then calls OnChar
  // again with the caret on a placeholder, which gives "12:3". A character the placeholder refuses
  // leaves the text untouched.
  for (const CMaskSymbol& sym : m_symbols) {
    if (!sym.Validate(ch) || sym.GetChar() != m_strMask[next]) continue;
    m_pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(s), next);
    CString literals = m_strMask.Mid(s, next - s);
    m_pEdit->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(literals.GetString()));
    OnChar(nChar, nRepCnt, nFlags);
    return;
  }
}

void CMaskFilter::OnKeyDown(UINT nChar, UINT, UINT) {
  if (nChar != VK_DELETE) {
    m_pEdit->Default();
    return;
  }
  // Only trailing characters can be deleted.
  int s, e;
  GetSel(s, e);
  int n = m_pEdit->GetWindowTextLength();
  // Deleting in the middle would shift the rest out of step with the mask. In "12:34" Delete works
  // at caret 4 or with 3 to 5 selected, not at caret 1.
  if ((s != e && e == n) || (s == e && s == n - 1)) m_pEdit->Default();
}
