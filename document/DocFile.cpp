#include "document/DocFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockArith.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockComment.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockFields.h"
#include "blocks/BlockMisc.h"
#include "blocks/BlockMotion.h"
#include "blocks/BlockTime.h"
#include "blocks/BlockWord.h"
#include "blocks/ConnectLine.h"
#include "blocks/IoNumbers.h"
#include "blocks/PowerBus.h"
#include "blocks/Records.h"
#include "document/ActiveDocument.h"
#include "document/ViewLists.h"
#include "document/MessageElements.h"
#include "document/NumbersAndOperands.h"
#include "document/ProgramIndex.h"
#include "document/ProgramRules.h"
#include "document/RecordFit.h"
#include "document/WireDoors.h"
#include "messagetext/core/Widget.h"
#include "platform/core/Archive.h"
#include "platform/core/CoreText.h"
#include "shell/core/PropertyRules.h"

namespace {

// Archive buffer of files and snapshots: big enough that a document of a
// thousand blocks goes to the file in a few writes.
constexpr int kFileBufferSize = 64 * 1024;

constexpr BYTE kSignatureMark = 'U';
constexpr BYTE kSignatureFill = 0xAA;
// The model an old file without a hardware part is taken to be.
constexpr WORD kOldFileModel = 0x1188;
constexpr float kMinZoom = 0.25f;
constexpr float kMaxZoom = 4.0f;
// Widget lines of both character sets of a message text block.
constexpr int kWidgetArrays = 2 * CBlockMSGTEXT::WIDGET_LINES;

[[noreturn]] void Damaged(const CString& reason) { throw CDocumentFileException(reason); }


CArray<CWidget*, CWidget*>& WidgetArray(CBlockMSGTEXT* pText, int i) {
  return i < CBlockMSGTEXT::WIDGET_LINES ? pText->m_aWidgets[i] : pText->m_aWidgets2[i - CBlockMSGTEXT::WIDGET_LINES];
}

// ---------------------------------------------------------------------------
// Storing

template <typename TList>
void WriteList(CArchive& ar, TList& list) {
  ar.WriteCount(static_cast<DWORD_PTR>(list.GetCount()));
  for (CObject* p : list) ar.WriteObject(p);
}

void WriteList(CArchive& ar, const std::vector<CObject*>& list) {
  ar.WriteCount(static_cast<DWORD_PTR>(list.size()));
  for (CObject* p : list) ar.WriteObject(p);
}

// Everything the document stores before its blocks: the header, the program
// properties, the comments, the ladder names and simulation settings and the
// hardware model with the newer series' settings.
// What a save writes or, for the program's digest, the same without what the
// view alone settles: the zoom, and the ladder's power rail, which is drawn
// from the sheet and holds nothing of the user's.
enum class StoreFor { Save, Digest };

void StoreSettings(CFenraDoc& d, CArchive& ar, StoreFor what = StoreFor::Save) {
  // The writer always writes the full form, so the first three bytes always say so.
  BYTE signature[SIGNATURE_BYTES];
  std::memcpy(signature, d.m_signature, SIGNATURE_BYTES);
  signature[0] = signature[1] = signature[2] = kSignatureMark;
  ar.Write(signature, SIGNATURE_BYTES);

  ar << d.m_nReserved2;
  for (int n : d.m_nPageLayout) ar << n;
  ar << d.m_strReserved1 << d.m_strReserved2 << d.m_nReserved1 << d.m_strReserved3 << d.m_strReserved4
     << d.m_strReserved5;
  ar << d.m_rcDiagram << d.m_nLanguage << d.m_strProgramName << d.m_strPassword
     << (what == StoreFor::Save ? d.m_fZoom : 1.0f);
  ar << d.m_strCreator << d.m_strProjectName << d.m_strInstallation << d.m_strCustomer << d.m_strDiagramNo
     << d.m_strChecked << d.m_strLogoFile << d.m_strVersion[0] << d.m_strVersion[1] << d.m_strVersion[2];
  ar << d.m_bShowAtNewFile << d.m_strComment;
  ar << d.m_bCopyProtect << d.m_nRedundancy << d.m_nSyncTime << d.m_nTempHigh << d.m_nTempLow;
  for (const ComPortSettings& com : d.m_comPorts) ar.Write(&com, sizeof(ComPortSettings));
  ar << d.m_bLogoInverse;
  const BOOL bLogo = d.m_bHasLogoBitmap && d.m_pLogoBitmap ? TRUE : FALSE;
  ar << bLogo;
  if (bLogo) ar.Write(d.m_pLogoBitmap.get(), LOGO_BITMAP_BYTES);
  WriteList(ar, d.m_commentList);
  if (d.m_nLanguage == LANGUAGE_LAD) {
    d.m_ladNames.Serialize(ar);
    d.m_ladInputSim.Serialize(ar);
  }

  ar << d.m_hardware.m_wModel << d.m_hardware.m_wReserved1 << d.m_hardware.m_wMinFirmware
     << d.m_hardware.m_wReserved2 << d.m_hardware.m_strSeries;
  if (IsNewerSeries(d.m_hardware.m_wModel)) {
    ar << d.m_bKeepAnalogOutputs;
    d.m_aqRangeTypes.Serialize(ar);
    ar.WriteCount(static_cast<DWORD_PTR>(d.m_aqStopValues.GetSize()));
    for (double v : d.m_aqStopValues) ar << v;
    ar << d.m_nLcdLanguage << d.m_nLogoTime << d.m_nContrast << d.m_nBacklight << d.m_nCharSet1 << d.m_nCharSet2
       << d.m_nDefaultCharSet << d.m_nTickerCharMs << d.m_nTickerLineMs << d.m_nAIFilterIndex << d.m_nScopeTime;
    ar << d.m_nAI0RangeType << d.m_nAI1RangeType;
  }
}

// The elements of both character sets of a message text block.
void StoreWidgets(CBlockMSGTEXT* pText, CArchive& ar) {
  for (int i = 0; i < kWidgetArrays; ++i) {
    CArray<CWidget*, CWidget*>& widgets = WidgetArray(pText, i);
    ar.WriteCount(static_cast<DWORD_PTR>(widgets.GetSize()));
    for (CWidget* w : widgets) ar.WriteObject(w);
  }
}

}  // namespace

