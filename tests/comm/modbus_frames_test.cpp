// Frames and reply checks of CModBus: golden frames, the CRC check value, and
// the reply checks' results in the order in which they are tested.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/ModBus.h"

namespace {

using Bytes = std::vector<BYTE>;

// Each UTF-16 unit is cut down to its low byte, so comparing the result with a plain literal is
// meaningful for ASCII texts; a character above 0xFF would lose its high part.
std::string Narrow(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); ++i) {
    out += static_cast<char>(s[i]);
  }
  return out;
}

// The frame with its CRC appended.
Bytes Sealed(Bytes f) {
  // Room for the CRC must exist before AppendCrc writes through the raw pointer. The size is then
  // two too large, so the body length passed is the size less 2, e.g. 6 for a frame that ends up
  // with 8 bytes.
  f.resize(f.size() + 2);
  CModBus::AppendCrc(f.data(), static_cast<int>(f.size()) - 2);
  return f;
}

// A builder returns the frame length, or -1 when it refuses. A refusal becomes an empty vector
// here, so the comparison fails cleanly instead of forming a range that ends before it begins. The
// copy is taken inside the body, after both arguments are evaluated, so a builder call may fill
// the same buffer that is passed beside it.
Bytes Built(int n, const BYTE* frame) { return Bytes(frame, frame + (n > 0 ? n : 0)); }

TEST(ModBusCrc, CheckValueAndWireOrder) {
  const std::string digits = "123456789";
  // The usual CRC-16/MODBUS check value is 0x4B37. Crc16 returns it with the bytes swapped, so its
  // high byte is the one that goes on the wire first, as the two byte checks below confirm.
  EXPECT_EQ(CModBus::Crc16(reinterpret_cast<const BYTE*>(digits.data()), 9), 0x374B);
  // With no bytes to process the start value comes back unchanged, and the null pointer is
  // acceptable because the length is 0.
  EXPECT_EQ(CModBus::Crc16(nullptr, 0), 0xFFFF);

  BYTE frame[RTU_MAX_FRAME + 4] = {};
  std::copy(digits.begin(), digits.end(), frame);
  ASSERT_EQ(CModBus::AppendCrc(frame, 9), 11);
  EXPECT_EQ(frame[9], 0x37);
  EXPECT_EQ(frame[10], 0x4B);
  EXPECT_TRUE(CModBus::HasValidCrc(frame, 11));
  // Flipping one bit turns '5' (0x35) into '4' (0x34); a CRC detects every single-bit change.
  frame[4] ^= 0x01;
  EXPECT_FALSE(CModBus::HasValidCrc(frame, 11));
}

TEST(ModBusCrc, RefusesOverlongBody) {
  // The buffer is larger than the longest frame, so a write past the limit would land on marker
  // bytes that can be inspected.
  BYTE frame[200] = {};
  frame[159] = 0xAA;
  frame[160] = 0xBB;
  frame[161] = 0xCC;
  // 159 body bytes and 2 CRC bytes give 161, the longest frame accepted. The CRC lands on indexes
  // 159 and 160.
  EXPECT_EQ(CModBus::AppendCrc(frame, 159), 161);
  // The successful call has overwritten index 160, so the markers are set again. They cover
  // exactly the two places where a CRC after 160 bytes would go.
  frame[160] = 0xBB;
  frame[161] = 0xCC;
  EXPECT_EQ(CModBus::AppendCrc(frame, 160), -1);
  EXPECT_EQ(frame[160], 0xBB);  // nothing written
  EXPECT_EQ(frame[161], 0xCC);
}

