/*
 * Checks a stack of texts with room for 20 items through its public calls alone. A push onto a
 * full stack and a pop from an empty one are refused by their result and leave the content as it
 * was. PopTop hands out the top text and removes it, while Top only reads it.
 */
#include <gtest/gtest.h>

#include "pages/core/StringStack.h"

TEST(CStringStack, TwentyItemsFitTheTwentyFirstIsRefused) {
  CStringStack st;
  for (int i = 1; i <= 20; ++i) EXPECT_TRUE(st.Push(CString::Formatted(u"%d", i))) << i;
  EXPECT_TRUE(st.IsFull());
  EXPECT_FALSE(st.Push(u"21"));
  EXPECT_EQ(st.Top(), u"20");
  EXPECT_EQ(st.GetCount(), 20);
}

TEST(CStringStack, EmptyStackAnswersEmptyTextsAndStaysEmpty) {
  CStringStack st;
  EXPECT_EQ(st.PopTop(), u"");
  EXPECT_EQ(st.Top(), u"");
  EXPECT_FALSE(st.Pop());
  EXPECT_TRUE(st.IsEmpty());
  EXPECT_FALSE(st.IsFull());
  // Still usable afterwards.
  EXPECT_TRUE(st.Push(u"x"));
  EXPECT_EQ(st.Top(), u"x");
}

TEST(CStringStack, LastInFirstOut) {
  CStringStack st;
  st.Push(u"3");
  st.Push(u"4");
  EXPECT_EQ(st.PopTop(), u"4");
  EXPECT_EQ(st.Top(), u"3");
  EXPECT_TRUE(st.Pop());
  EXPECT_TRUE(st.IsEmpty());
}

TEST(CStringStack, PushedTextIsACopy) {
  CStringStack st;
  CString s(u"abc");
  st.Push(s);
  s = u"changed";
  EXPECT_EQ(st.Top(), u"abc");
}

TEST(CStringStack, SlotsAreReusedAfterPop) {
  CStringStack st;
  // Filling all 20 slots first means the next push can succeed only if Pop really freed one.
  for (int i = 0; i < 20; ++i) st.Push(u"a");
  st.Pop();
  EXPECT_TRUE(st.Push(u"b"));
  EXPECT_EQ(st.PopTop(), u"b");
  EXPECT_EQ(st.PopTop(), u"a");
}