// The blocks in the order a save writes them. While simulation runs, that is
// the order simulation found them in, with their run-time fields (and the
// ladder inputs' simulated values) as they were then: the fields are put in
// place for the write and given back when it ends, also when it fails.
class CRunStateWriter {
 public:
  explicit CRunStateWriter(CFenraDoc& d) : m_doc(d) {
    m_blocks.reserve(static_cast<size_t>(d.m_blockList.GetCount()));
    if (!d.m_bRunState) {
      for (CObject* p : d.m_blockList) m_blocks.push_back(p);
      return;
    }
    std::unordered_set<const CObject*> listed, known;
    for (CObject* p : d.m_blockList) listed.insert(p);
    for (const CFenraDoc::RunRest& r : d.m_runRest) {
      known.insert(r.pBlock);
      if (!listed.count(r.pBlock)) continue;
      CBlockObj* b = r.pBlock;
      m_blocks.push_back(b);
      m_given.push_back({b, b->m_nSimValue, b->m_nContactState, b->m_nOptA, b->m_nMinValue, b->m_nMaxValue});
      b->m_nSimValue = r.nSimValue;
      b->m_nContactState = r.nContactState;
      // A message text's first option says whether it is on show.
      if (dynamic_cast<CBlockMSGTEXT*>(b)) b->m_nOptA = r.nOptA;
      // A range the run inferred, unless set anew during the run.
      if (b->m_nMinValue == r.nRunMin && b->m_nMaxValue == r.nRunMax) {
        b->m_nMinValue = r.nMin;
        b->m_nMaxValue = r.nMax;
      }
    }
    for (CObject* p : d.m_blockList)
      if (!known.count(p)) m_blocks.push_back(p);
    PutLadderValues();
  }
  ~CRunStateWriter() {
    for (const CFenraDoc::RunRest& r : m_given) {
      r.pBlock->m_nSimValue = r.nSimValue;
      r.pBlock->m_nContactState = r.nContactState;
      r.pBlock->m_nOptA = r.nOptA;
      r.pBlock->m_nMinValue = r.nMin;
      r.pBlock->m_nMaxValue = r.nMax;
    }
    for (const auto& [nLink, nValue] : m_givenLad) {
      LadInputSimulation rec;
      if (m_doc.m_ladInputSim.Lookup(nLink, rec)) {
        rec.nValue = nValue;
        m_doc.m_ladInputSim.SetAt(nLink, rec);
      }
    }
  }
  CRunStateWriter(const CRunStateWriter&) = delete;
  CRunStateWriter& operator=(const CRunStateWriter&) = delete;

  const std::vector<CObject*>& Blocks() const { return m_blocks; }

 private:
  // Each ladder input's simulated value as simulation found it; an input
  // given its settings during the run rests at its lowest value.
  void PutLadderValues() {
    std::unordered_map<int, int> rest(m_doc.m_runLadValues.begin(), m_doc.m_runLadValues.end());
    std::vector<std::pair<int, LadInputSimulation>> changes;
    for (POSITION pos = m_doc.m_ladInputSim.GetStartPosition(); pos;) {
      int nLink = 0;
      LadInputSimulation rec;
      m_doc.m_ladInputSim.GetNextAssoc(pos, nLink, rec);
      const auto it = rest.find(nLink);
      const int nValue = it != rest.end() ? it->second : rec.nMin;
      if (rec.nValue == nValue) continue;
      m_givenLad.push_back({nLink, rec.nValue});
      rec.nValue = nValue;
      changes.push_back({nLink, rec});
    }
    // A key already held keeps its place in the map.
    for (const auto& [nLink, rec] : changes) m_doc.m_ladInputSim.SetAt(nLink, rec);
  }

  CFenraDoc& m_doc;
  std::vector<CObject*> m_blocks;
  std::vector<CFenraDoc::RunRest> m_given;
  std::vector<std::pair<int, int>> m_givenLad;
};