TEST(ModBusBuilders, GoldenFrames) {
  CModBus mb;
  BYTE f[RTU_MAX_FRAME] = {};
  // A new CModBus addresses slave 0, hence the leading zero. Register 210 is 0x00D2 and the count
  // is 0x0003, both high byte first. The CRC is written out here, so this frame does not depend on
  // AppendCrc for its expected value.
  EXPECT_EQ(Built(mb.BuildRequest(REG_DEVICE_INFO, 3, f, FC_READ_HOLDING_REGISTERS), f),
            (Bytes{0x00, 0x03, 0x00, 0xD2, 0x00, 0x03, 0xA4, 0x23}));
  EXPECT_EQ(Built(mb.BuildBeginDownload(f), f), (Bytes{0x00, 0x64, 0x00, 0x00, 0x00, 0x01, 0xB0, 0x13}));
  // The flag argument travels in the last word, so the frames for 1 and 0 differ in that word and
  // in the CRC.
  EXPECT_EQ(Built(mb.BuildEndDownload(1, f), f), (Bytes{0x00, 0x65, 0x00, 0x00, 0x00, 0x01, 0x8D, 0xD3}));
  EXPECT_EQ(Built(mb.BuildEndDownload(0, f), f), (Bytes{0x00, 0x65, 0x00, 0x00, 0x00, 0x00, 0x4C, 0x13}));
  // Sealed takes its CRC from the class under test, so the two upload frames check the layout; the
  // CRC value itself is pinned by the literal frames above.
  EXPECT_EQ(Built(mb.BuildBeginUpload(f), f), Sealed({0x00, 0x66, 0x00, 0x00, 0x00, 0x01}));
  EXPECT_EQ(Built(mb.BuildEndUpload(0, f), f), Sealed({0x00, 0x67, 0x00, 0x00, 0x00, 0x00}));
}

TEST(ModBusBuilders, LayoutsAndLengths) {
  CModBus mb;
  mb.SetSlaveAddress(5);
  BYTE f[RTU_MAX_FRAME] = {};

  const BYTE value[2] = {0x12, 0x34};
  // 9160 is 0x23C8. The value bytes are copied in the order given, without swapping.
  EXPECT_EQ(Built(mb.BuildWriteSingle(9160, value, f, FC_WRITE_SINGLE_REGISTER), f),
            Sealed({0x05, 0x06, 0x23, 0xC8, 0x12, 0x34}));

  // The four address bytes are followed directly by the number of bytes wanted, 12 (0x0C), not by
  // a register count.
  EXPECT_EQ(Built(mb.BuildMemoryRead(MEM_SUMMER_WINTER, 12, f), f),
            Sealed({0x05, 0xF9, 0x20, 0x00, 0x04, 0xB8, 0x0C}));

  const BYTE password[8] = {'B', 'A', 0xFF, 'C', 0xFF, 0xFF, 0xFF, 0xFF};
  // The 8 password bytes go out as they stand, 0xFF included, behind a count of 4 and a byte count
  // of 8.
  EXPECT_EQ(Built(mb.BuildPasswordFrame(password, f), f),
            Sealed({0x05, 0x6E, 0, 0, 0, 4, 8, 'B', 'A', 0xFF, 'C', 0xFF, 0xFF, 0xFF, 0xFF}));

  BYTE data[160];
  // Each byte holds its own index, so a byte found in a frame tells which source position it came
  // from.
  for (int i = 0; i < 160; ++i) {
    data[i] = static_cast<BYTE>(i);
  }
  // 64 registers: 137 bytes, byte count 128; 74 registers: 157 bytes, 148.
  EXPECT_EQ(mb.BuildWriteMultiple(REG_IMAGE_PART1, 64, data, f, FC_WRITE_MULTIPLE_REGISTERS), 137);
  EXPECT_EQ(f[6], 128);
  // The start register is 0x8C00, high byte first.
  EXPECT_EQ(f[2], 0x8C);
  EXPECT_EQ(f[3], 0x00);
  EXPECT_TRUE(CModBus::HasValidCrc(f, 137));
  EXPECT_EQ(mb.BuildWriteMultiple(0, 74, data, f, FC_WRITE_MULTIPLE_REGISTERS), 157);
  EXPECT_EQ(f[6], 148);
  // Seven header bytes precede the data, so index 154 holds the last of the 148 data bytes, number
  // 147.
  EXPECT_EQ(f[7 + 147], 147);
  // 7 + 152 + 2 is 161 and just fits; one more register would need 163 bytes and is refused. The
  // limit applies to this function code too.
  EXPECT_EQ(mb.BuildWriteMultiple(0, 76, data, f, FC_WRITE_MESSAGE_TEXTS), 161);
  EXPECT_EQ(mb.BuildWriteMultiple(0, 77, data, f, FC_WRITE_MESSAGE_TEXTS), -1);

  // 220 carries address word, register count and byte count; 233/234 the data alone.
  EXPECT_EQ(mb.BuildSettingsWrite(data, 12, f, FC_SET_CLOCK, 0x5002), 21);
  // The last argument, 0x5002, fills the address word. 12 data bytes count as 6 registers, and 7 +
  // 12 + 2 gives the 21 bytes returned.
  EXPECT_EQ(Bytes(f, f + 7), (Bytes{0x05, 0xDC, 0x50, 0x02, 0x00, 6, 12}));
  EXPECT_EQ(mb.BuildSettingsWrite(data, 14, f, FC_SET_CLOCK, 0x5102), 23);
  EXPECT_EQ(f[5], 7);
  EXPECT_EQ(Built(mb.BuildSettingsWrite(data, 4, f, FC_CLOCK_CALIBRATION, 0), f), Sealed({0x05, 0xEA, 0, 1, 2, 3}));
  // Without a header the length is slave, function, 12 data bytes and CRC: 2 + 12 + 2 = 16.
  EXPECT_EQ(mb.BuildSettingsWrite(data, 12, f, FC_SUMMER_WINTER_WIFI, 0), 16);
  // The header and 153 data bytes make a body of 160, one more than AppendCrc takes.
  EXPECT_EQ(mb.BuildSettingsWrite(data, 153, f, FC_SET_CLOCK, 0), -1);
}

