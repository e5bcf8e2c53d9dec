// The program properties' window-free rules: the start-up logo conversion on
// hand-made bitmaps, the password and program-name filters, and the serial
// port choices.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "shell/core/PropertyRules.h"

namespace {

// Builds one-bit logo bitmaps in memory, damages them in chosen fields and compares what
// ConvertLogoBytes answers, then checks the other rules with tables of input and expected result.
// LogoBmp lays out a valid file through Put32, which stores a value lowest byte first, as BMP
// fields are; a test then sets pixels or overwrites header bytes and calls Convert. A converted
// image is 8 pages of 120 bytes, one byte per column, with bit 0 as the page's top row. Only the
// file test touches the disk, in a folder it removes at the end.
void Put32(std::vector<BYTE>& b, size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// A 108 x 64 one-bit bitmap as a paint program writes it: file header,
// 40-byte information header, two palette entries, 64 bottom-up rows of 16
// bytes. blackFirst: palette black then white.
struct LogoBmp {
  // The pixels start after 62 bytes: 14 of file header, 40 of information header and 8 of palette.
  // With 64 rows of 16 bytes the file has 1086 bytes, and every pixel begins as palette index 0.
  std::vector<BYTE> bytes = std::vector<BYTE>(62 + 16 * 64, 0);
  explicit LogoBmp(bool blackFirst = false) {
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<DWORD>(bytes.size()));
    Put32(bytes, 10, 62);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, 108);
    Put32(bytes, 22, 64);
    // Planes and bits per pixel are 16-bit fields; their high bytes, and the compression field at
    // 30, are already zero.
    bytes[26] = 1;
    bytes[28] = 1;
    const BYTE white[4] = {255, 255, 255, 0}, black[4] = {0, 0, 0, 0};
    std::memcpy(&bytes[54], blackFirst ? black : white, 4);
    std::memcpy(&bytes[58], blackFirst ? white : black, 4);
  }
  // Sets the palette index of the pixel at column x, row y (0 = top).
  void Set(int x, int y) { bytes[62 + 16 * (63 - y) + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8)); }
  // A null image asks for the verdict alone, without the converted picture.
  int Convert(BYTE* image) const { return ConvertLogoBytes(bytes.data(), bytes.size(), image); }
};

TEST(LogoConversion, PixelsLandInTheirColumnPageAndBit) {
  LogoBmp bmp;
  bmp.Set(0, 0);     // top left
  bmp.Set(0, 63);    // bottom left
  bmp.Set(107, 0);   // top right
  bmp.Set(5, 10);    // page 1, bit 2
  BYTE image[LOGO_IMAGE_BYTES];
  ASSERT_EQ(bmp.Convert(image), LOGO_USABLE);
  std::vector<BYTE> expected(LOGO_IMAGE_BYTES, 0);
  // A pixel lands in byte 120 * (y / 8) + x, bit y % 8. Row 63 is page 7, so its byte is 840 and
  // its bit 0x80.
  expected[0] = 0x01;
  expected[840] = 0x80;
  expected[107] = 0x01;
  expected[120 + 5] = 0x04;
  EXPECT_EQ(std::vector<BYTE>(image, image + LOGO_IMAGE_BYTES), expected);
  for (int x : {0, 107, 5})
    EXPECT_TRUE(LogoImagePixel(image, x, x == 5 ? 10 : 0));
}

