// Analog family steps driven pass by pass on a scripted simulated clock: one
// table of inputs, parameters and expected outputs, values and value texts
// for every member, then the formula stacks, the sampling interval, the
// amplifier's feedback loop, the sheet texts and the ladder contacts.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/Evaluation.h"
#include "comm/time/TimeUtils.h"
#include "document/ActiveDocument.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "pages/core/StringStack.h"
#include "sim_rig.h"

namespace {

// The ids must stay apart within one document, because wires are stored as ids: sources count up
// from 100 and 4288 by pin, and extra blocks from 9001.
constexpr int kBlockId = 9000;
constexpr int kFirstInputId = 100;    // digital sources I1, I2, ...
constexpr int kFirstFlagId = 4288;    // analog sources AM1, AM2, ...

// One program window without a window: a document holding the analog block
// under test and the sources of its inputs and references, a view in
// simulation mode, and a simulated clock that the test sets for each pass.
class AnalogRig {
 public:
  // The block is registered in the document before the view gets that document. The language is
  // set first, so that a ladder test has it in place from the start.
  explicit AnalogRig(int nType, int nLanguage = LANGUAGE_FBD) : m_scope(&m_doc) {
    m_doc.m_nLanguage = nLanguage;
    m_doc.m_bSimulating = TRUE;
    CBlockObj* p = CreateBlockByType(nType);
    m_pBlock = dynamic_cast<CBlockAnalog*>(p);
    EXPECT_NE(m_pBlock, nullptr) << "type " << nType;
    Put(p, kBlockId);
    m_view.SetDocument(&m_doc);
    m_view.m_nEditMode = EDIT_MODE_SIMULATION;
    // The start stamps equal the simulated time, so a first pass at 0 ms finds no time elapsed.
    m_pBlock->m_stStart = m_pBlock->m_stStart2 = m_start;
    m_view.m_stSimNow = m_start;
  }
  // Detaches the view while the document still exists. The members are then destroyed in reverse
  // order of declaration: view, scope, document.
  ~AnalogRig() { m_view.SetDocument(nullptr); }

  CBlockAnalog& Block() { return *m_pBlock; }
  CFenraDoc& Doc() { return m_doc; }
  CFenraView* View() { return &m_view; }

  // Sets the id and the back pointer before the block joins the list, then invalidates the number
  // index, which was built for the list without this block. Returns the same pointer so that calls
  // can be nested.
  CBlockObj* Put(CBlockObj* pBlock, int nId) {
    pBlock->m_nId = nId;
    pBlock->m_pDoc = &m_doc;
    m_doc.m_blockList.AddTail(pBlock);
    m_doc.InvalidateNumberIndex();
    return pBlock;
  }

  // Input pin nPin receives nValue: a digital pin from an input I, an analog
  // pin from an analog flag. The source is made and wired on first use.
  void Feed(int nPin, int nValue) {
    // A reference to the slot, so the source made below is remembered for this pin and later calls
    // only change its value.
    CBlockObj*& pSrc = m_pSources[nPin];
    const bool bDigital = m_pBlock->m_nPinKind[nPin] == PIN_DIGITAL;
    // A fatal assertion in a void method leaves only Feed. The test goes on, but no source is made
    // for a pin that takes no wire.
    ASSERT_TRUE(bDigital || m_pBlock->m_nPinKind[nPin] == PIN_ANALOG) << "pin " << nPin << " takes no wire";
    if (!pSrc) {
      pSrc = bDigital ? Put(CreateBlockByType(BLOCK_TYPE_IN), kFirstInputId + nPin)
                      : Put(CreateBlockByType(BLOCK_TYPE_ANALOGFLAG), kFirstFlagId + nPin);
      // The wire is the id of the source, not a pointer. The first linked input is derived from
      // the wires and has to be worked out again after each new one.
      m_pBlock->m_nSrcId[nPin] = pSrc->m_nId;
      m_pBlock->m_nFirstLinkedInput = FindFirstLinkedInput(m_pBlock);
    }
    // Digital sources hand on their output pin and analog flags their analog value, so the number
    // has to go into the field that matches the pin kind.
    if (bDigital) pSrc->m_nOutput = nValue;
    else pSrc->m_nAnalogValue = nValue;
  }

  // Parameter nRef (0..3) takes the value of a new source whose value is d.
  CBlockObj* Refer(int nRef, double d) {
    // Refer and ReferAnalog share the counter m_nExtra, so their blocks get 9001, 9002 and so on
    // without clashing with each other.
    CBlockObj* p = Put(CreateBlockByType(BLOCK_TYPE_ABS), kBlockId + 1 + (m_nExtra++));
    p->m_dValue = d;
    m_pBlock->m_pRefBlock[nRef] = p;
    return p;
  }

  // Parameter nRef (0..3) takes the output value of a new analog block.
  CBlockAnalog* ReferAnalog(int nRef, int nAQ) {
    // The value sits in m_nAQ here, not in m_dValue as with Refer, so a test can tell the two
    // kinds of reference apart. The rig never runs this block, so the value stays as given.
    auto* p = static_cast<CBlockAnalog*>(Put(CreateBlockByType(BLOCK_TYPE_PI), kBlockId + 1 + (m_nExtra++)));
    p->m_nAQ = nAQ;
    m_pBlock->m_pRefBlock[nRef] = p;
    return p;
  }

  // One drawing pass of the block at nAtMs of simulated time after the start.
  void PassAt(int nAtMs) {
    // The time is absolute, counted from the start and not from the previous pass. The view's time
    // and its clock are set to the same moment before the block runs. Only the block under test is
    // run: sources and references keep what the test gave them.
    SYSTEMTIME now;
    AddMsToSystemTime(&m_start, nAtMs, &now);
    m_view.m_stSimNow = now;
    m_view.GetSimClock()->SetSimTime(&now);
    m_pBlock->SimulateAndDraw(&m_view, nullptr);
  }

