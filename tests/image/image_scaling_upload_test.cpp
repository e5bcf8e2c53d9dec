// The analog scaling group through the upload: what the image carries (gain,
// offset, decimals; the pulse width modulator's sensor; the PI controller's
// range) comes back as sent, and what it does not carry is made of it as the
// block's page makes it. A sensor byte or a PT100 scaling that the download
// never writes is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "document/ProgramRuleCases.h"
#include "document/ProgramRules.h"
#include "ImageRoundTrip.h"

using namespace imagetest;

namespace {

constexpr int kPwm = 819, kPi = 818;

const CBlockAnalog* Head(const CFenraDoc& d) { return static_cast<const CBlockAnalog*>(d.m_blockList.GetHead()); }

}  // namespace

// Every scaling a page makes, of every type with the group: the upload
// gives back gain, offset and decimals as sent; the sensor where the image
// carries it (the pulse width modulator; the comparators come back with
// "No sensor", which shows gain and offset alone, the others as a new block);
// the range where it carries it (the PI controller), else the one the page
// shows for that gain and offset: from the offset (4...20 mA: the value at
// 200) to the value at 1000, a PT100's of its unit and resolution, which
// come back too. The download's check takes what comes back.
TEST(ImageScalingUpload, WhatTheImageDoesNotCarryIsMadeAsThePageMakesIt) {
  programrules::ForEachScalingAsThePageMakesIt([](int nType, doctest::TestDoc& t) {
    const CBlockAnalog& sent = *Head(t.doc);
    CFenraDoc back;
    const ImageResult r = UploadOf(t.doc, back);
    ASSERT_TRUE(r.IsOk()) << r.strMessage.ToUtf8();
    const CBlockAnalog* a = Head(back);
    EXPECT_DOUBLE_EQ(a->m_dGain, sent.m_dGain);
    EXPECT_EQ(a->m_nOffset, sent.m_nOffset);
    EXPECT_EQ(a->m_nDecimals, sent.m_nDecimals);
    const int nSensor = nType == kPwm ? sent.m_nSensor : nType <= 807 ? 4 : 0;
    EXPECT_EQ(a->m_nSensor, nSensor);
    if (nType == kPi) {
      EXPECT_EQ(a->m_nRangeMin, sent.m_nRangeMin);
      EXPECT_EQ(a->m_nRangeMax, sent.m_nRangeMax);
    } else if (nSensor == 3) {
      EXPECT_EQ(a->m_nUnit, sent.m_nUnit);
      EXPECT_EQ(a->m_nResolution, sent.m_nResolution);
      EXPECT_EQ(a->m_nRangeMin, sent.m_nRangeMin);
      EXPECT_EQ(a->m_nRangeMax, sent.m_nRangeMax);
    } else {
      EXPECT_EQ(a->m_nRangeMin, std::lround(sent.m_nOffset + (nSensor == 2 ? 200 : 0) * sent.m_dGain));
      EXPECT_EQ(a->m_nRangeMax, std::lround(sent.m_nOffset + 1000 * sent.m_dGain));
    }
    CString error;
    EXPECT_TRUE(CheckProgramRules(back, back.m_blockList, ProgramDoor::Download, &error)) << error.ToUtf8();
  });
}

// A pulse width modulator's sensor byte other than the five the download
// writes, and a PT100 whose gain and offset are those of no unit and
// resolution, are refused naming the block.
TEST(ImageScalingUpload, ASensorOrPt100ScalingTheDownloadDoesNotWriteIsRefused) {
  // The sensor byte: where the images of two sensors differ.
  ImageBytes images[2];
  for (int nSensor = 0; nSensor < 2; ++nSensor) {
    doctest::TestDoc t;
    programrules::ScalingBlock(kPwm, [nSensor](CBlockAnalog& a) { a.m_nSensor = nSensor; })(t);
    images[nSensor] = EncodeImage(&t.doc);
    ASSERT_FALSE(images[nSensor].program.empty());
  }
  ASSERT_EQ(images[0].program.size(), images[1].program.size());
  size_t nAt = 0, nDiffering = 0;
  for (size_t i = 0; i < images[0].program.size(); ++i)
    if (images[0].program[i] != images[1].program[i]) nAt = i, ++nDiffering;
  ASSERT_EQ(nDiffering, 1u);
  for (int nByte = 0; nByte <= 255; ++nByte) {
    SCOPED_TRACE(nByte);
    ImageBytes image = images[0];
    image.program[nAt] = static_cast<BYTE>(nByte);
    CFenraDoc back;
    CActiveDocumentScope scope(&back);
    const ImageResult r = DecodeInto(image, &back);
    // 4 is PT100, whose scaling the gain 1 and offset 0 sent are not.
    EXPECT_EQ(static_cast<bool>(r.IsOk()), nByte <= 3) << r.strMessage.ToUtf8();
    if (r.IsOk()) EXPECT_EQ(Head(back)->m_nSensor, (nByte + 4) % 5);
    else EXPECT_NE(r.strMessage.Find(u"B0"), -1) << r.strMessage.ToUtf8();
  }
  for (const auto& [dGain, nOffset] : {std::pair{1.0, 0}, {0.25, -500}, {2.5, -50}, {4.5, -58}}) {
    SCOPED_TRACE(testing::Message() << "PT100 gain " << dGain << " offset " << nOffset);
    doctest::TestDoc t;
    programrules::ScalingBlock(kPwm, [&](CBlockAnalog& a) {
      a.m_nSensor = 3;
      a.m_dGain = dGain;
      a.m_nOffset = nOffset;
    })(t);
    CFenraDoc back;
    const ImageResult r = UploadOf(t.doc, back);
    EXPECT_FALSE(r.IsOk());
    EXPECT_NE(r.strMessage.Find(u"B0"), -1) << r.strMessage.ToUtf8();
  }
}
