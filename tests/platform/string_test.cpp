/*
 * Runs small checks of the string, rectangle, random number and collection types against literal
 * expected results. The table-style tests build rows of input and wanted text, then compare them
 * in one loop, which prints the failing row. The list tests go further: one drives a long mixed
 * run of edits on the list and on a std::list in step and compares the two, and one makes element
 * copies throw between successful adds. The tests share no objects, but the random number test
 * must seed before it draws, as the seed outlives a call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Core.h"

TEST(CStringFormat, WindowsWideRules) {
  CString name(u"AND");
  struct Case {
    CString got;
    const char16_t* want;
  };
  // Plain %s takes wide text here and %hs narrow text, while %d and %x read 32 bits: 4294967296 +
  // 5 is 2^32 + 5, so %d prints 5 and %lld the full number. %c accepts a whole UTF-16 unit such as
  // 0x4E2D.
  const Case cases[] = {
      {CString::Formatted(u"B%d%s", 3, name), u"B3AND"},
      {CString::Formatted(u"%ls-%s", u"x", CString(u"y")), u"x-y"},
      {CString::Formatted(u"%02d:%02d", 5, 7), u"05:07"},
      {CString::Formatted(u"%6ld|", 42L), u"    42|"},
      {CString::Formatted(u"%-6d|", 42), u"42    |"},
      {CString::Formatted(u"%5.2f", 3.14159), u" 3.14"},
      {CString::Formatted(u"0x%04X", 0xBEEF), u"0xBEEF"},
      {CString::Formatted(u"%x", -1), u"ffffffff"},
      {CString::Formatted(u"%d", 4294967296LL + 5), u"5"},
      {CString::Formatted(u"%lld", 4294967296LL + 5), u"4294967301"},
      {CString::Formatted(u"%c%c", u'A', 0x4E2D), u"A\u4E2D"},
      {CString::Formatted(u"100%%"), u"100%"},
      {CString::Formatted(u"%hs", "narrow"), u"narrow"},
      {CString::Formatted(u"%*d", 4, 7), u"   7"},
      {CString::Formatted(u"%d", -32767), u"-32767"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, CString(c.want)) << c.got.ToUtf8();
}

TEST(CString, LengthsCountUtf16Units) {
  // Six of the eight bytes lie outside the basic "a" and the emoji's first byte, yet the length is
  // 1 + 1 + 2 = 4, since U+1F600 needs a surrogate pair.
  CString s = CString::FromUtf8("a\xE4\xB8\xAD\xF0\x9F\x98\x80");  // a, U+4E2D, U+1F600
  EXPECT_EQ(s.GetLength(), 4);
  EXPECT_EQ(s.ToUtf8(), "a\xE4\xB8\xAD\xF0\x9F\x98\x80");
}

TEST(CString, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    const char* utf8;
    const char16_t* want;
  };
  // In these rows each rejected byte gives its own U+FFFD, not one per sequence: the cut-short E4
  // B8 gives two, and F4 90 80 80 gives four.
  const Case cases[] = {
      {"a\xC0\xAF", u"a\uFFFD\uFFFD"},                          // overlong "/"
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},                // overlong, three bytes
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},                // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},      // beyond U+10FFFF
      {"\xF7\xBF\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xE4\xB8", u"\uFFFD\uFFFD"},                            // cut short
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},                   // U+10FFFF itself is fine
  };
  for (const auto& c : cases) EXPECT_EQ(CString::FromUtf8(c.utf8), CString(c.want)) << c.utf8;
}

TEST(CString, EditingOperations) {
  CString s(u"  Hello World  ");
  s.Trim();
  EXPECT_EQ(s, u"Hello World");
  EXPECT_EQ(s.Find(u'o'), 4);
  EXPECT_EQ(s.Find(u"World"), 6);
  EXPECT_EQ(s.ReverseFind(u'o'), 7);
  EXPECT_EQ(s.Left(5), u"Hello");
  EXPECT_EQ(s.Right(5), u"World");
  EXPECT_EQ(s.Mid(6, 100), u"World");
  EXPECT_EQ(s.Mid(50), u"");
  EXPECT_EQ(s.Replace(u"o", u"0"), 2);
  EXPECT_EQ(s, u"Hell0 W0rld");
  s.Delete(0, 100);
  EXPECT_TRUE(s.IsEmpty());
  CString t(u"abc");
  t.MakeUpper();
  EXPECT_EQ(t, u"ABC");
  EXPECT_EQ(t.CompareNoCase(u"aBc"), 0);
  // Tokenize carries its place in pos, so the calls must run in order. The empty field between the
  // two commas is skipped, so the third call gives "c"; the fourth finds nothing, returns empty
  // text and sets pos to -1.
  int pos = 0;
  CString line(u"a,b,,c");
  EXPECT_EQ(line.Tokenize(u",", pos), u"a");
  EXPECT_EQ(line.Tokenize(u",", pos), u"b");
  EXPECT_EQ(line.Tokenize(u",", pos), u"c");
  EXPECT_EQ(line.Tokenize(u",", pos), u"");
  EXPECT_EQ(pos, -1);
}

TEST(Geometry, Win32RectSemantics) {
  CRect r(0, 0, 10, 10);
  EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
  EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));
  EXPECT_FALSE(r.PtInRect(CPoint(5, 10)));
  // Right and bottom edges are exclusive, so rectangles that share only x = 10 do not intersect,
  // and the result is set to null.
  CRect touching(10, 0, 20, 10), out;
  EXPECT_FALSE(out.IntersectRect(r, touching));
  EXPECT_TRUE(out.IsRectNull());
  EXPECT_TRUE(out.IntersectRect(r, CRect(5, 5, 15, 15)));
  EXPECT_EQ(out, CRect(5, 5, 10, 10));
  CRect u;
  // The empty rectangle is ignored; counting its (0, 0) corner would stretch the union to start
  // there.
  u.UnionRect(CRect(), CRect(1, 2, 3, 4));
  EXPECT_EQ(u, CRect(1, 2, 3, 4));
}

TEST(Random, ClassicSequence) {
  CrtSrand(1);
  EXPECT_EQ(CrtRand(), 41);
  EXPECT_EQ(CrtRand(), 18467);
  EXPECT_EQ(CrtRand(), 6334);
  CrtSrand(1);
  EXPECT_EQ(CrtRand(), 41);
}

TEST(Collections, ListPositionsAndMapOrder) {
  CObList list;
  struct Item : CObject { int v; explicit Item(int x) : v(x) {} };
  Item a(1), b(2), c(3);
  list.AddTail(&a);
  list.AddTail(&c);
  POSITION pc = list.Find(&c);
  list.InsertBefore(pc, &b);
  std::vector<int> got;
  // GetNext returns the element at p and moves p on; p turns null after the last one, which ends
  // the loop.
  for (POSITION p = list.GetHeadPosition(); p;) got.push_back(static_cast<Item*>(list.GetNext(p))->v);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
  list.RemoveAt(list.FindIndex(1));
  EXPECT_EQ(list.GetCount(), 2);

  CMap<int, int, CString, const CString&> map;
  for (int k : {100, 300, 116, 4000}) map.SetAt(k, CString::Formatted(u"%d", k));
  CString v;
  EXPECT_TRUE(map.Lookup(116, v));
  EXPECT_EQ(v, u"116");
  EXPECT_FALSE(map.Lookup(117, v));
  int seen = 0;
  for (POSITION p = map.GetStartPosition(); p;) {
    int k;
    map.GetNextAssoc(p, k, v);
    ++seen;
  }
  EXPECT_EQ(seen, 4);
  EXPECT_TRUE(map.RemoveKey(300));
  EXPECT_EQ(map.GetCount(), 3);
}

TEST(Collections, ListsAndMapsCopyThemselves) {
  CList<int, int> list;
  list.AddTail(1);
  list.AddTail(2);
  // Appending a list to itself must stop at the elements it had at the start: 1,2 becomes 1,2,1,2,
  // and AddHead then doubles that to eight, still in order.
  list.AddTail(&list);
  list.AddHead(&list);
  std::vector<int> got;
  for (int v : list) got.push_back(v);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}));

  CMap<int, int, int, int> map;
  map.SetAt(1, 10);
  // Copying onto itself must not empty the map before reading it.
  map.CopyFrom(map);
  EXPECT_EQ(map.GetCount(), 1);
}

// Nodes are taken from blocks and reused after a removal: a long run of adds,
// removals and inserts of heap-held strings must match a plain list, and a
// list emptied by RemoveAll must work as a new one.
TEST(Collections, ListReusesRemovedNodesInOrder) {
  CList<CString, const CString&> list;
  std::list<std::u16string> model;
  auto text = [](int i) { return CString::Formatted(u"element number %d, long enough for the heap", i); };
  auto same = [&] {
    std::vector<std::u16string> got;
    for (const CString& s : list) got.emplace_back(s.GetString());
    return list.GetCount() == static_cast<int>(model.size()) &&
           std::equal(got.begin(), got.end(), model.begin(), model.end());
  };
  // The second round starts from the list that RemoveAll emptied.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 1500; ++i) {
      if (i % 3 == 0) {
        list.AddHead(text(i));
        model.emplace_front(text(i).GetString());
      } else {
        list.AddTail(text(i));
        model.emplace_back(text(i).GetString());
      }
    }
    // Every other element goes; the freed nodes take inserts before and after.
    POSITION p = list.GetHeadPosition();
    auto m = model.begin();
    for (int i = 0; p; ++i) {
      POSITION here = p;
      // Step on before touching here: removal ends that node, and p already at the next original
      // element means the inserted ones are not visited.
      list.GetNext(p);
      if (i % 2 == 0) {
        list.RemoveAt(here);
        m = model.erase(m);
      } else if (i % 5 == 1) {
        list.InsertBefore(here, text(-i));
        model.insert(m, text(-i).GetString());
        list.InsertAfter(here, text(-i - 1));
        ++m;
        m = model.insert(m, text(-i - 1).GetString());
        ++m;
      } else {
        ++m;
      }
    }
    ASSERT_TRUE(same()) << "round " << round;
    // 1500 elements less 750 removed plus 300 inserted leave 1050, so 950 come off the tail.
    while (list.GetCount() > 100) {
      list.RemoveTail();
      model.pop_back();
    }
    ASSERT_TRUE(same()) << "round " << round;
    list.RemoveAll();
    model.clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
  }
}

// An element whose copy throws leaves the list as it was, and usable.
TEST(Collections, ListKeepsItsNodesWhenAnElementCopyThrows) {
  struct Fragile {
    int v = 0;
    bool bThrow = false;
    Fragile(int x, bool b) : v(x), bThrow(b) {}
    // Throws only when the source is marked, and leaves the new object's own flag false, so a
    // stored element can be copied again.
    Fragile(const Fragile& o) : v(o.v) {
      if (o.bThrow) throw std::runtime_error("copy");
    }
    Fragile& operator=(const Fragile&) = default;
  };
  CList<Fragile, const Fragile&> list;
  for (int i = 0; i < 20; ++i) {
    list.AddTail(Fragile(i, false));
    // A failed add follows each good one, so the next add runs on a list that has just seen a
    // throw; a leaked-in element would show as 100 or more.
    EXPECT_THROW(list.AddTail(Fragile(100 + i, true)), std::runtime_error);
  }
  std::vector<int> got;
  for (const Fragile& f : list) got.push_back(f.v);
  std::vector<int> want(20);
  std::iota(want.begin(), want.end(), 0);
  EXPECT_EQ(got, want);
}
