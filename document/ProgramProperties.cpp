/*
 * Carries a document's properties to the sheet and back, and moves a document to another hardware
 * model. Loading and storing run the same two field lists with opposite copy functions; the ports
 * are handled apart because their baud index depends on the device generation. For a model change,
 * a tree item's data gives the code and tells whether the block check is wanted, the check reports
 * the first block that does not fit, and ApplyHardwareModel rewrites blocks and ports. Storing
 * asks the document for its generation, so a model applied earlier decides which rules it follows.
 * Both storing and applying also update a global of the application.
 */
#include "document/ProgramProperties.h"

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockLogic.h"
#include "blocks/BlockTime.h"
#include "shell/core/AppGlobals.h"
#include "shell/core/Catalogue.h"

// IsKindOf is true for derived classes too, so a test for a base class also catches the classes
// derived from it, and the order of such tests matters.
#define IS(T, p) ((p)->IsKindOf(RUNTIME_CLASS(T)))

namespace {

constexpr int kOlderBaudLimit = 10;   // baud indexes from here exist only in the newer generation
constexpr int kBaudCount = 13;        // entries of the newer generation's baud list
constexpr int kBaud9600 = 3;
// Entries of the LCD lists: device language, logo time, contrast, backlight.
constexpr int kLcdLanguages = 10, kLogoTimes = 4, kContrasts = 8, kBacklights = 2;

// A list index the page could not show (no entry selected: -1, or beyond
// the list) keeps what the document holds, or the first entry when that is
// no entry either; the program image must never get an index off its list.
int KeptIndex(int nValue, int nStored, int nCount) {
  // With 10 entries, a value of -1 over a stored 5 gives 5, and over a stored 12 gives 0.
  if (nValue >= 0 && nValue < nCount) return nValue;
  return nStored >= 0 && nStored < nCount ? nStored : 0;
}
constexpr int kYearOn = 2000, kYearOff = 2099;
constexpr int kSlotModbusWriteData = 57, kSlotModbusWriteEnd = 53;

// The fallback formats for CheckBlock. The placeholders of each text must match, in type and
// order, the arguments CheckBlock passes with that id, and a string loaded in its place must match
// them too. An unknown id gives an empty text.
CString BuiltInText(UINT id) {
  switch (id) {
    case 617: return u"S%d.%d %s : Block number too high!";
    case 618: return u"F%d %s : Not supported!";
    case 619: return u"B%d%s : The reference is not supported by this device %s";
    case 622: return u"B%d%s : Only the first shift register can be used.";
    case 623: return u"B%d%s : Not supported!";
    case 625: return u"B%d : The pulse function is not available";
    case 626: return u"B%d:Year range function is not available. On year must be  %d and Off year must be %d.";
    case 627: return u"B%d : Yearly mode must be selected.";
    case 628: return u"B%d%s : The start value cannot be used";
    case 629: return u"B%d%s : The two threshold settings must be equal";
    case 630: return u"B%d%s : Cannot convert time to hours";
    case 643: return u"%s%d%d %s : Block number too high!";
    case 644: return u"B%d%s : Rich Text Format not supported.";
    case 649: return u"L%d%s : Not supported!";
    default: return CString();
  }
}

CString TypeName(int nType) {
  CString s;
  g_blockTypeTitles.Lookup(nType, s);
  return s;
}

bool HasReference(const CBlockObj* b) {
  for (const CBlockObj* r : b->m_pRefBlock)
    if (r) return true;
  return false;
}

// The block classes that are refused once one of their parameters is taken from another block.
// CBlockAnalog stands for the whole analog family.
bool IsReferenceClass(const CBlockObj* b) {
  return IS(CBlockMPLR, b) || IS(CBlockRPR, b) || IS(CBlockAPG, b) || IS(CBlockRG, b) || IS(CBlockCPG, b) ||
         IS(CBlockSLS, b) || IS(CBlockMFS, b) || IS(CBlockHCOUNTER, b) || IS(CBlockTHTRG, b) || IS(CBlockAnalog, b);
}

// The check of one block: the string id and its message, or 0.
template <typename Fmt>
UINT CheckBlock(const CBlockObj* b, const CString& itemText, Fmt fmt, CString* msg) {
  // Function blocks are shown by their number less 9000: block 9004 is named B4 in the messages.
  const int number = b->m_nId, link = b->m_nLinkId, fb = number - 9000;
  const CString name = TypeName(b->m_nType);
  auto hit = [&](UINT id, auto... args) {
    *msg = CString::Formatted(fmt(id), args...);
    return id;
  };
  // The first rule that matches decides, so a block with several problems reports one of them, and
  // later tests may rely on the earlier ones having passed.
  if (IS(CBlockFKey, b)) return hit(618, link, name);
  if (IS(CBlockShift, b) && number - 1000 >= 16) return hit(617, link / 16, link % 16, name);
  // Inputs are numbered in groups of 32 from 100, of which the first 16 fit: 115 passes, 116 is
  // refused, and 132 starts the next group. Outputs below follow the same pattern from 600, with 8
  // fitting in each group of 16.
  if (IS(CBlockIn, b) && (number - 100) % 32 >= 16) return hit(643, u"I", link / 32, link % 32, name);
  if (IS(CBlockOut, b) && (number - 600) % 16 >= 8) return hit(643, u"Q", link / 16, link % 16, name);
  const int t = b->m_nType;
  if (t == 412 || t == 413 || (t >= 815 && t <= 879) || IS(CBlockWIFI, b)) return hit(623, fb, name);
  if (t == 911) return hit(649, number - 8950, name);
  // Comes before the tests of stored values below, so an hours counter or analog watchdog with a
  // reference is refused for the reference and its own values are not looked at.
  if (IsReferenceClass(b) && HasReference(b)) return hit(619, fb, name, itemText);
  if (IS(CBlockWT, b)) return b->m_nOptD ? hit(625, fb) : 0;
  if (IS(CBlockYT, b)) {
    if (b->m_nOptG != kYearOn || b->m_nOptF != kYearOff) return hit(626, fb, kYearOn, kYearOff);
    if (!b->m_nOptE) return hit(627, fb);
    if (b->m_nOptD) return hit(625, fb);
    return 0;
  }
  if (IS(CBlockCOUNTER, b) && b->m_nStartValue != 0) return hit(628, fb, name);
  // Either low time part above 0 is refused, because the time could not be turned into whole
  // hours.
  if (IS(CBlockHCOUNTER, b) && (b->m_nTime1Low > 0 || b->m_nTime2Low > 0)) return hit(630, fb, name);
  if (IS(CBlockAWDOG, b)) {
    const auto* a = static_cast<const CBlockAnalog*>(b);
    if (a->m_nThreshold1 != a->m_nThreshold2) return hit(629, fb, name);
  }
  if (IS(CBlockSREG, b) && b->m_nOptN != 0) return hit(622, fb, name);
  if (IS(CBlockMSGTEXT, b)) return hit(644, fb, name);
  // A make contact is held to the same 16 shift register bits as the bit element itself: operand
  // 1015 passes, while 1016 is reported as S1.0 under the title of type 602.
  if (IS(CBlockMake, b) && link >= 1000 && link <= 1063 && link - 1000 >= 16)
    return hit(617, (link - 1000) / 16, (link - 1000) % 16, TypeName(602));
  return 0;
}

}  // namespace

