// Run-time classes, the array classes, the local clock, the shared random
// generator and the colour and point helpers of the platform core.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/Core.h"

namespace {

// CShape, CSquare and CUnlisted form a small tree: the second argument of each IMPLEMENT_DYNCREATE
// names the base that IsKindOf climbs to. CShape leaves m_nSides at 0 and CSquare's constructor
// sets 4, so the count shows which constructor ran.
class CShape : public CObject {
  DECLARE_DYNCREATE(CShape)
 public:
  int m_nSides = 0;
};
IMPLEMENT_DYNCREATE(CShape, CObject)

class CSquare : public CShape {
  DECLARE_DYNCREATE(CSquare)
 public:
  CSquare() { m_nSides = 4; }
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

// Known by its class record but never registered for creation by name.
class CUnlisted : public CShape {
  DECLARE_DYNCREATE(CUnlisted)
};
IMPLEMENT_DYNCREATE(CUnlisted, CShape)

template <class A>
std::vector<int> Values(const A& a) {
  // Elements are read through GetSize and GetAt and cast to int, so a whole array can be compared
  // with one expected vector.
  std::vector<int> v;
  for (int i = 0; i < a.GetSize(); ++i) v.push_back(static_cast<int>(a.GetAt(i)));
  return v;
}

}  // namespace

TEST(RuntimeClass, KindOfFollowsTheBaseChain) {
  CSquare square;
  CShape shape;
  EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CSquare)));
  EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CSquare)));
  // CUnlisted shares the base CShape but is a sibling, so it is not on the chain of CSquare.
  EXPECT_FALSE(square.IsKindOf(RUNTIME_CLASS(CUnlisted)));
  EXPECT_STREQ(square.GetRuntimeClass()->m_lpszClassName, "CSquare");
  EXPECT_FALSE(square.IsSerializable());
}

TEST(RuntimeClass, CreationByRegisteredName) {
  RegisterRuntimeClass(RUNTIME_CLASS(CShape));
  RegisterRuntimeClass(RUNTIME_CLASS(CSquare));
  RegisterRuntimeClass(RUNTIME_CLASS(CSquare));  // twice is harmless
  RegisterRuntimeClass(nullptr);

  const CRuntimeClass* cls = CRuntimeClass::FromName(CString(u"CSquare"));
  // Pointers are compared: the lookup must give the class's own record. It is an ASSERT because
  // cls is dereferenced next.
  ASSERT_EQ(cls, RUNTIME_CLASS(CSquare));
  // The caller owns the object CreateObject returns, hence the unique_ptr.
  std::unique_ptr<CObject> obj(cls->CreateObject());
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CSquare)));
  EXPECT_EQ(static_cast<CSquare*>(obj.get())->m_nSides, 4);

  EXPECT_EQ(CRuntimeClass::FromName("CUnlisted"), nullptr);
  // The name must match exactly; a trailing space is not trimmed.
  EXPECT_EQ(CRuntimeClass::FromName("CSquare "), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(static_cast<const char*>(nullptr)), nullptr);
  // A class record without a creator makes nothing.
  EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

TEST(Arrays, GrowInsertAndRemove) {
  CUIntArray a;
  a.SetAtGrow(3, 7);  // the gap is filled with zeros
  EXPECT_EQ(Values(a), (std::vector<int>{0, 0, 0, 7}));
  // Arguments are index, value, count: two fives go in at 1, and the old elements 1 to 3 move to 3
  // to 5.
  a.InsertAt(1, 5, 2);
  EXPECT_EQ(Values(a), (std::vector<int>{0, 5, 5, 0, 0, 7}));
  // With size 6, slots 6 and 7 are filled with zeros and the 9 lands at index 8, giving size 9.
  a.InsertAt(8, 9);  // past the end: grows first
  EXPECT_EQ(Values(a), (std::vector<int>{0, 5, 5, 0, 0, 7, 0, 0, 9}));
  a.RemoveAt(6, 100);  // the count is cut at the end
  EXPECT_EQ(Values(a), (std::vector<int>{0, 5, 5, 0, 0, 7}));
  // Valid indexes are 0 to 5 here, so removing at -1 or at 6 changes nothing.
  a.RemoveAt(-1);
  a.RemoveAt(6);
  EXPECT_EQ(a.GetSize(), 6);
  EXPECT_EQ(a.GetUpperBound(), 5);

  CUIntArray b;
  b.Add(1);
  // Append returns the index of the first element it added: b held one element, so 1, and its size
  // becomes 1 + 6 = 7.
  EXPECT_EQ(b.Append(a), 1);
  EXPECT_EQ(b.GetSize(), 7);
  // Copy replaces the contents instead of adding to them, so the size drops from 7 to 6.
  b.Copy(a);
  EXPECT_EQ(Values(b), Values(a));
  b.SetSize(2);
  EXPECT_EQ(Values(b), (std::vector<int>{0, 5}));
  b.SetSize(-1);
  EXPECT_TRUE(b.IsEmpty());
}

