// Copy, Cut and Paste of the selected blocks with their wires and comments.
// The records travel in the private clipboard format (ClipboardRecords.h);
// a paste checks them against the target program's language, hardware and
// limits, renumbers the blocks, reconnects the wires among them and places
// the set at the last click. Window-free: tests copy and paste through
// CopySelection and PasteRecords without a clipboard.
#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockComment.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/BlockKinds.h"
#include "document/ClipboardRecords.h"
#include "document/NumbersAndOperands.h"
#include "document/ProgramIndex.h"
#include "document/ProgramRules.h"
#include "document/WireRules.h"
#include "document/RecordFit.h"
#include "document/WireDoors.h"
#include "document/ViewLists.h"
#include "editor/FenraView.h"
#include "platform/core/CoreText.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Resource.h"
#include "platform/ui/WinApp.h"
#include "shell/core/Catalogue.h"

namespace {

constexpr UINT IDS_TOO_MANY_BLOCKS = 336;
constexpr UINT IDS_PASTE_WITHOUT_CONNECTIONS = 7116;
constexpr UINT IDS_NO_RESOURCES = 612;
constexpr int kMaxNamedBlocks = 256;
// The renumbering table of one paste.
constexpr int kMaxPastedBlocks = 3840;

CBlockObj* AsBlock(CObject* p) { return static_cast<CBlockObj*>(p); }
CConnectLineObj* AsLine(CObject* p) { return static_cast<CConnectLineObj*>(p); }
CBlockComment* AsComment(CObject* p) { return static_cast<CBlockComment*>(p); }

BOOL IsPowerBus(const CBlockObj* b) { return b && b->IsKindOf(RUNTIME_CLASS(CPowerBusObj)); }
BOOL IsContactType(int t) { return t == BLOCK_TYPE_MAKE || t == BLOCK_TYPE_BREAK || t == BLOCK_TYPE_ACONTACT; }
BOOL IsWifiType(int t) { return t >= BLOCK_TYPE_WIFIIN && t <= BLOCK_TYPE_WIFIAOUT; }

template <class T>
void AddOnce(CObList& list, T* p) {
  if (p && !list.Find(p)) list.AddTail(p);
}

// The per-type limits of a paste: the type and the notice of its refusal.
struct TypeLimit {
  int nType;
  UINT nNotice;
};
constexpr TypeLimit kTypeLimits[] = {
    {600, 570}, {601, 579}, {602, 580}, {603, 583}, {604, 584}, {605, 571}, {606, 581},
    {607, 582}, {608, 585}, {609, 586}, {610, 587}, {611, 605}, {701, 606}, {702, 616},
    {703, 600}, {704, 600}, {705, 599}, {810, 592}, {812, 593}, {820, 624}, {911, 637},
};

// Drops the parameter references of a pasted block: each used reference is
// cleared and the parameter it stood for reset.
void DropReferences(CBlockObj* b) {
  int* flags[4] = {&b->m_nOptH, &b->m_nOptI, &b->m_nOptJ, &b->m_nOptK};
  auto* pAnalog = dynamic_cast<CBlockAnalog*>(b);
  const int t = b->m_nType;
  auto timeBase = [&](int i) {
    if (i == 0) b->m_nRef1Base = 0, b->m_nTime1Low = b->m_nTime1High = 0, b->m_nTime1Base = 2;
    else if (i == 1) b->m_nRef2Base = 0, b->m_nTime2Low = b->m_nTime2High = 0, b->m_nTime2Base = 2;
    else if (i == 2) b->m_nTime3Low = b->m_nTime3High = 0;
    else b->m_nTime4Low = b->m_nTime4High = 0;
  };
  auto highWords = [&](int i) {
    int* high[4] = {&b->m_nTime1High, &b->m_nTime2High, &b->m_nTime3High, &b->m_nTime4High};
    *high[i] = 0;
  };
  for (int i = 0; i < 4; ++i) {
    if (!*flags[i]) continue;
    *flags[i] = 0;
    b->m_pRefBlock[i] = nullptr;
    switch (t) {
      case BLOCK_TYPE_COUNTER:
      case BLOCK_TYPE_ARRMXIV:
      case BLOCK_TYPE_ENCODER:
        if (i == 0) b->m_nTime1High = 0;
        else if (i == 1) b->m_nTime2High = t == BLOCK_TYPE_COUNTER ? 0 : 1;
        break;
      case BLOCK_TYPE_HCOUNTER:
      case BLOCK_TYPE_MATHERR:
      case BLOCK_TYPE_MEM:
        if (i == 0) b->m_nTime1Low = b->m_nTime1High = 0;
        break;
      case BLOCK_TYPE_THTRG:
        if (i == 0) b->m_nTime2Low = b->m_nTime2High = 0;
        break;
      case BLOCK_TYPE_PWM:
      case BLOCK_TYPE_DPR:
      case BLOCK_TYPE_DDR:
      case BLOCK_TYPE_PLR:
      case BLOCK_TYPE_CPG:
        if (i == 0) timeBase(0);
        break;
      case BLOCK_TYPE_MPLR:
      case BLOCK_TYPE_RPR:
      case BLOCK_TYPE_APG:
      case BLOCK_TYPE_RG:
        if (i < 2) timeBase(i);
        break;
      case BLOCK_TYPE_MFS:
        timeBase(i);
        break;
      case BLOCK_TYPE_SLS:
        if (i > 0) timeBase(i);
        break;
      case BLOCK_TYPE_AMUX:
      case BLOCK_TYPE_AMATH:
        highWords(i);
        break;
      case BLOCK_TYPE_MAXMIN:
        if (i == 1 && pAnalog) pAnalog->m_nThreshold2 = 0;
        else highWords(i);
        break;
      case BLOCK_TYPE_ROL:
      case BLOCK_TYPE_ROR:
      case BLOCK_TYPE_SHL:
      case BLOCK_TYPE_SHR:
      case BLOCK_TYPE_RAND:
        if (i == 0) b->m_nTime1High = 1;
        break;
      case BLOCK_TYPE_ANDM:
      case BLOCK_TYPE_ORM:
      case BLOCK_TYPE_NOTM:
      case BLOCK_TYPE_NANDM:
      case BLOCK_TYPE_NORM:
      case BLOCK_TYPE_XORM:
      case BLOCK_TYPE_ACMXIV:
      case BLOCK_TYPE_MOD:
      case BLOCK_TYPE_REM:
      case BLOCK_TYPE_WORD2BIT:
        if (i == 0) b->m_nTime1High = 0;
        break;
      case BLOCK_TYPE_LOG:
      case BLOCK_TYPE_FIX:
      case BLOCK_TYPE_ROUND:
        if (i == 0) b->m_nTime1Base = 0;
        break;
      case BLOCK_TYPE_PTO:
      case BLOCK_TYPE_PTOE:
        if (i == 0) b->m_nTime3High = 0;
        else if (i == 1) b->m_nTime2High = 0;
        break;
      case BLOCK_TYPE_SMC:
      case BLOCK_TYPE_SMCE:
        if (i == 0) b->m_nTime3High = 0;
        else if (i == 1) b->m_nTime2High = 20;
        break;
      default:
        if (pAnalog) {
          if (i == 0) pAnalog->m_nThreshold1 = 0;
          else if (i == 1) pAnalog->m_nThreshold2 = 0;
          else highWords(i);
        }
        break;
    }
  }
}

// What a paste knows of the program it was copied from.
struct SourceInfo {
  const CFenraDoc* pDoc = nullptr;
  int nLanguage = LANGUAGE_FBD;
  WORD wModel = 0;
  WORD wMinFirmware = 0;
  int nCharSet1 = 0;
  int nCharSet2 = 0;
};

SourceInfo DescribeSource(const CFenraDoc& target, const CObList& blocks, const CFenraDoc* pSource) {
  SourceInfo s;
  if (const CFenraDoc* p = pSource) {
    s.pDoc = p;
    s.nLanguage = p->m_nLanguage;
    s.wModel = p->m_hardware.m_wModel;
    s.wMinFirmware = p->m_hardware.m_wMinFirmware;
    s.nCharSet1 = p->m_nCharSet1;
    s.nCharSet2 = p->m_nCharSet2;
    return s;
  }
  // The program copied from is gone or unknown: ladder elements tell the language, and
  // the blocks may be of the newest series, so the hardware checks run for
  // every program of an older one.
  s.nLanguage = LANGUAGE_FBD;
  for (CObject* o : blocks) {
    const int t = AsBlock(o)->m_nType;
    if (t >= BLOCK_TYPE_MAKE && t <= BLOCK_TYPE_AOUTLAD) s.nLanguage = LANGUAGE_LAD;
  }
  s.wModel = target.m_hardware.m_wModel;
  s.wMinFirmware = GetNewestMinFirmware();
  s.nCharSet1 = target.m_nCharSet1;
  s.nCharSet2 = target.m_nCharSet2;
  return s;
}

CString TypeName(int nType) {
  CString title;
  if (g_blockTypeTitles.Lookup(nType, title)) return u" " + title;
  return CString();
}

// The hardware checks of one block: TRUE (with *pLanguage set) when the
// block is not available at all; otherwise a message in *pHardware when the
// block asks for more than the target offers.
void CheckHardware(const CBlockObj* b, BOOL* pLanguage, CString* pHardware) {
  const int t = b->m_nType;
  const int nB = NumberAfter(b->m_nId, FIRST_FUNCTION_BLOCK_NUMBER);
  const CString name = TypeName(t);
  if (t == BLOCK_TYPE_FKEY || t == BLOCK_TYPE_AC || t == BLOCK_TYPE_SW || (t >= 815 && t <= 879) ||
      b->IsKindOf(RUNTIME_CLASS(CBlockDataLog)) || b->IsKindOf(RUNTIME_CLASS(CBlockMSGTEXT))) {
    *pLanguage = TRUE;
    return;
  }
  if (b->IsKindOf(RUNTIME_CLASS(CBlockShift))) {
    if (NumberAfter(b->m_nId, 1000) > 15)
      *pHardware = CString::Formatted(AfxLoadUiString(617).GetString(), b->m_nLinkId / 16, b->m_nLinkId % 16, name);
  } else if (b->IsKindOf(RUNTIME_CLASS(CBlockIn))) {
    if (NumberAfter(b->m_nId, 100) % 32 > 15)
      *pHardware = CString::Formatted(AfxLoadUiString(643).GetString(), u"I", b->m_nLinkId / 32, b->m_nLinkId % 32, name);
  } else if (b->IsKindOf(RUNTIME_CLASS(CBlockOut))) {
    if (NumberAfter(b->m_nId, 600) % 16 > 7)
      *pHardware = CString::Formatted(AfxLoadUiString(643).GetString(), u"Q", b->m_nLinkId / 16, b->m_nLinkId % 16, name);
  } else if (t == BLOCK_TYPE_WT) {
    if (b->m_nOptD) *pHardware = CString::Formatted(AfxLoadUiString(625).GetString(), nB);
  } else if (t == BLOCK_TYPE_YT) {
    if (b->m_nOptG != 2000 || b->m_nOptF != 2099)
      *pHardware = CString::Formatted(AfxLoadUiString(626).GetString(), nB, 2000, 2099);
    else if (!b->m_nOptE)
      *pHardware = CString::Formatted(AfxLoadUiString(627).GetString(), nB);
    else if (b->m_nOptD)
      *pHardware = CString::Formatted(AfxLoadUiString(625).GetString(), nB);
  } else if (t == BLOCK_TYPE_COUNTER) {
    if (b->m_nStartValue) *pHardware = CString::Formatted(AfxLoadUiString(628).GetString(), nB, name);
  } else if (t == BLOCK_TYPE_HCOUNTER) {
    if (b->m_nTime1Low >= 1 || b->m_nTime2Low >= 1)
      *pHardware = CString::Formatted(AfxLoadUiString(630).GetString(), nB, name);
  } else if (t == BLOCK_TYPE_AWDOG) {
    auto* a = dynamic_cast<const CBlockAnalog*>(b);
    if (a && a->m_nThreshold1 != a->m_nThreshold2)
      *pHardware = CString::Formatted(AfxLoadUiString(629).GetString(), nB, name);
  } else if (t == BLOCK_TYPE_SREG) {
    if (b->m_nOptN != 0) *pHardware = CString::Formatted(AfxLoadUiString(622).GetString(), nB, name);
  }
}

}  // namespace