 private:
  // The order of declaration matters: the scope takes the address of the document in the
  // constructor, so the document has to come first and is destroyed last.
  CFenraDoc m_doc;
  CActiveDocumentScope m_scope;
  CFenraView m_view;
  CBlockAnalog* m_pBlock = nullptr;
  // Indexed by input pin, null until the first Feed of that pin. A pin never fed stays without a
  // wire.
  CBlockObj* m_pSources[BLOCK_MAX_INPUTS] = {};
  int m_nExtra = 0;
  SYSTEMTIME m_start = {2026, 3, 0, 2, 9, 0, 0, 0};  // Monday 2 March 2026, 09:00
};

// ---- the family table -----------------------------------------------------------------

constexpr int kAny = INT_MIN;  // a value the row does not check

// The inputs fill the pins from 0 upward. A row with fewer values than the block has pins leaves
// the others as they were, unwired if no row has fed them.
struct PassRow {
  int nAt;                            // ms of simulated time after the first pass
  std::vector<int> in;                // value per input pin (0/1 digital, else analog)
  int nOut;                           // expected output pin, or kAny
  int nAQ;                            // expected analog value, or kAny
  const char16_t* pszLine1 = nullptr;  // expected value strip lines, or not checked
  const char16_t* pszLine2 = nullptr;
};

// A case with a null setup runs the block with the parameters it has when the factory creates it.
struct FamilyCase {
  const char* name;
  int nType;
  std::function<void(AnalogRig&, CBlockAnalog&)> setup;
  std::vector<PassRow> passes;
};

// Each case gets its own rig, so nothing carries over between cases, while output, count and
// elapsed time do carry over from pass to pass within one. The order of the rows is therefore part
// of the test, and a row moved or removed can change what the later ones should give.
void RunCase(const FamilyCase& c) {
  SCOPED_TRACE(c.name);
  AnalogRig rig(c.nType);
  CBlockAnalog& b = rig.Block();
  if (c.setup) c.setup(rig, b);
  for (const PassRow& p : c.passes) {
    SCOPED_TRACE("pass at " + std::to_string(p.nAt) + " ms");
    // All inputs are set before the pass, so the block sees them change together.
    for (size_t i = 0; i < p.in.size(); ++i) rig.Feed(static_cast<int>(i), p.in[i]);
    rig.PassAt(p.nAt);
    // The checks are non-fatal, so one wrong pass does not hide the later ones. The traces above
    // name the case and the time in each failure.
    if (p.nOut != kAny) { EXPECT_EQ(b.m_nOutput, p.nOut); }
    if (p.nAQ != kAny) { EXPECT_EQ(b.m_nAQ, p.nAQ); }
    CString line1, line2;
    // The value lines are read after every pass, checked or not. The rectangle is not needed here
    // and is passed as null.
    b.GetValueLines(nullptr, &line1, &line2);
    if (p.pszLine1) { EXPECT_EQ(line1, CString(p.pszLine1)); }
    if (p.pszLine2) { EXPECT_EQ(line2, CString(p.pszLine2)); }
  }
}

void Gain(CBlockAnalog& b, double dGain, int nOffset) {
  b.m_dGain = dGain;
  b.m_nOffset = nOffset;
}

// The two numbers mean different things by type: On and Off for the comparator and the threshold
// trigger, upper and lower band for the watchdog, On and a signed delta for the differential
// trigger. With On 100 and delta -50 the latter switches off at 100 - 50 = 50.
void Thresholds(CBlockAnalog& b, int n1, int n2) {
  b.m_nThreshold1 = n1;
  b.m_nThreshold2 = n2;
}

// The formula V1 op1 V2 op2 V3 op3 V4 ("+-*/" indexes) with priorities.
void Formula(CBlockAnalog& b, std::array<int, 4> v, std::array<int, 3> ops, std::array<int, 3> prio) {
  // The formula lives in the block's time fields: operands in the four High fields, operators in
  // the first three Low fields. The third priority breaks the pattern, since it goes into
  // m_nTime4Low and not into a Base field.
  b.m_nTime1High = v[0];
  b.m_nTime2High = v[1];
  b.m_nTime3High = v[2];
  b.m_nTime4High = v[3];
  b.m_nTime1Low = ops[0];
  b.m_nTime2Low = ops[1];
  b.m_nTime3Low = ops[2];
  b.m_nTime1Base = prio[0];
  b.m_nTime2Base = prio[1];
  b.m_nTime4Low = prio[2];
}

// The average value block: N samples over t in a unit (0 days .. 3 seconds).
void Sampling(CBlockAnalog& b, int nSamples, int t, int nUnit) {
  // The time covers all samples together, so 4 samples over 1 second means one every 250 ms.
  b.m_nTime1Low = nSamples;
  b.m_nTime1High = t;
  b.m_nTime1Base = nUnit;
}

enum { ADD, SUB, MUL, DIV };
enum { L, M, H };

TEST(AnalogFamilyEval, TableOfSteps) {
  // Scaled values are rounded by their first decimal alone: 5 * 0.5 = 2.5 becomes 3 and -2.5
  // becomes -3, while 5 * 0.49 = 2.45 becomes 2. With an offset the sum is rounded: -3 * 2.5 - 7 =
  // -14.5 gives -15. Scaled results stay within -32767 to 32767, but a formula may reach -32768.
  const std::vector<FamilyCase> cases = {
      // ---- scaling, seen through the amplifier ----
      {"scale: gain 1, offset 0 keeps the value; -32768 is held at -32767", BLOCK_TYPE_AAMP, nullptr,
       {{0, {1234}, 0, 1234, u"1234  "}, {25, {-1}, 0, -1}, {50, {32767}, 0, 32767}, {75, {-32768}, 0, -32767}}},
      {"scale: gain 0.5 moves a first decimal of 5 away from zero", BLOCK_TYPE_AAMP,
       [](AnalogRig&, CBlockAnalog& b) { Gain(b, 0.5, 0); },
       {{0, {5}, kAny, 3}, {25, {-5}, kAny, -3}, {50, {4}, kAny, 2}, {75, {9}, kAny, 5}, {100, {-9}, kAny, -5},
        {125, {1}, kAny, 1}, {150, {-1}, kAny, -1}}},
      {"scale: a first decimal below 5 truncates toward zero", BLOCK_TYPE_AAMP,
       [](AnalogRig&, CBlockAnalog& b) { Gain(b, 0.49, 0); },
       {{0, {5}, kAny, 2}, {25, {-5}, kAny, -2}, {50, {10}, kAny, 5}}},
      {"scale: gain and offset", BLOCK_TYPE_AAMP, [](AnalogRig&, CBlockAnalog& b) { Gain(b, 2.5, -7); },
       {{0, {10}, kAny, 18}, {25, {-3}, kAny, -15}, {50, {0}, kAny, -7, u"-7    "}}},
      {"scale: negative gain with offset", BLOCK_TYPE_AAMP, [](AnalogRig&, CBlockAnalog& b) { Gain(b, -1.5, 100); },
       {{0, {3}, kAny, 96}, {25, {100}, kAny, -50}, {50, {-1000}, kAny, 1600}}},
      {"scale: saturation at 32767 and -32767", BLOCK_TYPE_AAMP, [](AnalogRig&, CBlockAnalog& b) { Gain(b, 10, 0); },
       {{0, {5000}, kAny, 32767}, {25, {-5000}, kAny, -32767}, {50, {3276}, kAny, 32760}}},
      {"scale: an offset at the bound", BLOCK_TYPE_AAMP, [](AnalogRig&, CBlockAnalog& b) { Gain(b, 1, 32767); },
       {{0, {1}, kAny, 32767}, {25, {-32767}, kAny, 0}}},
      {"scale: a gain no page allows still gives a bounded value", BLOCK_TYPE_AAMP,
       [](AnalogRig&, CBlockAnalog& b) { Gain(b, 1e300, INT_MAX); },
       {{0, {7}, kAny, 32767}, {25, {-7}, kAny, -32767}}},
      {"scale: a gain that is not a number gives 0", BLOCK_TYPE_AAMP,
       [](AnalogRig&, CBlockAnalog& b) { Gain(b, std::nan(""), INT_MIN); },
       {{0, {7}, kAny, 0}}},
      {"amplifier output pin is not switched", BLOCK_TYPE_AAMP, nullptr, {{0, {500}, 0, 500}}},

      // ---- comparator: difference of the scaled inputs, switched by On/Off ----
      {"comparator On 100 >= Off 50: above On on, at Off off, between keeps", BLOCK_TYPE_ACOMP,
       [](AnalogRig&, CBlockAnalog& b) { Thresholds(b, 100, 50); },
       {{0, {201, 100}, 1, 101, u"101   "},
        {25, {150, 75}, 1, 75},
        {50, {100, 50}, 0, 50, u"50    "},
        {75, {175, 100}, 0, 75},
        {100, {100, 0}, 0, 100},
        {125, {301, 200}, 1, 101}}},
      {"comparator On 50 < Off 100: on for differences 50 to 99", BLOCK_TYPE_ACOMP,
       [](AnalogRig&, CBlockAnalog& b) { Thresholds(b, 50, 100); },
       {{0, {49, 0}, 0, 49}, {25, {50, 0}, 1, 50}, {50, {99, 0}, 1, 99}, {75, {100, 0}, 0, 100}}},
      {"comparator: the difference saturates; gain applies to both inputs", BLOCK_TYPE_ACOMP,
       [](AnalogRig&, CBlockAnalog& b) {
         // With gain 2 the inputs 3 and 1 give 6 - 2 = 4, which shows that both are scaled. The
         // inputs 20000 and -20000 lie so far apart that their difference is held at 32767, and at
         // -32767 when swapped.
         Thresholds(b, 0, 0);
         Gain(b, 2, 0);
       },
       {{0, {20000, -20000}, 1, 32767}, {25, {-20000, 20000}, 0, -32767}, {50, {3, 1}, 1, 4}}},
      {"comparator thresholds from references are held and truncated", BLOCK_TYPE_ACOMP,
       [](AnalogRig& r, CBlockAnalog& b) {
         // The constants 5 and 5 must lose to the references. With On held at -32767, a difference
         // of -32767 is not above it and stays off, while -32766 switches on. An On of -40000
         // would already have switched on in the first row.
         Thresholds(b, 5, 5);
         r.Refer(0, -40000.0);  // On: -32767
         r.Refer(1, -50000.0);  // Off: -32767
       },
       {{0, {-32767, 0}, 0, -32767}, {25, {-32766, 0}, 1, -32766}}},

      // ---- threshold trigger ----
      {"threshold trigger with gain 2", BLOCK_TYPE_ATHTRG,
       [](AnalogRig&, CBlockAnalog& b) {
         // The thresholds are compared with the scaled value: 51 gives 102 and switches on, 30
         // gives 60 and keeps the output, 25 gives 50 and switches off. The last row gives exactly
         // 100, which is not above On, so the output stays off.
         Thresholds(b, 100, 50);
         Gain(b, 2, 0);
       },
       {{0, {51}, 1, 102, u"102   "}, {25, {30}, 1, 60}, {50, {25}, 0, 50}, {75, {50}, 0, 100}}},
      {"threshold trigger: referenced thresholds truncate toward zero", BLOCK_TYPE_ATHTRG,
       [](AnalogRig& r, CBlockAnalog& b) {
         // The rows at the edge tell truncation from rounding. The input 201 switches on only if
         // On is 200, and -200 switches off only if Off is -200. With -201 the output would stay
         // on.
         r.Refer(0, 200.9);    // On 200, not 201
         r.Refer(1, -200.9);   // Off -200, not -201
       },
       {{0, {201}, 1, 201}, {25, {0}, 1, 0}, {50, {-200}, 0, -200}, {75, {200}, 0, 200}, {100, {201}, 1, 201}}},

      {"threshold trigger: thresholds from analog blocks' output values", BLOCK_TYPE_ATHTRG,
       [](AnalogRig& r, CBlockAnalog&) {
         // The thresholds come from the m_nAQ of the referenced blocks: 301 is above 300, -299
         // lies between and keeps the output, -300 reaches Off.
         r.ReferAnalog(0, 300);
         r.ReferAnalog(1, -300);
       },
       {{0, {301}, 1, 301}, {25, {-299}, 1, -299}, {50, {-300}, 0, -300}}},

      // ---- watchdog ----
      {"watchdog enabled at 500 with bands +20 / -10", BLOCK_TYPE_AWDOG,
       [](AnalogRig&, CBlockAnalog& b) { Thresholds(b, 20, 10); },
       {{0, {0, 500}, 0, 500, u"500   ", u"0     "},
        {25, {1, 500}, 0, 500, u"500   ", u"500   "},
        {50, {1, 521}, 1, 521},
        {75, {1, 520}, 0, 520},
        {100, {1, 490}, 0, 490},
        {125, {1, 489}, 1, 489},
        {150, {0, 489}, 0, 489, nullptr, u"0     "},
        {175, {1, 300}, 0, 300, nullptr, u"300   "},
        {200, {1, 500}, 1, 500}}},
      {"watchdog bands from references and from a damaged file", BLOCK_TYPE_AWDOG,
       [](AnalogRig& r, CBlockAnalog& b) {
         // The first enabled pass stores 100 as the reference value. Adding INT_MAX to it would
         // overflow an int, and a wrapped bound would trip the output at 32767. The lower band
         // follows its reference and not the constant: 100 - 5 = 95 is still inside, 94 is not.
         Thresholds(b, INT_MAX, INT_MAX);  // no wrap-around in Aen +- band
         r.Refer(1, 5.7);                 // lower band 5
       },
       {{0, {1, 100}, 0, 100}, {25, {1, 32767}, 0, 32767}, {50, {1, 95}, 0, 95}, {75, {1, 94}, 1, 94}}},

      {"watchdog of the older series: its one threshold, the second field, bounds both bands", BLOCK_TYPE_AWDOG,
       [](AnalogRig& r, CBlockAnalog& b) {
         // On this model the second threshold bounds both sides: 500 + 10 and 500 - 10 are still
         // inside, 511 and 489 are not. If the first threshold of 40 were used, 511 would leave
         // the output off.
         r.Doc().m_hardware.SetModel(0x1188);
         Thresholds(b, 40, 10);  // the first kept from a newer program: the device is sent 10
       },
       {{0, {1, 500}, 0, 500}, {25, {1, 510}, 0, 510}, {50, {1, 511}, 1, 511}, {75, {1, 490}, 0, 490},
        {100, {1, 489}, 1, 489}}},

      // ---- differential trigger ----
      {"differential trigger On 100, delta 50: on for 100 to 149", BLOCK_TYPE_ADTRG,
       [](AnalogRig&, CBlockAnalog& b) { Thresholds(b, 100, 50); },
       {{0, {99}, 0, 99, u"99    ", u"150   "}, {25, {100}, 1, 100}, {50, {149}, 1, 149}, {75, {150}, 0, 150}}},
      {"differential trigger On 100, delta -50: on above 100, off at 50 and below", BLOCK_TYPE_ADTRG,
       [](AnalogRig&, CBlockAnalog& b) { Thresholds(b, 100, -50); },
       {{0, {101}, 1, 101, nullptr, u"50    "},
        {25, {51}, 1, 51},
        {50, {50}, 0, 50},
        {75, {100}, 0, 100},
        {100, {101}, 1, 101}}},

      // ---- multiplexer ----
      {"MUX selects V1..V4 by S1 and S2, 0 while disabled", BLOCK_TYPE_AMUX,
       [](AnalogRig&, CBlockAnalog& b) {
         // Pin 0 enables, pin 1 is S1 and pin 2 is S2. S1 counts 2 and S2 counts 1, so S1 = 1 with
         // S2 = 0 selects the third value, 33. Four different constants make a mixed-up selection
         // visible.
         b.m_nTime1High = 11;
         b.m_nTime2High = 22;
         b.m_nTime3High = 33;
         b.m_nTime4High = -44;
       },
       {{0, {0, 1, 0}, 0, 0, u"0     "},
        {25, {1, 0, 0}, 0, 11, u"11    "},
        {50, {1, 0, 1}, 0, 22},
        {75, {1, 1, 0}, 0, 33},
        {100, {1, 1, 1}, 0, -44, u"-44   "},
        {125, {0, 1, 1}, 0, 0}}},
      {"MUX references replace constants and are held to -32767..32767", BLOCK_TYPE_AMUX,
       [](AnalogRig& r, CBlockAnalog& b) {
         // The constant 33 must not appear, because the reference set below takes its place and
         // 777.9 is cut to 777. The fourth operand has no reference, so the last row shows that a
         // constant is held to the same range.
         b.m_nTime3High = 33;
         r.Refer(2, 777.9);
         r.Refer(0, 40000.0);
         r.Refer(1, -40000.0);
         b.m_nTime4High = 100000;  // a constant no page allows
       },
       {{0, {1, 1, 0}, kAny, 777},
        {25, {1, 0, 0}, kAny, 32767},
        {50, {1, 0, 1}, kAny, -32767},
        {75, {1, 1, 1}, kAny, 32767}}},

      // ---- mathematical instruction ----
      {"formula 7 / 2 + 0 + 0 with the division first gives 3", BLOCK_TYPE_AMATH,
       [](AnalogRig&, CBlockAnalog& b) { Formula(b, {7, 2, 0, 0}, {DIV, ADD, ADD}, {H, M, L}); },
       {{0, {1}, 0, 3, u"3     "}}},
      {"formula: a division by 0 anywhere gives 32767", BLOCK_TYPE_AMATH,
       [](AnalogRig&, CBlockAnalog& b) { Formula(b, {7, 5, 3, 0}, {ADD, MUL, DIV}, {L, M, H}); },
       {{0, {1}, kAny, 32767}}},
      {"formula: intermediate results truncate toward zero", BLOCK_TYPE_AMATH,
       [](AnalogRig&, CBlockAnalog& b) { Formula(b, {-7, 2, 2, 0}, {DIV, MUL, ADD}, {H, M, L}); },
       {{0, {1}, kAny, -6}}},
      {"formula: priorities place the brackets", BLOCK_TYPE_AMATH,
       [](AnalogRig&, CBlockAnalog& b) { Formula(b, {2, 3, 4, 5}, {ADD, MUL, SUB}, {H, M, L}); },
       {{0, {1}, kAny, 15}}},  // ((2 + 3) * 4) - 5
      {"formula: without a high priority the usual order holds", BLOCK_TYPE_AMATH,
       [](AnalogRig&, CBlockAnalog& b) { Formula(b, {2, 3, 4, 5}, {ADD, MUL, SUB}, {L, L, L}); },
       {{0, {1}, kAny, 9}}},  // 2 + 3 * 4 - 5
      {"formula: the result is held to -32768..32767", BLOCK_TYPE_AMATH,
       [](AnalogRig&, CBlockAnalog& b) { Formula(b, {-32767, 1000, 0, 0}, {SUB, ADD, ADD}, {H, M, L}); },
       {{0, {1}, kAny, -32768}}},
      {"formula: products beyond 32 bits stay bounded", BLOCK_TYPE_AMATH,
       [](AnalogRig&, CBlockAnalog& b) { Formula(b, {32767, 32767, 32767, 32767}, {MUL, MUL, MUL}, {H, M, L}); },
       {{0, {1}, kAny, 32767}}},
      {"formula: referenced operands, held to -32767..32767", BLOCK_TYPE_AMATH,
       [](AnalogRig& r, CBlockAnalog& b) {
         // The references replace the operands 1 and 3, while 30000 and 0 stay constants. Holding
         // 50000 at 32767 happens before the subtraction; without it the result would be 20010.
         Formula(b, {1, 30000, 3, 0}, {SUB, ADD, ADD}, {L, L, L});
         r.Refer(0, 50000.0);  // 32767
         r.Refer(2, 10.6);     // 10
       },
       {{0, {1}, kAny, 2777}}},  // 32767 - 30000 + 10 + 0
      {"formula: disabled with output \"0\"", BLOCK_TYPE_AMATH,
       [](AnalogRig&, CBlockAnalog& b) {
         // With m_nOptO at 0 the disabled pass clears the value, although 1 + 2 = 3 was there from
         // the pass before.
         Formula(b, {1, 2, 0, 0}, {ADD, ADD, ADD}, {L, L, L});
         b.m_nOptO = 0;
       },
       {{0, {1}, 0, 3}, {25, {0}, 0, 0, u"0     "}}},
      {"formula: disabled with \"Last Value\"", BLOCK_TYPE_AMATH,
       [](AnalogRig&, CBlockAnalog& b) {
         // The same formula with m_nOptO at 1: the disabled pass leaves the 3 and its text alone.
         Formula(b, {1, 2, 0, 0}, {ADD, ADD, ADD}, {L, L, L});
         b.m_nOptO = 1;
       },
       {{0, {1}, 0, 3}, {25, {0}, 0, 3, u"3     "}}},
      {"formula: operator and priority indexes no page allows", BLOCK_TYPE_AMATH,
       [](AnalogRig&, CBlockAnalog& b) { Formula(b, {5, 6, 7, 8}, {9, -3, 4}, {7, -1, 99}); },
       {{0, {1}, kAny, kAny}}},

      // ---- average value: samples on the simulated clock ----
      {"average of 4 samples per second: 2 + 5 + 7 + 10 = 24", BLOCK_TYPE_AVGVAL,
       [](AnalogRig&, CBlockAnalog& b) { Sampling(b, 4, 1, 3); },
       {{0, {1, 0, 10}, 0, 0, u"0     ", u"0     "},
        {225, {1, 0, 10}, 0, 0, u"0     "},
        {250, {1, 0, 10}, 0, 0, u"1     "},
        {500, {1, 0, 20}, 0, 0, u"2     "},
        {750, {1, 0, 30}, 0, 0, u"3     "},
        {975, {1, 0, 40}, 0, 0},
        {1000, {1, 0, 40}, 0, 24, u"4     ", u"24    "},
        {1250, {1, 0, -10}, 0, 24, u"1     ", u"24    "},
        {1500, {1, 0, -10}, 0, 24, u"2     "},
        {1750, {1, 0, -10}, 0, 24},
        {2000, {1, 0, -10}, 0, -8, u"4     ", u"-8    "}}},  // -10 / 4 is -2 each
      {"average: a sum left over from an earlier run does not count", BLOCK_TYPE_AVGVAL,
       [](AnalogRig&, CBlockAnalog& b) {
         // Two samples over one second, each divided by the count before it is added: 10 / 2 + 20
         // / 2 = 15. The first sample of a cycle has to start a new sum, or the 5000 set below
         // would end up in the result. Dividing early also loses remainders: in the case of 4
         // samples above, 10 / 4 adds only 2.
         Sampling(b, 2, 1, 3);
         b.m_nAy = 5000;
       },
       {{0, {1, 0, 10}, 0, 0}, {500, {1, 0, 10}, 0, 0}, {1000, {1, 0, 20}, 0, 15, u"2     ", u"15    "}}},
      {"average: En at 0 holds, the time already run is kept", BLOCK_TYPE_AVGVAL,
       [](AnalogRig&, CBlockAnalog& b) { Sampling(b, 2, 1, 3); },  // one sample per 500 ms
       {{0, {1, 0, 100}, 0, 0},
        {200, {0, 0, 100}, 0, 0, u"0     "},  // 200 ms run
        {5000, {0, 0, 100}, 0, 0, u"0     "},
        {5100, {1, 0, 100}, 0, 0},
        {5350, {1, 0, 100}, 0, 0, u"0     "},  // 200 + 250 < 500
        {5400, {1, 0, 100}, 0, 0, u"1     "}}},
      {"average: every enabled stretch of an interval counts", BLOCK_TYPE_AVGVAL,
       [](AnalogRig&, CBlockAnalog& b) { Sampling(b, 2, 1, 3); },
       {{0, {1, 0, 100}, 0, 0},
        {200, {0, 0, 100}, 0, 0},
        {400, {1, 0, 100}, 0, 0},
        {600, {0, 0, 100}, 0, 0},
        {800, {1, 0, 100}, 0, 0, u"0     "},
        {875, {1, 0, 100}, 0, 0, u"0     "},   // 200 + 200 + 75
        {900, {1, 0, 100}, 0, 0, u"1     "}}},  // 200 + 200 + 100
      {"average: R resets value, count and interval", BLOCK_TYPE_AVGVAL,
       [](AnalogRig&, CBlockAnalog& b) { Sampling(b, 1, 1, 3); },
       {{0, {1, 0, 70}, 0, 0},
        {1000, {1, 0, 70}, 0, 70, u"1     ", u"70    "},
        {1500, {1, 1, 70}, 0, 0, u"0     ", u"0     "},
        {2400, {1, 0, 70}, 0, 0},
        {2500, {1, 0, 55}, 0, 55}}},
      {"average: one sample per cycle keeps following the input", BLOCK_TYPE_AVGVAL,
       [](AnalogRig&, CBlockAnalog& b) { Sampling(b, 1, 1, 2); },  // one sample per minute
       {{0, {1, 0, 5}, 0, 0},
        {60000, {1, 0, 5}, 0, 5},
        {120000, {1, 0, 7}, 0, 7},
        {180000, {1, 0, -9}, 0, -9}}},
      {"average: 0 samples never divides by zero", BLOCK_TYPE_AVGVAL,
       [](AnalogRig&, CBlockAnalog& b) { Sampling(b, 0, 1, 3); },
       {{0, {1, 0, 5}, 0, 0}, {1000, {1, 0, 5}, 0, 0}, {3600000, {1, 0, 5}, 0, 0, u"0     "}}},
      {"average: a sampling time of 30 days fits", BLOCK_TYPE_AVGVAL,
       [](AnalogRig&, CBlockAnalog& b) { Sampling(b, 30, 30, 0); },  // one sample a day
       {{0, {1, 0, 30}, 0, 0},
        {86399975, {1, 0, 30}, 0, 0, u"0     "},
        {86400000, {1, 0, 30}, 0, 0, u"1     "}}},

      // ---- blocks that only the controller computes ----
      {"ramp keeps its value whatever the inputs and the time", BLOCK_TYPE_ARAMP,
       [](AnalogRig&, CBlockAnalog& b) { Thresholds(b, 100, 500); },
       {{0, {1, 1, 0}, 0, 0, u"0     "}, {1000, {1, 0, 1}, 0, 0}, {60000, {0, 1, 1}, 0, 0}}},
      {"PI controller keeps its value", BLOCK_TYPE_PI,
       [](AnalogRig&, CBlockAnalog& b) {
         // A value other than 0 is set by hand, so the rows prove that a pass neither computes a
         // new one nor clears the old one, even when the inputs change.
         Thresholds(b, 300, 20);
         b.m_nAQ = 123;
       },
       {{0, {0, 1, 100}, 0, 123, u"123   "}, {30000, {1, 0, 900}, 0, 123}, {600000, {1, 1, 0}, 0, 123}}},
      {"PWM keeps its value", BLOCK_TYPE_PWM, [](AnalogRig&, CBlockAnalog& b) { Thresholds(b, 0, 1000); },
       {{0, {1, 500}, 0, 0}, {100, {1, 900}, 0, 0}, {5000, {0, 100}, 0, 0, u"0     "}}},
      {"filter keeps its value", BLOCK_TYPE_AFILTER, nullptr, {{0, {700}, 0, 0}, {1000, {-700}, 0, 0}}},
      {"max/min keeps its value", BLOCK_TYPE_MAXMIN, [](AnalogRig&, CBlockAnalog& b) { b.m_nAQ = -5; },
       {{0, {1, 1, 700}, 0, -5, u"-5    "}, {1000, {1, 0, -700}, 0, -5}}},
  };
  // A failure in one case does not stop the others, as each has its own rig and trace.
  for (const FamilyCase& c : cases) RunCase(c);
}

// ---- formula stacks ----------------------------------------------------------------------

CStringArray Tokens(std::initializer_list<const char16_t*> list) {
  CStringArray a;
  for (const char16_t* s : list) a.Add(CString(s));
  return a;
}

// Puts one space between the tokens, so that a whole postfix formula can be compared as one text.
std::u16string Joined(const CStringArray& a) {
  std::u16string s;
  for (int i = 0; i < a.GetSize(); ++i) {
    if (i) s += u' ';
    s += a[i].str();
  }
  return s;
}

// In the first row the multiplication comes out before the addition that was read earlier, giving
// 2 3 4 * + 5 -. Operators of equal rank come out in the order read, so 8 - 3 - 1 means (8 - 3) -
// 1. A sign belongs to its number: "-5" is one token and no subtraction.
TEST(AnalogFamilyEval, ToPostfixOrdersOperatorsByPriorityAndBrackets) {
  struct Row {
    std::initializer_list<const char16_t*> infix;
    const char16_t* postfix;
  };
  const Row rows[] = {
      {{u"2", u"+", u"3", u"*", u"4", u"-", u"5"}, u"2 3 4 * + 5 -"},
      {{u"(", u"(", u"7", u"/", u"2", u")", u"+", u"0", u")", u"+", u"0"}, u"7 2 / 0 + 0 +"},
      {{u"8", u"-", u"3", u"-", u"1"}, u"8 3 - 1 -"},  // left to right
      {{u"-5", u"*", u"(", u"2", u"+", u"3", u")", u"", u"9"}, u"-5 2 3 + *"},  // stops at the empty token
  };
  for (const Row& r : rows) {
    CStringArray postfix;
    CStringStack stack;
    EXPECT_TRUE(CBlockAnalog::ToPostfix(Tokens(r.infix), postfix, stack));
    EXPECT_EQ(Joined(postfix), std::u16string(r.postfix));
    // After a success no operator may be left behind, since one still on the stack would be absent
    // from the postfix formula.
    EXPECT_TRUE(stack.IsEmpty());
  }
}

// Covers both halves of a formula: ToPostfix has to return FALSE for bad brackets, and
// EvaluatePostfix has to return FALSE without touching the block's value when operands run short
// or the stack is full.
TEST(AnalogFamilyEval, MalformedFormulasEndCleanlyAndSayWhy) {
  // Brackets that do not pair and more operators than the stack holds.
  std::vector<CStringArray> bad = {Tokens({u")", u"1"}), Tokens({u"(", u"1", u"+", u"2"}),
                                   Tokens({u"1", u"+", u"2", u")", u")"})};
  CStringArray deep;
  // One bracket more than the stack holds. None is ever closed, so all of them would have to be on
  // the stack at once.
  for (int i = 0; i < CStringStack::kCapacity + 1; ++i) deep.Add(CString(u"("));
  bad.push_back(deep);
  for (const CStringArray& infix : bad) {
    CStringArray postfix;
    CStringStack stack;
    // The message gives the length of the joined formula, since standard streams do not print
    // UTF-16 strings.
    EXPECT_FALSE(CBlockAnalog::ToPostfix(infix, postfix, stack)) << Joined(infix).size();
  }

  CBlockAMATH math(BLOCK_TYPE_AMATH);
  // The expected 77 in the failing rows is the value set before the call, so it means that nothing
  // was written. For "1 2" the call succeeds with 2, although an operand is left below the top, so
  // the stack is not expected to be empty here.
  const struct {
    CStringArray postfix;
    int nAQ;
    BOOL bOk;
  } rows[] = {
      {Tokens({u"+"}), 77, FALSE},              // an operator without operands
      {Tokens({u"4", u"*"}), 77, FALSE},        // one operand short
      {Tokens({}), 77, FALSE},                  // nothing to take the result from
      {Tokens({u"1", u"2"}), 2, TRUE},          // the top is the result
      {Tokens({u"abc", u"3", u"+"}), 3, TRUE},  // a text that is no number reads 0
      {Tokens({u"99999999999", u"1", u"*"}), 32767, TRUE},
  };
  for (const auto& r : rows) {
    // One block serves all rows, so the value is set again each time. Otherwise the result of an
    // earlier row could pass for an untouched value.
    math.m_nAQ = 77;
    CStringStack stack;
    EXPECT_EQ(math.EvaluatePostfix(r.postfix, stack), r.bOk) << Joined(r.postfix).size();
    EXPECT_EQ(math.m_nAQ, r.nAQ);
  }
  CStringArray many;
  // More operands than the stack holds, with no operator to take them off again: the evaluation
  // fails and the 77 stays.
  for (int i = 0; i < CStringStack::kCapacity + 1; ++i) many.Add(CString(u"1"));
  CStringStack stack;
  math.m_nAQ = 77;
  EXPECT_FALSE(math.EvaluatePostfix(many, stack));
  EXPECT_EQ(math.m_nAQ, 77);
}

// ---- average value ------------------------------------------------------------------------

TEST(AnalogFamilyEval, SampleIntervalIsBounded) {
  // The interval is the time in ms divided by the samples, cut to a whole number: 1000 / 7 = 142.
  // Thirty days are 2592000000 ms, more than a 32-bit int holds, yet shared among 30 samples they
  // give 86400000. So the product needs a wider type, and only the quotient is held to 0..INT_MAX.
  struct Row {
    int nSamples, t, nUnit, nMs;
  };
  const Row rows[] = {
      {4, 1, 3, 250},          {1, 1, 0, 86400000},      {1, 2, 1, 7200000},
      {3, 1, 2, 20000},        {7, 1, 3, 142},           {30, 30, 0, 86400000},  // 30 days: past 32 bits
      {1, 30, 0, INT_MAX},     {1, INT_MAX, 0, INT_MAX}, {0, 1, 3, INT_MAX},     // no samples: the bound
      {-4, 1, 3, INT_MAX},     {1, 5, 7, 0},             {1, 5, -1, 0},          // unknown units: every pass
      {1, -5, 3, 0},
  };
  for (const Row& r : rows) {
    CBlockAVGVAL avg(BLOCK_TYPE_AVGVAL);
    Sampling(avg, r.nSamples, r.t, r.nUnit);
    EXPECT_EQ(avg.GetSampleIntervalMs(), r.nMs) << r.nSamples << " samples over " << r.t << " unit " << r.nUnit;
  }
}

// An enabled average value block taking one sample a second (N samples over
// N seconds) of the value nSample, after its first pass at 0 ms.
CBlockAnalog& EnabledAverage(AnalogRig& rig, int nSamples, int nSample) {
  // Pin 0 enables and pin 2 carries the value to sample; the reset on pin 1 stays unwired. Giving
  // the same number for samples and seconds makes the interval 1000 ms, except for 0 samples,
  // where it is the upper bound. The pass at 0 starts the interval and takes no sample yet.
  CBlockAnalog& b = rig.Block();
  Sampling(b, nSamples, nSamples, 3);
  rig.Feed(0, 1);
  rig.Feed(2, nSample);
  rig.PassAt(0);
  return b;
}

TEST(AnalogFamilyEval, AverageWithoutSamplesGivesTheBoundedResult) {
  AnalogRig rig(BLOCK_TYPE_AVGVAL);
  CBlockAnalog& b = EnabledAverage(rig, 0, 1234);
  EXPECT_EQ(b.m_nAQ, 0);
  // Sets the elapsed time directly, because INT_MAX ms is almost 25 days. The next pass then finds
  // the interval over and takes a sample: the count becomes 1 and the average is held at 32767
  // instead of dividing by 0.
  b.m_dElapsedOffset = static_cast<double>(INT_MAX);  // the whole bounded interval has run
  rig.PassAt(25);
  EXPECT_EQ(b.m_nAQ, 32767);
  EXPECT_EQ(b.m_nAnalogState, 1);
  EXPECT_EQ(b.m_nAx, 1234);
  // The next interval has only just begun, so the bounded result has to stay.
  rig.PassAt(50);
  EXPECT_EQ(b.m_nAQ, 32767);
}

// One sample per second of the value 40 gives a result at 1000 ms. Applying parameters in
// mid-interval has to drop the result, the count and the time already run.
TEST(AnalogFamilyEval, AppliedParametersRestartTheAverage) {
  AnalogRig rig(BLOCK_TYPE_AVGVAL);
  CBlockAnalog& b = EnabledAverage(rig, 1, 40);
  rig.PassAt(1000);
  ASSERT_EQ(b.m_nAQ, 40);
  // The pass at 1500 answers this mark with a reset and leaves the state at -1, so the reset
  // happens once. The new interval runs from 1500: at 2475 only 975 ms have passed, at 2500 the
  // full second.
  b.m_nValueTextState = -2;  // what Apply in the running simulation sets
  rig.PassAt(1500);
  EXPECT_EQ(b.m_nAQ, 0);
  EXPECT_EQ(b.m_nAnalogState, 0);
  EXPECT_EQ(b.m_strValueText, CString(u"0     "));
  EXPECT_EQ(b.m_nValueTextState, -1);
  rig.PassAt(2475);
  EXPECT_EQ(b.m_nAQ, 0);  // the interval began again at the reset
  rig.PassAt(2500);
  EXPECT_EQ(b.m_nAQ, 40);
}

// Two different ways of standing still have to hold the sampling: stepping by cycles, set in the
// control state, and a pause stamp in the block itself.
TEST(AnalogFamilyEval, AverageCountsNoTimeWhileTheClockStands) {
  AnalogRig rig(BLOCK_TYPE_AVGVAL);
  CBlockAnalog& b = EnabledAverage(rig, 1, 9);
  rig.PassAt(1000);
  ASSERT_EQ(b.m_nAQ, 9);
  // Stepping by cycles: the clock does not count for this block.
  CSimControlState* pControl = rig.View()->GetSimControl();
  // Both fields are needed for this case: stepping has to be active and its unit has to be cycles.
  pControl->m_nStepMode = STEP_ACTIVE;
  pControl->m_nStepUnit = STEP_UNIT_CYCLES;
  rig.Feed(2, 5);
  // Two seconds of clock time in passes of 25 ms, enough for two samples of the new value 5. The
  // old result 9 has to survive them all.
  for (int t = 1025; t <= 3000; t += 25) rig.PassAt(t);
  EXPECT_EQ(b.m_nAQ, 9);
  // Suspended: the pause stamp holds the block.
  pControl->m_nStepMode = STEP_NONE;
  rig.PassAt(3025);  // running again: the interval is over
  EXPECT_EQ(b.m_nAQ, 5);
  // From here the block counts as paused. The pass at 9000 comes almost 6 seconds later with a new
  // input of 3, and still takes no sample.
  b.m_stPause = rig.View()->m_stSimNow;
  rig.Feed(2, 3);
  rig.PassAt(9000);
  EXPECT_EQ(b.m_nAQ, 5);
}

// ---- amplifier in a feedback loop -----------------------------------------------------------

TEST(AnalogFamilyEval, AmplifierInALoopTakesTheLoopsAnalogValue) {
  // The amplifier normally scales its direct input. Once its wires lead back to itself, the result
  // comes from the analog block in the loop instead, while m_nAx keeps the scaled direct input.
  AnalogRig rig(BLOCK_TYPE_AAMP);
  CBlockAnalog& amp = rig.Block();
  Gain(amp, 2, 0);
  // amp <- word block (value 7) <- second amplifier (value 100) <- amp
  CBlockObj* pWord = rig.Put(CreateBlockByType(BLOCK_TYPE_ABS), 9001);
  auto* pAmp2 = static_cast<CBlockAnalog*>(rig.Put(CreateBlockByType(BLOCK_TYPE_AAMP), 9002));
  // The two values differ so that the result shows its source: 7 * 2 = 14 from the word block, 100
  // * 2 = 200 from the second amplifier.
  pWord->m_dValue = 7;
  pAmp2->m_nAQ = 100;
  amp.m_nSrcId[0] = pWord->m_nId;
  pWord->m_nSrcId[0] = pAmp2->m_nId;
  // The wires were written straight into the blocks without Feed, so the first linked input has to
  // be worked out here for each of them.
  for (CBlockObj* p : {static_cast<CBlockObj*>(&amp), pWord, static_cast<CBlockObj*>(pAmp2)})
    p->m_nFirstLinkedInput = FindFirstLinkedInput(p);

  rig.PassAt(0);  // no loop yet: the direct input
  EXPECT_EQ(amp.m_nAx, 14);
  EXPECT_EQ(amp.m_nAQ, 14);

  // Closes the loop. The wire is on pin 0, which is why the first linked input can be set to 0 by
  // hand on the next line.
  pAmp2->m_nSrcId[0] = amp.m_nId;
  pAmp2->m_nFirstLinkedInput = 0;
  // Only the first amplifier runs in a pass of this rig. The second keeps its 100, so the value
  // does not grow from one pass around the loop to the next.
  rig.PassAt(25);
  EXPECT_EQ(amp.m_nAx, 14);
  EXPECT_EQ(amp.m_nAQ, 200);  // the second amplifier's value, scaled
  EXPECT_EQ(amp.ReadLoopInput(rig.View()), 200);
}

// ---- texts ---------------------------------------------------------------------------------------

TEST(AnalogFamilyEval, ValueStripAndSheetTexts) {
  // The number of lines and the sheet text do not go together: the differential trigger shows 42
  // and 100 - 30 = 70, the watchdog its actual value before the stored one, the average its sample
  // count before the result.
  struct Row {
    int nType;
    int nAQ;
    int nState;  // Aen or sample count
    int nT1, nT2;
    int nLines;
    const char16_t* pszSheet;
  };
  const Row rows[] = {
      {BLOCK_TYPE_ACOMP, -12, 0, 0, 0, 1, u"-12   "},
      {BLOCK_TYPE_ATHTRG, 5, 0, 0, 0, 1, u"5     "},
      {BLOCK_TYPE_AAMP, 32767, 0, 0, 0, 1, u"32767 "},
      {BLOCK_TYPE_AWDOG, 42, 40, 0, 0, 2, u"    42/    40"},
      {BLOCK_TYPE_ADTRG, 42, 0, 100, -30, 2, u"    42/70"},
      {BLOCK_TYPE_AMATH, -32768, 0, 0, 0, 1, u"-32768"},
      {BLOCK_TYPE_AMUX, 7, 0, 0, 0, 1, u"7     "},
      {BLOCK_TYPE_ARAMP, 7, 0, 0, 0, 1, u"     7"},
      {BLOCK_TYPE_PI, -7, 0, 0, 0, 1, u"    -7"},
      {BLOCK_TYPE_PWM, 0, 0, 0, 0, 1, u"     0"},
      {BLOCK_TYPE_AFILTER, 12345, 0, 0, 0, 1, u" 12345"},
      {BLOCK_TYPE_MAXMIN, 1, 0, 0, 0, 1, u"     1"},
      {BLOCK_TYPE_AVGVAL, 24, 3, 0, 0, 2, u"     3/    24"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.nType);
    std::unique_ptr<CBlockObj> p(CreateBlockByType(r.nType));
    auto* b = static_cast<CBlockAnalog*>(p.get());
    // The rectangle follows from this geometry: left 100, top 200 + 36 + 2 = 238, right 100 + 25 +
    // 12 = 137. Each line adds 12 to the height, so one line ends at 250 and two at 262.
    b->m_ptPos = {100, 200};
    b->m_nWidth = 25;
    b->m_nHeight = 36;
    b->m_nAQ = r.nAQ;
    b->m_nAnalogState = r.nState;
    Thresholds(*b, r.nT1, r.nT2);
    // The strip text is left-aligned in six columns. The sheet texts of the comparator, threshold
    // trigger, amplifier, formula and multiplexer look the same, while the other types align their
    // numbers to the right.
    b->m_strValueText.Format(u"%-6ld", r.nAQ);
    CRect rc;
    CString line1, line2;
    EXPECT_EQ(b->GetValueLines(&rc, &line1, &line2), r.nLines);
    EXPECT_EQ(rc, CRect(100, 238, 137, r.nLines == 2 ? 262 : 250));
    CString sheet;
    b->FormatCurrentValue(sheet);
    EXPECT_EQ(sheet, CString(r.pszSheet));
  }
  // Geometry from a damaged file still gives a rectangle.
  CBlockAWDOG dog(BLOCK_TYPE_AWDOG);
  // Position plus size would overflow an int here. The left edge stays, and the other three are
  // held at INT_MAX, which leaves an empty but valid rectangle.
  dog.m_ptPos = {INT_MAX - 5, INT_MAX - 5};
  dog.m_nWidth = INT_MAX;
  dog.m_nHeight = INT_MAX;
  CRect rc;
  // The mirror of the calls that pass no rectangle: the geometry can be asked for without the
  // texts.
  dog.GetValueLines(&rc, nullptr, nullptr);
  EXPECT_EQ(rc, CRect(INT_MAX - 5, INT_MAX, INT_MAX, INT_MAX));
}

// The text is formatted again only when something the block shows has changed, so repeated passes
// with equal values do no formatting.
TEST(AnalogFamilyEval, ValueTextFollowsTheShownValuesOnly) {
  AnalogRig rig(BLOCK_TYPE_ACOMP);
  CBlockAnalog& b = rig.Block();
  Thresholds(b, 10, 5);
  rig.Feed(0, 30);
  rig.Feed(1, 10);
  rig.PassAt(0);
  EXPECT_EQ(b.m_strValueText, CString(u"20    "));
  // After formatting the state is -1, the same value that a reset leaves behind.
  EXPECT_EQ(b.m_nValueTextState, -1);
  // The same values: the text stays as it is.
  b.m_strValueText = u"kept";
  // The inputs still give 30 - 10 = 20. The text put in by hand would be overwritten if this pass
  // formatted again.
  rig.PassAt(25);
  EXPECT_EQ(b.m_strValueText, CString(u"kept"));
  // A threshold the block shows changed: formatted again.
  b.m_nThreshold1 = 11;
  rig.PassAt(50);
  EXPECT_EQ(b.m_strValueText, CString(u"20    "));
  EXPECT_EQ(b.m_nCacheHigh, 11);
}

// ---- ladder ------------------------------------------------------------------------------------

TEST(AnalogFamilyEval, LadderContactsFollowTheSwitchedOutput) {
  // The contact is not run by the rig, which passes only the trigger. A change of its state
  // therefore comes from the pass of the block it is linked to.
  AnalogRig rig(BLOCK_TYPE_ATHTRG, LANGUAGE_LAD);
  CBlockAnalog& b = rig.Block();
  Thresholds(b, 100, 50);
  auto* pContact = rig.Put(CreateBlockByType(BLOCK_TYPE_MAKE), 1);
  // The contact finds its block by id. Its own input is set to 1, so its output follows the
  // contact state: 1 while the contact is closed and 0 once it opens.
  pContact->m_nLinkId = kBlockId;
  pContact->m_nPinValue[0] = 1;
  rig.Feed(0, 101);
  rig.PassAt(0);
  EXPECT_EQ(b.m_nOutput, 1);
  EXPECT_EQ(pContact->m_nContactState, 1);
  EXPECT_EQ(pContact->m_nOutput, 1);
  // The value 50 is equal to Off, which is enough to switch off, so the contact opens in the same
  // pass.
  rig.Feed(0, 50);
  rig.PassAt(25);
  EXPECT_EQ(pContact->m_nContactState, 0);
  EXPECT_EQ(pContact->m_nOutput, 0);
}

}  // namespace

