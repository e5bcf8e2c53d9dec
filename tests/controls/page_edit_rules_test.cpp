// The shared page edits' rules: hexadecimal keys and text, the 0.01 steps of
// the amplification, and the decimals preview.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/PageEditRules.h"

using namespace editrules;

TEST(PageEditRules, HexEntryKeepsHexDigitsInUpperCase) {
  struct Case {
    char16_t in, out;
  } keys[] = {{u'0', u'0'}, {u'9', u'9'}, {u'A', u'A'}, {u'F', u'F'}, {u'a', u'A'}, {u'f', u'F'},
              {u'g', 0},    {u'G', 0},    {u' ', 0},    {u'-', 0},    {u'x', 0},    {0x08, 0x08},
              {0x16, 0x16}, {u'\u00e9', 0}};
  for (const Case& c : keys) EXPECT_EQ(HexKey(c.in), c.out) << static_cast<int>(c.in);
  struct Text {
    const char16_t *in, *out;
  } texts[] = {{u"1a2B", u"1A2B"}, {u"0x7f", u"07F"}, {u" ff\r\n", u"FF"}, {u"", u""}, {u"zz", u""}};
  for (const Text& t : texts) EXPECT_EQ(HexTextOf(t.in), CString(t.out)) << CString(t.in).ToUtf8();
  // A paste is taken only when every character is a digit.
  EXPECT_TRUE(IsHexText(u"beEF09"));
  EXPECT_TRUE(IsHexText(u""));
  for (const char16_t* bad : {u"1G", u"0x7f", u" ff", u"12\n", u"-1"}) EXPECT_FALSE(IsHexText(bad)) << CString(bad).ToUtf8();
}