namespace {

// An input's, output's or flag's text is its number as its sheet shows it
// (I5, AQ0, S1.5), whatever set the number: the text follows the number.
void SettleNumberTexts(CFenraDoc& d) {
  for (CObject* p : d.m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (!ionumbers::IoNumberingOf(b->m_nType)) continue;
    CString strText = ionumbers::NumberText(b->m_nType, b->m_nLinkId);
    if (b->m_strText != strText) b->m_strText = std::move(strText);
  }
}

void StoreDocument(CFenraDoc& d, CArchive& ar, StoreFor what = StoreFor::Save) {
  SettleNumberTexts(d);
  const CRunStateWriter run(d);
  StoreSettings(d, ar, what);
  WriteList(ar, run.Blocks());
  if (d.m_nLanguage == LANGUAGE_LAD && what == StoreFor::Save) WriteList(ar, d.m_powerBusList);
  WriteList(ar, d.m_lineList);
  for (CObject* p : run.Blocks())
    if (auto* pText = dynamic_cast<CBlockMSGTEXT*>(p)) StoreWidgets(pText, ar);
}

// ---------------------------------------------------------------------------
// Loading

// The document that names the blocks an archive reads: its own, else (data
// pasted from another program) the one the user works in.
const CFenraDoc* NamingDocument(const CArchive& ar) {
  if (const auto* pDoc = dynamic_cast<const CFenraDoc*>(ar.m_pDocument)) return pDoc;
  return GetActiveDocument();
}

// The label of a block whose record failed to read, as far as the record
// gave it ("" when it did not give its number), by its own number as the
// fit names it.
CString LabelOfFailedRecord(const CFenraDoc* pDoc, const CObject* p) {
  const auto* b = dynamic_cast<const CBlockObj*>(p);
  if (!pDoc || !b || b->m_nId < 0) return CString();
  const bool bNumbered = b->m_nId >= FIRST_FUNCTION_BLOCK_NUMBER && b->m_nId <= LAST_FUNCTION_BLOCK_NUMBER;
  if (!bNumbered && b->m_nLinkId < 0) return CString();
  return ReferenceByNumber(*pDoc, b);
}

// The reason of a refusal thrown while a record was read.
template <typename TName, typename TRead>
auto ReadNamed(const TName& name, TRead&& read) {
  const auto refuse = [&](const CString& reason) {
    throw CDocumentFileException(CString::Formatted(CoreText(coretext::RECORD_DAMAGED).GetString(), name(), reason));
  };
  try {
    return read();
  } catch (const CDocumentFileException& e) {
    refuse(e.m_strReason);
  } catch (const CArchiveException& e) {
    refuse(e.GetErrorMessage());
  }
  throw CDocumentFileException(CString());  // not reached
}

// Reads an owning object list whose elements must be of class pClass (or
// derived from it); an empty element or an object stored twice is damage.
template <typename TList>
void ReadList(CArchive& ar, TList& list, const CRuntimeClass* pClass, UINT nPlaceText) {
  const DWORD_PTR n = ar.ReadCount();
  ar.CheckAvailable(static_cast<ULONGLONG>(n) * 2);
  for (DWORD_PTR i = 0; i < n; ++i) list.AddTail(ReadListEntry(ar, pClass, i, nPlaceText));
}

// Reads a map of the ladder so that it lists its entries as the file does,
// and so stores the same bytes again: a map read entry by entry lists the
// entries that share a bucket the other way round (a new entry goes to the
// head of its bucket), and inserting them once more in that order turns them
// back.
template <typename VALUE, typename ARG_VALUE>
void ReadMapInStoredOrder(CArchive& ar, CMap<int, int, VALUE, ARG_VALUE>& map) {
  CMap<int, int, VALUE, ARG_VALUE> read;
  read.Serialize(ar);
  map.RemoveAll();
  for (POSITION p = read.GetStartPosition(); p;) {
    int nKey = 0;
    VALUE value{};
    read.GetNextAssoc(p, nKey, value);
    map.SetAt(nKey, value);
  }
}

// The records check their own counts and indexes, and the block record
// that its class is the one its type code is built as (a plain CBlockObj for
// a type without a class of its own). The power bus is such a block too, yet
// it has a list of its own and is never one of the diagram's blocks.
void ValidateBlock(const CBlockObj* pBlock) {
  if (pBlock->GetRuntimeClass() == RUNTIME_CLASS(CPowerBusObj))
    Damaged(CoreTextFormatted(coretext::FIT_RAIL_AMONG_BLOCKS, pBlock->m_nId));
}

// How many of the four parameter references of a block of class pClass the
// loading resolves (in the newer series a timer of types 410 to 413 resolves
// none, whatever its class says: see ClassTraits).
int ReferencesToResolve(const CRuntimeClass* pClass, bool bNewer) {
  auto is = [pClass](const CRuntimeClass* pBase) { return pClass->IsDerivedFrom(pBase); };
  if (!bNewer) {
    if (is(RUNTIME_CLASS(CBlockCOUNTER))) return 2;
    if (is(RUNTIME_CLASS(CBlockDPR)) || is(RUNTIME_CLASS(CBlockDDR)) || is(RUNTIME_CLASS(CBlockPLR))) return 1;
    return 0;
  }
  if (is(RUNTIME_CLASS(CBlockTime))) return 4;
  if (is(RUNTIME_CLASS(CBlockAnalog))) {
    const bool bExcluded = is(RUNTIME_CLASS(CBlockAAMP)) || is(RUNTIME_CLASS(CBlockADTRG)) ||
                           is(RUNTIME_CLASS(CBlockAFILTER)) || is(RUNTIME_CLASS(CBlockAVGVAL));
    return bExcluded ? 0 : 4;
  }
  static const CRuntimeClass* const kWithReferences[] = {
      RUNTIME_CLASS(CBlockCOUNTER), RUNTIME_CLASS(CBlockHCOUNTER), RUNTIME_CLASS(CBlockTHTRG),
      RUNTIME_CLASS(CBlockMATHERR), RUNTIME_CLASS(CBlockROL),      RUNTIME_CLASS(CBlockROR),
      RUNTIME_CLASS(CBlockSHL),     RUNTIME_CLASS(CBlockSHR),      RUNTIME_CLASS(CBlockANDM),
      RUNTIME_CLASS(CBlockORM),     RUNTIME_CLASS(CBlockNOTM),     RUNTIME_CLASS(CBlockNANDM),
      RUNTIME_CLASS(CBlockNORM),    RUNTIME_CLASS(CBlockXORM),     RUNTIME_CLASS(CBlockARRMXIV),
      RUNTIME_CLASS(CBlockACMXIV),  RUNTIME_CLASS(CBlockRAND),     RUNTIME_CLASS(CBlockMOD),
      RUNTIME_CLASS(CBlockREM),     RUNTIME_CLASS(CBlockLOG),      RUNTIME_CLASS(CBlockFIX),
      RUNTIME_CLASS(CBlockROUND),   RUNTIME_CLASS(CBlockENCODER),  RUNTIME_CLASS(CBlockWORD2BIT),
      RUNTIME_CLASS(CBlockSMC),     RUNTIME_CLASS(CBlockSMCE),     RUNTIME_CLASS(CBlockPTO),
      RUNTIME_CLASS(CBlockPTOE),    RUNTIME_CLASS(CBlockMEM),
  };
  for (const CRuntimeClass* pBase : kWithReferences)
    if (is(pBase)) return 4;
  return 0;
}

// What the loading does for every block of one class once the lists are
// read. The class checks are made for the first block of each class; the
// blocks after it look their class up (a program has few distinct classes).
class ClassTraits {
 public:
  struct Traits {
    const CRuntimeClass* pClass;
    int nReferences;
    bool bTimer;  // of the timer family in the newer series
    bool bDataLog;
    bool bText;
  };

  explicit ClassTraits(bool bNewer) : m_bNewer(bNewer) { m_traits.reserve(32); }

  const Traits& Of(CBlockObj* pBlock) {
    const CRuntimeClass* pClass = pBlock->GetRuntimeClass();
    if (m_pLast && m_pLast->pClass == pClass) return *m_pLast;
    for (const Traits& t : m_traits) {
      if (t.pClass == pClass) return *(m_pLast = &t);
    }
    m_traits.push_back(Traits{pClass, ReferencesToResolve(pClass, m_bNewer),
                              m_bNewer && pClass->IsDerivedFrom(RUNTIME_CLASS(CBlockTime)),
                              dynamic_cast<CBlockDataLog*>(pBlock) != nullptr,
                              dynamic_cast<CBlockMSGTEXT*>(pBlock) != nullptr});
    m_pLast = nullptr;  // the vector may have moved
    return m_traits.back();
  }

  // References of one block of the class.
  static int References(const Traits& t, const CBlockObj* pBlock) {
    return t.bTimer && pBlock->m_nType >= 410 && pBlock->m_nType <= 413 ? 0 : t.nReferences;
  }