// ---- the view's own pass --------------------------------------------------------------------

TEST(AnalogFamilyEval, AProgramRunsThroughTheViewsPass) {
  // The program is run by the view here and not block by block. The source is wired through the
  // amplifier to both the comparator and the average, so one pass has to carry a value down the
  // whole chain.
  simrig::SimRig rig(simrig::At(2026, 3, 2, 9));
  CBlockIn* pEnable = rig.Input(0);
  auto* pSource = static_cast<CBlockAnalog*>(rig.Add(BLOCK_TYPE_PI));  // keeps the value it is given
  auto* pAmp = static_cast<CBlockAnalog*>(rig.Add(BLOCK_TYPE_AAMP));
  auto* pComp = static_cast<CBlockAnalog*>(rig.Add(BLOCK_TYPE_ACOMP));
  auto* pAvg = static_cast<CBlockAnalog*>(rig.Add(BLOCK_TYPE_AVGVAL));
  simrig::SimRig::Wire(pAmp, 0, pSource);
  simrig::SimRig::Wire(pComp, 0, pAmp);
  simrig::SimRig::Wire(pAvg, 0, pEnable);
  // Pin 1, the reset, is left unwired, so nothing restarts the average during the test.
  simrig::SimRig::Wire(pAvg, 2, pAmp);
  Gain(*pAmp, 2, 0);
  Thresholds(*pComp, 250, 100);
  Sampling(*pAvg, 2, 1, 3);  // a sample every 500 ms
  rig.Start();
  pSource->m_nAQ = 150;
  pEnable->m_nOutput = 1;

  // One pass is enough: 150 * 2 = 300 reaches the comparator in the same pass. Its second input
  // has no wire and adds nothing, so the difference is 300, above On at 250.
  rig.Pass();
  EXPECT_EQ(pAmp->m_nAQ, 300);
  EXPECT_EQ(pComp->m_nAQ, 300);
  EXPECT_EQ(pComp->m_nOutput, 1);
  EXPECT_EQ(pComp->m_strValueText, CString(u"300   "));
  EXPECT_GT(rig.Host().m_nShown, 0);

  // At 975 ms only the sample due at 500 has been taken, and the result waits for the second one.
  rig.Run(975);
  EXPECT_EQ(pAvg->m_nAnalogState, 1);
  EXPECT_EQ(pAvg->m_nAQ, 0);
  // The second sample falls due at 1000 ms and completes the cycle: 300 / 2 + 300 / 2 = 300.
  rig.Run(25);
  EXPECT_EQ(pAvg->m_nAnalogState, 2);
  EXPECT_EQ(pAvg->m_nAQ, 300);

  // Suspended for a minute: the sampling interval does not run meanwhile.
  pSource->m_nAQ = 10;
  // Uses up 200 ms of the next interval before the pause, so the rest shows whether this part is
  // kept.
  rig.Run(200);
  rig.Control()->m_nRunState = RUN_SUSPENDED;
  rig.Pass();  // the pause begins
  // The clock moves on by a minute without the program running. If that time counted, the first
  // pass after the pause would take a sample at once.
  rig.Skip(60000);
  rig.Control()->m_nRunState = RUN_RUNNING;
  rig.Run(300);  // the period that ends the pause still counts to it
  EXPECT_EQ(pAvg->m_nAnalogState, 2);  // 200 + 275 ms of the interval ran
  // Now 200 + 300 ms have run, and a sample is taken. The count goes from 2 back to 1, because a
  // new cycle begins.
  rig.Run(25);
  EXPECT_EQ(pAvg->m_nAnalogState, 1);
}