// ---- copy -----------------------------------------------------------------------

BOOL CFenraView::CanCopy() const {
  const CFenraDoc* pDoc = GetDocument();
  return pDoc && !pDoc->m_bSimulating && (!m_selBlocks.IsEmpty() || !m_selComments.IsEmpty());
}

void CFenraView::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(CanCopy()); }

void CFenraView::CompleteConnectorPairs() {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return;
  auto takePair = [&](CBlockObj* c) {
    CBlockObj* pPartner = pDoc->FindConnectorPartner(c);
    if (pPartner && !pPartner->m_bSelected) SelectObject(pPartner);
    for (CBlockObj* x : {c, pPartner}) {
      CConnectLineObj* w = x ? pDoc->FindConnectorLine(x) : nullptr;
      if (w && !w->m_bSelected) SelectObject(w);
    }
  };
  CObList blocks;
  for (CObject* o : m_selBlocks) blocks.AddTail(o);
  for (CObject* o : blocks) {
    CBlockObj* c = AsBlock(o);
    if (!IsConnectorBlock(c)) continue;
    if (IsConnectorPairCovered(c)) takePair(c);
    else DeselectObject(c);
  }
  CObList lines;
  for (CObject* o : m_selLines) lines.AddTail(o);
  for (CObject* o : lines) {
    CConnectLineObj* w = AsLine(o);
    // The connector at either end, whichever end the wire was drawn from.
    CBlockObj* c = w->m_pDstBlock && IsConnectorBlock(w->m_pDstBlock) ? w->m_pDstBlock : w->m_pSrcBlock;
    if (!c || !IsConnectorBlock(c)) continue;
    if (IsConnectorPairCovered(c)) {
      if (!c->m_bSelected) SelectObject(c);
      takePair(c);
    } else {
      DeselectObject(w);
    }
  }
}