 private:
  bool m_bNewer;
  std::vector<Traits> m_traits;
  const Traits* m_pLast = nullptr;
};

void ClearWidgets(CBlockMSGTEXT* pText) {
  for (int i = 0; i < kWidgetArrays; ++i) {
    CArray<CWidget*, CWidget*>& widgets = WidgetArray(pText, i);
    for (CWidget* w : widgets) delete w;
    widgets.RemoveAll();
  }
}

// The widgets of one message text: eight arrays (both character sets), or
// in an older file one array whose element i is the only widget of line i.
void ReadWidgets(CArchive& ar, CBlockMSGTEXT* pText, bool bEightArrays) {
  ClearWidgets(pText);
  auto readArray = [&](auto&& keep) {
    const DWORD_PTR n = ar.ReadCount();
    ar.CheckAvailable(static_cast<ULONGLONG>(n) * 2);
    for (DWORD_PTR i = 0; i < n; ++i) {
      auto* w = static_cast<CWidget*>(ar.ReadNewObject(RUNTIME_CLASS(CWidget)));
      if (w && !keep(i, w)) delete w;
    }
  };
  if (bEightArrays) {
    for (int a = 0; a < kWidgetArrays; ++a) {
      CArray<CWidget*, CWidget*>& widgets = WidgetArray(pText, a);
      readArray([&](DWORD_PTR, CWidget* w) {
        widgets.Add(w);
        return true;
      });
    }
  } else {
    readArray([&](DWORD_PTR i, CWidget* w) {
      if (i >= static_cast<DWORD_PTR>(kWidgetArrays)) return false;
      WidgetArray(pText, static_cast<int>(i)).Add(w);
      return true;
    });
  }
}

// As ReadWidgets; a damaged element is refused naming its message text.
void ReadWidgetsNamed(CArchive& ar, CBlockMSGTEXT* pText, bool bEightArrays) {
  const auto name = [&] {
    const CFenraDoc* pDoc = NamingDocument(ar);
    const CString label = pDoc ? pDoc->FormatBlockReference(pText)
                               : CString::Formatted(u"B%d", pText->m_nId - FIRST_FUNCTION_BLOCK_NUMBER);
    return CString::Formatted(CoreText(coretext::RECORD_ELEMENTS_OF).GetString(), label);
  };
  ReadNamed(name, [&] { ReadWidgets(ar, pText, bEightArrays); });
}

// Reads the header up to the diagram kind: the part that tells a program
// file from any other file. Whatever fails there means it is not one.
void LoadHeader(CFenraDoc& d, CArchive& ar) {
  ar.ReadExact(d.m_signature, SIGNATURE_BYTES);
  ar >> d.m_nReserved2;
  for (int& n : d.m_nPageLayout) ar >> n;
  if (d.m_nPageLayout[0] < 1 || d.m_nPageLayout[0] > MAX_SHEET_PAGES || d.m_nPageLayout[1] < 1 ||
      d.m_nPageLayout[1] > MAX_SHEET_PAGES)
    Damaged(CString::Formatted(u"the sheet is %d pages across and %d pages down", d.m_nPageLayout[0],
                               d.m_nPageLayout[1]));
  ar >> d.m_strReserved1 >> d.m_strReserved2 >> d.m_nReserved1 >> d.m_strReserved3 >> d.m_strReserved4 >>
      d.m_strReserved5;
  ar >> d.m_rcDiagram >> d.m_nLanguage;
  const RECT& rc = d.m_rcDiagram;
  const auto inSheet = [](LONG v) { return v >= -MAX_DIAGRAM_COORDINATE && v <= MAX_DIAGRAM_COORDINATE; };
  // Only coordinates past any diagram are damage: the sheet itself is made
  // whole pages from (0, 0) once the diagram is read.
  if (!inSheet(rc.left) || !inSheet(rc.top) || !inSheet(rc.right) || !inSheet(rc.bottom))
    Damaged(CString::Formatted(u"the diagram area (%d, %d, %d, %d) is not a sheet of pages", rc.left, rc.top,
                               rc.right, rc.bottom));
  if (d.m_nLanguage != LANGUAGE_FBD && d.m_nLanguage != LANGUAGE_LAD)
    Damaged(CString::Formatted(u"the diagram kind %d is neither a function block nor a ladder diagram",
                               d.m_nLanguage));
}

void LoadDocument(CFenraDoc& d, CArchive& ar) {
  // The clock is read once for all the blocks of a document being read.
  const LoadTimeStampScope stamp;
  try {
    LoadHeader(d, ar);
  } catch (const CDocumentFileException& e) {
    throw CDocumentFileException(e.m_strReason, TRUE);
  } catch (const CArchiveException& e) {
    if (e.m_cause != CArchiveException::endOfFile) throw;
    throw CDocumentFileException(e.GetErrorMessage(), TRUE);
  }
  const bool bHardwarePart = d.m_signature[0] == kSignatureMark;
  const bool bInputRanges = d.m_signature[1] == kSignatureMark;
  const bool bLadder = d.m_nLanguage == LANGUAGE_LAD;
  ar >> d.m_strProgramName >> d.m_strPassword >> d.m_fZoom;
  if (!std::isfinite(d.m_fZoom) || d.m_fZoom < kMinZoom || d.m_fZoom > kMaxZoom)
    Damaged(u"the zoom factor is out of range");
  ar >> d.m_strCreator >> d.m_strProjectName >> d.m_strInstallation >> d.m_strCustomer >> d.m_strDiagramNo >>
      d.m_strChecked >> d.m_strLogoFile >> d.m_strVersion[0] >> d.m_strVersion[1] >> d.m_strVersion[2];
  ar >> d.m_bShowAtNewFile >> d.m_strComment;
  ar >> d.m_bCopyProtect >> d.m_nRedundancy >> d.m_nSyncTime >> d.m_nTempHigh >> d.m_nTempLow;
  for (ComPortSettings& com : d.m_comPorts) {
    ar.ReadExact(&com, sizeof(ComPortSettings));
    // A model none of the three is shown as none and treated as a slave, but
    // would go to the device as its word: it opens as a slave.
    if (com.nModel != COM_MODEL_SLAVE && com.nModel != COM_MODEL_MASTER && com.nModel != COM_MODEL_ATP)
      com.nModel = COM_MODEL_SLAVE;
    com.nDeviceAddress = ComDeviceAddressOfModel(com.nDeviceAddress, com.nModel);
  }
  ar >> d.m_bLogoInverse >> d.m_bHasLogoBitmap;
  d.m_pLogoBitmap.reset();
  if (d.m_bHasLogoBitmap) {
    ar.CheckAvailable(LOGO_BITMAP_BYTES);
    d.m_pLogoBitmap.reset(new BYTE[LOGO_BITMAP_BYTES]);
    ar.ReadExact(d.m_pLogoBitmap.get(), LOGO_BITMAP_BYTES);
  }
  ReadList(ar, d.m_commentList, RUNTIME_CLASS(CBlockComment), coretext::RECORD_COMMENT_AT);
  if (bLadder) {
    ReadMapInStoredOrder(ar, d.m_ladNames);
    ReadMapInStoredOrder(ar, d.m_ladInputSim);
  }

  if (bHardwarePart) {
    ar >> d.m_hardware.m_wModel >> d.m_hardware.m_wReserved1 >> d.m_hardware.m_wMinFirmware >>
        d.m_hardware.m_wReserved2 >> d.m_hardware.m_strSeries;
    if (IsNewerSeries(d.m_hardware.m_wModel)) {
      ar >> d.m_bKeepAnalogOutputs;
      d.m_aqRangeTypes.Serialize(ar);
      const DWORD_PTR nStops = ar.ReadCount();
      if (d.m_aqRangeTypes.GetSize() != ANALOG_OUTPUT_SETTINGS || nStops != ANALOG_OUTPUT_SETTINGS)
        Damaged(CString::Formatted(u"the analog output settings hold %d and %u entries", d.m_aqRangeTypes.GetSize(),
                                   static_cast<unsigned>(nStops)));
      d.m_aqStopValues.SetSize(ANALOG_OUTPUT_SETTINGS);
      for (double& v : d.m_aqStopValues) {
        ar >> v;
        if (!std::isfinite(v)) Damaged(u"a STOP value of the analog outputs is not a number");
      }
      ar >> d.m_nLcdLanguage >> d.m_nLogoTime >> d.m_nContrast >> d.m_nBacklight >> d.m_nCharSet1 >> d.m_nCharSet2 >>
          d.m_nDefaultCharSet >> d.m_nTickerCharMs >> d.m_nTickerLineMs >> d.m_nAIFilterIndex >> d.m_nScopeTime;
      if (bInputRanges) ar >> d.m_nAI0RangeType >> d.m_nAI1RangeType;
      // Every code but the two Chinese sets is drawn and chosen as "Others":
      // it is put back to the one the program writes, which the device's
      // word holds as it is.
      for (int* pSet : {&d.m_nCharSet1, &d.m_nCharSet2})
        if (*pSet != 0 && *pSet != 1) *pSet = CFenraDoc::CHARSET_OTHERS;
    }
  } else {
    d.m_hardware.m_wReserved1 = d.m_hardware.m_wReserved2 = 0;
    d.m_hardware.SetModel(kOldFileModel);
  }

  ReadList(ar, d.m_blockList, RUNTIME_CLASS(CBlockObj), coretext::RECORD_BLOCK_AT);
  for (CObject* p : d.m_blockList) {
    auto* pBlock = static_cast<CBlockObj*>(p);
    pBlock->m_pDoc = &d;
    ValidateBlock(pBlock);
  }
  d.InvalidateNumberIndex();
  if (bLadder) {
    ReadList(ar, d.m_powerBusList, RUNTIME_CLASS(CPowerBusObj), coretext::RECORD_POWER_BUS_AT);
    if (d.m_powerBusList.GetCount() > 1)
      Damaged(CString::Formatted(u"the ladder diagram has %d power buses", d.m_powerBusList.GetCount()));
    for (CObject* p : d.m_powerBusList) static_cast<CBlockObj*>(p)->m_pDoc = &d;
  }
  ReadList(ar, d.m_lineList, RUNTIME_CLASS(CConnectLineObj), coretext::RECORD_WIRE_AT);
  // A wire whose block number the file does not hold has a NULL end here (in
  // a ladder diagram the missing end has become the power bus) and keeps its
  // stored number; the file is refused below, naming the wire and the number.
  for (CObject* p : d.m_lineList) static_cast<CConnectLineObj*>(p)->m_pDocument = &d;
  // Only the rail's own number makes an end of a ladder's wire the rail: any
  // other number that names no block would be sent as the rail while the
  // wire is drawn to the element it was drawn to.
  if (bLadder) {
    for (CObject* p : d.m_lineList) {
      const auto* w = static_cast<CConnectLineObj*>(p);
      for (const auto& [pEnd, nId] : {std::pair{w->m_pSrcBlock, w->m_nSrcId}, {w->m_pDstBlock, w->m_nDstId}})
        if (IsPowerRail(pEnd) && nId != POWER_BUS_NUMBER)
          Damaged(CString::Formatted(CoreText(coretext::WIRE_NAMES_NO_BLOCK).GetString(), WireName(d, *w).GetString(),
                                     nId));
    }
  }
  // Each block is what its type and its wires say, whatever the file holds
  // (a program converted from a ladder diagram and saved before the
  // conversion kept them lost its function blocks' parameter slots).
  CString refusal;
  // One set of look-up tables serves every check below.
  const ProgramIndex index(d.m_blockList, d.m_lineList);
  if (!FitRecordsToTypesAndWires(d, index, &refusal)) Damaged(refusal);

  const bool bNewer = IsNewerSeries(d.m_hardware.m_wModel);
  ClassTraits traits(bNewer);
  for (CObject* p : d.m_blockList) {
    auto* pBlock = static_cast<CBlockObj*>(p);
    const ClassTraits::Traits& t = traits.Of(pBlock);
    if (bNewer && t.bDataLog) static_cast<CBlockDataLog*>(pBlock)->ResolveItems(&d);
    const int nReferences = ClassTraits::References(t, pBlock);
    if (nReferences) pBlock->ResolveReferences(&d, nReferences);
    // A reference the block does not take in its series is none: its flag
    // would have the view draw a block where the device is sent the constant.
    if (CFenraDoc::GetBlockCategory(pBlock->m_nType) == 2)
      for (int n = nReferences; n < 4; ++n) blockfields::RefFlag(*pBlock, n) = 0;
    if (t.bText) {
      ReadWidgetsNamed(ar, static_cast<CBlockMSGTEXT*>(pBlock), bHardwarePart);
      LeaveOutUnsoundWidgets(d, *static_cast<CBlockMSGTEXT*>(pBlock));
    }
  }
  // The rules every door asks, once each block holds only the references its
  // series takes (a setting a reference no longer stands for is the page's).
  if (!CheckProgramRules(d, index, ProgramDoor::File, &refusal)) Damaged(refusal);
  // Each wire is drawn between the pins its numbers name, as it is sent.
  if (const CString why = HoldWiresToPins(d, index, WireDoor::Program); !why.IsEmpty())
    Damaged(why);
  if (const CString why = HoldDiagramOnSheet(d); !why.IsEmpty()) Damaged(why);
}

// ---------------------------------------------------------------------------
// All-or-nothing loading: the stored state of the document is set aside
// while the file is read into it, and given back when the read fails.

// Deletes the blocks of a block list (every element is a block).
void DetachAndDelete(CObList& list) {
  for (CObject* p : list) {
    // The document no longer holds these: they must not touch its tables.
    static_cast<CBlockObj*>(p)->m_pDoc = nullptr;
    delete p;
  }
  list.RemoveAll();
}

// Deletes the wires or the comments of a list.
void DeleteAll(CObList& list) {
  for (CObject* p : list) delete p;
  list.RemoveAll();
}

template <typename TFrom, typename TTo>
void MoveObjects(TFrom& from, TTo& to) {
  while (!from.IsEmpty()) to.AddTail(from.RemoveHead());
}

#define FENRA_STASHED_FIELDS(X)                                                                              \
  X(m_rcDiagram) X(m_strReserved1) X(m_strReserved2) X(m_nReserved1) X(m_strReserved3) X(m_strReserved4)    \
  X(m_strReserved5) X(m_nLanguage) X(m_nReserved2) X(m_strProgramName) X(m_strPassword) X(m_fZoom)          \
  X(m_strCreator) X(m_strProjectName) X(m_strInstallation) X(m_strCustomer) X(m_strDiagramNo)               \
  X(m_strChecked) X(m_strLogoFile) X(m_bShowAtNewFile) X(m_strComment) X(m_bCopyProtect) X(m_nRedundancy)   \
  X(m_nSyncTime) X(m_nTempHigh) X(m_nTempLow) X(m_bKeepAnalogOutputs) X(m_nLcdLanguage) X(m_nLogoTime)      \
  X(m_nContrast) X(m_nBacklight) X(m_bLogoInverse) X(m_bHasLogoBitmap) X(m_nAI0RangeType)                   \
  X(m_nAI1RangeType) X(m_hardware) X(m_nCharSet1) X(m_nCharSet2) X(m_nDefaultCharSet) X(m_nTickerCharMs)    \
  X(m_nTickerLineMs) X(m_nAIFilterIndex) X(m_nScopeTime) X(m_sizePage)

class StoredState {
 public:
  // Copies the stored fields and takes the objects and maps out of the document.
  explicit StoredState(CFenraDoc& d) : m_doc(d) {
#define FENRA_SAVE(f) f = d.f;
    FENRA_STASHED_FIELDS(FENRA_SAVE)
#undef FENRA_SAVE
    std::copy(std::begin(d.m_nPageLayout), std::end(d.m_nPageLayout), std::begin(m_nPageLayout));
    std::copy(std::begin(d.m_strVersion), std::end(d.m_strVersion), std::begin(m_strVersion));
    std::copy(std::begin(d.m_comPorts), std::end(d.m_comPorts), std::begin(m_comPorts));
    std::memcpy(m_signature, d.m_signature, SIGNATURE_BYTES);
    m_aqRangeTypes = d.m_aqRangeTypes.vec();
    m_aqStopValues = d.m_aqStopValues.vec();
    m_pLogoBitmap = std::move(d.m_pLogoBitmap);
    m_ladNames.CopyFrom(d.m_ladNames);
    m_ladInputSim.CopyFrom(d.m_ladInputSim);
    d.m_ladNames.RemoveAll();
    d.m_ladInputSim.RemoveAll();
    MoveObjects(d.m_blockList, m_blocks);
    MoveObjects(d.m_lineList, m_lines);
    MoveObjects(d.m_commentList, m_comments);
    MoveObjects(d.m_powerBusList, m_powerBus);
    d.InvalidateNumberIndex();
  }
  StoredState(const StoredState&) = delete;
  StoredState& operator=(const StoredState&) = delete;
  // The read succeeded: the old objects go.
  ~StoredState() {
    DetachAndDelete(m_blocks);
    DeleteAll(m_lines);
    DeleteAll(m_comments);
    DetachAndDelete(m_powerBus);
  }

