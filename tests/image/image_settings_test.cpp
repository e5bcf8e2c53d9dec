// Fill values and presets, the program header, the settings sections, the
// ID stamp, the data log section and the download's checksums.
#include <gtest/gtest.h>

#include <tuple>

#include "blocks/BlockComm.h"
#include "blocks/BlockIO.h"
#include "image/ImageChecksum.h"
#include "ImageTestUtil.h"

using namespace imagetest;

TEST(ImagePresets, EmptyNewerDocument) {
  ImageDoc d;
  d.Encode();
  EXPECT_EQ(d.rule.GetProgramSize(), 128);
  // LC: all 0x00 but the image size word.
  EXPECT_EQ(d.Section("LC", 0, 2), "40 14");  // (10240 + 128) / 2 = 5184
  EXPECT_TRUE(d.All("LC", 2, 1022, 0x00));
  EXPECT_EQ(d.Section("PS", 0, 2), "40 14");
  // C: 0x00 with 0xFF at every sixteenth byte; words 0-4 hold the settings.
  BYTE* c = d.rule.GetSection("C");
  for (int i = 16; i < 2048; ++i) EXPECT_EQ(c[i], i % 16 == 0 ? 0xFF : 0x00) << i;
  EXPECT_TRUE(d.All("PW", 0, 256, 0x00));
  EXPECT_TRUE(d.All("A", 0, 512, 0xFF));
  EXPECT_TRUE(d.All("B", 0, 2048, 0xFF));
  for (const char* s : {"E", "F", "G1", "G2", "H"}) {
    const ImageSection* info = FindImageSection(s);
    EXPECT_TRUE(d.All(s, 0, info->wSize, 0xFF)) << s;
  }
  EXPECT_TRUE(d.All("J", 0, 128, 0xFF));
  EXPECT_TRUE(d.All("DL", 0, 768, 0xFF));  // no data log
  EXPECT_EQ(d.rule.GetMessages(), nullptr);
  d.rule.FinishForDownload();
  EXPECT_TRUE(d.All("LC", 1010, 6, 0x00));  // no message-text area
}

TEST(ImagePresets, OlderSeriesLeavesNewerSectionsAtFill) {
  ImageDoc d(kOlderModel);
  d.doc.m_nContrast = 7;
  d.doc.m_bKeepAnalogOutputs = TRUE;
  d.Encode();
  for (const char* s : {"KV", "QT", "FV", "RV", "DL"}) {
    const ImageSection* info = FindImageSection(s);
    EXPECT_TRUE(d.All(s, 0, info->wSize, 0xFF)) << s;
  }
  EXPECT_EQ(d.Section("C", 0, 4), "FF 00 00 00");  // download preset only
}