namespace {
// The ticket of the clipboard data of this program's last copy.
unsigned long long g_nOwnClipboardTicket = 0;
}  // namespace

std::vector<BYTE> CFenraView::CopySelection() {
  g_pClipboardSourceDoc = GetDocument();
  CompleteConnectorPairs();
  if (const CFenraDoc* pDoc = GetDocument()) NoteBlocksNamedFromCopy(*pDoc, m_selBlocks);
  InvalidateView();
  std::vector<BYTE> records = WriteClipboardRecords(m_selBlocks, m_selLines, m_selComments);
  NoteOwnClipboardCopy(records);
  return records;
}

void CFenraView::OnEditCopy() {
  if (!CanCopy()) return;
  COleDataSource source;
  source.CacheData(RegisterClipboardFormat(CLIPBOARD_FORMAT_LOGIC), CopySelection());
  g_nOwnClipboardTicket = source.SetClipboardOwned();
}

void CFenraView::OnEditCut() {
  if (!CanCopy()) return;
  OnEditCopy();
  OnEditClear();
}

// ---- paste: counters over the pasted blocks -------------------------------------

BOOL CFenraView::FitPastedRecords(CString* pRefusal) {
  const ProgramIndex index(m_selBlocks, m_selLines);
  if (!FitRecordsToTypesAndWires(*GetDocument(), index, pRefusal)) return FALSE;
  const CString why = HoldWiresToPins(*GetDocument(), index, WireDoor::Paste);
  if (pRefusal) *pRefusal = why;
  return why.IsEmpty();
}