  // The read failed: what it made goes, and the document gets its state back.
  void GiveBack() {
    CFenraDoc& d = m_doc;
    DetachAndDelete(d.m_blockList);
    DeleteAll(d.m_lineList);
    DeleteAll(d.m_commentList);
    DetachAndDelete(d.m_powerBusList);
#define FENRA_RESTORE(f) d.f = f;
    FENRA_STASHED_FIELDS(FENRA_RESTORE)
#undef FENRA_RESTORE
    std::copy(std::begin(m_nPageLayout), std::end(m_nPageLayout), std::begin(d.m_nPageLayout));
    std::copy(std::begin(m_strVersion), std::end(m_strVersion), std::begin(d.m_strVersion));
    std::copy(std::begin(m_comPorts), std::end(m_comPorts), std::begin(d.m_comPorts));
    std::memcpy(d.m_signature, m_signature, SIGNATURE_BYTES);
    d.m_aqRangeTypes.vec() = m_aqRangeTypes;
    d.m_aqStopValues.vec() = m_aqStopValues;
    d.m_pLogoBitmap = std::move(m_pLogoBitmap);
    d.m_ladNames.RemoveAll();
    d.m_ladInputSim.RemoveAll();
    d.m_ladNames.CopyFrom(m_ladNames);
    d.m_ladInputSim.CopyFrom(m_ladInputSim);
    MoveObjects(m_blocks, d.m_blockList);
    MoveObjects(m_lines, d.m_lineList);
    MoveObjects(m_comments, d.m_commentList);
    MoveObjects(m_powerBus, d.m_powerBusList);
    d.InvalidateNumberIndex();
  }