TEST(ModBusResultTexts, EveryCodeHasItsText) {
  CModBus mb;
  const char* const texts[] = {"OK!",
                               "Receive Length Error!",
                               "Device ID Error!",
                               "Function Code Error!",
                               "Address Error!",
                               "Register Number Error!",
                               "Check Sum Error!",
                               "Machine type mismatch Error!",
                               "Machine version mismatch Error!",
                               "No program!",
                               "Invalid password Error!",
                               "Exception Error!",
                               "Memory Card version mismatch Error!"};
  // The table is indexed by the result code itself, so its order has to follow the numeric values
  // of the codes.
  for (int code = 0; code <= 12; ++code) {
    EXPECT_EQ(Narrow(mb.GetResultText(code)), texts[code]) << code;
  }
  // Codes just outside 0 to 12 give an empty text on either side.
  EXPECT_TRUE(mb.GetResultText(13).IsEmpty());
  EXPECT_TRUE(mb.GetResultText(-1).IsEmpty());
}

// Read reply 00 03 06 <6 data> CRC, with one field spoilt at a time; every row
// spoils its own field and all later ones, so the first failing test decides.
TEST(ModBusChecks, ReadReplyTestsInOrder) {
  CModBus mb;
  // Byte count 6 stands for three registers; 3 + 6 + 2 makes the 11 bytes asserted next.
  const Bytes good = Sealed({0x00, 0x03, 0x06, 0x51, 0x02, 0xC2, 0x00, 0x00, 0x01});
  ASSERT_EQ(good.size(), 11u);
  EXPECT_EQ(mb.CheckReadReply(good.data(), 11, FC_READ_HOLDING_REGISTERS), RTU_OK);

  Bytes crc = good;
  crc[10] ^= 0xFF;
  EXPECT_EQ(mb.CheckReadReply(crc.data(), 11, FC_READ_HOLDING_REGISTERS), RTU_ERR_CHECKSUM);
  Bytes fn = crc;
  fn[1] = 0x04;
  EXPECT_EQ(mb.CheckReadReply(fn.data(), 11, FC_READ_HOLDING_REGISTERS), RTU_ERR_FUNCTION);
  Bytes slave = fn;
  slave[0] = 0x01;
  // Read from the bottom up, the rows fix the order of the tests: length, slave, function, CRC.
  EXPECT_EQ(mb.CheckReadReply(slave.data(), 11, FC_READ_HOLDING_REGISTERS), RTU_ERR_DEVICE_ID);
  // Byte count 6 on a 12-byte reply: a length error before anything else.
  Bytes longer = slave;
  longer.push_back(0);
  EXPECT_EQ(mb.CheckReadReply(longer.data(), 12, FC_READ_HOLDING_REGISTERS), RTU_ERR_LENGTH);
  // The buffer still holds a whole good reply; the length passed in is what decides, not the byte
  // count inside the frame.
  EXPECT_EQ(mb.CheckReadReply(good.data(), 4, FC_READ_HOLDING_REGISTERS), RTU_ERR_LENGTH);
  // The message-text read uses the same check with its own function code.
  EXPECT_EQ(mb.CheckReadReply(good.data(), 11, FC_READ_MESSAGE_TEXTS), RTU_ERR_FUNCTION);

  // The expected slave is the address set on the object. This reply carries a single data byte, so
  // an odd byte count is accepted: 3 + 1 + 2 = 6.
  mb.SetSlaveAddress(7);
  const Bytes polled = Sealed({0x07, 0x01, 0x01, 0x55});
  EXPECT_EQ(mb.CheckReadReply(polled.data(), 6, FC_READ_COILS), RTU_OK);
}