TEST(Arrays, ElementTypesKeepTheirWidth) {
  CByteArray bytes;
  bytes.Add(static_cast<BYTE>(0x1FF));
  EXPECT_EQ(bytes[0], 0xFF);
  bytes.SetSize(960);
  EXPECT_EQ(bytes.GetSize(), 960);
  EXPECT_EQ(bytes[959], 0);

  int x = 1, y = 2;
  CPtrArray ptrs;
  ptrs.Add(&x);
  ptrs.Add(&y);
  EXPECT_EQ(*static_cast<int*>(ptrs[1]), 2);

  CShape s1, s2;
  CObArray obs;
  obs.Add(&s1);
  obs.InsertAt(0, &s2);
  EXPECT_EQ(obs[0], &s2);
  EXPECT_EQ(obs[1], &s1);

  CArray<double, double> values;
  values.SetSize(32);
  values[31] = 2.5;
  CArray<double, double> copy(values);
  values[31] = 0;
  EXPECT_DOUBLE_EQ(copy[31], 2.5);
}

TEST(LocalTime, FieldsAgreeWithTheCalendar) {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  EXPECT_GE(st.wYear, 2020);
  EXPECT_GE(st.wMonth, 1);
  EXPECT_LE(st.wMonth, 12);
  EXPECT_LE(st.wSecond, 59);
  EXPECT_LE(st.wMilliseconds, 999);
  // The day of week is the one of the date itself.
  std::tm tm{};
  tm.tm_year = st.wYear - 1900;
  tm.tm_mon = st.wMonth - 1;
  tm.tm_mday = st.wDay;
  // Noon keeps the date clear of clock changes around midnight, and tm_isdst -1 lets mktime work
  // out daylight saving. mktime then fills in tm_wday from the date.
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  ASSERT_NE(std::mktime(&tm), static_cast<std::time_t>(-1));
  EXPECT_EQ(st.wDayOfWeek, tm.tm_wday);

  // The day of week comes before the day: this is Thursday (4, counting from Sunday as 0), 29
  // February 2024.
  const SYSTEMTIME fixed = {2024, 2, 4, 29, 23, 59, 59, 999};
  SetLocalTimeSource([fixed](SYSTEMTIME* out) { *out = fixed; });
  GetLocalTime(&st);
  // The source is shared by the program, so the real clock is put back before anything is checked.
  SetLocalTimeSource(nullptr);
  EXPECT_EQ(st, fixed);
  GetLocalTime(nullptr);  // ignored
  GetLocalTime(&st);
  EXPECT_NE(st, fixed);
}

TEST(Random, ValuesStayInTheClassicRange) {
  CrtSrand(12345);
  std::set<int> seen;
  int nMax = 0;
  for (int i = 0; i < 100000; ++i) {
    const int v = CrtRand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
    nMax = std::max(nMax, v);
    seen.insert(v);
  }
  // 100000 draws over 32768 values should hit about 31200 different ones, so 30000 leaves a
  // margin; the fixed seed makes the outcome repeatable.
  EXPECT_GT(nMax, 32700);
  EXPECT_GT(seen.size(), 30000u);
  // One generator for the whole program: the same seed repeats the sequence.
  CrtSrand(7);
  // Declarators are initialised from left to right, so a is the first draw and b the second.
  const int a = CrtRand(), b = CrtRand();
  CrtSrand(7);
  EXPECT_EQ(CrtRand(), a);
  EXPECT_EQ(CrtRand(), b);
}

TEST(Geometry, PointsSizesAndColours) {
  CPoint p(10, 20);
  CSize d = CPoint(15, 27) - p;
  EXPECT_EQ(d, CSize(5, 7));
  EXPECT_EQ(p + d, CPoint(15, 27));
  p -= CSize(10, 20);
  EXPECT_EQ(p, CPoint(0, 0));
  // The size is added to the corner: right is 1 + 3 = 4, bottom is 2 + 4 = 6.
  CRect r(CPoint(1, 2), CSize(3, 4));
  EXPECT_EQ(r, CRect(1, 2, 4, 6));
  EXPECT_EQ(r.Width(), 3);
  EXPECT_EQ(r.Height(), 4);
  EXPECT_EQ(r + CPoint(1, 1), CRect(2, 3, 5, 7));

  constexpr COLORREF red = RGB(255, 0, 0);
  EXPECT_EQ(red, 0x0000FFu);
  // Red is the low byte, green is shifted by 8 bits and blue by 16.
  EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
  EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
  EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
  EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}