 private:
  CFenraDoc& m_doc;
#define FENRA_DECLARE(f) std::remove_cvref_t<decltype(std::declval<CFenraDoc&>().f)> f;
  FENRA_STASHED_FIELDS(FENRA_DECLARE)
#undef FENRA_DECLARE
  int m_nPageLayout[10];
  CString m_strVersion[3];
  ComPortSettings m_comPorts[3];
  BYTE m_signature[SIGNATURE_BYTES];
  std::vector<BYTE> m_aqRangeTypes;
  std::vector<double> m_aqStopValues;
  std::unique_ptr<BYTE[]> m_pLogoBitmap;
  CMap<int, int, CString, const CString&> m_ladNames;
  CMap<int, int, LadInputSimulation, const LadInputSimulation&> m_ladInputSim;
  CObList m_blocks;
  CObList m_lines;
  CObList m_comments;
  CObList m_powerBus;
};

CString DisplayName(const CString& path) {
  const int slash = path.ReverseFind(u'/');
  return slash >= 0 ? path.Mid(slash + 1) : path;
}

BOOL ReadFromFile(CFenraDoc& doc, CFile& file, const CString& name, CString* pError) {
  InitDocumentClasses();
  StoredState old(doc);
  CString message;
  try {
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, kFileBufferSize);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
    // A document ends where its data end: bytes left over mean that a
    // header was read wrongly and the items were not what they seemed.
    ar.Flush();
    const ULONGLONG nLeft = file.GetLength() - std::min(file.GetLength(), file.GetPosition());
    ar.Abort();
    if (nLeft != 0)
      throw CDocumentFileException(CString::Formatted(u"%d bytes are left after the end of the program",
                                                      static_cast<int>(std::min<ULONGLONG>(nLeft, 0x7FFFFFFF))));
    return TRUE;
  } catch (const CDocumentFileException& e) {
    if (e.m_bNotAProgram) message = CString::Formatted(CoreText(coretext::DOC_NOT_A_PROGRAM).GetString(), name);
    else message = CString::Formatted(CoreText(coretext::DOC_DAMAGED_BECAUSE).GetString(), name, AsClause(e.m_strReason));
  } catch (const CException& e) {
    message = e.GetErrorMessage();
  } catch (const std::bad_alloc&) {
    message = CString::Formatted(CoreText(coretext::DOC_NO_MEMORY_TO_OPEN).GetString(), name);
  } catch (const std::exception&) {
    message = CString::Formatted(CoreText(coretext::DOC_DAMAGED).GetString(), name);
  }
  old.GiveBack();
  if (pError) *pError = message;
  return FALSE;
}

}  // namespace