TEST(ModBusChecks, MemoryReadReplyTestsInOrder) {
  CModBus mb;
  Bytes body{0x00, 0xF9, 0x20, 0x00, 0x04, 0xB8, 0x0C};
  // The reply repeats the 7 bytes of the request head before the 12 data bytes, which gives 21
  // with the CRC.
  body.resize(body.size() + 12, 0x01);
  const Bytes good = Sealed(body);
  ASSERT_EQ(good.size(), 21u);
  EXPECT_EQ(mb.CheckMemoryReadReply(good.data(), 21), RTU_OK);
  // A second start address, 0x100013E0, is accepted as well as 0x200004B8. The frame is sealed
  // after the change, as the old CRC would no longer match.
  Bytes alt = body;
  alt[2] = 0x10;
  alt[3] = 0x00;
  alt[4] = 0x13;
  alt[5] = 0xE0;
  EXPECT_EQ(mb.CheckMemoryReadReply(Sealed(alt).data(), 21), RTU_OK);

  // One buffer collects the damage from the CRC forward to the slave. Each new error hides the
  // earlier ones, which fixes the order as length, slave, function, address, CRC.
  Bytes bad = good;
  bad[20] ^= 1;
  EXPECT_EQ(mb.CheckMemoryReadReply(bad.data(), 21), RTU_ERR_CHECKSUM);
  bad[5] = 0xB9;
  EXPECT_EQ(mb.CheckMemoryReadReply(bad.data(), 21), RTU_ERR_ADDRESS);
  bad[1] = 0x03;
  EXPECT_EQ(mb.CheckMemoryReadReply(bad.data(), 21), RTU_ERR_FUNCTION);
  bad[0] = 0x09;
  EXPECT_EQ(mb.CheckMemoryReadReply(bad.data(), 21), RTU_ERR_DEVICE_ID);
  EXPECT_EQ(mb.CheckMemoryReadReply(good.data(), 8), RTU_ERR_LENGTH);
}

// Begin-download reply: slave, 100, byte count, type, byte, 2 bytes,
// version (2), further bytes, CRC.
Bytes BeginDownloadReply(BYTE type, BYTE byte4, WORD version, bool longForm) {
  // The byte count covers what lies between itself and the CRC: 12 for a 15-byte body (17 bytes
  // sent), 14 for a 17-byte body (19 sent).
  Bytes f{0x00, 0x64, static_cast<BYTE>(longForm ? 14 : 12), type, byte4, 0x00, 0x00, HIBYTE(version),
          LOBYTE(version)};
  f.resize(longForm ? 17 : 15, 0x00);
  return Sealed(f);
}

