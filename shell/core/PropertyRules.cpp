/*
 * Checks and converts the values of the properties pages. A logo file is read into a buffer and
 * handed to the byte converter, which checks the headers before it writes any of the image. The
 * two text filters share one cutting routine, and the two password functions test the same
 * condition, so the result is meant for entries that passed the check. Frame formats are listed,
 * built and taken apart as the same kind of text.
 */
#include "shell/core/PropertyRules.h"

#include <cstring>

#include "platform/core/File.h"

namespace {

// With its pixels right after the palette, a usable file needs at most 14 + 124 + 8 + 1024 = 1170
// bytes. Pixel data that reaches beyond this limit fails the size check.
constexpr size_t kMaxLogoFileRead = 8192;

// The top byte is widened before the shift, as shifting it as an int could run into the sign bit.
DWORD U32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD U16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

bool IsCapital(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

template <typename Pred>
CString CutAtFirst(const CString& text, BOOL* pCut, Pred ok) {
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!ok(text[i])) {
      if (pCut) *pCut = TRUE;
      return text.Left(i);
    }
  }
  if (pCut) *pCut = FALSE;
  return text;
}

}  // namespace

int ConvertLogoBytes(const BYTE* d, size_t n, BYTE* pImage) {
  // File header (14 bytes), an information header of at least 40 bytes, a
  // two-entry palette and 64 rows of 16 bytes: every field that the picture
  // depends on is checked in full, not only its lowest byte.
  if (!d || n < 62 || d[0] != 'B' || d[1] != 'M') return LOGO_WRONG_FORMAT;
  const DWORD offBits = U32(d + 10);
  const DWORD infoSize = U32(d + 14);
  if (infoSize < 40 || infoSize > 124) return LOGO_WRONG_FORMAT;
  // The height is signed: a top-down bitmap stores -64 and is refused, so the rows below can be
  // taken as bottom-up.
  if (static_cast<LONG>(U32(d + 18)) != LOGO_WIDTH || static_cast<LONG>(U32(d + 22)) != LOGO_HEIGHT)
    return LOGO_WRONG_FORMAT;
  if (U16(d + 28) != 1 || U32(d + 30) != 0) return LOGO_WRONG_FORMAT;   // one bit per pixel, uncompressed
  const size_t palette = 14 + static_cast<size_t>(infoSize);
  // This also protects the later read of the first palette entry.
  if (palette + 8 > n || offBits < palette + 8) return LOGO_WRONG_FORMAT;
  if (static_cast<size_t>(offBits) + LOGO_ROW_BYTES * LOGO_HEIGHT > n) return LOGO_WRONG_FORMAT;
  if (!pImage) return LOGO_USABLE;

  std::memset(pImage, 0, LOGO_IMAGE_BYTES);
  for (int y = 0; y < LOGO_HEIGHT; ++y) {
    const BYTE* row = d + offBits + static_cast<size_t>(LOGO_ROW_BYTES) * (LOGO_HEIGHT - 1 - y);   // bottom row first
    for (int x = 0; x < LOGO_COLUMNS; ++x) {
      // Pixel (10, 12) is bit 5 of its row's byte 1 and goes to bit 4 of image byte 120 * 1 + 10 =
      // 130.
      if ((row[x / 8] >> (7 - x % 8)) & 1) pImage[LOGO_COLUMNS * (y / 8) + x] |= static_cast<BYTE>(1 << (y % 8));
    }
  }
  // After the inversion the 1 bits mark the pixels of the black entry; the 12 fill columns are
  // inverted as well.
  if (U32(d + palette) == 0)
    for (int i = 0; i < LOGO_IMAGE_BYTES; ++i) pImage[i] = static_cast<BYTE>(~pImage[i]);
  return LOGO_USABLE;
}