// ---------------------------------------------------------------------------

CObject* ReadListEntry(CArchive& ar, const CRuntimeClass* pClass, DWORD_PTR i, UINT nPlaceText) {
  CString label;
  auto saved = std::exchange(ar.m_onFailedObject, [&](const CObject* p) {
    // The outermost record that names itself: the entry of the list.
    if (CString l = LabelOfFailedRecord(NamingDocument(ar), p); !l.IsEmpty()) label = l;
  });
  const auto name = [&] {
    return !label.IsEmpty() ? label
                            : CString::Formatted(CoreText(nPlaceText).GetString(), static_cast<int>(i + 1));
  };
  try {
    CObject* p = ReadNamed(name, [&] {
      CObject* p = ar.ReadNewObject(pClass);
      if (!p) throw CDocumentFileException(u"the entry is empty");
      return p;
    });
    ar.m_onFailedObject = std::move(saved);
    return p;
  } catch (...) {
    ar.m_onFailedObject = std::move(saved);
    throw;
  }
}

void StoreMessageWidgets(CBlockMSGTEXT* pText, CArchive& ar) { StoreWidgets(pText, ar); }

void ReadMessageWidgets(CArchive& ar, CBlockMSGTEXT* pText) { ReadWidgetsNamed(ar, pText, true); }

void InitDocumentClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterBlockClasses();
    RegisterWidgetClass();
    SetMessageWidgetOps(&CloneWidget, &DeleteWidget);
    SetWidgetDocumentOps(
        [](CDocument* pDoc, int nId) -> CBlockObj* {
          auto* pFenra = dynamic_cast<CFenraDoc*>(pDoc);
          return pFenra ? pFenra->FindBlockByNumber(nId) : nullptr;
        },
        [](CDocument* pDoc) -> BYTE {
          auto* pFenra = dynamic_cast<CFenraDoc*>(pDoc);
          return pFenra ? pFenra->m_hardware.GetSeries() : SERIES_NEWER;
        });
  });
}

void CFenraDoc::Serialize(CArchive& ar) {
  InitDocumentClasses();
  if (ar.IsStoring()) StoreDocument(*this, ar);
  else LoadDocument(*this, ar);
}

BOOL ReadDocumentFile(CFenraDoc& doc, const CString& path, CString* pError) {
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead, &error)) {
    if (pError) *pError = error.GetErrorMessage();
    return FALSE;
  }
  return ReadDocumentFile(doc, file, pError);
}

BOOL ReadDocumentFile(CFenraDoc& doc, CFile& file, CString* pError) {
  return ReadFromFile(doc, file, u"\"" + DisplayName(file.GetFilePath()) + u"\"", pError);
}

BOOL ReadDocumentBytes(CFenraDoc& doc, const BYTE* pData, size_t nSize, CString* pError) {
  if (nSize > 0x7FFFFFFFu) {
    if (pError) *pError = CoreText(coretext::DOC_DATA_TOO_LARGE);
    return FALSE;
  }
  CMemFile file(pData, static_cast<UINT>(nSize));
  return ReadFromFile(doc, file, CoreText(coretext::DOC_THE_DOCUMENT), pError);
}

void WriteDocument(CFenraDoc& doc, CFile& file) {
  CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kFileBufferSize);
  ar.m_pDocument = &doc;
  doc.Serialize(ar);
  ar.Close();
}

BOOL WriteDocumentFile(CFenraDoc& doc, const CString& path, CString* pError) {
  try {
    SafeSaveFile(path, [&](CFile& file) { WriteDocument(doc, file); });
    return TRUE;
  } catch (const CFileException& e) {
    // Where the file could not be written, and the system's reason.
    if (pError) *pError = e.GetWriteErrorMessage();
  } catch (const CException& e) {
    if (pError) *pError = e.GetErrorMessage();
  } catch (const std::bad_alloc&) {
    if (pError) *pError = CString::Formatted(CoreText(coretext::DOC_NO_MEMORY_TO_SAVE).GetString(), DisplayName(path));
  }
  return FALSE;
}

void ReportDocumentError(const CString& message) { CDocumentFileException(message).ReportError(); }

CString ProposedSaveName(const CString& title, int nLanguage) {
  const int nCut = title.FindOneOf(u" #%;/\\");
  return (nCut >= 0 ? title.Left(nCut) : title) + (nLanguage == LANGUAGE_LAD ? u".qld" : u".qfb");
}

// ---------------------------------------------------------------------------
// Lifecycle

BOOL CFenraDoc::OnNewDocument() {
  InitDocumentClasses();
  if (!CDocument::OnNewDocument()) return FALSE;
  m_undo.KeepNewProgram(this);
  return TRUE;
}

BOOL CFenraDoc::OnOpenDocument(const CString& path) {
  CString error;
  if (!ReadDocumentFile(*this, path, &error)) {
    ReportDocumentError(error);
    return FALSE;
  }
  SetPathName(path, FALSE);

  // The file's model becomes the current one.
  g_wHardwareCode = m_hardware.m_wModel;
  m_hardware.SetModel(m_hardware.m_wModel);

  // A file without valid pin kinds has every block derive them again.
  const bool bPinKindsValid = m_signature[2] == kSignatureMark;
  m_signature[0] = m_signature[1] = m_signature[2] = kSignatureMark;
  if (!bPinKindsValid) {
    for (CObject* p : m_blockList) static_cast<CBlockObj*>(p)->ReloadPinKinds(this);
  }
  if (CommentBoxFitter fit = GetCommentBoxFitter())
    for (CObject* p : m_commentList) fit(*static_cast<CBlockComment*>(p));
  // The program as opened is unchanged, also where this version writes an
  // older file's data in its own form.
  SetModifiedFlag(FALSE);
  m_undo.SaveOpenedState(this);
  return TRUE;
}