TEST(ModBusChecks, BeginDownloadReply) {
  CModBus mb;
  // The first member is compared with reply bytes 3 and 4 taken as one word, the second is the
  // lowest version accepted. The third matters in the memory card rows, where 4 goes with a clear.
  const RtuTargetInfo q{0x5102, 0xC100, 1};
  struct Row {
    const char* what;
    Bytes reply;
    RtuTargetInfo info;
    int expected;
  };
  // The slave and function are changed after sealing, so these frames also have a wrong CRC. Their
  // rows still expect the slave and function errors, which shows that the CRC is tested later.
  Bytes wrongSlave = BeginDownloadReply(0x51, 0x02, 0xC200, true);
  wrongSlave[0] = 3;
  Bytes wrongFunction = BeginDownloadReply(0x51, 0x02, 0xC200, true);
  wrongFunction[1] = 0x65;
  Bytes badCrc = BeginDownloadReply(0x51, 0x02, 0xC200, true);
  badCrc[18] ^= 1;
  Bytes cardBadCrc = BeginDownloadReply(0x88, 0x99, 0x0000, false);
  cardBadCrc[16] ^= 1;
  // Version 0xC200 passes a minimum of 0xC100 and 0xC0FF fails it. A reply with 0x88 0x99 is a
  // memory card and passes with version 0: its 17-byte form is refused for minimum 0xC100 but
  // accepted for 0xB100, and its 19-byte form is accepted for 0xC100. During a clear even a wrong
  // CRC passes.
  const Row rows[] = {
      {"matching device", BeginDownloadReply(0x51, 0x02, 0xC200, true), q, RTU_OK},
      {"older series, 17 bytes", BeginDownloadReply(0x50, 0x01, 0xB200, false), {0x5001, 0xB100, 1}, RTU_OK},
      {"other slave", wrongSlave, q, RTU_ERR_DEVICE_ID},
      {"other function", wrongFunction, q, RTU_ERR_FUNCTION},
      {"other type", BeginDownloadReply(0x50, 0x02, 0xC200, true), q, RTU_ERR_MACHINE_TYPE},
      {"version below minimum", BeginDownloadReply(0x51, 0x02, 0xC0FF, true), q, RTU_ERR_MACHINE_VERSION},
      {"bad CRC", badCrc, q, RTU_ERR_CHECKSUM},
      {"memory card, 17 bytes, newer minimum", BeginDownloadReply(0x88, 0x99, 0x0000, false), q,
       RTU_ERR_CARD_VERSION},
      {"memory card, older minimum", BeginDownloadReply(0x88, 0x99, 0x0000, false), {0x5001, 0xB100, 1}, RTU_OK},
      {"memory card, 19 bytes", BeginDownloadReply(0x88, 0x99, 0x0000, true), q, RTU_OK},
      {"memory card during a clear, bad CRC", cardBadCrc, {0x8899, 0x0000, 4}, RTU_OK},
      {"memory card, bad CRC", cardBadCrc, {0x5001, 0xB100, 1}, RTU_ERR_CHECKSUM},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(mb.CheckBeginDownloadReply(r.reply.data(), static_cast<int>(r.reply.size()), r.info), r.expected)
        << r.what;
  }
  EXPECT_EQ(mb.CheckBeginDownloadReply(rows[0].reply.data(), 9, q), RTU_ERR_LENGTH);
}

// Begin-upload reply: slave, 102, byte count, type, byte, 2 bytes, version,
// 2 bytes, password word, program size, [message size], CRC.
Bytes BeginUploadReply(BYTE type, WORD version, WORD password, WORD size, bool longForm) {
  Bytes f{0x00, 0x66, static_cast<BYTE>(longForm ? 14 : 12), type, 0x02, 0x00, 0x00, HIBYTE(version),
          LOBYTE(version), 0x00, 0x00, HIBYTE(password), LOBYTE(password), HIBYTE(size), LOBYTE(size)};
  // The message size, here 0x0280, exists in the long form alone and raises the byte count from 12
  // to 14.
  if (longForm) {
    f.push_back(0x02);
    f.push_back(0x80);
  }
  return Sealed(f);
}