int ConvertLogoFile(const CString& path, BYTE* pImage) {
  std::vector<BYTE> data(kMaxLogoFileRead);
  UINT got = 0;
  try {
    CFile file;
    if (path.IsEmpty() || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return LOGO_NOT_OPENED;
    got = file.Read(data.data(), static_cast<UINT>(data.size()));
    file.Close();
  } catch (const CException&) {
    // A failed read is reported the same way as a failed open.
    return LOGO_NOT_OPENED;
  }
  // Passes the count really read, so the buffer's unused zeros are not taken for file data.
  return ConvertLogoBytes(data.data(), got, pImage);
}

CString FilterPasswordText(const CString& text, BOOL* pCut) { return CutAtFirst(text, pCut, IsCapital); }

CString FilterProgramNameText(const CString& text, BOOL* pCut) {
  return CutAtFirst(text, pCut, [](char16_t c) { return IsCapital(c) || IsDigit(c); });
}

UINT CheckPasswordEntry(const CString& current, const CString& newText, const CString& repeat,
                        const CString& stored) {
  // With both fields blank the stored password is not asked for, but a filled repeat field still
  // fails the next test.
  if ((!current.IsEmpty() || !newText.IsEmpty()) && current != stored) return IDS_OLD_PASSWORD_WRONG;
  if (newText != repeat) return IDS_PASSWORDS_DIFFER;
  return 0;
}

CString ResultingPassword(const CString& current, const CString& newText, const CString& stored) {
  // A correct current password with a blank new one removes the password; both blank keep it.
  return (!current.IsEmpty() || !newText.IsEmpty()) ? newText : stored;
}

std::vector<CString> ComBaudItems(BOOL bNewer) {
  std::vector<CString> items = {u"1200",  u"2400",  u"4800",  u"9600",  u"14400",
                                u"19200", u"28800", u"38400", u"57600", u"115200"};
  // The extra rates go at the end, so indexes 0 to 9 mean the same for both generations.
  if (bNewer)
    for (const char16_t* s : {u"230400", u"460800", u"921600"}) items.emplace_back(s);
  return items;
}

std::vector<CString> ComProtocolItems(BOOL bNewer) {
  std::vector<CString> items = {u"RTU", u"ASC"};
  if (bNewer) items.emplace_back(u"UDC");
  return items;
}

std::vector<CString> ComFrameFormatItems(int nProtocol) {
  if (nProtocol == COM_PROTOCOL_ASC)
    return {u"None,8,1", u"None,8,2", u"Odd,7,1", u"Odd,7,2", u"Odd,8,1",
            u"Odd,8,2",  u"Even,7,1", u"Even,7,2", u"Even,8,1", u"Even,8,2"};
  if (nProtocol == COM_PROTOCOL_RTU || nProtocol == COM_PROTOCOL_UDC)
    return {u"None,8,1", u"None,8,2", u"Odd,8,1", u"Odd,8,2", u"Even,8,1", u"Even,8,2"};
  return {};
}

CString ComFrameFormatText(int nParity, BOOL bDataBits8, BOOL bStopBits2) {
  // Any parity other than 0 or 1 gives "Even".
  const char16_t* parity = nParity == 0 ? u"None" : nParity == 1 ? u"Odd" : u"Even";
  return CString::Formatted(u"%s,%s,%s", parity, bDataBits8 ? u"8" : u"7", bStopBits2 ? u"2" : u"1");
}

// Searches the whole text, which works because data bits (7, 8) and stop bits (1, 2) share no
// digit: "Odd,7,2" gives 1, FALSE, TRUE. A part that is not found leaves its output unchanged.
void DecodeComFrameFormat(const CString& text, int* pParity, BOOL* pDataBits8, BOOL* pStopBits2) {
  const char16_t* names[] = {u"None", u"Odd", u"Even"};
  for (int i = 0; i < 3; ++i) {
    if (text.Find(names[i]) >= 0) {
      *pParity = i;
      break;
    }
  }
  if (text.Find(u"7") >= 0) *pDataBits8 = FALSE;
  else if (text.Find(u"8") >= 0) *pDataBits8 = TRUE;
  if (text.Find(u"1") >= 0) *pStopBits2 = FALSE;
  else if (text.Find(u"2") >= 0) *pStopBits2 = TRUE;
}