namespace {
// The fields the sheet copies both ways, as (document field, value) pairs.
template <typename Doc, typename Values, typename Copy>
void ForEachSheetField(Doc& d, Values& v, Copy copy) {
  // Document and values are both template parameters so that either side can be const: loading
  // reads the document, storing reads the values. A field added here is copied in both directions.
  copy(d.m_strCreator, v.strCreator);
  copy(d.m_strProjectName, v.strProjectName);
  copy(d.m_strInstallation, v.strInstallation);
  copy(d.m_strCustomer, v.strCustomer);
  copy(d.m_strDiagramNo, v.strDiagramNo);
  copy(d.m_strChecked, v.strChecked);
  for (int i = 0; i < 3; ++i) copy(d.m_strVersion[i], v.strVersion[i]);
  copy(d.m_bShowAtNewFile, v.bShowAtNewFile);
  copy(d.m_strComment, v.strComment);
  copy(d.m_strProgramName, v.strProgramName);
  copy(d.m_strPassword, v.strPassword);
  copy(d.m_nRedundancy, v.nRedundancy);
  copy(d.m_nSyncTime, v.nSyncTime);
  copy(d.m_bCopyProtect, v.bCopyProtect);
  copy(d.m_nTempHigh, v.nTempHigh);
  copy(d.m_nTempLow, v.nTempLow);
  copy(d.m_strLogoFile, v.strLogoFile);
  copy(d.m_bLogoInverse, v.bLogoInverse);
}
// The newer generation's LCD settings and AI range types.
template <typename Doc, typename Values, typename Copy>
void ForEachNewerField(Doc& d, Values& v, Copy copy) {
  copy(d.m_nLcdLanguage, v.nLcdLanguage);
  copy(d.m_nLogoTime, v.nLogoTime);
  copy(d.m_nContrast, v.nContrast);
  copy(d.m_nBacklight, v.nBacklight);
  copy(d.m_nAI0RangeType, v.nAIRangeType[0]);
  copy(d.m_nAI1RangeType, v.nAIRangeType[1]);
}
}  // namespace

