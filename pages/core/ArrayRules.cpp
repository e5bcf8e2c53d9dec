/*
 * Answers the page's questions by block type: labels, list entries, offered references and the
 * constants left by a reference, while other functions turn a speed, pulse width or mode into
 * display text. No function keeps changing state, and the lists are static, so the returned
 * pointers stay valid after the call.
 */
#include "pages/core/ArrayRules.h"

#include <algorithm>

namespace pagerules {

ArrayLabels ArrayLabelsOf(int nType) {
  switch (nType) {
    case 844: return {u"Mode", u"Data Address", u"Count", nullptr};
    case 845: return {u"Mode", nullptr, nullptr, nullptr};
    case 849: return {u"Mode", u"Pin", u"Speed", nullptr};
    case 850: return {u"Mode", u"Pin", u"Speed", u"Steps"};
    case 851: return {nullptr, u"Pin", u"Pulse Width", nullptr};
    case 852: return {nullptr, u"Pin", u"Pulse Width", u"Number"};
    // Also serves 856, which has no case of its own.
    default: return {u"Type", u"Data Address", u"Count", nullptr};
  }
}

const char16_t* const* ArrayModeEntries(int nType) {
  static const char16_t* const kStatistics[] = {u"Maximum", u"Minimum", u"Average", nullptr};
  static const char16_t* const kMotor[] = {u"Half Step(0.9 degree/Step)", u"Full Step(1.8 degree/Step)", nullptr};
  static const char16_t* const kCrc[] = {u"CRC16", nullptr};
  // An empty list still holds its terminator, so a caller can walk it without a null check.
  static const char16_t* const kNone[] = {nullptr};
  if (nType == 844 || nType == 845) return kStatistics;
  if (IsSteppingMotor(nType)) return kMotor;
  if (nType == 856) return kCrc;
  return kNone;
}

const char16_t* const* ArrayAreaEntries(int nType) {
  static const char16_t* const kAreas[] = {u"AM", u"AQ", u"AI", nullptr};
  static const char16_t* const kMotorPins[] = {u"Q0~Q3", u"Q4~Q7", nullptr};
  static const char16_t* const kPulsePins[] = {u"Q0", u"Q1", u"Q2", u"Q3", nullptr};
  static const char16_t* const kCrc[] = {u"AM", nullptr};
  if (IsSteppingMotor(nType)) return kMotorPins;
  if (IsPulseTrain(nType)) return kPulsePins;
  if (nType == 856) return kCrc;
  return kAreas;
}

BOOL OffersFirstReference(int nType) { return nType == 844 || nType == 845 || nType == 850 || nType == 852; }
BOOL OffersSecondReference(int nType) { return nType == 844 || IsSteppingMotor(nType) || IsPulseTrain(nType); }

int ClampArrayAddress(int nArea, int nAddress) {
  // The range test limits the lookup to three areas; with another index, such as -1, the address
  // passes through unchanged.
  return nArea >= 0 && nArea < 3 ? std::min(nAddress, pageranges::ArrayAddressTop(nArea)) : nAddress;
}

CString RpmText(int nSpeed) {
  // Zero is answered apart because dividing by it would print an infinity; a speed of 600 gives 50
  // rpm.
  if (nSpeed == 0) return u"(0 rpm)";
  return CString::Formatted(u"(%.6f rpm)", 30000.0 / nSpeed);
}

CString FrequencyText(int nWidth) {
  if (nWidth == 0) return u"(0 Hz) [0.02ms/pulse]";
  return CString::Formatted(u"(%.6f Hz) [0.02ms/pulse]", 100000.0 / nWidth);
}

// Mode 1 is the second entry of the motor's mode list; any other value reads as half step.
const char16_t* StepTimeText(int nMode) { return nMode == 1 ? u"(0.01ms/step)" : u"(0.005ms/step)"; }

int CountAtReferenceOk(int nType) {
  if (IsSteppingMotor(nType)) return 100;
  if (IsPulseTrain(nType)) return 0;
  return 1;
}

int CountAtReferenceApply(int nType) {
  if (IsSteppingMotor(nType)) return 250;
  if (IsPulseTrain(nType)) return 0;
  return 1;
}

}  // namespace pagerules
