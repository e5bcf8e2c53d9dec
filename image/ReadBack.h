// A program held against the program its own image reads back as. The
// download reads the image it is about to send with the upload reader and
// sends it only when the program read back is the program drawn: the same
// function blocks of the same types and names, the same parameter text beside
// each block, the same source and inversion on every input pin (the source
// drawn is the block at the other end of the wire, through connector pairs;
// the source read back is the operand of the record), the same output
// inversions and the same message text elements. The test suite holds every
// program it builds, opens or pastes to the same comparison.
#pragma once

#include <compare>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "image/FenraCoreRule.h"

class CBlockObj;
class CFenraDoc;
class CWidget;

namespace readback {

bool IsFunctionBlock(const CBlockObj* b);
// Outputs, open connectors, flags, analog outputs and analog flags.
bool IsOutputLike(int nType);

// The blocks whose inputs the image carries: function blocks, output-like
// blocks and the data log (its trigger).
bool HasSentInputs(const CBlockObj* b);

// The first block of the list with each number (as the document finds it).
std::map<int, CBlockObj*> ByNumber(const CFenraDoc& doc);

// The source of an input pin: the number and type of the block, 0 for none
// (type -1: a number no block of the program has).
struct Source {
  int nId = 0;
  int nType = 0;
  bool operator==(const Source&) const = default;
};
// Whether two sources send the same signal: the same block, or both a low or
// both a high constant (the device has one of each, and the upload reads every
// low or high operand as that one, whatever number the drawn block has).
bool SameSignal(const Source& a, const Source& b);

using Pin = std::pair<int, int>;  // block number, input pin

// The wires drawn into input pins, each pin's sources (more than one where a
// damaged file draws two wires into one pin). A wire from a connector is
// followed to the wire into its partner, as far as a chain can go.
std::map<Pin, std::vector<Source>> DrawnSources(const CFenraDoc& doc);
// The operands read back: every input entry of a block whose inputs the
// image carries that is not its type's slot code.
std::map<Pin, Source> ReadBackSources(const CFenraDoc& doc);

// The inversion dots drawn on a block's pins: on each input below its count
// of inputs and each output below its count of outputs that has a kind.
bool DrawnInverted(const CBlockObj* b, int k);

// A message text element as its page places it (nSet 1 or 2).
struct Element {
  int nSet = 0;
  int nLine = 0;
  int nColumn = 0;
  int nKind = 0;
  int nBlockId = 0;
  int nParamId = 0;
  auto operator<=>(const Element&) const = default;
};
// Whether the message text page shows an element, by the page's own rule
// (whatever it names: one that names nothing the program holds is drawn
// too, and so is a difference where the device is sent none).
bool ShownOnPage(const CWidget* w, const CFenraDoc& doc);
// The elements the pages of a message text block show, sorted.
std::vector<Element> Elements(const CBlockObj* b, const CFenraDoc& doc);

}  // namespace readback

// One way the program read back differs from the program drawn.
struct ReadBackDifference {
  int nBlockId = 0;  // the block or element concerned (0: none)
  CString strText;   // names the block or wire and what differs, in the interface's language
};

// The differences between the program drawn and the program back, read back
// from the image of sent. drawn is the diagram the user sees; sent the
// function block diagram encoded (drawn itself, or a ladder's conversion,
// whose contacts and inverted coils come back as the logic gates of the
// conversion). paramText, where given, is the parameter text the diagram
// draws beside a block. nMax stops after that many (0: all of them).
std::vector<ReadBackDifference> ReadBackDifferences(const CFenraDoc& drawn, const CFenraDoc& sent,
                                                    const CFenraDoc& back, const BlockTextFn& paramText = {},
                                                    size_t nMax = 0);