ProgramPropertyValues LoadProgramProperties(const CFenraDoc* d) {
  ProgramPropertyValues v;
  auto load = [](const auto& field, auto& value) { value = field; };
  ForEachSheetField(*d, v, load);
  for (int i = 0; i < 3; ++i) v.com[i] = d->m_comPorts[i];
  // The structure starts with contrast 2, so the older generation needs its zeros set explicitly.
  // The AI range types already start at 0.
  if (d->IsNewerSeries()) ForEachNewerField(*d, v, load);
  else v.nLcdLanguage = v.nLogoTime = v.nContrast = v.nBacklight = 0;
  return v;
}

void StoreProgramProperties(CFenraDoc* d, const ProgramPropertyValues& v) {
  auto store = [](auto& field, const auto& value) { field = value; };
  ForEachSheetField(*d, v, store);
  g_bShowPropertiesAtNewFile = v.bShowAtNewFile;
  const BOOL bNewer = d->IsNewerSeries();
  for (int i = 0; i < 3; ++i) {
    ComPortSettings c = v.com[i];
    c.nReserved = d->m_comPorts[i].nReserved;   // never shown, never changed
    // Two steps: first an index off the full list falls back to the stored one, then the older
    // generation's shorter list applies. Index 11 stays 11 on a newer device and becomes 3 on an
    // older one.
    c.nBaudIndex = KeptIndex(c.nBaudIndex, d->m_comPorts[i].nBaudIndex, kBaudCount);
    if (!bNewer && c.nBaudIndex >= kOlderBaudLimit) c.nBaudIndex = kBaud9600;
    d->m_comPorts[i] = c;
  }
  if (bNewer) {
    // The values are const, so the corrected list indexes go into a copy that is then stored
    // whole. The AI range types pass through as given.
    ProgramPropertyValues kept = v;
    kept.nLcdLanguage = KeptIndex(v.nLcdLanguage, d->m_nLcdLanguage, kLcdLanguages);
    kept.nLogoTime = KeptIndex(v.nLogoTime, d->m_nLogoTime, kLogoTimes);
    kept.nContrast = KeptIndex(v.nContrast, d->m_nContrast, kContrasts);
    kept.nBacklight = KeptIndex(v.nBacklight, d->m_nBacklight, kBacklights);
    ForEachNewerField(*d, kept, store);
  } else {
    d->m_nLcdLanguage = d->m_nLogoTime = d->m_nContrast = d->m_nBacklight;
  }
}