TEST(LogoConversion, ABlackFirstPaletteInvertsEveryByteIncludingTheFillColumns) {
  // Black (index 1 with a white-first palette, index 0 with a black-first
  // one) gives a 1 bit either way; the zero fill bits of columns 108 to 119
  // give 0 with white first and 1 with black first.
  LogoBmp whiteFirst(false), blackFirst(true);
  // Each pixel is set in just one of the two bitmaps, so both show the same picture: (0, 0) is
  // index 1 in whiteFirst and stays index 0 in blackFirst, black in both.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 108; ++x)
      if ((x + y) % 3 == 0) whiteFirst.Set(x, y);
      else blackFirst.Set(x, y);
  BYTE a[LOGO_IMAGE_BYTES], b[LOGO_IMAGE_BYTES];
  ASSERT_EQ(whiteFirst.Convert(a), LOGO_USABLE);
  ASSERT_EQ(blackFirst.Convert(b), LOGO_USABLE);
  for (int page = 0; page < 8; ++page) {
    for (int x = 0; x < 108; ++x) EXPECT_EQ(a[120 * page + x], b[120 * page + x]) << page << "," << x;
    for (int x = 108; x < 120; ++x) {
      EXPECT_EQ(a[120 * page + x], 0x00);
      EXPECT_EQ(b[120 * page + x], 0xFF);
    }
  }
}

TEST(LogoConversion, RowFillBitsBecomeColumns108To119) {
  LogoBmp bmp;
  // Rows are padded to 16 bytes, so the bits from column 108 on belong to no pixel, yet 12 of them
  // reach the image. Column 119 is the lowest bit of the row's byte 14.
  bmp.Set(119, 7);   // the last fill bit of row 7
  BYTE image[LOGO_IMAGE_BYTES];
  ASSERT_EQ(bmp.Convert(image), LOGO_USABLE);
  EXPECT_EQ(image[119], 0x80);
}

TEST(LogoConversion, OnlyA108By64OneBitUncompressedBitmapIsTaken) {
  // 364 is 256 + 108 and 320 is 256 + 64, so a check of the lowest byte alone would accept them.
  // Pixels at offset 200 would need 200 + 1024 = 1224 bytes, but the file has 1086.
  struct Case {
    const char* what;
    size_t at;
    DWORD value;
    // Keeps the patch inside its field: four bytes written for 'X' at 0 would also clear the M and
    // part of the file size.
    int width;   // bytes written
  } cases[] = {
      {"not BM", 0, 'X', 1},
      {"width 107", 18, 107, 4},
      {"width 364 (same lowest byte)", 18, 364, 4},
      {"height 320 (same lowest byte)", 22, 320, 4},
      {"top-down", 22, static_cast<DWORD>(-64), 4},
      {"4 bits per pixel", 28, 4, 2},
      {"compressed", 30, 1, 4},
      {"pixels beyond the end", 10, 200, 4},
      {"information header too small", 14, 12, 4},
  };
  for (const Case& c : cases) {
    LogoBmp bmp;
    for (int i = 0; i < c.width; ++i) bmp.bytes[c.at + i] = static_cast<BYTE>(c.value >> (8 * i));
    BYTE image[LOGO_IMAGE_BYTES];
    EXPECT_EQ(bmp.Convert(image), LOGO_WRONG_FORMAT) << c.what;
    EXPECT_EQ(bmp.Convert(nullptr), LOGO_WRONG_FORMAT) << c.what;
  }
  LogoBmp truncated;
  // Drops the last stored row, the picture's top one: 1070 bytes remain while the header still
  // describes 64 rows.
  truncated.bytes.resize(62 + 16 * 63);
  EXPECT_EQ(truncated.Convert(nullptr), LOGO_WRONG_FORMAT);
  EXPECT_EQ(ConvertLogoBytes(nullptr, 0, nullptr), LOGO_WRONG_FORMAT);
}

TEST(LogoConversion, ALargerInformationHeaderMovesPaletteAndPixels) {
  // A 124-byte header: palette at 138, pixels at 146.
  LogoBmp small;
  small.Set(3, 3);
  std::vector<BYTE> big(146 + 16 * 64, 0);
  // The copied size field still says 1086 although this buffer has 1170 bytes; the bitmap is
  // expected to convert all the same.
  std::memcpy(big.data(), small.bytes.data(), 54);
  Put32(big, 10, 146);
  Put32(big, 14, 124);
  std::memcpy(&big[138], &small.bytes[54], 8);
  std::memcpy(&big[146], &small.bytes[62], 16 * 64);
  BYTE a[LOGO_IMAGE_BYTES], b[LOGO_IMAGE_BYTES];
  ASSERT_EQ(small.Convert(a), LOGO_USABLE);
  ASSERT_EQ(ConvertLogoBytes(big.data(), big.size(), b), LOGO_USABLE);
  EXPECT_EQ(0, std::memcmp(a, b, LOGO_IMAGE_BYTES));
}