TEST(ModBusChecks, BeginUploadReply) {
  CModBus mb;
  struct Row {
    const char* what;
    Bytes reply;
    int expected;
    int state;
  };
  Bytes badCrcOtherSlave = BeginUploadReply(0x51, 0xC100, 0, 0x40, true);
  badCrcOtherSlave[0] = 1;  // CRC no longer matches: the CRC is tested first
  Bytes otherSlave = badCrcOtherSlave;
  // The old CRC is cut off before sealing again, 19 bytes to 17 and back to 19; otherwise a second
  // CRC would be appended. A matching CRC is needed here, because this check tests it before the
  // slave, unlike the begin-download check.
  otherSlave.resize(17);
  otherSlave = Sealed(otherSlave);
  Bytes otherFunction = BeginUploadReply(0x51, 0xC100, 0, 0x40, true);
  otherFunction[1] = 0x64;
  otherFunction.resize(17);
  otherFunction = Sealed(otherFunction);
  // The builder fixes byte 4 at 0x02, so the second card mark is put in by hand and the short
  // 15-byte body sealed anew.
  Bytes card = BeginUploadReply(0x88, 0x0000, 0, 0x40, false);
  card[4] = 0x99;
  card.resize(15);
  card = Sealed(card);
  // Password words 0x0000 and 0xFFFF both appear as no password. Sizes 0x0040 and 0x1540 (85 times
  // 64) pass, while 0x0041 leaves a remainder and is reported as a password error.
  const Row rows[] = {
      {"newer, no password", BeginUploadReply(0x51, 0xC100, 0x0000, 0x0040, true), RTU_OK, RTU_NO_PASSWORD},
      {"newer, password", BeginUploadReply(0x51, 0xC100, 0x1234, 0x0040, true), RTU_OK, RTU_PASSWORD_SET},
      {"older, password FFFF", BeginUploadReply(0x50, 0xB100, 0xFFFF, 0x1540, false), RTU_OK, RTU_NO_PASSWORD},
      {"bad CRC and other slave", badCrcOtherSlave, RTU_ERR_CHECKSUM, 0},
      {"other slave", otherSlave, RTU_ERR_DEVICE_ID, 0},
      {"other function", otherFunction, RTU_ERR_FUNCTION, 0},
      {"type below 0x11", BeginUploadReply(0x10, 0xC100, 0, 0x40, false), RTU_ERR_MACHINE_TYPE, 0},
      {"older, version below B100", BeginUploadReply(0x50, 0xB0FF, 0, 0x40, false), RTU_ERR_MACHINE_VERSION, 0},
      {"newer, version below C100", BeginUploadReply(0x51, 0xC0FF, 0, 0x40, true), RTU_ERR_MACHINE_VERSION, 0},
      {"no program (0)", BeginUploadReply(0x51, 0xC100, 0, 0x0000, true), RTU_ERR_NO_PROGRAM, 0},
      {"no program (FFFF)", BeginUploadReply(0x51, 0xC100, 0, 0xFFFF, true), RTU_ERR_NO_PROGRAM, 0},
      {"size not whole chunks", BeginUploadReply(0x51, 0xC100, 0, 0x0041, true), RTU_ERR_PASSWORD, 0},
      {"memory card skips type and version", card, RTU_OK, RTU_NO_PASSWORD},
  };
  for (const Row& r : rows) {
    // The state starts at 0 for each row, so a value from an earlier row cannot leak in; the
    // failing rows expect it to be 0 afterwards.
    int state = 0;
    EXPECT_EQ(mb.CheckBeginUploadReply(r.reply.data(), static_cast<int>(r.reply.size()), &state), r.expected)
        << r.what;
    EXPECT_EQ(state, r.state) << r.what;
  }
}

TEST(ModBusChecks, EchoAndPasswordReplies) {
  CModBus mb;
  const Bytes end1 = Sealed({0x00, 0x65, 0, 0, 0, 1});
  EXPECT_TRUE(mb.CheckEndDownloadReply(end1.data(), 8, 1));
  // The echoed last word must equal the flag that was sent, so a reply to 1 does not confirm a 0.
  EXPECT_FALSE(mb.CheckEndDownloadReply(end1.data(), 8, 0));
  EXPECT_FALSE(mb.CheckEndDownloadReply(end1.data(), 7, 1));
  // Both end replies share one layout; function 0x65 in place of 0x67 is what makes this one fail.
  EXPECT_FALSE(mb.CheckEndUploadReply(end1.data(), 8, 1));
  const Bytes endUp = Sealed({0x00, 0x67, 0, 0, 0, 0});
  EXPECT_TRUE(mb.CheckEndUploadReply(endUp.data(), 8, 0));
  Bytes endBad = endUp;
  endBad[7] ^= 1;
  EXPECT_FALSE(mb.CheckEndUploadReply(endBad.data(), 8, 0));

  Bytes pw = Sealed({0x00, 0x6E, 2, 0, 0});
  EXPECT_TRUE(mb.CheckPasswordReply(pw.data(), 7));
  pw[6] ^= 1;  // the CRC of this reply is not examined
  EXPECT_TRUE(mb.CheckPasswordReply(pw.data(), 7));
  // The result word decides: 0x0000 accepts the password, 0xFFFF refuses it.
  const Bytes refused = Sealed({0x00, 0x6E, 2, 0xFF, 0xFF});
  EXPECT_FALSE(mb.CheckPasswordReply(refused.data(), 7));
}