BOOL CFenraDoc::DoSave(const CString& path, BOOL bReplace) {
  CString name = path;
  if (name.IsEmpty()) {
    name = GetPathName();
    if (name.IsEmpty() && bReplace) name = ProposedSaveName(GetTitle(), m_nLanguage);
    CDocumentHost* pHost = GetDocumentHost();
    if (!pHost || !pHost->PromptSaveName(this, name)) return FALSE;
  }
  // A file is one program's: saving over the file of another open program
  // would leave two windows bound to one file, each saving over the other.
  if (CDocumentHost* pHost = GetDocumentHost()) {
    if (CDocument* pOther = pHost->FindOpenDocument(name); pOther && pOther != this) {
      ReportDocumentError(CString::Formatted(CoreText(coretext::DOC_OPEN_IN_ANOTHER_WINDOW).GetString(),
                                             DisplayName(name)));
      return FALSE;
    }
  }
  // Nor is the file of another running program saved over.
  CFileClaim claim;
  if (!ClaimForSave(name, claim)) return FALSE;
  // The file is replaced only once it is complete, so a failure leaves
  // nothing behind to remove.
  if (!OnSaveDocument(name)) return FALSE;
  TakeSavedName(name, bReplace, std::move(claim));
  return TRUE;
}

BOOL CFenraDoc::OnSaveDocument(const CString& path) {
  CString error;
  if (!WriteDocumentFile(*this, path, &error)) {
    ReportDocumentError(error);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Changed or not

namespace {

// Takes the digest of what is written to it and keeps nothing.
class CDigestFile : public CFile {
 public:
  // Eight bytes a step, however the archive cuts the bytes into pieces: a
  // sheet's Apply takes one digest.
  void Write(const void* buffer, UINT count) override {
    const auto* p = static_cast<const BYTE*>(buffer);
    m_nLength += count;
    UINT i = 0;
    while (m_nTail > 0 && m_nTail < 8 && i < count) m_tail[m_nTail++] = p[i++];
    if (m_nTail == 8) {
      Mix(m_tail);
      m_nTail = 0;
    }
    for (; i + 8 <= count; i += 8) Mix(p + i);
    while (i < count) m_tail[m_nTail++] = p[i++];
  }
  ULONGLONG GetPosition() const override { return m_nLength; }
  ULONGLONG GetLength() const override { return m_nLength; }
  void Flush() override {}
  void Close() override {}
  void Abort() override {}
  // Never 0, which stands for a program that could not be written.
  ULONGLONG Digest() const {
    ULONGLONG h = m_nHash;
    for (UINT i = 0; i < m_nTail; ++i) h = (h ^ m_tail[i]) * kPrime;
    const ULONGLONG n = (h ^ m_nLength) * kPrime;
    return n ? n : 1;
  }

 private:
  static constexpr ULONGLONG kPrime = 0x100000001b3ULL;
  void Mix(const BYTE* p) {
    ULONGLONG w;
    std::memcpy(&w, p, sizeof w);
    m_nHash = std::rotl((m_nHash ^ w) * kPrime, 29);
  }

  ULONGLONG m_nHash = 0xcbf29ce484222325ULL;
  ULONGLONG m_nLength = 0;
  BYTE m_tail[8] = {};
  UINT m_nTail = 0;
};

}  // namespace

ULONGLONG CFenraDoc::ProgramDigest() {
  try {
    CDigestFile file;
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kFileBufferSize);
    ar.m_pDocument = this;
    StoreDocument(*this, ar, StoreFor::Digest);
    ar.Close();
    return file.Digest();
  } catch (const CException&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}

BOOL CFenraDoc::IsModified() {
  if (m_bMarkedChanged) return TRUE;
  const ULONGLONG nDigest = ProgramDigest();
  // A program that cannot be written counts as changed: closing asks.
  return nDigest == 0 || !IsUnchangedDigest(nDigest);
}

BOOL CFenraDoc::IsUnchangedDigest(ULONGLONG nDigest) const {
  return nDigest == m_nSavedDigest ||
         std::find(m_settledDigests.begin(), m_settledDigests.end(), nDigest) != m_settledDigests.end();
}

void CFenraDoc::SetModifiedFlag(BOOL bModified) {
  m_bMarkedChanged = bModified;
  if (!bModified) {
    m_nSavedDigest = ProgramDigest();
    m_settledDigests.clear();
  }
}

void CFenraDoc::BeginRunState() {
  if (m_bRunState) return;
  m_runRest.clear();
  m_runRest.reserve(static_cast<size_t>(m_blockList.GetCount()));
  for (CObject* p : m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    m_runRest.push_back({b, b->m_nSimValue, b->m_nContactState, b->m_nOptA, b->m_nMinValue, b->m_nMaxValue,
                         b->m_nMinValue, b->m_nMaxValue});
  }
  m_runLadValues.clear();
  for (POSITION pos = m_ladInputSim.GetStartPosition(); pos;) {
    int nLink = 0;
    LadInputSimulation rec;
    m_ladInputSim.GetNextAssoc(pos, nLink, rec);
    m_runLadValues.push_back({nLink, rec.nValue});
  }
  m_bRunState = TRUE;
}

void CFenraDoc::NoteRunStart() {
  if (!m_bRunState) return;
  for (RunRest& r : m_runRest) {
    r.nRunMin = r.pBlock->m_nMinValue;
    r.nRunMax = r.pBlock->m_nMaxValue;
  }
}

void CFenraDoc::EndRunState() {
  if (!m_bRunState) return;
  // Leaving simulation settles the run-time fields (an analog input back at
  // its lowest value, the contacts open) and keeps the evaluation order: the
  // program as the run found it, with any edit made meanwhile, is what it
  // is now, so an unchanged program stays unchanged.
  const ULONGLONG nRun = ProgramDigest();
  m_runRest.clear();
  m_runLadValues.clear();
  m_bRunState = FALSE;
  if (m_bMarkedChanged || nRun == 0 || !IsUnchangedDigest(nRun)) return;
  if (const ULONGLONG nSettled = ProgramDigest(); nSettled != 0 && !IsUnchangedDigest(nSettled))
    m_settledDigests.push_back(nSettled);
}
