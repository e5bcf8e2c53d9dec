// The rules of the program properties pages, without windows: the start-up
// logo's conversion from a 108 x 64 one-bit bitmap file into the 960-byte LCD
// image, the password and program-name filters, the temperature points, and
// the serial port choices (baud rates, protocols, frame formats, clamps).
#pragma once

#include <vector>

#include "platform/core/Core.h"

// ---- start-up logo -----------------------------------------------------------
constexpr int LOGO_WIDTH = 108;
constexpr int LOGO_HEIGHT = 64;
constexpr int LOGO_COLUMNS = 120;   // the bitmap's 108 columns and 12 of its row fill bits
constexpr int LOGO_PAGES = 8;
constexpr int LOGO_IMAGE_BYTES = LOGO_COLUMNS * LOGO_PAGES;   // 960
constexpr int LOGO_ROW_BYTES = 16;

// Results of the logo check.
constexpr int LOGO_USABLE = 0;        // a 108 x 64 one-bit bitmap (converted when asked)
constexpr int LOGO_NOT_OPENED = 1;    // the file cannot be opened
constexpr int LOGO_WRONG_FORMAT = 3;  // not a usable 108 x 64 one-bit bitmap

// The LCD image: 8 pages of 120 columns; byte 120 * page + column holds rows
// 8 * page (bit 0) to 8 * page + 7 (bit 7). A bit is 1 where the pixel has
// palette index 1; when the first palette entry is black (four zero bytes)
// every byte is inverted. pImage may be NULL (check only).
int ConvertLogoBytes(const BYTE* pData, size_t nSize, BYTE* pImage);
// The same on a file; at most the first few kilobytes are read.
int ConvertLogoFile(const CString& path, BYTE* pImage);
// The pixel of an LCD image at (x, y), 0 <= x < 120, 0 <= y < 64.
inline BOOL LogoImagePixel(const BYTE* pImage, int x, int y) {
  return (pImage[LOGO_COLUMNS * (y / 8) + x] >> (y % 8)) & 1;
}

// ---- Parameter page ------------------------------------------------------------
constexpr int SYNC_TIME_MIN = 1000, SYNC_TIME_MAX = 3600000;
constexpr int PROGRAM_NAME_MAX = 13, PASSWORD_MAX = 8;
// Refusals of the properties pages.
constexpr UINT IDS_LOGO_FORMAT_CHECK_FIELD = 7108, IDS_LOGO_FORMAT = 7109, IDS_LOGO_NOT_BITMAP = 7110,
               IDS_TEMPERATURE_HIGH_BELOW_LOW = 7111;
constexpr UINT IDS_PASSWORD_CAPITALS = 602, IDS_PASSWORDS_DIFFER = 608, IDS_OLD_PASSWORD_WRONG = 609,
               IDS_NAME_LETTERS_DIGITS = 614;

// The text cut before its first character that is not A-Z (password) or not
// A-Z / 0-9 (program name). *pCut tells whether anything was cut.
CString FilterPasswordText(const CString& text, BOOL* pCut);
CString FilterProgramNameText(const CString& text, BOOL* pCut);
// 0 when the three password texts agree with the stored password, else the
// string to show: IDS_OLD_PASSWORD_WRONG or IDS_PASSWORDS_DIFFER.
UINT CheckPasswordEntry(const CString& current, const CString& newText, const CString& repeat,
                        const CString& stored);
// The password a program keeps after OK.
CString ResultingPassword(const CString& current, const CString& newText, const CString& stored);

// ---- Protect page ----------------------------------------------------------------
constexpr int TEMPERATURE_MIN = -32768, TEMPERATURE_MAX = 32767;
inline long long ClampTemperature(long long v) {
  return v > TEMPERATURE_MAX ? TEMPERATURE_MAX : v < TEMPERATURE_MIN ? TEMPERATURE_MIN : v;
}

// ---- COM pages --------------------------------------------------------------------
constexpr int COM_MODEL_SLAVE = 0, COM_MODEL_MASTER = 1, COM_MODEL_ATP = 2;
constexpr int COM_PROTOCOL_RTU = 0, COM_PROTOCOL_ASC = 1, COM_PROTOCOL_UDC = 2;
constexpr int COM_BAUD_9600 = 3, COM_BAUD_115200 = 9, COM_OLDER_BAUD_COUNT = 10;
constexpr int COM_TIMEOUT_MIN = 200, COM_DELAY_MAX = 65535, COM_ADDRESS_MAX = 255;

std::vector<CString> ComBaudItems(BOOL bNewer);
std::vector<CString> ComProtocolItems(BOOL bNewer);
std::vector<CString> ComFrameFormatItems(int nProtocol);
// "None,8,1" style text of a stored frame.
CString ComFrameFormatText(int nParity, BOOL bDataBits8, BOOL bStopBits2);
// The parity, data bits and stop bits named by a frame format text.
void DecodeComFrameFormat(const CString& text, int* pParity, BOOL* pDataBits8, BOOL* pStopBits2);
// The smallest device address a port model takes (1 Slave and Master, 0 ATP).
inline int ComMinDeviceAddress(int nModel) { return nModel == COM_MODEL_ATP ? 0 : 1; }
inline long long ClampComDeviceAddress(long long v, int nModel) {
  return v > COM_ADDRESS_MAX ? COM_ADDRESS_MAX : v < ComMinDeviceAddress(nModel) ? ComMinDeviceAddress(nModel) : v;
}
// The device tells an ATP port by its address 0 (its model goes as a
// slave's), and the page sets the address so on showing the model: an ATP
// port has address 0, a slave or master one within 1..255, as the page
// shows it.
inline int ComDeviceAddressOfModel(int nAddress, int nModel) {
  return nModel == COM_MODEL_ATP ? 0 : static_cast<int>(ClampComDeviceAddress(nAddress, nModel));
}
inline long long ClampComPollDelay(long long v) { return v > COM_DELAY_MAX ? COM_DELAY_MAX : v < 0 ? 0 : v; }
