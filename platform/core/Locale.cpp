/*
 * Answers queries for four number-format values. A value stored by SetLocaleInfoW wins; otherwise
 * the environment's LC_NUMERIC locale is opened afresh for the query. The override map is shared
 * by the whole process and has no lock.
 */
#include "platform/core/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <map>

namespace {
std::map<LCTYPE, CString>& Overrides() {
  static std::map<LCTYPE, CString> m;
  return m;
}

CString FromEnvironment(LCTYPE type) {
  // An environment naming a locale that is not installed makes newlocale fail, so the C locale
  // stands in.
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (!loc) loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  CString out;
  if (loc) {
    if (type == LOCALE_SDECIMAL) out = CString::FromUtf8(nl_langinfo_l(RADIXCHAR, loc));
    else if (type == LOCALE_STHOUSAND) out = CString::FromUtf8(nl_langinfo_l(THOUSEP, loc));
    freelocale(loc);
  }
  if (type == LOCALE_SNEGATIVESIGN) out = u"-";
  if (type == LOCALE_SPOSITIVESIGN) out = u"";
  if (type == LOCALE_SDECIMAL && out.IsEmpty()) out = u".";
  return out;
}
}  // namespace

int GetLocaleInfoW(LCID, LCTYPE type, char16_t* data, int cchData) {
  if (type != LOCALE_SDECIMAL && type != LOCALE_STHOUSAND && type != LOCALE_SNEGATIVESIGN &&
      type != LOCALE_SPOSITIVESIGN)
    return 0;
  auto it = Overrides().find(type);
  CString value = it != Overrides().end() ? it->second : FromEnvironment(type);
  // The count includes the NUL: a one-character separator needs 2, and a cchData of 1 returns 0
  // with the buffer untouched.
  int need = value.GetLength() + 1;
  if (cchData == 0) return need;
  if (!data || cchData < need) return 0;
  for (int i = 0; i < value.GetLength(); ++i) data[i] = value[i];
  data[value.GetLength()] = 0;
  return need;
}

BOOL SetLocaleInfoW(LCID, LCTYPE type, const char16_t* data) {
  if (!data || !*data) Overrides().erase(type);
  else Overrides()[type] = data;
  return TRUE;
}