int CFenraView::SumPastedMemory() const {
  int n = 0;
  for (CObject* o : m_selBlocks)
    if (CFenraDoc::GetBlockCategory(AsBlock(o)->m_nType) == 2) n += AsBlock(o)->m_wMemSize;
  return n;
}

int CFenraView::CountPastedNamedBlocks() const {
  int n = 0;
  for (CObject* o : m_selBlocks)
    if (CFenraDoc::GetBlockCategory(AsBlock(o)->m_nType) == 2 && !AsBlock(o)->m_strName.IsEmpty()) ++n;
  return n;
}

int CFenraView::CountPastedFunctionBlocks() const {
  int n = 0;
  for (CObject* o : m_selBlocks) {
    const int id = AsBlock(o)->m_nId;
    if (id >= FIRST_FUNCTION_BLOCK_NUMBER && id <= LAST_FUNCTION_BLOCK_NUMBER) ++n;
  }
  return n;
}

int CFenraView::CountPastedOfType(int nType) const {
  int n = 0;
  for (CObject* o : m_selBlocks)
    if (AsBlock(o)->m_nType == nType) ++n;
  return n;
}

CBlockObj* CFenraView::FindPastedBlock(int nId) const {
  for (CObject* o : m_selBlocks)
    if (AsBlock(o)->m_nId == nId) return AsBlock(o);
  return nullptr;
}

// ---- paste: the checks ------------------------------------------------------------