WORD HardwareItemModelCode(int nItemData) {
  // The version item "C1.XX" of the "QLX Series" (data 1) is the model that
  // new programs start with.
  switch (nItemData) {
    case 1: return DEFAULT_HARDWARE_CODE;
    case 3: return 0x2188;
    case 5: return 0x5188;
    case 7: return 0x5288;
    case 9: return 0x6188;
    default: return DEFAULT_HARDWARE_CODE;
  }
}

BOOL HardwareChoiceNeedsCheck(int nDocSeriesIndex, int nItemData) {
  // With series index 7, item data 3 asks for the check and item data 5 does not.
  return (nDocSeriesIndex == 5 || nDocSeriesIndex == 7 || nDocSeriesIndex == 9) && nItemData < 4;
}

UINT CheckBlocksForHardware(const CFenraDoc* pDoc, const CString& itemText, CString* pMessage,
                            PropertyStringLoader loadString) {
  auto fmt = [loadString](UINT id) {
    CString s = loadString ? loadString(id) : CString();
    // An id the loader has no text for, like a missing loader, falls back to the English text, so
    // the message is not left blank.
    return s.IsEmpty() ? BuiltInText(id) : s;
  };
  CString msg;
  for (CObject* p : pDoc->m_blockList) {
    if (UINT id = CheckBlock(static_cast<const CBlockObj*>(p), itemText, fmt, &msg)) {
      // The message is written only on a refusal; when every block fits, the caller's string stays
      // as it was.
      if (pMessage) *pMessage = msg;
      return id;
    }
  }
  return 0;
}

// Overwrites settings without asking and without running the block check, which is left to the
// caller. The replaced values are not kept, so going back to the earlier model does not restore
// them: a baud index of 11 lowered to 3 stays 3.
void ApplyHardwareModel(CFenraDoc* pDoc, WORD wNewCode) {
  pDoc->m_hardware.SetModel(wNewCode);
  g_wHardwareCode = wNewCode;
  // The generation is told by comparing codes as numbers: anything below the default code counts
  // as older.
  const bool bOlder = wNewCode < DEFAULT_HARDWARE_CODE;
  for (CObject* p : pDoc->m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (bOlder) {
      if (IS(CBlockMR, b)) b->m_nTime1Base = 0;   // successive requests
      // The adaptations further down are for the newer generation and must not touch an older
      // program's blocks.
      continue;
    }
    if (IS(CBlockAWDOG, b)) {
      auto* a = static_cast<CBlockAnalog*>(b);
      // The second threshold wins: 300 and 500 become 500 and 500, the equal pair CheckBlock asks
      // for.
      a->m_nThreshold1 = a->m_nThreshold2;
    } else if (IS(CBlockMW, b)) {
      // A block whose slot already holds the expected value keeps its time base; otherwise both
      // slots and the base are set together. This class is asked before CBlockMR, so a block that
      // is of both kinds takes this branch alone.
      if (b->m_nSrcId[8] != kSlotModbusWriteData) {
        b->m_nSrcId[8] = kSlotModbusWriteData;
        b->m_nSrcId[9] = kSlotModbusWriteEnd;
        b->m_nTime1Base = 0;
      }
    } else if (IS(CBlockMR, b)) {
      b->m_nTime1Base = 0;
    } else if (IS(CBlockYT, b)) {
      // These four values are the ones CheckBlock accepts for a yearly timer: the fixed year
      // range, yearly mode on and pulse off.
      b->m_nOptG = kYearOn;
      b->m_nOptF = kYearOff;
      b->m_nOptE = 1;
      b->m_nOptD = 0;
    } else if (IS(CBlockSREG, b)) {
      b->m_nOptN = 0;
    }
  }
  if (bOlder)
    for (ComPortSettings& c : pDoc->m_comPorts)
      if (c.nBaudIndex >= kOlderBaudLimit) c.nBaudIndex = kBaud9600;
  // Comes last, so the sizes are worked out with the new model and the adapted settings in place.
  pDoc->UpdateBlockMemorySizes();
}