TEST(PageEditRules, AmplificationStepsByHundredthsWithinItsRange) {
  struct Case {
    double value;
    int delta;
    double out;
  } cases[] = {{1.0, 1, 1.01},        {1.0, -1, 0.99},        {0.0, -1, -0.01},     {9999.99, 1, 10000.0},
               {10000.0, 1, 10000.0}, {-10000.0, -5, -10000.0}, {0.1, 2, 0.12}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(StepHundredths(c.value, c.delta, -10000.0, 10000.0), c.out) << c.value;
  EXPECT_DOUBLE_EQ(StepHundredths(99.99, 1, 0.0, 99.99), 99.99);
  EXPECT_DOUBLE_EQ(StepHundredths(0.0, -1, 0.0, 99.99), 0.0);
  EXPECT_DOUBLE_EQ(ClampValue(12345.0, -10000.0, 10000.0), 10000.0);
  EXPECT_DOUBLE_EQ(ClampValue(-20000.0, -10000.0, 10000.0), -10000.0);
  EXPECT_DOUBLE_EQ(ClampValue(0.5, -10000.0, 10000.0), 0.5);
}

// Above 327.67 the hundredths no longer fit 16 bits: the position stays at
// the range's end instead of wrapping to the other side.
TEST(PageEditRules, SpinPositionIsTheHundredthsHeldToTheRange) {
  struct Case {
    double value;
    int pos;
  } cases[] = {{1.0, 100},       {-1.0, -100},     {1.239, 123},       {99.99, 9999},   {100.0, 10000},
               {327.68, 10000},  {10000.0, 10000}, {-327.68, -10000},  {-10000.0, -10000}, {0.0, 0}};
  for (const Case& c : cases) EXPECT_EQ(SpinPositionOf(c.value, -10000, 10000), c.pos) << c.value;
  EXPECT_EQ(SpinPositionOf(0.5, 0, 10000), 50);
  EXPECT_EQ(SpinPositionOf(-3.0, 0, 10000), 0);
  EXPECT_EQ(SpinPositionOf(std::nan(""), 0, 10000), 0);
}

TEST(PageEditRules, DecimalsPreviewShowsWhereThePointGoes) {
  struct Case {
    int decimals;
    const char16_t* text;
  } cases[] = {{0, u"+12345"}, {1, u"+1234.5"}, {2, u"+123.45"}, {3, u"+12.345"}, {4, u""}, {-1, u""}};
  for (const Case& c : cases) EXPECT_EQ(DecimalsPreview(c.decimals), CString(c.text)) << c.decimals;
}

// A digit typed with the selection starting at a number's minus sign: a
// selection that takes the sign in is replaced; a bare caret before the sign
// would push it out, so the digit is ignored.
TEST(PageEditRules, DigitAtTheMinusSignReplacesASelectionThatTakesItIn) {
  struct Case {
    const char16_t* text;
    int start, end;
    DigitAtSign expected;
  } cases[] = {
      {u"-500", 0, 4, DigitAtSign::ReplacesSelection},   // the whole negative number
      {u"-500", 0, 2, DigitAtSign::ReplacesSelection},   // the sign and a digit
      {u"-500", 0, 1, DigitAtSign::ReplacesSelection},   // the sign alone
      {u"-1.25", 0, 5, DigitAtSign::ReplacesSelection},
      {u"-500", 0, 0, DigitAtSign::Ignored},             // caret before the sign
      {u"-500", 1, 4, DigitAtSign::Elsewhere},           // the digits only
      {u"-500", 2, 2, DigitAtSign::Elsewhere},
      {u"500", 0, 3, DigitAtSign::Elsewhere},            // no sign
      {u"500", 0, 0, DigitAtSign::Elsewhere},
      {u"", 0, 0, DigitAtSign::Elsewhere},
      {u"5-", 0, 2, DigitAtSign::Elsewhere},             // a sign that does not lead
  };
  for (const Case& c : cases)
    EXPECT_EQ(DigitAtMinusSign(c.text, c.start, c.end, u'-'), c.expected)
        << CString(c.text).ToUtf8() << " " << c.start << ".." << c.end;
  // The locale's own minus sign counts, a hyphen then does not.
  EXPECT_EQ(DigitAtMinusSign(u"\u2212" u"7", 0, 2, u'\u2212'), DigitAtSign::ReplacesSelection);
  EXPECT_EQ(DigitAtMinusSign(u"-7", 0, 2, u'\u2212'), DigitAtSign::Elsewhere);
}

// A character typed into a part of a time, date or angle: a separator moves
// on, a digit at the end of a full part begins the next one, and what the
// last part cannot take is refused, not dropped in silence.
TEST(PageEditRules, KeysTypedIntoAPartOfAFieldGoOnOrAreRefused) {
  struct Case {
    char16_t ch;
    int length, start, end, limit;
    BOOL last;
    PartKey expected;
  } cases[] = {
      {u'2', 0, 0, 0, 2, FALSE, PartKey::Default},       // room left
      {u'2', 2, 0, 2, 2, FALSE, PartKey::Default},       // a selection is replaced
      {u'2', 2, 2, 2, 2, FALSE, PartKey::IntoNextPart},  // "1234" typed: 12, then 34
      {u'2', 2, 1, 1, 2, FALSE, PartKey::NoRoom},        // inside a full part
      {u'2', 4, 4, 4, 4, FALSE, PartKey::NoRoom},        // 10000 hours of a counter: not 1000:0
      {u'2', 3, 3, 3, 3, FALSE, PartKey::NoRoom},        // degrees
      {u'2', 2, 2, 2, 2, TRUE, PartKey::NoRoom},         // past the field's end
      {u'2', 2, 0, 0, 2, TRUE, PartKey::NoRoom},
      {u'2', 3, 3, 3, 30000, FALSE, PartKey::Default},   // no limit: never full
      {u':', 2, 2, 2, 2, FALSE, PartKey::NextPart},
      {u':', 0, 0, 0, 2, FALSE, PartKey::NextPart},
      {u'.', 1, 1, 1, 2, FALSE, PartKey::NextPart},      // month.day
      {u'-', 1, 1, 1, 2, FALSE, PartKey::NextPart},
      {u'/', 1, 1, 1, 2, FALSE, PartKey::NextPart},
      {u' ', 1, 1, 1, 2, FALSE, PartKey::NextPart},
      {u'\'', 1, 1, 1, 2, FALSE, PartKey::NextPart},     // degrees ' minutes
      {u'\u00B0', 1, 1, 1, 3, FALSE, PartKey::NextPart},
      {u'\uFF1A', 1, 1, 1, 2, FALSE, PartKey::NextPart}, // a full-width colon of an input method
      {u':', 2, 2, 2, 2, TRUE, PartKey::NoRoom},         // "22:58:50:" has no fourth part
      {u':', 0, 0, 2, 2, TRUE, PartKey::NoRoom},
      {u'a', 1, 1, 1, 2, FALSE, PartKey::NotADigit},
      {u'a', 0, 0, 0, 2, TRUE, PartKey::NotADigit},
      {u'+', 0, 0, 0, 2, FALSE, PartKey::NotADigit},
      {0x08, 2, 2, 2, 2, TRUE, PartKey::Default},        // backspace
      {0x01, 2, 2, 2, 2, TRUE, PartKey::Default},        // Ctrl+A
      {0x16, 2, 2, 2, 2, TRUE, PartKey::Default},        // Ctrl+V
  };
  for (const Case& c : cases)
    EXPECT_EQ(PartKeyOf(c.ch, c.length, c.start, c.end, c.limit, c.last), c.expected)
        << static_cast<int>(c.ch) << " in " << c.length << " chars, " << c.start << ".." << c.end << " of "
        << c.limit << (c.last ? ", last part" : "");
}

// A number typed into a box whose value is held in a range: the box shows
// the held value at once only when no further digit could reach the range.
TEST(PageEditRules, ABoxShowsTheHeldValueOnceTypingCannotReachTheRange) {
  struct Case {
    int typed, held;
    BOOL shows;
  } cases[] = {
      {800, 800, FALSE},    // in the range
      {5000, 1000, TRUE},   // above it: more digits only grow
      {5, 200, FALSE},      // below it: 500 may follow
      {0, 200, FALSE},      // an empty box or a lone minus sign
      {-5, 0, TRUE},        // negative below the range: more digits only fall
      {-5, -3, TRUE},
      {-500, -100, TRUE},
      {-5, -100, FALSE},    // above a range that ends at -100: -500 may follow
      {-3, -5, FALSE},      // above a range that ends at -5: -30 may follow
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShowsHeldValueWhileTyping(c.typed, c.held), c.shows) << c.typed << " held as " << c.held;
}
