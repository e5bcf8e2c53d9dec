#include "messagetext/core/WidgetIcon.h"

#include <initializer_list>

namespace {

constexpr int kCentre = WidgetIcon::kWidth / 2;  // 11

using Points = std::initializer_list<CPoint>;

class IconBuilder {
 public:
  WidgetIcon icon;

  void Line(Points pts) { icon.lines.emplace_back(pts); }
  void Text(const char16_t* psz, IconFont font, int x, int y) { icon.texts.push_back({CString(psz), font, x, y, false}); }
  void Centred(const char16_t* psz, IconFont font, int y) { icon.texts.push_back({CString(psz), font, kCentre, y, true}); }
  void Face(int left, int top, int size) { icon.faces.emplace_back(left, top, left + size, top + size); }

  // Arrows: a shaft from (x, y0) to (x, y1) with its head at y1.
  void UpArrow(int x, int yFrom, int yTo) {
    Line({{x, yFrom}, {x, yTo}});
    Line({{x - 2, yTo + 2}, {x, yTo}, {x + 2, yTo + 2}});
  }
  void DownArrow(int x, int yFrom, int yTo) {
    Line({{x, yFrom}, {x, yTo}});
    Line({{x - 2, yTo - 2}, {x, yTo}, {x + 2, yTo - 2}});
  }
  void RightArrow(int xFrom, int xTo, int y) {
    Line({{xFrom, y}, {xTo, y}});
    Line({{xTo - 3, y - 2}, {xTo, y}, {xTo - 3, y + 2}});
  }
  // A single pulse whose foot line lies at yLow and top at yHigh.
  void Pulse(int yLow, int yHigh) { Line({{2, yLow}, {7, yLow}, {7, yHigh}, {15, yHigh}, {15, yLow}, {20, yLow}}); }
  // A clock face with an hour hand (up) and a minute hand (right).
  void Clock(int left, int top, int size) {
    Face(left, top, size);
    const int cx = left + size / 2, cy = top + size / 2;
    Line({{cx, cy}, {cx, top + 3}});
    Line({{cx, cy}, {left + size - 3, cy}});
  }
};

IconFont Fixed(int h, int w) { return IconFont{h, w, 0, true, u""}; }
IconFont FixedArial(int h, int w) { return IconFont{h, w, 0, true, u"Arial"}; }
IconFont Arial(int h, int w, int weight = 0) { return IconFont{h, w, weight, false, u"Arial"}; }

// Timers and clocks (400-413): the pictogram in the upper half, the caption
// in the lower half.
void TimerIcon(IconBuilder& b, int nType) {
  IconFont font = Fixed(12, 5);
  switch (nType) {
    case 401: case 402: case 403: case 406: case 408: case 409: font = Fixed(10, 4); break;
    case 405: font = Fixed(10, 3); break;
    default: break;
  }
  const int yLow = 16, yHigh = 9;
  switch (nType) {
    case 400:  // switch-on delay: an up arrow over a rising step
      b.Line({{2, yLow}, {11, yLow}, {11, yHigh}, {20, yHigh}});
      b.UpArrow(11, 7, 1);
      b.Centred(u"ON-D", font, 20);
      return;
    case 401:  // switch-off delay: a down arrow over a falling step
      b.Line({{2, yHigh}, {11, yHigh}, {11, yLow}, {20, yLow}});
      b.DownArrow(11, 1, 7);
      b.Centred(u"OFF-D", font, 20);
      return;
    case 402:  // on/off delay: a double arrow over a pulse
      b.Pulse(yLow, yHigh);
      b.Line({{7, 4}, {15, 4}});
      b.Line({{9, 2}, {7, 4}, {9, 6}});
      b.Line({{13, 2}, {15, 4}, {13, 6}});
      b.Centred(u"ON/OFF", font, 20);
      return;
    case 403:  // retentive on delay: an up arrow over a step that goes on
      b.Line({{2, yLow}, {9, yLow}, {9, yHigh}, {19, yHigh}});
      b.Line({{17, yHigh - 2}, {19, yHigh}, {17, yHigh + 2}});
      b.UpArrow(9, 7, 1);
      b.Centred(u"R-ON-D", font, 20);
      return;
    case 404:  // wiping relay: a pulse ending in a lower step
      b.Line({{2, yLow}, {5, yLow}, {5, 3}, {11, 3}, {11, yHigh}, {16, yHigh}, {16, yLow}, {20, yLow}});
      b.Centred(u"W-R", font, 20);
      return;
    case 405:  // edge-triggered wiping relay: stepped up and stepped down
      b.Line({{2, yLow}, {4, yLow}, {4, yHigh}, {8, yHigh}, {8, 3}, {14, 3}, {14, yHigh}, {18, yHigh},
              {18, yLow}, {20, yLow}});
      b.Centred(u"E-F-W-R", font, 20);
      return;
    case 406:  // pulse generator: a pulse train under a right arrow
      b.RightArrow(2, 20, 3);
      b.Line({{1, yLow}, {3, yLow}, {3, yHigh}, {6, yHigh}, {6, yLow}, {9, yLow}, {9, yHigh}, {12, yHigh},
              {12, yLow}, {15, yLow}, {15, yHigh}, {18, yHigh}, {18, yLow}, {21, yLow}});
      b.Centred(u"A-P-G", font, 20);
      return;
    case 407:  // random generator: a pulse under a right arrow
      b.RightArrow(2, 20, 3);
      b.Pulse(yLow, yHigh);
      b.Centred(u"R-G", font, 20);
      return;
    case 408: b.Centred(u"S-L-S", font, 12); return;
    case 409: b.Centred(u"M-F-S", font, 12); return;
    case 410:
    case 411:
      b.Clock(4, 4, 14);
      b.Centred(nType == 410 ? u"W-T" : u"Y-T", font, 20);
      return;
    case 412:  // astronomical clock
      b.Text(u"*", Arial(20, 12), 0, 0);
      b.Clock(9, 3, 13);
      b.Centred(u"AC", Arial(12, 7), 19);
      return;
    case 413:  // stopwatch
      b.Line({{0, 7}, {2, 7}, {2, 2}, {6, 2}, {6, 7}, {8, 7}});
      b.Clock(9, 3, 13);
      b.Centred(u"SW", Arial(12, 7), 19);
      return;
    default: return;
  }
}

// Counters, triggers, analog functions, the message text and the math error.
void CounterIcon(IconBuilder& b, int nType) {
  const IconFont font = FixedArial(12, 5);
  const IconFont small = FixedArial(nType == 815 ? 8 : nType == 816 ? 6 : 7, nType == 815 ? 4 : 3);
  switch (nType) {
    case 800:
      b.UpArrow(kCentre, 16, 2);
      b.Centred(u"U/D", font, 20);
      return;
    case 801: b.Centred(u"H-C", font, 12); return;
    case 810: b.Centred(u"Text", font, 12); return;
    case 802:
    case 804:  // a zigzag over a pulse
      b.Line({{2, 10}, {6, 3}, {10, 10}, {14, 3}, {18, 10}, {21, 5}});
      b.Pulse(28, 19);
      return;
    case 803:
    case 807:  // a triangle over a pulse
      b.Line({{2, 13}, {8, 2}, {14, 13}, {2, 13}});
      if (nType == 803) b.Text(u"A", font, 16, 2);
      b.Pulse(28, 19);
      return;
    case 805:
      b.Centred(u"A", font, 2);
      b.RightArrow(2, 20, 24);
      return;
    case 806:  // two arcs and a pulse
      b.Line({{2, 13}, {3, 8}, {6, 4}, {9, 4}, {12, 8}, {13, 13}});
      b.Line({{9, 13}, {10, 8}, {13, 4}, {16, 4}, {19, 8}, {20, 13}});
      b.Pulse(28, 19);
      return;
    case 815:
    case 823:
      b.Text(u"+=", small, 2, 1);
      b.Text(nType == 815 ? u"A" : u"E", small, 2, 11);
      b.RightArrow(2, 20, 27);
      return;
    case 816:  // four inputs that merge into one: a selector
      b.Text(u"A", small, 2, 1);
      for (int y : {10, 14, 18, 22}) b.Line({{2, y}, {9, 16}});
      b.RightArrow(9, 20, 16);
      return;
    case 817:  // ramp: up a slope, a level, a drop
      b.Text(u"A", small, 2, 1);
      b.Line({{2, 22}, {9, 10}, {15, 10}, {15, 22}, {20, 22}});
      b.RightArrow(2, 20, 28);
      return;
    case 818:  // controller: a rise that overshoots and settles
      b.Text(u"A", small, 2, 1);
      b.Line({{2, 22}, {6, 10}, {9, 8}, {12, 13}, {15, 11}, {20, 11}});
      b.RightArrow(2, 20, 28);
      return;
    case 819:  // analog ramp: "~" over an arrow and a pulse
      b.Centred(u"~", small, 1);
      b.RightArrow(2, 20, 14);
      b.Pulse(28, 20);
      return;
    case 820:  // a short curve
      b.Line({{2, 12}, {5, 6}, {9, 3}, {13, 3}, {17, 6}, {20, 12}});
      b.Centred(u"Ax", small, 17);
      return;
    case 821:  // maximum and minimum lines
      b.Line({{2, 3}, {20, 3}});
      b.Line({{2, 7}, {6, 11}, {10, 5}, {14, 9}, {20, 7}});
      b.Line({{2, 13}, {20, 13}});
      b.Centred(u"Ax", small, 17);
      return;
    case 822:  // samples in time
      for (int x : {4, 8, 12, 16, 20}) b.Line({{x, 13}, {x, 13 - (x % 8 == 0 ? 9 : 5)}});
      b.Line({{2, 13}, {21, 13}});
      b.Centred(u"Ax", small, 17);
      return;
    default: return;
  }
}

// Word, bit and device functions (832-846, 848-856) and arithmetic (860-879).
void WordIcon(IconBuilder& b, int nType) {
  static const char16_t* const kWord[] = {u"BCD", u"BIN", u"ROL",  u"ROR", u"SHL",  u"SHR",  u"&",   u">1",
                                          u"1",   u"&",   u">1",   u"=1",  u"AXIV", u"DXIV", u"Rand"};
  static const char16_t* const kDevice[] = {u"ENC", u"SMC", u"SMCE", u"PTO", u"PTOE",
                                            u"SEG", u"WTB", u"UDC",  u"CRC"};
  static const char16_t* const kMath[] = {u"ODD", u"EVEN", u"MOD",   u"REM", u"LOG", u"SQRT", u"ABS",
                                          u"GCD", u"LCM",  u"POW2",  u"EXP", u"FIX", u"round", u"SIN",
                                          u"COS", u"TAN",  u"COT",   u"SEC", u"CSC", u"QUAD"};
  const IconFont font = nType == 850 || nType == 852 ? Arial(10, 3, 400) : Arial(12, 5, 400);
  const char16_t* psz = nullptr;
  if (nType >= 832 && nType <= 846) psz = kWord[nType - 832];
  else if (nType >= 848 && nType <= 856) psz = kDevice[nType - 848];
  else if (nType >= 860 && nType <= 879) psz = kMath[nType - 860];
  if (!psz) return;
  if (nType < 838 || nType > 843) {
    b.Centred(psz, font, 12);
    return;
  }
  // The mask functions: the operator over the word MASK; a bar over the
  // operator negates it, a short line under ">" makes it read "at least".
  b.Centred(psz, font, 9);
  b.Centred(u"MASK", font, 24);
  const int nHalf = CString(psz).GetLength() * font.nWidth / 2 + 1;
  if (nType == 840 || nType == 841 || nType == 842) b.Line({{kCentre - nHalf, 8}, {kCentre + nHalf, 8}});
  if (nType == 839 || nType == 842) b.Line({{kCentre - nHalf, 9 + font.nHeight}, {kCentre, 9 + font.nHeight}});
}

}  // namespace

WidgetIcon WidgetIconOf(int nType) {
  IconBuilder b;
  if (nType >= 400 && nType <= 413) {
    TimerIcon(b, nType);
  } else if (nType >= 800 && nType <= 823) {
    CounterIcon(b, nType);
  } else if (nType >= 832 && nType <= 879) {
    WordIcon(b, nType);
  } else if (nType == 608 || nType == 610) {
    b.Text(nType == 608 ? u"AI" : u"AM", Fixed(14, 8), (25 - 8) / 2 - 2, (36 - 14) / 3);
  }
  return b.icon;
}
