// Character classes of message texts, at the edges of every range.
#include <gtest/gtest.h>

#include "shell/core/TextClass.h"

// Looks up ClassifyTextChar on both sides of its range borders, where an off-by-one would show:
// 0x17F is still class 2 and 0x180 is class 0. A range can be a single character, as 0x32A3 is
// class 1 between two neighbours of class 0.
TEST(TextClass, RangeEdges) {
  struct Case {
    char16_t ch;
    int nClass;
  };
  const Case cases[] = {
      {u'A', 0},      {0x7F, 0},      {0x9F, 0},      {0xA0, 2},      {0x17F, 2},     {0x180, 0},
      {0x19F, 0},     {0x1A0, 2},     {0x1CF, 2},     {0x1D0, 0},     {0x1F0, 2},     {0x1FF, 2},
      {0x200, 0},     {0x210, 2},     {0x21F, 2},     {0x220, 0},     {0x370, 2},     {0x3CF, 2},
      {0x3D0, 0},     {0x400, 2},     {0x45F, 2},     {0x460, 0},     {0x48F, 0},     {0x490, 2},
      {0x4FF, 2},     {0x590, 2},     {0x5FF, 2},     {0x600, 0},     {0xE00, 2},     {0xE5F, 2},
      {0xE60, 0},     {0x1EA0, 2},    {0x1EFF, 2},    {0x1F00, 0},    {0x3104, 0},    {0x3105, 1},
      {0x3129, 1},    {0x312A, 0},    {0x32A2, 0},    {0x32A3, 1},    {0x32A4, 0},    {0x4DFF, 0},
      {0x4E00, 1},    {0x4E2D, 1},    {0x9FA5, 1},    {0x9FA6, 0},    {0x20AC, 0},    {0x00B0, 2},
  };
  // The hex code names the failing row, since many rows share a class.
  for (const Case& c : cases) EXPECT_EQ(ClassifyTextChar(c.ch), c.nClass) << std::hex << int(c.ch);
}