TEST(ImageHeader, ProgramNameAndPassword) {
  // bSentAsSet: the device gets the name and password as set; where not
  // (a password past 8 characters, a character past one byte), the
  // download's read-back refuses the program.
  struct Case { const char16_t* name; const char16_t* password; const char* k; const char* l; bool bSentAsSet; };
  const Case cases[] = {
      {u"", u"", "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", true},
      {u"AB", u"pw", "41 42 FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "70 77 FF FF FF FF FF FF FF FF FF FF FF FF FF FF", true},
      {u"Pump station1", u"0123456789",
       "50 75 6D 70 20 73 74 61 74 69 6F 6E 31 FF FF FF", "30 31 32 33 34 35 36 37 FF FF FF FF FF FF FF FF", false},
      {u"\u0141x", u"\u0141", "41 78 FF FF FF FF FF FF FF FF FF FF FF FF FF FF",
       "41 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", false},  // low bytes
  };
  for (const Case& c : cases) {
    ImageDoc d;
    d.doc.m_strProgramName = c.name;
    d.doc.m_strPassword = c.password;
    d.Encode(!c.bSentAsSet);
    EXPECT_EQ(d.Section("K", 0, 16), c.k);
    EXPECT_EQ(d.Section("L", 0, 16), c.l);
    EXPECT_EQ(d.rule.ReadBackAsDrawn(nullptr, {}).IsOk(), c.bSentAsSet);
  }
}

TEST(ImageSettings, SerialPortsProtectionRedundancyTemperatureModel) {
  ImageDoc d;
  d.doc.m_comPorts[1] = ComPortSettings{2, 1, 7, 5, 3, 2, 0, 1, 1000, 50, 1, 9};
  d.doc.m_bCopyProtect = TRUE;
  d.doc.m_nRedundancy = 2;
  d.doc.m_nSyncTime = 5000;
  d.doc.m_nTempHigh = 85;
  d.doc.m_nTempLow = -20;
  d.Encode();
  // COM0 keeps the defaults {1, 0, 1, 3, 0, 0, 1, 0, 200, 0, 0, 0}: no frame format word.
  EXPECT_EQ(d.Section("CM", 0, 22), "01 00 00 00 01 00 03 00 00 00 01 00 00 00 C8 00 00 00 00 00 00 00");
  // COM1: model 2 is written as 0.
  EXPECT_EQ(d.Section("CM", 22, 22), "00 00 01 00 07 00 05 00 02 00 00 00 01 00 E8 03 32 00 01 00 09 00");
  EXPECT_TRUE(d.All("CM", 66, 110, 0xFF));
  EXPECT_EQ(d.Section("PR", 0, 2), "01 00");
  EXPECT_EQ(d.Section("RD", 0, 6), "02 00 88 13 00 00");
  EXPECT_EQ(d.Section("HT", 0, 2), "55 00");
  EXPECT_EQ(d.Section("LT", 0, 2), "EC FF");
  // Model word, reserved, minimum firmware, reserved.
  EXPECT_EQ(d.Section("M1", 0, 8), "88 51 00 00 00 C1 00 00");
}

TEST(ImageSettings, IdStampTakesTheInjectedClockWithPairsExchanged) {
  ImageDoc d;
  d.Encode();
  // DL20210309074502 stored as LD02123090705420.
  EXPECT_EQ(d.Section("ID", 0, 16), Hex(reinterpret_cast<const BYTE*>("LD02123090705420"), 16));
}

TEST(ImageSettings, IdStampFollowsTheLocalTimeSourceByDefault) {
  SetLocalTimeSource([](SYSTEMTIME* st) { *st = SYSTEMTIME{1999, 12, 5, 31, 23, 59, 58, 0}; });
  {
    CFenraDoc doc;
    CActiveDocumentScope scope(&doc);
    CFenraCoreRule rule;
    ASSERT_TRUE(rule.EncodeDocument(&doc).IsOk());
    EXPECT_EQ(Hex(rule.GetSection("ID"), 16), Hex(reinterpret_cast<const BYTE*>("LD91992113329585"), 16));
    // The stamp is part of the summed range: a different second, a different sum.
    rule.FinishForDownload();
    const DWORD sum1 = LoadLE32(rule.GetSection("LC") + LC_PROGRAM_CHECKSUM);
    SetLocalTimeSource([](SYSTEMTIME* st) { *st = SYSTEMTIME{1999, 12, 5, 31, 23, 59, 59, 0}; });
    ASSERT_TRUE(rule.EncodeDocument(&doc).IsOk());
    rule.FinishForDownload();
    EXPECT_EQ(LoadLE32(rule.GetSection("LC") + LC_PROGRAM_CHECKSUM), sum1 + 1);
  }
  SetLocalTimeSource({});
}

TEST(ImageSettings, NewerSeriesSections) {
  ImageDoc d;
  d.doc.m_nAIFilterIndex = 3;
  d.doc.m_nTickerCharMs = 500;
  d.doc.m_nCharSet1 = 2;
  d.doc.m_nCharSet2 = 1;
  d.doc.m_nDefaultCharSet = 1;
  d.doc.m_bKeepAnalogOutputs = FALSE;
  d.doc.m_aqRangeTypes[0] = 1;
  d.doc.m_aqRangeTypes[31] = 3;
  d.doc.m_aqStopValues[0] = 5.678;
  d.doc.m_aqStopValues[1] = 10.0;
  d.doc.m_aqStopValues[31] = 0.5;
  d.doc.m_nDownloadCounts[0] = 3;
  d.doc.m_nDownloadCounts[1] = 0x102;
  d.doc.m_nDownloadCounts[2] = 7;
  d.doc.m_nLcdLanguage = 6;
  d.doc.m_nLogoTime = 2;
  d.doc.m_nContrast = 7;
  d.doc.m_nBacklight = 1;
  d.doc.m_nAI0RangeType = 1;
  d.doc.m_nAI1RangeType = 0;
  d.Encode();
  EXPECT_EQ(d.Section("C", 0, 10), "20 03 F4 01 02 00 01 00 01 00");
  EXPECT_EQ(d.Section("C", 10, 6), "00 00 00 00 00 00");  // the download preset goes on
  EXPECT_EQ(d.Section("KV", 0, 2), "00 00");
  EXPECT_EQ(d.Section("QT", 0, 2), "01 00");
  EXPECT_EQ(d.Section("QT", 31, 1), "03");
  EXPECT_EQ(d.Section("FV", 0, 4), "38 02 E8 03");  // 568 (5.678 to the nearest hundredth), 1000
  EXPECT_EQ(d.Section("FV", 62, 2), "32 00");
  EXPECT_EQ(d.Section("RV", 0, 18), "03 00 02 01 07 00 06 02 35 01 FF FF FF FF FF FF 01 00");
  EXPECT_TRUE(d.All("RV", 18, 616 - 18, 0xFF));

  for (const auto& [index, ms] : {std::pair{0, "64 00"}, {1, "C8 00"}, {2, "90 01"}, {4, "E8 03"}, {9, "E8 03"}}) {
    ImageDoc e;
    e.doc.m_nAIFilterIndex = index;
    e.Encode();
    EXPECT_EQ(e.Section("C", 0, 2), ms) << index;
  }
}

TEST(ImagePresets, ProgramSizeFollowsTheRecords) {
  // 31 NOT gates take 124 bytes, 32 take 128: a full multiple gains 128 more.
  for (const auto& [nGates, nJ, words] : {std::tuple{31, 128, "40 14"}, {32, 256, "80 14"}}) {
    ImageDoc d;
    for (int i = 0; i < nGates; ++i) d.Add(BLOCK_TYPE_NOT);
    d.Encode();
    EXPECT_EQ(d.rule.GetProgramSize(), nJ) << nGates;
    EXPECT_EQ(d.Section("LC", 0, 2), words) << nGates;
    EXPECT_EQ(d.Section("PS", 0, 2), words) << nGates;
    EXPECT_EQ(Hex(d.rule.GetProgram() + 4 * nGates - 4, 4), "03 00 FF FF") << nGates;
    EXPECT_TRUE(d.All("J", 4 * nGates, nJ - 4 * nGates, 0xFF)) << nGates;
  }
}

TEST(ImageSettings, HighSpeedInputs) {
  ImageDoc d;
  CBlockObj* i5 = d.Put(BLOCK_TYPE_IN, 104, 4);
  CBlockObj* i2 = d.Put(BLOCK_TYPE_IN, 101, 1);
  static_cast<CBlockIn*>(i2)->m_nInputOption = 1;
  (void)i5;
  d.Encode();
  EXPECT_EQ(d.Section("PW", 0, 6), "00 01 00 00 00 00");
}

TEST(ImageSettings, DataLogSection) {
  ImageDoc d;
  for (int i = 0; i < 5; ++i) d.Add(BLOCK_TYPE_NOT);
  CBlockObj* b5 = d.Add(BLOCK_TYPE_COUNTER);  // 9005
  CBlockObj* m1 = d.Add(BLOCK_TYPE_FLAG);     // 1316
  auto* log = static_cast<CBlockDataLog*>(d.Add(BLOCK_TYPE_DATALOG));
  d.Wire(m1, log, 0, TRUE);
  log->m_nOptB = 1;  // protection
  DataLogItem block;
  block.m_nBlockId = b5->m_nId;
  block.m_nParamIndex = 2;
  block.m_pBlock = b5;
  DataLogItem inputs;
  inputs.m_nBlockId = 108;  // I9 to I16
  DataLogItem am;
  am.m_nBlockId = 4288 + 300;
  DataLogItem q;
  q.m_nBlockId = 608;
  log->m_aItems.Add(block);
  log->m_aItems.Add(inputs);
  log->m_aItems.Add(am);
  log->m_aItems.Add(q);
  // Flags M11 to M18, AI4, AQ2, and a number below every range.
  for (int n : {1316 + 10, 4003, 4231, 50}) {
    DataLogItem item;
    item.m_nBlockId = n;
    log->m_aItems.Add(item);
  }
  log->m_nTime1High = 8;
  d.Encode(true);  // no editing inverts a data log's trigger (an opened one loses it)
  EXPECT_EQ(d.Section("DL", 0, 16), "00 64 01 00 08 00 FF FF FF FF FF FF FF FF FF FF");
  EXPECT_EQ(d.Section("DL", 16, 16), "07 2B 05 20 00 FF 08 00 0A FF 2C 01 05 FF 08 00");
  EXPECT_EQ(d.Section("DL", 32, 16), "06 FF 0A 00 08 FF 03 00 09 FF 01 00 00 FF 00 00");
  EXPECT_TRUE(d.All("DL", 48, 768 - 48, 0xFF));

  // An open trigger stays 0xFF 0xFF, inverted or not.
  ImageDoc e;
  auto* openLog = static_cast<CBlockDataLog*>(e.Add(BLOCK_TYPE_DATALOG));
  openLog->m_bPinInvert[0] = TRUE;
  e.Encode(true);
  EXPECT_EQ(e.Section("DL", 0, 6), "FF FF 00 00 00 00");
}

TEST(ImageDownload, ChecksumsAndWireCopies) {
  ImageDoc d;
  d.Add(BLOCK_TYPE_MSGTEXT);
  d.Add(BLOCK_TYPE_MSGTEXT);
  d.Encode();
  ASSERT_EQ(d.rule.GetMessageBytes(), 2 * MSGTEXT_IMAGE_SIZE);
  // Message presets: byte 28 of the line records 0x00, cells 0x20 0x00.
  const BYTE* m = d.rule.GetMessages() + MSGTEXT_IMAGE_SIZE;
  EXPECT_EQ(m[28], 0x00);
  EXPECT_EQ(m[7 * 32 + 28], 0x00);
  EXPECT_EQ(Hex(m + 254, 6), "FF FF 20 00 20 00");
  EXPECT_EQ(Hex(m + 636, 6), "20 00 20 00 FF FF");
  const BYTE logo[LC_LOGO_BYTES] = {0x12, 0x34};
  d.rule.StoreLogo(logo);
  // The wire-order copies exist once the image is finished.
  EXPECT_EQ(d.rule.GetSectionsXmit(), nullptr);
  EXPECT_EQ(d.rule.GetProgramXmit(), nullptr);
  EXPECT_EQ(d.rule.GetMessagesXmit(), nullptr);
  d.rule.FinishForDownload();
  BYTE* lc = d.rule.GetSection("LC");
  EXPECT_EQ(Hex(lc, 4), "40 14 12 34");
  EXPECT_EQ(lc[LC_LOGO_PRESENT], 1);
  EXPECT_EQ(Hex(lc + LC_MSGTEXT_WORDS, 2), "00 05");  // 2 x 640 registers
  EXPECT_EQ(LoadLE32(lc + LC_MSGTEXT_CHECKSUM), ComputeMessageChecksum(d.rule.GetMessages(), 2560));
  EXPECT_EQ(LoadLE32(lc + LC_PROGRAM_CHECKSUM),
            ComputeProgramChecksum(d.rule.GetSections(), d.rule.GetProgram(), d.rule.GetProgramSize()));
  // Wire order: every pair exchanged, in all three areas.
  const BYTE* x = d.rule.GetSectionsXmit();
  for (int i = 0; i < IMAGE_SECTIONS_SIZE; i += 2) {
    ASSERT_EQ(x[i], d.rule.GetSections()[i + 1]) << i;
    ASSERT_EQ(x[i + 1], d.rule.GetSections()[i]) << i;
  }
  EXPECT_EQ(Hex(d.rule.GetProgramXmit(), 2), "40 34");  // the first record's head 34 40
  EXPECT_EQ(Hex(d.rule.GetMessagesXmit() + 256, 2), "00 20");
}

TEST(ImagePresets, SeriesByteDecidesTheGeneration) {
  // 'P' (0x50) is the last byte of the older series, 'Q' (0x51) the first of the newer.
  for (const auto& [model, newer] : {std::pair<WORD, bool>{0x50FF, false}, {0x5100, true}}) {
    ImageDoc d(model);
    CBlockObj* yearly = d.Add(BLOCK_TYPE_YT);
    d.doc.m_bKeepAnalogOutputs = TRUE;
    d.Encode();
    EXPECT_EQ(yearly->m_wMemSize, newer ? 14 : 8) << model;
    EXPECT_EQ(d.Section("KV", 0, 2), newer ? "01 00" : "FF FF") << model;
  }
}