TEST(ModBusChecks, SettingsWriteReplies) {
  CModBus mb;
  struct Row {
    const char* what;
    Bytes reply;
    BYTE function;
    BOOL expected;
  };
  Bytes summer{0x00, 0xE9};
  // Slave, function and 12 zero bytes; sealing brings the reply to the 16 bytes its row requires.
  summer.resize(14, 0);
  Bytes clockBadCrc = Sealed({0x00, 0xDC, 0x51, 0x02, 0x00, 7});
  clockBadCrc[7] ^= 1;
  // In a clock reply the high byte of the type word selects the register count: 7 for 0x51, 6 for
  // 0x50, and no test for 0x10. For a function without a rule of its own a matching CRC is enough,
  // even from slave 9 with another length.
  const Row rows[] = {
      {"newer clock, 7 registers", Sealed({0x00, 0xDC, 0x51, 0x02, 0x00, 7}), FC_SET_CLOCK, TRUE},
      {"newer clock, 6 registers", Sealed({0x00, 0xDC, 0x51, 0x02, 0x00, 6}), FC_SET_CLOCK, FALSE},
      {"older clock, 6 registers", Sealed({0x00, 0xDC, 0x50, 0x02, 0x00, 6}), FC_SET_CLOCK, TRUE},
      {"older clock, 7 registers", Sealed({0x00, 0xDC, 0x50, 0x02, 0x00, 7}), FC_SET_CLOCK, FALSE},
      {"oldest clock, count not tested", Sealed({0x00, 0xDC, 0x10, 0x02, 0x00, 0}), FC_SET_CLOCK, TRUE},
      {"clock, byte 4 not zero", Sealed({0x00, 0xDC, 0x51, 0x02, 0x01, 7}), FC_SET_CLOCK, FALSE},
      {"clock, bad CRC", clockBadCrc, FC_SET_CLOCK, FALSE},
      {"calibration", Sealed({0x00, 0xEA, 0x00, 0x01, 0x00, 0x0C}), FC_CLOCK_CALIBRATION, TRUE},
      {"calibration, other function", Sealed({0x00, 0xE9, 0x00, 0x01, 0x00, 0x0C}), FC_CLOCK_CALIBRATION, FALSE},
      {"summer/winter, 16 bytes", Sealed(summer), FC_SUMMER_WINTER_WIFI, TRUE},
      {"summer/winter, 8 bytes", Sealed({0x00, 0xE9, 0, 0, 0, 0}), FC_SUMMER_WINTER_WIFI, FALSE},
      {"other function: CRC alone", Sealed({0x09, 0x10, 0x00}), FC_WRITE_MULTIPLE_REGISTERS, TRUE},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(mb.CheckSettingsWriteReply(r.reply.data(), static_cast<int>(r.reply.size()), r.function), r.expected)
        << r.what;
  }
}

TEST(ModBusExceptions, ClassificationAndTexts) {
  // An exception reply repeats the function with bit 7 set, 0x03 becoming 0x83, and then carries
  // the code.
  const Bytes frame{0x00, 0x83, 0x02, 0x91, 0x31};
  EXPECT_EQ(Sealed({0x00, 0x83, 0x02}), frame);
  CString text;
  EXPECT_EQ(CModBus::FormatException(frame.data(), text), 2);
  EXPECT_EQ(Narrow(text), "No=2->ILLIGAL DATA ADDRESS");

  const Bytes code12 = Sealed({0x00, 0x83, 0x0C});
  // A code without a known name is still returned, and its text stops after the arrow.
  EXPECT_EQ(CModBus::FormatException(code12.data(), text), 12);
  EXPECT_EQ(Narrow(text), "No=12->");

  EXPECT_EQ(CModBus::FormatException(Sealed({0x00, 0x86, 11}).data(), text), 11);
  EXPECT_EQ(Narrow(text), "No=11->GATEWAY TARGET DEVICE FAILED TO RESPOND");

  // The third byte would read as code 2, but function 0x03 lacks bit 7. The result is 0 and the
  // caller's string keeps its content.
  CString untouched(u"keep");
  EXPECT_EQ(CModBus::FormatException(Sealed({0x00, 0x03, 0x02}).data(), untouched), 0);
  EXPECT_EQ(Narrow(untouched), "keep");
  // Code 0 with bit 7 set counts as no exception.
  EXPECT_EQ(CModBus::FormatException(Sealed({0x00, 0x83, 0x00}).data(), text), 0);
}

TEST(ModBusRuntimeClass, IsAnObject) {
  CModBus mb;
  EXPECT_TRUE(mb.IsKindOf(RUNTIME_CLASS(CObject)));
  // The class name is a plain C string, so its characters are compared rather than the pointers.
  EXPECT_STREQ(mb.GetRuntimeClass()->m_lpszClassName, "CModBus");
}

}  // namespace