TEST(LogoConversion, DamagedHeadersAreRefusedOrReadWithinTheBuffer) {
  // Any mutation of the header fields or length either converts within the
  // buffer or is refused; an exact-size copy catches reads past the end.
  unsigned seed = 12345;
  // Unsigned arithmetic wraps by definition, so the fixed seed repeats the same cases on each run.
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < 3000; ++i) {
    LogoBmp bmp;
    // Offsets below 70 cover both headers, the palette and the first 8 pixel bytes. The value
    // comes from the higher bits because the low bits of such a generator repeat quickly.
    for (int k = 0; k < 3; ++k) bmp.bytes[next() % 70] = static_cast<BYTE>(next() >> 16);
    bmp.bytes.resize(next() % bmp.bytes.size() + 1);
    // Shrinking a vector keeps its old allocation, where a read past the end could go unnoticed.
    std::vector<BYTE> exact(bmp.bytes);
    BYTE image[LOGO_IMAGE_BYTES];
    const int r = ConvertLogoBytes(exact.data(), exact.size(), image);
    EXPECT_TRUE(r == LOGO_USABLE || r == LOGO_WRONG_FORMAT);
  }
}

TEST(LogoConversion, FilesThatCannotBeOpenedAnswerOne) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("fenra-logo-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  EXPECT_EQ(ConvertLogoFile(CString::FromUtf8((dir / "missing.bmp").string()), nullptr), LOGO_NOT_OPENED);
  EXPECT_EQ(ConvertLogoFile(CString::FromUtf8(dir.string()), nullptr), LOGO_NOT_OPENED);   // a folder
  EXPECT_EQ(ConvertLogoFile(CString(), nullptr), LOGO_NOT_OPENED);
  LogoBmp bmp;
  bmp.Set(1, 1);
  const fs::path file = dir / "logo.bmp";
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // it is read below.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bmp.bytes.data()),
                                              static_cast<std::streamsize>(bmp.bytes.size()));
  BYTE image[LOGO_IMAGE_BYTES];
  EXPECT_EQ(ConvertLogoFile(CString::FromUtf8(file.string()), image), LOGO_USABLE);
  EXPECT_EQ(image[1], 0x02);
  fs::remove_all(dir);
}

TEST(PasswordRules, TheCheckAndTheResultingPassword) {
  struct Case {
    const char16_t *current, *newText, *repeat, *stored;
    UINT check;
    // nullptr marks an entry that the check refuses; ResultingPassword is then not called.
    const char16_t* result;
  } cases[] = {
      {u"", u"ABC", u"ABC", u"", 0, u"ABC"},                       // no password yet: a new one
      {u"", u"ABC", u"ABC", u"OLD", IDS_OLD_PASSWORD_WRONG, nullptr},
      {u"OLD", u"", u"", u"OLD", 0, u""},                           // the right one, no new: removed
      {u"OLD", u"NEW", u"NEX", u"OLD", IDS_PASSWORDS_DIFFER, nullptr},
      {u"OLD", u"NEW", u"NEW", u"OLD", 0, u"NEW"},
      {u"", u"", u"", u"OLD", 0, u"OLD"},                           // nothing typed: kept
      {u"", u"", u"X", u"", IDS_PASSWORDS_DIFFER, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckPasswordEntry(c.current, c.newText, c.repeat, c.stored), c.check) << CString(c.newText).ToUtf8();
    // An empty new text has two meanings: with "OLD" typed as the current password it removes the
    // password, with nothing typed it keeps it.
    if (c.result) EXPECT_EQ(ResultingPassword(c.current, c.newText, c.stored), CString(c.result));
  }
}

