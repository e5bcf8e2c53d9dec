/*
 * Checks the byte format that CArchive writes and reads for scalars, strings, object graphs,
 * collections and maps. The tests store values into memory or a real file, compare the result with
 * bytes written by hand, then load bytes back, both well formed and damaged. Small serialisable
 * classes act as probes: each records what its Serialize saw and counts its instances in one
 * shared counter. The classes have to be registered before a test runs, and the fixture zeroes the
 * counter before each test and expects zero after it, so an object leaked on an error path fails
 * the test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/core/Document.h"
#include "support/process/Environment.h"
#include "support/table/Rows.h"

namespace {

// Byte strings written out by hand.
struct Bytes {
  std::vector<BYTE> v;
  // Keeps the low 8 bits of each int, so callers can pass plain literals such as 0xFF without
  // narrowing errors. Like the other appenders it returns *this, so a record can be written as one
  // chain.
  Bytes& b(std::initializer_list<int> xs) {
    for (int x : xs) v.push_back(static_cast<BYTE>(x));
    return *this;
  }
  Bytes& ascii(const char* s) {
    while (*s) v.push_back(static_cast<BYTE>(*s++));
    return *this;
  }
  Bytes& utf16(std::u16string_view s) {
    // Low byte first, whatever the host order: U+4E2D becomes 2D 4E.
    for (char16_t c : s) b({c & 0xFF, c >> 8});
    return *this;
  }
  Bytes& fill(size_t n, BYTE x) {
    v.insert(v.end(), n, x);
    return *this;
  }
};

// Runs the callback against a storing archive over memory and returns what reached the file.
std::vector<BYTE> Store(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  write(ar);
  // The archive buffers its output, so it must be closed before the file's data is taken;
  // otherwise the tail could be absent.
  ar.Close();
  return file.GetData();
}

// Runs the callback on a loading archive over the given bytes. The archive exists just for the
// callback, so checks on its state belong inside it. A fatal assertion there leaves the callback,
// not the test.
void Load(const std::vector<BYTE>& data, const std::function<void(CArchive&)>& read) {
  CMemFile file(data.data(), static_cast<UINT>(data.size()));
  CArchive ar(&file, CArchive::load);
  read(ar);
}

// A versionable record: schema 1 adds the text; newer schemas are refused
// by the class itself, as the block records do.
class CTestItem : public CObject {
  DECLARE_SERIAL(CTestItem)
 public:
  // Both constructors count, so objects made by a test and objects created by the archive while
  // loading are balanced by the same destructor.
  CTestItem() { ++s_live; }
  CTestItem(int n, const CString& s) : m_n(n), m_s(s) { ++s_live; }
  ~CTestItem() override { --s_live; }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_n << m_s;
      return;
    }
    ar >> m_n;
    // Asked after m_n because that field exists in both schemas, while the text depends on the
    // answer. The archive answers once per object, so the value is kept in m_nSchema instead of
    // being asked for again.
    m_nSchema = ar.GetObjectSchema();
    // Throws with the object half read. The archive has created it but has not yet handed it to
    // the caller, so the leak checks also cover who frees it.
    if (m_nSchema > 1) throw CArchiveException(CArchiveException::badSchema);
    if (m_nSchema == 1) ar >> m_s;
    m_pDoc = ar.m_pDocument;
  }
  static int s_live;
  int m_n = 0;
  CString m_s;
  // 99 is a schema none of the test data uses, so a record whose Serialize never got as far as
  // asking is told apart from schema 0.
  UINT m_nSchema = 99;
  CDocument* m_pDoc = nullptr;
};
int CTestItem::s_live = 0;
// The versionable flag lets a record with another schema number reach Serialize instead of being
// rejected by the archive. The flag is not part of the stored number: the file gets 01 00.
IMPLEMENT_SERIAL(CTestItem, CObject, VERSIONABLE_SCHEMA | 1)

// A fixed-schema record (schema 0, not versionable).
class CFixedItem : public CObject {
  DECLARE_SERIAL(CFixedItem)
 public:
  // Counts in CTestItem's counter, so one number covers the serialisable test classes and a single
  // check finds a leak of either.
  CFixedItem() { ++CTestItem::s_live; }
  explicit CFixedItem(WORD w) : m_w(w) { ++CTestItem::s_live; }
  ~CFixedItem() override { --CTestItem::s_live; }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) ar << m_w;
    else ar >> m_w;
  }
  WORD m_w = 0;
};
// Without the versionable flag the archive itself compares schemas: a record marked 3 fails with
// badSchema, although this Serialize never asks.
IMPLEMENT_SERIAL(CFixedItem, CObject, 0)

// Owns one nested object and asks for its own schema only after reading it.
class CHolder : public CObject {
  DECLARE_SERIAL(CHolder)
 public:
  CHolder() { ++CTestItem::s_live; }
  ~CHolder() override {
    // Holds for a half-read holder too: m_pChild is still null if reading the child threw, and
    // owned if the failure came later, at m_n.
    delete m_pChild;
    --CTestItem::s_live;
  }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_pChild << m_n;
      return;
    }
    m_pChild = ar.ReadNewObject(nullptr);  // owned: never a reference to an earlier object
    ar >> m_n;
    // Asking after the nested read is deliberate: the child has its own schema and takes its own
    // answer, and the holder must still get 2 here, not the child's 1.
    m_nSchema = ar.GetObjectSchema();
  }
  CObject* m_pChild = nullptr;
  int m_n = 0;
  UINT m_nSchema = 99;
};
IMPLEMENT_SERIAL(CHolder, CObject, VERSIONABLE_SCHEMA | 2)

// Creatable but not serialisable.
class CPlain : public CObject {
  DECLARE_DYNCREATE(CPlain)
};
IMPLEMENT_DYNCREATE(CPlain, CObject)

const bool kRegistered = [] {
  // Loading finds a class by the name in the file, so registration has to happen first. This runs
  // during static initialisation, ahead of the tests, and SetUp asserts the resulting flag.
  RegisterRuntimeClass(RUNTIME_CLASS(CTestItem));
  RegisterRuntimeClass(RUNTIME_CLASS(CFixedItem));
  RegisterRuntimeClass(RUNTIME_CLASS(CHolder));
  RegisterRuntimeClass(RUNTIME_CLASS(CPlain));
  return true;
}();

// The record of CTestItem(n, text) after its class framing.
Bytes& ItemRecord(Bytes& b, int n, std::u16string_view text) {
  // The int is little-endian, then comes the Unicode marker FF FE FF, a one-byte length in
  // characters and the text. For (7, "a") that gives 07 00 00 00 FF FE FF 01 61 00. The one-byte
  // length limits this helper to texts of at most 254 characters, as 255 announces a longer form.
  b.b({n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF, (n >> 24) & 0xFF});
  b.b({0xFF, 0xFE, 0xFF, static_cast<int>(text.size())}).utf16(text);
  return b;
}

class ArchiveTest : public ::testing::Test {
 protected:
  // Resetting the counter keeps a leak in one test from failing the tests after it.
  void SetUp() override { ASSERT_TRUE(kRegistered); CTestItem::s_live = 0; }
  // Runs after the test body's locals are gone, so probes on the stack have already been counted
  // down.
  void TearDown() override { EXPECT_EQ(CTestItem::s_live, 0) << "objects leaked or deleted twice"; }
};

}  // namespace

// ---------------------------------------------------------------------------
// Exact bytes

TEST_F(ArchiveTest, ScalarsStringsAndCountsHaveTheFileLayout) {
  // Long strings are checked by their first bytes plus the exact total size, which avoids spelling
  // out up to 128 KB of expected text.
  struct Case {
    const char* what;
    std::function<void(CArchive&)> write;
    std::vector<BYTE> prefix;  // the bytes expected first
    size_t size;               // the total size
  };
  auto text = [](size_t n) { return CString(u'x', static_cast<int>(n)); };
  // String lengths grow in three steps: one byte up to 254, then FF and a word, then FF FF FF and
  // a dword. The word form stops at 0xFFFD because the marker itself is FF followed by the word
  // 0xFFFE, which therefore cannot be a length. Plain counts have no marker, so 0xFFFE still fits
  // their word and the dword form starts at 0xFFFF.
  const Case cases[] = {
      {"BYTE", [](CArchive& ar) { ar << BYTE(0x12); }, {0x12}, 1},
      {"WORD", [](CArchive& ar) { ar << WORD(0x3456); }, {0x56, 0x34}, 2},
      {"int", [](CArchive& ar) { ar << -2; }, {0xFE, 0xFF, 0xFF, 0xFF}, 4},
      {"DWORD", [](CArchive& ar) { ar << DWORD(0x01020304); }, {4, 3, 2, 1}, 4},
      {"float", [](CArchive& ar) { ar << 1.5f; }, {0, 0, 0xC0, 0x3F}, 4},
      {"double", [](CArchive& ar) { ar << 1.0; }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, 8},
      {"RECT", [](CArchive& ar) { ar << RECT{1, -1, 0x100, 2}; },
       {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 2, 0, 0, 0}, 16},
      {"POINT", [](CArchive& ar) { ar << CPoint(3, 4); }, {3, 0, 0, 0, 4, 0, 0, 0}, 8},
      {"empty CString", [](CArchive& ar) { ar << CString(); }, {0xFF, 0xFE, 0xFF, 0x00}, 4},
      {"CString", [](CArchive& ar) { ar << CString(u"A\u4E2D"); }, {0xFF, 0xFE, 0xFF, 2, 0x41, 0, 0x2D, 0x4E}, 8},
      {"literal", [](CArchive& ar) { ar << u"B"; }, {0xFF, 0xFE, 0xFF, 1, 0x42, 0}, 6},
      {"254 characters", [&](CArchive& ar) { ar << text(254); }, {0xFF, 0xFE, 0xFF, 0xFE, 'x', 0}, 4 + 508},
      {"255 characters", [&](CArchive& ar) { ar << text(255); }, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 'x'}, 6 + 510},
      {"0xFFFD characters", [&](CArchive& ar) { ar << text(0xFFFD); },
       {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}, 6 + 2 * 0xFFFD},
      {"0xFFFE characters", [&](CArchive& ar) { ar << text(0xFFFE); },
       {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}, 10 + 2 * 0xFFFE},
      {"count 0", [](CArchive& ar) { ar.WriteCount(0); }, {0, 0}, 2},
      {"count 0xFFFE", [](CArchive& ar) { ar.WriteCount(0xFFFE); }, {0xFE, 0xFF}, 2},
      {"count 0xFFFF", [](CArchive& ar) { ar.WriteCount(0xFFFF); }, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}, 6},
      {"count 0x12345", [](CArchive& ar) { ar.WriteCount(0x12345); }, {0xFF, 0xFF, 0x45, 0x23, 1, 0}, 6},
  };
  ForEachRow(cases, [&](const auto& c) {
    std::vector<BYTE> got = Store(c.write);
    // Must be fatal: with fewer bytes than the prefix, the iterator range below would run past the
    // end.
    ASSERT_EQ(got.size(), c.size) << c.what;
    EXPECT_EQ(std::vector<BYTE>(got.begin(), got.begin() + c.prefix.size()), c.prefix) << c.what;
  });
}

TEST_F(ArchiveTest, StringsOfEveryLengthFormReadBack) {
  // The lengths sit on both sides of each change of form. The character has two different bytes,
  // so a swapped byte order would show.
  for (int n : {0, 1, 254, 255, 0xFFFD, 0xFFFE, 0x10005}) {
    CString s(u'\u4E2D', n);
    CString back;
    Load(Store([&](CArchive& ar) { ar << s; }), [&](CArchive& ar) { ar >> back; });
    EXPECT_EQ(back, s) << n;
  }
}

TEST_F(ArchiveTest, ReadsStringsWithoutTheMarkerAsCodePage936) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    const char16_t* want;
  };
  // Without the marker the length counts bytes, not characters: 4 with D6 D0 CE C4 gives two
  // characters. The UTF-16 rows use a longer length form than the text needs, which the writer
  // would not choose but the reader has to accept.
  const Case cases[] = {
      {"8-bit, byte length", Bytes().b({4, 0xD6, 0xD0, 0xCE, 0xC4}).v, u"\u4E2D\u6587"},
      {"8-bit, word length", Bytes().b({0xFF, 5, 0}).ascii("Arial").v, u"Arial"},
      {"8-bit, dword length", Bytes().b({0xFF, 0xFF, 0xFF, 2, 0, 0, 0}).ascii("ok").v, u"ok"},
      {"8-bit, empty", Bytes().b({0}).v, u""},
      {"UTF-16, word length below 255", Bytes().b({0xFF, 0xFE, 0xFF, 0xFF, 3, 0}).utf16(u"ABC").v, u"ABC"},
      {"UTF-16, dword length", Bytes().b({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}).utf16(u"Z").v, u"Z"},
  };
  for (const auto& c : cases) {
    // Starts non-empty so that the empty row proves the old text is replaced.
    CString got(u"old");
    Load(c.bytes, [&](CArchive& ar) {
      ar >> got;
      // Catches a reader that gets the right text but consumes too few bytes, which would shift
      // whatever follows in a real archive.
      EXPECT_TRUE(ar.IsBufferEmpty()) << c.what;
    });
    EXPECT_EQ(got, CString(c.want)) << c.what;
  }
}

TEST_F(ArchiveTest, ObjectRecordsUseClassTagsAndOneRunningIndex) {
  CDocument doc;
  CTestItem a(7, u"a"), b(8, u"bc");
  CFixedItem c(0x1234), d(0x5678);
  std::vector<BYTE> got = Store([&](CArchive& ar) {
    // Covers each kind of tag: a new class, a known class, a repeated object and null. The cast
    // gives the null pointer the type that selects the object operator.
    ar << &a << &b << &a << static_cast<CObject*>(nullptr) << &c << &d << &b;
  });

  // Indexes: CTestItem 1, a 2, b 3, CFixedItem 4, c 5, d 6.
  Bytes want;
  // A new class is the tag FFFF, the schema word, a name length word and the name without a
  // terminator. The class takes an index before its first object does, which is why a is 2 and not
  // 1.
  want.b({0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}).ascii("CTestItem");
  ItemRecord(want, 7, u"a");
  // 0x8001: the high bit marks a class reference and the rest is its index, here CTestItem at 1.
  // Without that bit, as in 02 00 below, the word refers to an object already in the archive.
  want.b({0x01, 0x80});
  ItemRecord(want, 8, u"bc");
  want.b({0x02, 0x00});                                                   // a again
  want.b({0x00, 0x00});                                                   // no object
  want.b({0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00}).ascii("CFixedItem").b({0x34, 0x12});
  want.b({0x04, 0x80, 0x78, 0x56});                                       // d: class 4
  want.b({0x03, 0x00});                                                   // b again
  EXPECT_EQ(got, want.v);

  // The same bytes read back give the same structure.
  std::vector<CObject*> read;
  CMemFile file(want.v.data(), static_cast<UINT>(want.v.size()));
  CArchive ar(&file, CArchive::load);
  // Set before the first read, since CTestItem copies the pointer while it is being loaded.
  ar.m_pDocument = &doc;
  for (int i = 0; i < 7; ++i) {
    CObject* p;
    ar >> p;
    read.push_back(p);
  }
  EXPECT_TRUE(ar.IsBufferEmpty());
  auto* ra = dynamic_cast<CTestItem*>(read[0]);
  auto* rb = dynamic_cast<CTestItem*>(read[1]);
  auto* rc = dynamic_cast<CFixedItem*>(read[4]);
  auto* rd = dynamic_cast<CFixedItem*>(read[5]);
  ASSERT_TRUE(ra && rb && rc && rd);
  EXPECT_EQ(read[2], read[0]);
  EXPECT_EQ(read[3], nullptr);
  EXPECT_EQ(read[6], read[1]);
  EXPECT_EQ(ra->m_n, 7);
  EXPECT_EQ(rb->m_s, u"bc");
  EXPECT_EQ(rb->m_nSchema, 1u);
  EXPECT_EQ(ra->m_pDoc, &doc);
  EXPECT_EQ(rc->m_w, 0x1234);
  EXPECT_EQ(rd->m_w, 0x5678);
  // Deletes just the four distinct objects. Entries 2 and 6 repeat earlier pointers and entry 3 is
  // null, so deleting those repeats would free an object twice.
  for (CObject* p : {read[0], read[1], read[4], read[5]}) delete p;
}

TEST_F(ArchiveTest, IndexesFrom0x7FFFUseTheLongTag) {
  // CTestItem is index 1 and its objects 2..0x7FFE; CFixedItem then becomes
  // class 0x7FFF and its first object 0x8000.
  std::vector<std::unique_ptr<CTestItem>> items;
  // Starting at 2 makes each item's number equal to its archive index, so the last one, 0x7FFE,
  // can be checked by value after loading.
  for (int i = 2; i <= 0x7FFE; ++i) items.push_back(std::make_unique<CTestItem>(i, CString()));
  CFixedItem f1(1), f2(2);
  std::vector<BYTE> got = Store([&](CArchive& ar) {
    for (auto& p : items) ar << p.get();
    ar << &f1 << &f2 << &f1 << items.back().get();
  });
  Bytes tail;
  tail.b({0xFF, 0xFF, 0, 0, 0x0A, 0}).ascii("CFixedItem").b({1, 0});  // f1, new class
  // Short tags end at 0x7FFE, because the word 0x7FFF announces a dword tag. The class bit moves
  // to the top of that dword: class 0x7FFF becomes 0x80007FFF, stored as FF 7F 00 80. An object
  // reference leaves the bit clear, so f1 is 0x00008000.
  tail.b({0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80, 2, 0});                 // f2: class 0x7FFF
  tail.b({0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00});                       // f1 again: object 0x8000
  tail.b({0xFE, 0x7F});                                               // last item: object 0x7FFE
  ASSERT_GT(got.size(), tail.v.size());
  EXPECT_EQ(std::vector<BYTE>(got.end() - static_cast<long>(tail.v.size()), got.end()), tail.v);

  Load(got, [&](CArchive& ar) {
    std::vector<CObject*> read;
    for (size_t i = 0; i < items.size() + 4; ++i) {
      CObject* p;
      ar >> p;
      read.push_back(p);
    }
    size_t n = items.size();
    EXPECT_EQ(static_cast<CTestItem*>(read[n - 1])->m_n, 0x7FFE);
    EXPECT_EQ(static_cast<CFixedItem*>(read[n + 1])->m_w, 2);
    EXPECT_EQ(read[n + 2], read[n]);
    EXPECT_EQ(read[n + 3], read[n - 1]);
    // The first n + 2 entries are distinct objects; the last two are references back to f1 and the
    // last item.
    for (size_t i = 0; i < n + 2; ++i) delete read[i];
  });
}

TEST_F(ArchiveTest, CollectionsStoreACountThenTheElements) {
  CObList list;
  CTestItem a(1, u"x"), b(2, u"y");
  // The collections hold plain pointers and do not delete their elements, so stack objects may be
  // added here, and lists that were loaded have to be emptied by hand.
  list.AddTail(&a);
  list.AddTail(&b);
  CByteArray bytes;
  for (BYTE x : {0x10, 0x20, 0x30}) bytes.Add(x);
  CObArray array;
  array.Add(nullptr);
  array.Add(&a);
  std::vector<BYTE> got = Store([&](CArchive& ar) {
    list.Serialize(ar);
    bytes.Serialize(ar);
    array.Serialize(ar);
  });
  Bytes want;
  // The count word comes first, then ordinary object records. The index runs on across the three
  // collections, which is why the array can refer to an object the list wrote.
  want.b({2, 0, 0xFF, 0xFF, 1, 0, 9, 0}).ascii("CTestItem");
  ItemRecord(want, 1, u"x").b({0x01, 0x80});
  ItemRecord(want, 2, u"y");
  want.b({3, 0, 0x10, 0x20, 0x30});
  want.b({2, 0, 0, 0, 2, 0});  // NULL, then a reference to a (index 2)
  EXPECT_EQ(got, want.v);

  // Read back the list and the byte array; the array would give a second owner to a.
  Load(got, [&](CArchive& ar) {
    CObList l;
    CByteArray ba;
    // A leftover element shows that loading replaces the contents instead of appending to them.
    ba.Add(0x99);
    l.Serialize(ar);
    ba.Serialize(ar);
    ASSERT_EQ(l.GetCount(), 2);
    EXPECT_EQ(static_cast<CTestItem*>(l.GetHead())->m_s, u"x");
    EXPECT_EQ(static_cast<CTestItem*>(l.GetTail())->m_n, 2);
    EXPECT_EQ(ba.vec(), (std::vector<BYTE>{0x10, 0x20, 0x30}));
    for (CObject* p : l) delete p;
  });
}

TEST_F(ArchiveTest, SchemaIsAnsweredOncePerObjectAndSurvivesNestedObjects) {
  // A schema-0 CTestItem record has no text; the class reads it in its old form.
  Bytes old;
  old.b({0xFF, 0xFF, 0, 0, 9, 0}).ascii("CTestItem").b({5, 0, 0, 0});
  Load(old.v, [](CArchive& ar) {
    CTestItem* p;
    ar >> p;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nSchema, 0u);
    EXPECT_EQ(p->m_n, 5);
    EXPECT_TRUE(p->m_s.IsEmpty());
    // The object's own Serialize already took the answer, so nothing is left for a second
    // question.
    EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
    delete p;
  });

  Bytes cls;
  // Just a class tag with schema 3 and no object. ReadClass accepts it because the class is
  // versionable, and leaves the number for the first caller that asks.
  cls.b({0xFF, 0xFF, 3, 0, 9, 0}).ascii("CTestItem");
  Load(cls.v, [](CArchive& ar) {
    EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CTestItem)), RUNTIME_CLASS(CTestItem));
    EXPECT_EQ(ar.GetObjectSchema(), 3u);
    EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
  });

  auto* holder = new CHolder;
  holder->m_pChild = new CTestItem(3, u"c");
  holder->m_n = 9;
  std::vector<BYTE> data = Store([&](CArchive& ar) { ar << holder; });
  delete holder;
  Load(data, [](CArchive& ar) {
    CHolder* h;
    ar >> h;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->m_nSchema, 2u);  // its own, not its child's
    EXPECT_EQ(h->m_n, 9);
    ASSERT_NE(dynamic_cast<CTestItem*>(h->m_pChild), nullptr);
    EXPECT_EQ(static_cast<CTestItem*>(h->m_pChild)->m_s, u"c");
    delete h;
  });
}

// ---------------------------------------------------------------------------
// Hostile data

TEST_F(ArchiveTest, DamagedObjectListsThrowTheRightCauseWithoutLeaks) {
  // Takes the bytes by value and appends one whole item, giving class index 1 and object index 2.
  // The rows that use it declare a count of 2, so the fault lies in the second entry: 0x8002 names
  // an object as a class, and 0x0001 names a class as an object.
  auto item = [](Bytes b) {
    b.b({0xFF, 0xFF, 1, 0, 9, 0}).ascii("CTestItem");
    ItemRecord(b, 1, u"a");
    return b;
  };
  Bytes deep;
  // One holder whose child is a holder, and so on: 1 defined plus 300 by class tag, ended by a
  // null child and 301 zero ints for the m_n fields. The record is complete, so the expected
  // failure has to come from the nesting depth and not from running out of data.
  deep.b({1, 0, 0xFF, 0xFF, 2, 0, 7, 0}).ascii("CHolder");
  for (int i = 0; i < 300; ++i) deep.b({0x01, 0x80});
  deep.b({0, 0}).fill(4 * 301, 0);

  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    int cause;
  };
  // Each row begins with the list's count, because the bytes go through CObList::Serialize. A
  // reference to an object read earlier is valid for a plain pointer read, but is badIndex in a
  // list, where the same object would be deleted twice.
  const Case cases[] = {
      {"record cut short", Bytes().b({1, 0, 0xFF, 0xFF, 1, 0, 9, 0}).ascii("CTestItem").b({7, 0}).v,
       CArchiveException::endOfFile},
      {"huge count", Bytes().b({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).v, CArchiveException::endOfFile},
      {"count beyond the data", Bytes().b({3, 0, 0, 0}).v, CArchiveException::endOfFile},
      {"count cut short", Bytes().b({0xFF, 0xFF, 0x01}).v, CArchiveException::endOfFile},
      {"unknown class", Bytes().b({1, 0, 0xFF, 0xFF, 1, 0, 5, 0}).ascii("CNope").v, CArchiveException::badClass},
      {"empty class name", Bytes().b({1, 0, 0xFF, 0xFF, 1, 0, 0, 0}).v, CArchiveException::badClass},
      {"class name too long", Bytes().b({1, 0, 0xFF, 0xFF, 1, 0, 0xE8, 0x03}).fill(1000, 'A').v,
       CArchiveException::badClass},
      {"class name with NUL", Bytes().b({1, 0, 0xFF, 0xFF, 1, 0, 10, 0}).ascii("CTestItem").b({0}).v,
       CArchiveException::badClass},
      {"class not serialisable", Bytes().b({1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 6, 0}).ascii("CPlain").v,
       CArchiveException::badClass},
      {"class index never defined", Bytes().b({1, 0, 0x05, 0x80}).v, CArchiveException::badIndex},
      {"class index 0", Bytes().b({1, 0, 0x00, 0x80}).v, CArchiveException::badIndex},
      {"class index naming an object", item(Bytes().b({2, 0})).b({0x02, 0x80}).v, CArchiveException::badIndex},
      {"object index never defined", Bytes().b({1, 0, 0x09, 0x00}).v, CArchiveException::badIndex},
      {"object index naming a class", item(Bytes().b({2, 0})).b({0x01, 0x00}).v, CArchiveException::badIndex},
      {"same object twice in a list", item(Bytes().b({2, 0})).b({0x02, 0x00}).v, CArchiveException::badIndex},
      {"long object tag out of range", Bytes().b({1, 0, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F}).v,
       CArchiveException::badIndex},
      {"long class tag never defined", Bytes().b({1, 0, 0xFF, 0x7F, 0x09, 0x00, 0x00, 0x80}).v,
       CArchiveException::badIndex},
      {"fixed schema mismatch", Bytes().b({1, 0, 0xFF, 0xFF, 3, 0, 10, 0}).ascii("CFixedItem").b({1, 0}).v,
       CArchiveException::badSchema},
      {"newer schema refused by the class",
       Bytes().b({1, 0, 0xFF, 0xFF, 5, 0, 9, 0}).ascii("CTestItem").b({1, 0, 0, 0}).v,
       CArchiveException::badSchema},
      {"string longer than the data",
       Bytes().b({1, 0, 0xFF, 0xFF, 1, 0, 9, 0}).ascii("CTestItem").b({1, 0, 0, 0}).b(
           {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).v,
       CArchiveException::endOfFile},
      {"8-bit string longer than the data",
       Bytes().b({1, 0, 0xFF, 0xFF, 1, 0, 9, 0}).ascii("CTestItem").b({1, 0, 0, 0, 0xC8, 0x41}).v,
       CArchiveException::endOfFile},
      {"objects nested without end", deep.v, CArchiveException::genericException},
  };
  for (const auto& c : cases) {
    CMemFile file(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
    CArchive ar(&file, CArchive::load);
    CObList list;
    // Stays -1 if nothing was thrown, so a row that loads without an error fails the comparison.
    int cause = -1;
    CString message;
    try {
      list.Serialize(ar);
    } catch (const CArchiveException& e) {
      cause = e.m_cause;
      message = e.GetErrorMessage();
    }
    for (CObject* p : list) delete p;  // what was read before the fault, as a document does
    EXPECT_EQ(cause, c.cause) << c.what;
    EXPECT_FALSE(message.IsEmpty()) << c.what;
    // Checked for each row, so a leak is reported against the data that caused it and not just at
    // the end of the test.
    EXPECT_EQ(CTestItem::s_live, 0) << c.what;
  }
}

TEST_F(ArchiveTest, TypedReadsRefuseOtherClasses) {
  CTestItem a(1, u"a");
  std::vector<BYTE> data = Store([&](CArchive& ar) { ar << &a << &a; });
  Load(data, [](CArchive& ar) {
    CFixedItem* f = nullptr;
    try {
      // The stored class is compared with the one asked for, and the error message names the class
      // found in the data.
      ar >> f;
      FAIL() << "a CTestItem record was read as CFixedItem";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::badClass);
      EXPECT_NE(e.GetErrorMessage().Find(u"CTestItem"), -1);
    }
  });
}

TEST_F(ArchiveTest, MisuseThrowsArchiveExceptions) {
  CMemFile file;
  CArchive out(&file, CArchive::store);
  int v = 0;
  EXPECT_THROW(out >> v, CArchiveException);
  CPlain plain;
  try {
    out << &plain;
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badClass);
  }
  out.Close();

  // Six bytes hold one int and half of another, so the first read succeeds and the second meets
  // the end. Reading 0x04030201 after the rejected write also shows that the write did not move
  // the position.
  CMemFile data(reinterpret_cast<const BYTE*>("\x01\x02\x03\x04\x05\x06"), 6);
  CArchive in(&data, CArchive::load);
  try {
    in << 1;
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
  }
  int x;
  in >> x;
  EXPECT_EQ(x, 0x04030201);
  try {
    in >> x;
    FAIL();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
  }
}

// ---------------------------------------------------------------------------
// Over real files

TEST_F(ArchiveTest, RoundTripThroughAFileWithSmallBuffers) {
  const std::string dir = environment::MakeTestFolder("archive_test");
  CString path = CString::FromUtf8(std::string(dir) + "/doc.qfb");
  // Besides empty and two-byte text, this covers a character outside the basic plane, which takes
  // two UTF-16 units, and a string of 10000 bytes.
  const CString texts[] = {CString(), CString(u"\u4E2D\u6587"), CString::FromUtf8("\xF0\x9F\x98\x80"),
                           CString(u'y', 5000)};
  {
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    // With 128 bytes of buffer, values and strings straddle refills, and the longest string is
    // many times the buffer size.
    CArchive ar(&file, CArchive::store, 128);
    CObList list;
    for (int i = 0; i < 50; ++i) list.AddTail(new CTestItem(i, CString::Formatted(u"item %d", i)));
    ar << BYTE(1) << WORD(2) << -3 << DWORD(4) << 5.5f << -6.25 << LONGLONG(-7) << CRect(1, 2, 3, 4);
    for (const CString& s : texts) ar << s;
    list.Serialize(ar);
    ar.WriteCount(70000);
    // The archive is closed before its file, since closing writes out what is still buffered. The
    // items are deleted afterwards because the list does not own them.
    ar.Close();
    file.Close();
    for (CObject* p : list) delete p;
  }
  {
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load, 128);
    BYTE b;
    WORD w;
    int i;
    DWORD d;
    float f;
    double g;
    LONGLONG ll;
    CRect r;
    // The format stores no types for scalars, so this order and these types must mirror the
    // writing line exactly.
    ar >> b >> w >> i >> d >> f >> g >> ll >> r;
    EXPECT_EQ(b, 1);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(i, -3);
    EXPECT_EQ(d, 4u);
    EXPECT_EQ(f, 5.5f);
    EXPECT_EQ(g, -6.25);
    EXPECT_EQ(ll, -7);
    EXPECT_EQ(r, CRect(1, 2, 3, 4));
    for (const CString& s : texts) {
      CString got;
      ar >> got;
      EXPECT_EQ(got, s);
    }
    CObList list;
    list.Serialize(ar);
    ASSERT_EQ(list.GetCount(), 50);
    EXPECT_EQ(static_cast<CTestItem*>(list.GetTail())->m_s, u"item 49");
    EXPECT_EQ(ar.ReadCount(), 70000u);
    for (CObject* p : list) delete p;
    // Closing a loading archive leaves the file just after the last byte read.
    ar.Close();
    EXPECT_EQ(file.GetPosition(), file.GetLength());
  }
  // Comes after both blocks, when the files are closed; some platforms will not delete an open
  // file.
  std::filesystem::remove_all(dir);
}

TEST_F(ArchiveTest, ClosingALoadingArchiveGivesBackTheReadAhead) {
  std::vector<BYTE> data(100, 0x11);
  CMemFile file(data.data(), 100);
  CArchive ar(&file, CArchive::load);
  int v;
  ar >> v;
  ar.Close();
  // The archive may have buffered far more than the 4 bytes of the int. Closing moves the file
  // back to the logical position, so another reader can continue from there.
  EXPECT_EQ(file.GetPosition(), 4u);
}

TEST_F(ArchiveTest, MapsAreStoredInHashOrderAndReadInFileOrder) {
  // Integer keys hash to (key >> 4) % 17: 300 and 16 and 288 share bucket 1
  // (newest first), 100 is in bucket 6.
  CMap<int, int, CString, const CString&> names;
  names.SetAt(100, u"a");
  names.SetAt(16, u"b");
  names.SetAt(300, u"c");
  names.SetAt(288, u"d");
  std::vector<BYTE> got = Store([&](CArchive& ar) { names.Serialize(ar); });
  Bytes want;
  want.b({4, 0});
  for (auto [key, text] : {std::pair{288, u"d"}, {300, u"c"}, {16, u"b"}, {100, u"a"}}) {
    // The two zero bytes hold because the keys are below 65536: 300 is 2C 01 00 00.
    want.b({key & 0xFF, key >> 8, 0, 0, 0xFF, 0xFE, 0xFF, 1}).utf16(text);
  }
  EXPECT_EQ(got, want.v);

  struct Record {
    int a[5];
  };
  static_assert(sizeof(Record) == 20);
  // A plain struct without its own serialisation is stored as its raw bytes. After the 2-byte
  // count and 4-byte key the value starts at offset 6, so a[4] is at 6 + 16 = 22.
  CMap<int, int, Record, const Record&> records;
  records.SetAt(7, Record{{1, 2, 3, 4, 5}});
  std::vector<BYTE> raw = Store([&](CArchive& ar) { records.Serialize(ar); });
  ASSERT_EQ(raw.size(), 2u + 4 + 20);
  EXPECT_EQ(raw[6], 1);
  EXPECT_EQ(raw[22], 5);

  Load(got, [](CArchive& ar) {
    CMap<int, int, CString, const CString&> back;
    back.Serialize(ar);
    EXPECT_EQ(back.GetCount(), 4);
    CString v;
    EXPECT_TRUE(back.Lookup(288, v));
    EXPECT_EQ(v, u"d");
  });
  // Count 0x0FFFFFFF followed by a single key and no value. Loading must fail on the lack of data,
  // and the map must stay empty, without a half-read entry.
  Load(Bytes().b({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 1, 0, 0, 0}).v, [](CArchive& ar) {
    CMap<int, int, Record, const Record&> back;
    try {
      back.Serialize(ar);
      FAIL() << "a count far beyond the data was accepted";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_EQ(back.GetCount(), 0);
  });
}

TEST_F(ArchiveTest, EveryTruncationAndRandomDamageIsRefusedCleanly) {
  // A list of items, holders with nested items, repeated classes and texts.
  std::vector<BYTE> good;
  {
    CObList list;
    for (int i = 0; i < 6; ++i) {
      if (i % 2) {
        auto* h = new CHolder;
        h->m_pChild = new CTestItem(i, CString::Formatted(u"child %d", i));
        list.AddTail(h);
      } else {
        // The texts have 0, 200 and 400 characters, so the truncations cut through both the
        // one-byte and the word length forms.
        list.AddTail(new CTestItem(i, CString(u'\u4E2D', i * 100)));
      }
    }
    list.AddTail(new CFixedItem(3));
    good = Store([&](CArchive& ar) { list.Serialize(ar); });
    for (CObject* p : list) delete p;
  }
  // TRUE when the archive was refused.
  auto read = [](const std::vector<BYTE>& data) {
    CMemFile file(data.data(), static_cast<UINT>(data.size()));
    CArchive ar(&file, CArchive::load);
    CObList list;
    bool refused = false;
    try {
      list.Serialize(ar);
    } catch (const CArchiveException&) {
      refused = true;
    }
    for (CObject* p : list) delete p;
    return refused;
  };
  // Control case: the undamaged bytes must load, or the refusals below would prove nothing.
  EXPECT_FALSE(read(good));
  // Each proper prefix has to be refused, including the empty one, because the count at the front
  // promises more than a cut archive holds.
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_TRUE(read(std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(n)))) << "cut at " << n;
    ASSERT_EQ(CTestItem::s_live, 0) << "cut at " << n;
  }
  // A fixed seed repeats the same damage on each run, so a reported round can be reproduced. The
  // unsigned arithmetic wraps by definition.
  unsigned seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 3000; ++round) {
    std::vector<BYTE> bad = good;
    // Changes 1 to 4 bytes per round. The shifts skip the low bits of the generator, which repeat
    // after short periods. The right-hand side is evaluated first, so the new value is drawn
    // before its position.
    for (int k = 0; k < 1 + round % 4; ++k) bad[(next() >> 8) % bad.size()] = static_cast<BYTE>(next() >> 16);
    // The result is ignored because damage can leave a valid archive, for example when it alters
    // one character of a text. What counts is that no other exception escapes and that no object
    // is left over.
    read(bad);
    ASSERT_EQ(CTestItem::s_live, 0) << "round " << round;
  }
}
