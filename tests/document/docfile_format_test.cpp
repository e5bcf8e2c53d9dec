// The bytes of a new document's file, written out here from the file layout
// item by item, against what the document writes.
#include "blocks/records_bytes.h"
#include "document/docfile_util.h"

namespace {

using docfile::SaveBytes;

// Items 1-21 of a new document: signature, header, properties, no logo, no
// comments, and the two empty ladder maps when it is a ladder diagram.
Bytes NewDocumentHead(int nLanguage) {
  Bytes b;
  b.u8('U').u8('U').u8('U');
  for (int i = 0; i < 97; ++i) b.u8(0xAA);
  b.i32(0);          // reserved
  b.ints(10, 1);     // page layout
  b.str(u"").str(u"").i32(0).str(u"").str(u"").str(u"");
  b.i32(0).i32(0).i32(1024).i32(768);  // diagram area
  b.i32(nLanguage);
  b.str(u"").str(u"");  // program name, password
  b.raw("\x00\x00\x80\x3f", 4);  // zoom 1.0f
  for (int i = 0; i < 10; ++i) b.str(u"");
  b.i32(1);  // show at new file
  b.str(u"");
  b.i32(0).i32(0).i32(5000).i32(90).i32(-20);
  for (int com = 0; com < 3; ++com) b.i32(1).i32(0).i32(1).i32(3).i32(0).i32(0).i32(1).i32(0).i32(200).i32(0).i32(0).i32(0);
  b.i32(0).i32(0);  // logo inverse, no logo bitmap
  b.u16(0);         // comments
  if (nLanguage == LANGUAGE_LAD) b.u16(0).u16(0);  // ladder names, ladder input simulation
  return b;
}

class DocFileFormatTest : public docfile::DocFileTest {
 protected:
  static void Prepare(CFenraDoc& doc) {
    doc.m_rcDiagram = {0, 0, 1024, 768};
    doc.m_bShowAtNewFile = TRUE;
  }
};

TEST_F(DocFileFormatTest, NewFunctionBlockDiagramOfTheNewerSeries) {
  doctest::TestDoc t(LANGUAGE_FBD, 0x5188);
  Prepare(t.doc);
  Bytes b = NewDocumentHead(LANGUAGE_FBD);
  b.u16(0x5188).u16(0).u16(0xC100).u16(0).str(u"QLX Series C1.XX");
  b.i32(1);  // keep analog outputs
  b.u16(32);
  for (int i = 0; i < 32; ++i) b.u8(0);
  b.u16(32);
  for (int i = 0; i < 32; ++i) b.f64(0.0);
  b.i32(0).i32(0).i32(2).i32(0).i32(0).i32(0).i32(0).i32(1000).i32(10000).i32(0).i32(5);
  b.i32(0).i32(0);  // analog input range types
  b.u16(0);         // blocks
  b.u16(0);         // wires
  EXPECT_EQ(SaveBytes(t.doc), b.data());
}

TEST_F(DocFileFormatTest, OlderSeriesHasNoNewerPartAndLadderHasMapsAndPowerBusList) {
  doctest::TestDoc t(LANGUAGE_LAD, 0x2188);
  Prepare(t.doc);
  Bytes b = NewDocumentHead(LANGUAGE_LAD);
  b.u16(0x2188).u16(0).u16(0xB100).u16(0).str(u"Not QLX Series");
  b.u16(0);  // blocks
  b.u16(0);  // power bus
  b.u16(0);  // wires
  EXPECT_EQ(SaveBytes(t.doc), b.data());
}

TEST_F(DocFileFormatTest, NewFileReadsBackWithTheDefaults) {
  doctest::TestDoc t(LANGUAGE_FBD, 0x2188);
  t.doc.m_nScopeTime = 77;  // a newer-series field the older file does not hold
  const std::vector<BYTE> bytes = SaveBytes(t.doc);
  CFenraDoc back;
  back.m_nScopeTime = 5;
  CString error;
  ASSERT_TRUE(ReadDocumentBytes(back, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
  EXPECT_EQ(back.m_hardware.m_wModel, 0x2188);
  EXPECT_EQ(back.m_nScopeTime, 5) << "keeps the value it had";
  EXPECT_EQ(SaveBytes(back), bytes);
}

}  // namespace