TEST(PasswordRules, FiltersCutAtTheFirstCharacterNotAllowed) {
  BOOL cut = FALSE;
  EXPECT_EQ(FilterPasswordText(u"AB1CD", &cut), CString(u"AB"));
  EXPECT_TRUE(cut);
  // cut is still TRUE from the call before, so this also shows that a text passed whole sets it
  // back to FALSE.
  EXPECT_EQ(FilterPasswordText(u"ABCD", &cut), CString(u"ABCD"));
  EXPECT_FALSE(cut);
  EXPECT_EQ(FilterPasswordText(u"abc", &cut), CString());   // the page capitalises first
  EXPECT_EQ(FilterProgramNameText(u"PROG 1", &cut), CString(u"PROG"));
  EXPECT_TRUE(cut);
  EXPECT_EQ(FilterProgramNameText(u"MAIN2", &cut), CString(u"MAIN2"));
  EXPECT_FALSE(cut);
}

TEST(ComRules, ListsFollowTheGenerationAndTheProtocol) {
  EXPECT_EQ(ComBaudItems(FALSE).size(), 10u);
  EXPECT_EQ(ComBaudItems(FALSE).back(), CString(u"115200"));
  EXPECT_EQ(ComBaudItems(TRUE).size(), 13u);
  EXPECT_EQ(ComBaudItems(TRUE)[12], CString(u"921600"));
  EXPECT_EQ(ComProtocolItems(FALSE).size(), 2u);
  EXPECT_EQ(ComProtocolItems(TRUE)[2], CString(u"UDC"));
  EXPECT_EQ(ComFrameFormatItems(COM_PROTOCOL_ASC).size(), 10u);
  EXPECT_EQ(ComFrameFormatItems(COM_PROTOCOL_UDC), ComFrameFormatItems(COM_PROTOCOL_RTU));
  // An unknown protocol gives an empty list.
  EXPECT_TRUE(ComFrameFormatItems(-1).empty());
}

TEST(ComRules, FrameTextsAndTheirDecoding) {
  struct Case {
    const char16_t* text;
    int parity;
    BOOL data8, stop2;
  } cases[] = {{u"None,8,1", 0, TRUE, FALSE}, {u"Odd,7,2", 1, FALSE, TRUE}, {u"Even,8,2", 2, TRUE, TRUE},
               {u"Odd,7,1", 1, FALSE, FALSE}};
  for (const Case& c : cases) {
    // No row expects parity -1, so an output left unwritten would fail.
    int parity = -1;
    BOOL data8 = -1, stop2 = -1;
    DecodeComFrameFormat(c.text, &parity, &data8, &stop2);
    EXPECT_EQ(parity, c.parity) << CString(c.text).ToUtf8();
    EXPECT_EQ(data8, c.data8);
    EXPECT_EQ(stop2, c.stop2);
    // The way back: the decoded parts must give the same text again.
    EXPECT_EQ(ComFrameFormatText(c.parity, c.data8, c.stop2), CString(c.text));
  }
  EXPECT_EQ(ComFrameFormatText(7, TRUE, FALSE), CString(u"Even,8,1"));   // any other parity reads Even
}

TEST(ComRules, ClampsOfAddressDelayAndTemperature) {
  EXPECT_EQ(ClampComDeviceAddress(0, COM_MODEL_SLAVE), 1);
  EXPECT_EQ(ClampComDeviceAddress(0, COM_MODEL_MASTER), 1);
  // The lowest address depends on the model: 0 stays 0 here but becomes 1 for slave and master.
  EXPECT_EQ(ClampComDeviceAddress(0, COM_MODEL_ATP), 0);
  EXPECT_EQ(ClampComDeviceAddress(300, COM_MODEL_SLAVE), 255);
  // Delays are held to the unsigned 16-bit range, temperatures below to the signed one.
  EXPECT_EQ(ClampComPollDelay(70000), 65535);
  EXPECT_EQ(ClampComPollDelay(-5), 0);
  EXPECT_EQ(ClampTemperature(40000), 32767);
  EXPECT_EQ(ClampTemperature(-40000), -32768);
  EXPECT_EQ(ClampTemperature(20), 20);
}

}  // namespace