BOOL CFenraView::PasteFromArchive(CString* pMessage, BOOL* pConnections) {
  const CFenraDoc* pDoc = GetDocument();
  const SourceInfo src = DescribeSource(*pDoc, m_selBlocks, m_pPasteSource);
  *pConnections = TRUE;
  pMessage->Empty();
  const BOOL bWires = !m_selLines.IsEmpty();
  auto touchesBus = [&] {
    for (CObject* o : m_selLines)
      if (IsPowerBus(AsLine(o)->m_pSrcBlock) || IsPowerBus(AsLine(o)->m_pDstBlock)) return TRUE;
    return FALSE;
  };
  if (!pDoc->IsLadder()) {
    if (bWires && src.nLanguage == LANGUAGE_LAD && touchesBus()) {
      *pMessage = u"Only texts can be copied";
      return FALSE;
    }
  } else if (bWires) {
    if (src.nLanguage != LANGUAGE_LAD) {
      if (AfxMessageBox(AfxLoadUiString(IDS_PASTE_WITHOUT_CONNECTIONS), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
      *pConnections = FALSE;
    } else if (touchesBus()) {
      *pMessage = u"Only texts can be copied(Line connects with Power Bus cannot be copied!)";
      return FALSE;
    }
  }

  const BOOL bHardwareChecks = pDoc->m_hardware.m_wMinFirmware < src.wMinFirmware;
  CString language, hardware;
  for (CObject* o : m_selBlocks) {
    const CBlockObj* b = AsBlock(o);
    const int t = b->m_nType;
    BOOL bEntry = FALSE;
    if (IsWifiType(t)) {
      bEntry = src.wModel == 0x5288 && pDoc->m_hardware.m_wModel != 0x5288;
    } else if (!IsOfDocumentLanguage(*pDoc, t)) {
      bEntry = TRUE;
    } else if (pDoc->IsLadder() && IsContactType(t) && src.pDoc && src.pDoc->FindBlockByNumber(b->m_nLinkId) &&
               !FindPastedBlock(b->m_nLinkId) && !pDoc->FindBlockByNumber(b->m_nLinkId)) {
      bEntry = TRUE;
    } else if (bHardwareChecks) {
      CheckHardware(b, &bEntry, &hardware);
    }
    if (bEntry) {
      const CString ref = src.pDoc ? src.pDoc->FormatBlockReference(b) : pDoc->FormatBlockReference(b);
      language += u"\n-" + ref + TypeName(t);
    }
  }
  if (!language.IsEmpty()) {
    *pMessage =
        u"Insertion is not allowed.\nThe following Blocks are not available in the current programming language:\n" +
        language;
    return FALSE;
  }
  if (!hardware.IsEmpty()) {
    *pMessage = u"Insufficient Resources to paste the blocks.\n" + hardware;
    return FALSE;
  }
  return TRUE;
}

UINT CFenraView::CheckPasteLimits() const {
  const CFenraDoc* pDoc = GetDocument();
  if (m_selBlocks.GetCount() > kMaxPastedBlocks) return IDS_NO_RESOURCES;
  if (CountPastedFunctionBlocks() + pDoc->CountNumberedBlocks() > MAX_FUNCTION_BLOCKS) return IDS_TOO_MANY_BLOCKS;
  if (CountPastedNamedBlocks() + pDoc->CountNamedBlocks() > kMaxNamedBlocks) return IDS_NO_RESOURCES;
  if (SumPastedMemory() + pDoc->GetUsedProgramMemory() > PROGRAM_MEMORY_LIMIT) return IDS_NO_RESOURCES;
  auto countLinks = [&](int nFirst, int nLast) {
    int n = 0;
    for (CObject* o : m_selBlocks)
      if (AsBlock(o)->m_nLinkId >= nFirst && AsBlock(o)->m_nLinkId <= nLast) ++n;
    return n;
  };
  for (const TypeLimit& lim : kTypeLimits) {
    BlockTypeTally tally;
    tally.nType = lim.nType;
    tally.nNewBlocks = CountPastedOfType(lim.nType);
    if (!tally.nNewBlocks) continue;
    if (!pDoc->CanAddBlocks(lim.nType, &tally)) return lim.nNotice;
    if (lim.nType == BLOCK_TYPE_RELAYCOIL || lim.nType == BLOCK_TYPE_INVOUT) {
      if (countLinks(600, 727) + tally.nLinks[0] > 128 || countLinks(1316, 1827) + tally.nLinks[1] > 512 ||
          countLinks(4800, 4927) + tally.nLinks[2] > 128)
        return lim.nNotice;
    } else if (lim.nType == BLOCK_TYPE_AOUTLAD) {
      if (countLinks(4230, 4261) + tally.nLinks[0] > 32 || countLinks(4288, 4799) + tally.nLinks[1] > 512)
        return lim.nNotice;
    }
  }
  return 0;
}

// ---- paste ------------------------------------------------------------------------------

BOOL CFenraView::ReadClipboardArchive(const BYTE* pData, size_t nSize, CString* pError) {
  return ReadClipboardRecords(m_pPasteSource, pData, nSize, m_selBlocks, m_selLines, m_selComments, pError);
}

void CFenraView::DiscardPasted() {
  for (CObject* o : m_selBlocks) {
    AsBlock(o)->m_pDoc = nullptr;
    delete o;
  }
  for (CObject* o : m_selLines) delete o;
  for (CObject* o : m_selComments) delete o;
  m_selBlocks.RemoveAll();
  m_selLines.RemoveAll();
  m_selComments.RemoveAll();
  // What was selected before in the document is the selection again.
  SyncSelectionLists();
}

void CFenraView::TakeBackPasted() {
  CFenraDoc* pDoc = GetDocument();
  for (CObject* o : m_selBlocks) pDoc->RemoveBlock(AsBlock(o));
  for (CObject* o : m_selLines) pDoc->RemoveLine(AsLine(o));
  for (CObject* o : m_selComments)
    if (POSITION pos = pDoc->m_commentList.Find(o)) pDoc->m_commentList.RemoveAt(pos);
  pDoc->InvalidateNumberIndex();
  MarkTextSlotsInUse();
}

BOOL CFenraView::PasteRecords(const BYTE* pData, size_t nSize, BOOL bOwnCopy) {
  CFenraDoc* pDoc = GetDocument();
  if (!pDoc) return FALSE;
  m_pPasteSource = bOwnCopy ? g_pClipboardSourceDoc : nullptr;
  InvalidateView();
  m_selBlocks.RemoveAll();
  m_selLines.RemoveAll();
  m_selComments.RemoveAll();
  CString error;
  if (!ReadClipboardArchive(pData, nSize, &error)) {
    SyncSelectionLists();
    AfxMessageBox(error, MB_ICONSTOP);
    return FALSE;
  }
  if (!FitPastedRecords(&error)) {
    DiscardPasted();
    AfxMessageBox(ClipboardDamagedText(error), MB_ICONSTOP);
    return FALSE;
  }
  BOOL bConnections = TRUE;
  if (!PasteFromArchive(&error, &bConnections)) {
    DiscardPasted();
    if (!error.IsEmpty()) AfxMessageBox(error, MB_ICONINFORMATION);
    return FALSE;
  }
  // What the toolbox and the pages would not make is not pasted: a contact
  // on a coil or function block that neither the data nor the program holds
  // would be drawn on it and sent as a constant.
  if (!CheckProgramRules(*pDoc, m_selBlocks, ProgramDoor::Paste, &error)) {
    DiscardPasted();
    AfxMessageBox(CString::Formatted(CoreText(coretext::CLIP_REFUSED_BECAUSE).GetString(), AsClause(error).GetString()),
                  MB_ICONSTOP);
    return FALSE;
  }
  if (const UINT nNotice = CheckPasteLimits()) {
    DiscardPasted();
    CString text = AfxLoadUiString(nNotice);
    if (nNotice == IDS_TOO_MANY_BLOCKS) text = CString::Formatted(text.GetString(), MAX_FUNCTION_BLOCKS);
    AfxMessageBox(text, MB_ICONSTOP);
    return FALSE;
  }
  const SourceInfo src = DescribeSource(*pDoc, m_selBlocks, m_pPasteSource);

  // What is selected now is selected again when the set does not fit the sheet.
  std::vector<BOOL*> wasSelected;
  for (CObject* o : pDoc->m_blockList)
    if (AsBlock(o)->m_bSelected) wasSelected.push_back(&AsBlock(o)->m_bSelected);
  for (CObject* o : pDoc->m_lineList)
    if (AsLine(o)->m_bSelected) wasSelected.push_back(&AsLine(o)->m_bSelected);
  for (CObject* o : pDoc->m_commentList)
    if (AsComment(o)->m_bSelected) wasSelected.push_back(&AsComment(o)->m_bSelected);

  // Step 9: nothing of the document stays selected.
  for (CObject* o : pDoc->m_blockList) AsBlock(o)->m_bSelected = 0;
  for (CObject* o : pDoc->m_lineList) AsLine(o)->m_bSelected = 0;
  for (CObject* o : pDoc->m_commentList) AsComment(o)->m_bSelected = 0;
  m_pCurBlock = nullptr;
  m_pCurLine = nullptr;
  m_pCurComment = nullptr;

  // Contacts that name a pasted coil, analog output or function block follow
  // it to its new number.
  const BOOL bLadder = pDoc->IsLadder();
  for (CObject* o : m_selBlocks) {
    CBlockObj* b = AsBlock(o);
    b->m_pWorkBlock = nullptr;
    const int nLink = b->m_nLinkId;
    if (bLadder && IsContactType(b->m_nType) &&
        ((nLink >= 21000 && nLink <= 21767) || (nLink >= 22000 && nLink <= 22543) ||
         (nLink >= FIRST_FUNCTION_BLOCK_NUMBER && nLink <= LAST_FUNCTION_BLOCK_NUMBER)))
      b->m_pWorkBlock = FindPastedBlock(nLink);
  }

  m_ptPasteOrigin = {0, 0};
  auto widen = [&](POINT p) {
    if (m_ptPasteOrigin.x == 0 && m_ptPasteOrigin.y == 0) {
      m_ptPasteOrigin = p;
    } else {
      m_ptPasteOrigin.x = std::min(m_ptPasteOrigin.x, p.x);
      m_ptPasteOrigin.y = std::min(m_ptPasteOrigin.y, p.y);
    }
  };
  MarkTextSlotsInUse();
  BOOL bRegisterUsed[4] = {};
  for (CObject* o : pDoc->m_blockList)
    if (AsBlock(o)->m_nType == BLOCK_TYPE_SREG && AsBlock(o)->m_nOptN >= 0 && AsBlock(o)->m_nOptN < 4)
      bRegisterUsed[AsBlock(o)->m_nOptN] = TRUE;

  std::unordered_map<int, int> renumbered;  // old number -> new number, the first pasted block's
  std::unordered_map<int, CBlockObj*> byNewNumber;
  CObList added;
  // A connector and its pasted partner are numbered together when the first
  // of the two comes, whatever the order of the list: numbered one by one
  // they could each pair with another pasted connector.
  std::unordered_map<const CBlockObj*, int> oldNumber;
  std::unordered_map<int, CBlockObj*> pastedConnector;  // by old number
  for (CObject* o : m_selBlocks) {
    oldNumber.emplace(AsBlock(o), AsBlock(o)->m_nId);
    if (IsConnectorBlock(AsBlock(o))) pastedConnector.emplace(AsBlock(o)->m_nId, AsBlock(o));
  }
  std::unordered_map<const CBlockObj*, BOOL> pairAdded;  // the partner numbered first: whether it went in
  auto addConnector = [&](CBlockObj* b) -> BOOL {
    if (const auto it = pairAdded.find(b); it != pairAdded.end()) return it->second;
    const auto jt = pastedConnector.find(ConnectorPartnerNumber(b));
    CBlockObj* pPartner = jt == pastedConnector.end() ? nullptr : jt->second;
    if (!pPartner || pairAdded.count(pPartner) || pPartner->GetRuntimeClass() == b->GetRuntimeClass())
      return pDoc->AddBlock(b);
    const BOOL bMale = GetNumberingClass(b) == NumberingClass::Male;
    const BOOL bAdded = bMale ? pDoc->AddConnectorPair(b, pPartner) : pDoc->AddConnectorPair(pPartner, b);
    pairAdded.emplace(pPartner, bAdded);  // the partner's own turn in the list comes later
    return bAdded;
  };
  for (POSITION pos = m_selBlocks.GetHeadPosition(); pos;) {
    const POSITION at = pos;
    CBlockObj* b = AsBlock(m_selBlocks.GetNext(pos));
    widen(b->m_ptPos);
    const int nOld = oldNumber[b];
    if (IsMessageTextBlock(b)) {
      // A priority another message text holds is given up for a free one;
      // one past the slots that the device reads is kept.
      int& slot = b->m_nPulseCount;
      if (!IsMessagePriority(slot) || (slot < TEXT_SLOTS && m_bTextSlotUsed[slot])) {
        slot = static_cast<int>(std::find(m_bTextSlotUsed, m_bTextSlotUsed + TEXT_SLOTS, FALSE) - m_bTextSlotUsed);
        if (slot >= TEXT_SLOTS) slot = 0;
      }
      if (slot < TEXT_SLOTS) m_bTextSlotUsed[slot] = TRUE;
    }
    if (b->m_nType == BLOCK_TYPE_SREG) {
      int r = 0;
      while (r < 3 && bRegisterUsed[r]) ++r;
      b->m_nOptN = r;
      bRegisterUsed[r] = TRUE;
    }
    DropReferences(b);
    b->m_bSelected = 1;
    BOOL bAdded;
    if (CFenraDoc::GetBlockCategory(b->m_nType) == 1) {
      bAdded = pDoc->AddPastedBlock(b);
    } else {
      if (bLadder) {
        if (!b->IsKindOf(RUNTIME_CLASS(CBlockFemale))) b->m_nPinKind[BLOCK_FIRST_OUTPUT] = PIN_NONE;
      } else if (b->m_nPinKind[BLOCK_FIRST_OUTPUT] == PIN_NONE && b->m_nType != BLOCK_TYPE_WIFIOUT &&
                 b->m_nType != BLOCK_TYPE_WIFIAOUT) {
        b->m_nPinKind[BLOCK_FIRST_OUTPUT] = PIN_DIGITAL;
      }
      bAdded = IsConnectorBlock(b) ? addConnector(b) : pDoc->AddBlock(b);
    }
    if (!bAdded) {
      // No number of its range is free (the limits are checked above, so only
      // odd data get here): the block is left out.
      m_selBlocks.RemoveAt(at);
      b->m_pDoc = nullptr;
      delete b;
      continue;
    }
    added.AddTail(b);
    renumbered.emplace(nOld, b->m_nId);
    byNewNumber.emplace(b->m_nId, b);
    // The connections (block numbers, the power bus) are cleared, by the
    // rule of the ladder conversion; the pasted wires set them again. The
    // record slot codes stay: a parameter pin's, those after the pins and
    // those past the output entry.
    ClearBlockConnections(b);
    auto* pText = dynamic_cast<CBlockMSGTEXT*>(b);
    if (pText && pDoc->m_hardware.GetSeries() > 80) {
      auto clearWide = [](CString (&cells)[CBlockMSGTEXT::ROWS][CBlockMSGTEXT::COLUMNS]) {
        for (int i = 0; i < 96 && i < CBlockMSGTEXT::ROWS * CBlockMSGTEXT::COLUMNS; ++i) {
          CString& s = cells[i / CBlockMSGTEXT::COLUMNS][i % CBlockMSGTEXT::COLUMNS];
          if (!s.IsEmpty() && s[0] >= 0x80) s.Empty();
        }
      };
      if (src.nCharSet1 != pDoc->m_nCharSet1) clearWide(pText->m_strCell);
      if (src.nCharSet2 != pDoc->m_nCharSet2) clearWide(pText->m_strCell2);
    }
  }
  // A message text's value elements come along with it.
  std::unordered_set<int> copied;
  for (const auto& [b, nOld] : oldNumber) copied.insert(nOld);
  for (CObject* o : added)
    if (auto* pText = dynamic_cast<CBlockMSGTEXT*>(AsBlock(o)))
      SettlePastedWidgets(*pDoc, src.pDoc == pDoc, bOwnCopy, *pText, renumbered, copied);
  if (bLadder) {
    for (CObject* o : m_selBlocks) {
      CBlockObj* b = AsBlock(o);
      if (b->m_pWorkBlock && b->m_nLinkId != b->m_pWorkBlock->m_nId) {
        b->m_nLinkId = b->m_pWorkBlock->m_nId;
        b->m_pWorkBlock = nullptr;
      }
    }
  }

  // Wires between two pasted blocks come along with a fresh route.
  const BOOL bLinesToo = !added.IsEmpty() && bConnections;
  auto pastedAt = [&](int nOld) -> CBlockObj* {
    const auto it = renumbered.find(nOld);
    if (it == renumbered.end()) return nullptr;
    const auto jt = byNewNumber.find(it->second);
    return jt == byNewNumber.end() ? nullptr : jt->second;
  };
  for (POSITION pos = m_selLines.GetHeadPosition(); pos;) {
    const POSITION at = pos;
    CConnectLineObj* w = AsLine(m_selLines.GetNext(pos));
    CBlockObj* pStart = bLinesToo ? pastedAt(w->m_nSrcId) : nullptr;
    CBlockObj* pEnd = bLinesToo ? pastedAt(w->m_nDstId) : nullptr;
    POINT a{}, e{};
    if (!pStart || !pEnd || !WirePinPoint(*pDoc, pStart, w->m_nSrcPin, 0, &a) ||
        !WirePinPoint(*pDoc, pEnd, w->m_nDstPin, 0, &e)) {
      m_selLines.RemoveAt(at);
      delete w;
      continue;
    }
    w->m_pDocument = pDoc;
    w->m_pSrcBlock = pStart;
    w->m_pDstBlock = pEnd;
    w->m_nSrcId = pStart->m_nId;
    w->m_nDstId = pEnd->m_nId;
    const int xMid = (a.x + e.x) / 2;
    w->m_ptStart = a;
    w->m_ptEnd = e;
    w->m_route.RemoveAll();
    for (POINT p : {a, POINT{xMid, a.y}, POINT{xMid, e.y}, e}) {
      w->m_route.Add(p);
      m_ptPasteOrigin.x = std::min(m_ptPasteOrigin.x, p.x);
      m_ptPasteOrigin.y = std::min(m_ptPasteOrigin.y, p.y);
    }
    w->m_junctions.SetSize(w->m_route.GetSize());
    for (int i = 0; i < w->m_junctions.GetSize(); ++i) w->m_junctions[i] = {ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED};
    w->m_bEndDrag = 0;
    pEnd->m_nSrcId[w->m_nDstPin] = pStart->m_nId;
    pStart->m_nSrcId[w->m_nSrcPin] = pEnd->m_nId;
    w->m_bSelected = 1;
    pDoc->AddLine(w);
  }
  // The pasted wires, their pairs now in the program, join what the editor
  // lets a user wire.
  // A pasted set taken back leaves the document as it was; the box says why.
  const auto takeBack = [&](const CString& text) {
    TakeBackPasted();
    for (BOOL* p : wasSelected) *p = 1;
    DiscardPasted();
    InvalidateView();
    AfxMessageBox(text, MB_ICONSTOP);
    return FALSE;
  };
  if (const CString why = ProgramWiresRefusal(*pDoc, m_selBlocks, m_selLines); !why.IsEmpty())
    return takeBack(ClipboardDamagedText(why));
  for (CObject* o : m_selComments) {
    CBlockComment* c = AsComment(o);
    widen(c->m_ptPos);
    c->m_bSelected = 1;
    pDoc->AddComment(c);
  }

  // The set's top-left corner goes to the last click.
  m_ptKeyRef = (m_ptLastClick.x == 0 && m_ptLastClick.y == 0) ? m_ptPasteOrigin : m_ptLastClick;
  MoveSelection(m_ptLastClick.x - m_ptPasteOrigin.x, m_ptLastClick.y - m_ptPasteOrigin.y, nullptr);
  KeepSelectionInArea(m_ptLastClick.x, m_ptLastClick.y);
  for (CObject* o : pDoc->m_lineList) AsLine(o)->m_bVisited = 0;

  DiagramExtent set;
  for (CObject* o : m_selBlocks) set.Add(AsBlock(o));
  for (CObject* o : m_selLines) set.Add(AsLine(o));
  for (CObject* o : m_selComments) set.Add(AsComment(o));
  // A set lying above or left of the sheet (records placed there) comes onto it.
  const RECT& area = pDoc->m_rcDiagram;
  if (!set.bEmpty && (set.left < area.left || set.top < area.top)) {
    const LONG dx = static_cast<LONG>(std::max<long long>(0, area.left - set.left));
    const LONG dy = static_cast<LONG>(std::max<long long>(0, area.top - set.top));
    MoveSelection(dx, dy, nullptr);
    for (CObject* o : pDoc->m_lineList) AsLine(o)->m_bVisited = 0;
    set.right += dx, set.bottom += dy;
  }

  // The sheet grows to hold the set.
  if (!set.bEmpty) {
    const SheetGrowth growth = GrowSheetToHold(*pDoc, set.right, set.bottom);
    if (growth == SheetGrowth::TooLarge) {
      // Past the largest sheet the program would not open again.
      return takeBack(PageLayoutRefusalText(PAGE_LAYOUT_CUTS_BLOCK));
    }
    if (growth == SheetGrowth::Grown) UpdateScrollSizes();
  }
  SaveUndoSnapshot();
  InvalidateView();
  return TRUE;
}

BOOL CFenraView::CanPaste() const {
  const CFenraDoc* pDoc = GetDocument();
  if (!pDoc || pDoc->m_bSimulating) return FALSE;
  COleDataObject data;
  return data.AttachClipboard() && data.IsDataAvailable(RegisterClipboardFormat(CLIPBOARD_FORMAT_LOGIC));
}

void CFenraView::OnUpdateEditPaste(CCmdUI* pCmdUI) { pCmdUI->Enable(CanPaste()); }

void CFenraView::OnEditPaste() {
  if (!CanPaste()) return;
  COleDataObject data;
  std::vector<BYTE> bytes;
  if (!data.AttachClipboard() || !data.GetData(RegisterClipboardFormat(CLIPBOARD_FORMAT_LOGIC), bytes)) return;
  // Anything but the data of this program's last copy, still its own on the
  // clipboard, comes from elsewhere.
  const BOOL bOwnCopy = ClipboardHoldsOwnData(g_nOwnClipboardTicket) && IsOwnClipboardCopy(bytes.data(), bytes.size());
  PasteRecords(bytes.data(), bytes.size(), bOwnCopy);
}
