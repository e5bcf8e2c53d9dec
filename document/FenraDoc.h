// CFenraDoc: one program (function block or ladder diagram). It owns every
// block, wire, comment and the ladder power bus, numbers the blocks, holds
// the per-type limits, answers the lookups by number, position and link, and
// keeps the program properties that the file stores.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "blocks/BlockDocument.h"
#include "blocks/BlockObj.h"
#include "document/UndoHistory.h"
#include "platform/core/Core.h"
#include "platform/core/Document.h"
#include "shell/core/AppGlobals.h"
#include "shell/core/Catalogue.h"

class CArchive;
class CConnectLineObj;
class CBlockComment;

// Diagram kinds (m_nLanguage).
constexpr int LANGUAGE_FBD = 1;
constexpr int LANGUAGE_LAD = 2;

// Function blocks are numbered 9000 + n (blocks/BlockDocument.h); the data log is 8950.
constexpr int DATALOG_BLOCK_NUMBER = 8950;
// Program-wide limits of function blocks checked before a block is placed.
constexpr int MAX_FUNCTION_BLOCKS = 1024;
constexpr int PROGRAM_MEMORY_LIMIT = 0x5FFF;

constexpr int LOGO_BITMAP_BYTES = 960;
constexpr int SIGNATURE_BYTES = 100;
constexpr int ANALOG_OUTPUT_SETTINGS = 32;

// The document's hardware model.
struct CHardwareInfo {
  WORD m_wModel = DEFAULT_HARDWARE_CODE;
  WORD m_wReserved1 = 0;
  WORD m_wMinFirmware = 0;
  WORD m_wReserved2 = 0;
  CString m_strSeries;

  BYTE GetSeries() const { return SeriesByteOf(m_wModel); }
  BOOL IsNewerSeries() const { return ::IsNewerSeries(m_wModel); }
  // Takes a model word and fills the series text and minimum firmware from it.
  void SetModel(WORD wModel);
};

// Simulation settings of one ladder input (stored as 20 raw bytes).
struct LadInputSimulation {
  int nAutoRange = 0;
  int nValue = 0;
  int nMin = 0;
  int nMax = 0;
  int nKind = 0;  // 0 switch, 1 push button make, 2 push button break, 3 frequency
};
static_assert(sizeof(LadInputSimulation) == 20);

// The settings of an input operand (I, F or AI) that has no record of its
// own: a switch with the automatic range at 0, ranging 0..1000 for an
// analog input. Storing them for an input without a record adds nothing.
LadInputSimulation DefaultLadInputSimulation(int nLink);
BOOL IsDefaultLadInputSimulation(int nLink, const LadInputSimulation& rec);

// How many blocks of one type a paste would add; CanAddBlocks fills the link
// counts of coils (outputs, flags, open connectors) and ladder analog outputs
// (analog outputs, analog flags).
struct BlockTypeTally {
  int nType = 0;
  int nNewBlocks = 0;
  int nLinks[3] = {0, 0, 0};
};

// Why a block cannot be placed (CheckPlacementLimits).
enum PlacementLimit {
  PLACEMENT_OK = 0,
  PLACEMENT_TOO_MANY_BLOCKS,  // MAX_FUNCTION_BLOCKS function blocks present
  PLACEMENT_TYPE_LIMIT,       // the per-type limit of CanAddBlocks
  PLACEMENT_NO_MEMORY,        // PROGRAM_MEMORY_LIMIT would be exceeded
};

// The block list: a CObList that counts its changes, so that the document's
// number index knows when to rebuild itself.
class CBlockList : public CObList {
 public:
  unsigned GetVersion() const { return m_nVersion; }
  void Touch() { ++m_nVersion; }

  POSITION AddHead(CObject* p) { Touch(); return CObList::AddHead(p); }
  POSITION AddTail(CObject* p) { Touch(); return CObList::AddTail(p); }
  void AddHead(const CObList* other) { Touch(); CObList::AddHead(other); }
  void AddTail(const CObList* other) { Touch(); CObList::AddTail(other); }
  CObject* RemoveHead() { Touch(); return CObList::RemoveHead(); }
  CObject* RemoveTail() { Touch(); return CObList::RemoveTail(); }
  void RemoveAll() { Touch(); CObList::RemoveAll(); }
  void RemoveAt(POSITION pos) { Touch(); CObList::RemoveAt(pos); }
  void SetAt(POSITION pos, CObject* p) { Touch(); CObList::SetAt(pos, p); }
  POSITION InsertBefore(POSITION pos, CObject* p) { Touch(); return CObList::InsertBefore(pos, p); }
  POSITION InsertAfter(POSITION pos, CObject* p) { Touch(); return CObList::InsertAfter(pos, p); }

 private:
  unsigned m_nVersion = 0;
};

// The blocks see it as their CBlockDocument.
class CFenraDoc final : public CDocument, public CBlockDocument {
  DECLARE_DYNCREATE(CFenraDoc)

 public:
  CFenraDoc();
  // A document of the program's own work that no program window shows (the
  // program an image reads back as): the shell's part of construction and
  // destruction (SetDocumentHooks) leaves it alone.
  struct Unshown {};
  explicit CFenraDoc(Unshown);
  ~CFenraDoc() override;
  CFenraDoc(const CFenraDoc&) = delete;
  CFenraDoc& operator=(const CFenraDoc&) = delete;

  // Framework operations. Serialize writes and reads the document file
  // format (DocFile.cpp); loading checks the data and throws on damage.
  void Serialize(CArchive& ar) override;
  void DeleteContents() override;

  // ---- file and lifecycle (DocFile.cpp) -----------------------------------
  // A new, empty document.
  BOOL OnNewDocument() override;
  // Reads the file; the document changes only when the whole file is sound.
  // A failure is reported to the user once and answers FALSE.
  BOOL OnOpenDocument(const CString& path) override;
  // Writes a temporary file beside the target and renames it over the
  // target; a failure is reported, answers FALSE and leaves the old file.
  BOOL OnSaveDocument(const CString& path) override;
  // Save (bReplace) and Save a Copy: an empty path asks for the name, with
  // the file's own name or, for a document never saved, ProposedSaveName as
  // the proposal. A failed save leaves any file that was there untouched.
  BOOL DoSave(const CString& path, BOOL bReplace = TRUE) override;

  // ---- changed or not (DocFile.cpp) ---------------------------------------
  // The program is changed exactly when what a save would write now (the
  // zoom and the ladder's power rail aside, which the view alone settles)
  // differs from what it was when the program was
  // opened, last saved or made new. It follows from the program itself, so no
  // edit can forget to mark it, and an edit undone is no change.
  BOOL IsModified() override;
  // FALSE: the program as it is now counts as saved. TRUE: it counts as
  // changed until it is saved or marked saved again.
  void SetModifiedFlag(BOOL bModified = TRUE) override;
  // The digest of what a save would write now, the view's part aside.
  ULONGLONG ProgramDigest();

  // ---- simulation's run-time state (DocFile.cpp) --------------------------
  // Simulation puts the blocks in evaluation order and keeps run-time values
  // in a few stored fields: a simulated input's value, a contact's state, a
  // message text's display state, a ladder input's simulated value. Between
  // BeginRunState and EndRunState a save writes the program as simulation
  // found it in these respects, so running it changes nothing a save
  // writes. What leaving simulation settles of them is no change either.
  void BeginRunState();
  // After simulation has set up its start, which infers each analog input's
  // range from the blocks it feeds: a range still as the start left it is
  // written as it was before the run.
  void NoteRunStart();
  void EndRunState();
  BOOL InRunState() const { return m_bRunState; }

  // ---- object lists -------------------------------------------------------
  // Numbers the block (m_nId, m_nLinkId) and appends it. FALSE, and the block is not added, when no number of its range is
  // free (the caller still owns it then). NULL: nothing, FALSE.
  BOOL AddBlock(CBlockObj* pBlock);
  // The paste's add: an I/O-like block keeps a free number, else is numbered
  // as by AddBlock (ladder contacts keep their operand). Same result as AddBlock.
  BOOL AddPastedBlock(CBlockObj* pBlock);
  // Numbers a sending and a receiving connector as one pair (the receiving
  // end CONNECTOR_PARTNER_OFFSET above the sending one, at the lowest number
  // free for both) and appends both. FALSE, and neither is added, when no
  // such pair of numbers is free.
  BOOL AddConnectorPair(CBlockObj* pMale, CBlockObj* pFemale);
  // Unlinks a block from the block list (not deleted). FALSE when absent.
  BOOL RemoveBlock(CBlockObj* pBlock);
  // Gives a block of the list another number, keeping the number index right.
  void RenumberBlock(CBlockObj* pBlock, int nNewId);
  // Call after m_nId of listed blocks was written directly.
  void InvalidateNumberIndex() { m_bIndexStale = m_bContactIndexStale = true; }

  void AddLine(CConnectLineObj* pLine);
  void RemoveLine(CConnectLineObj* pLine);
  void AddComment(CBlockComment* pComment);

  // ---- limits and counters ------------------------------------------------
  BOOL CanAddBlocks(int nType, BlockTypeTally* pTally) const;
  // The whole placement test of a new block of a type: the function block
  // count, the per-type limits and the program memory (wMemSize bytes more).
  PlacementLimit CheckPlacementLimits(int nType, WORD wMemSize) const;
  int CountBlocksExceptConnectors() const;
  int CountNumberedBlocks() const;
  int CountNamedBlocks() const;
  int CountReferenceBlocks(int nExcludeId) const;
  int GetUsedProgramMemory() const;
  static int GetBlockCategory(int nType);
  // Sets the memory size of the blocks whose size depends on the series
  // (HasSeriesMemorySize) by the model word: the newer sizes from 0x5188 on.
  void UpdateBlockMemorySizes();
  BOOL HasNewerMemorySizes() const { return m_hardware.m_wModel >= 0x5188; }

  // ---- lookups ------------------------------------------------------------
  // First match: in a ladder diagram the power bus, then the block list in order.
  CBlockObj* FindBlockByNumber(int nId) const override;
  CBlockObj* FindLinkedBlock(int nLinkId, int nType) const;
  // The make and break contacts of the list whose m_nLinkId was nLinkId when
  // the contact index was built, in list order (NULL when none). The index is
  // rebuilt after the list changes, RenumberBlock or InvalidateNumberIndex;
  // callers still check m_nLinkId (a contact may have been relinked since).
  const std::vector<CBlockObj*>* FindLinkedContacts(int nLinkId) const override;
  CConnectLineObj* FindConnectorLine(CBlockObj* pConnector) const override;
  // The other end of a connector pair; NULL for a block that is no connector
  // or whose partner is missing.
  CBlockObj* FindConnectorPartner(const CBlockObj* pConnector) const override;
  CBlockObj* BlockAtPoint(POINT pt) const;
  CBlockObj* BlockAtPointWithPins(POINT pt) const;
  CBlockComment* CommentAtPoint(POINT pt) const;
  CConnectLineObj* LineAtPoint(POINT pt);
  // The marker rectangle (size 5) of a pin the block has; FALSE otherwise.
  BOOL GetPinPoint(RECT* pRect, CBlockObj* pBlock, int nPin) const;
  void SetMousePoint(int x, int y) { m_ptMouse = {x, y}; }
  BOOL HasDuplicateLine(CConnectLineObj* pLine, CBlockObj* pBlock, int nPin) const;
  CBlockObj* GetPowerBus() const override;

  BOOL IsLadder() const override { return m_nLanguage == LANGUAGE_LAD; }
  BOOL IsNewerSeries() const { return m_hardware.IsNewerSeries(); }

  // ---- what the blocks ask besides (CBlockDocument) -------------------------
  const CObList& GetBlockList() const override { return m_blockList; }
  const CObList& GetLineList() const override { return m_lineList; }
  BYTE GetHardwareSeries() const override { return m_hardware.GetSeries(); }
  BOOL IsSimulating() const override { return m_bSimulating; }
  int GetDefaultCharSet() const override { return m_nDefaultCharSet; }
  CString GetLadderName(int nLinkId) const override {
    CString s;
    m_ladNames.Lookup(nLinkId, s);
    return s;
  }
  void RemoveLadderName(int nLinkId) override { m_ladNames.RemoveKey(nLinkId); }

  // ---- wire routes --------------------------------------------------------
  // Moves one end of a wire to (x, y) and reshapes its route; nDirection is 2
  // for an end at an input pin, 1 at an output pin.
  void MoveLineEnd(CConnectLineObj* pLine, int x, int y, BOOL bAtStart, int nDirection);
  void SimplifyLine(CConnectLineObj* pLine);

  // ---- names --------------------------------------------------------------
  // Short reference of a block ("B3", "I012", "AM5", "High").
  CString FormatBlockReference(const CBlockObj* pBlock) const override;
  // The same of a ladder element whose coil or analog output element is
  // pLinked (NULL: none), where that is not the document's yet (a paste's).
  CString FormatElementReference(const CBlockObj* pElement, const CBlockObj* pLinked) const;
  // Fills g_blockTypeTitles for the current user-interface language.
  static void InitBlockTypeNames();
  // The lines ("B%d%s") of the function blocks a parameter may reference, and
  // of those that may be the memory block's source or a logged block.
  void GetBlockComboLines(int nExcludeId, CStringArray& lines) const;
  void GetRefBlockLines(int nExcludeId, CStringArray& lines) const;
  template <typename TCombo>
  void FillBlockComboBox(int nExcludeId, TCombo* pCombo) const {
    AddLines(pCombo, [&](CStringArray& l) { GetBlockComboLines(nExcludeId, l); });
  }
  template <typename TCombo>
  void FillRefBlockComboBox(int nExcludeId, TCombo* pCombo) const {
    AddLines(pCombo, [&](CStringArray& l) { GetRefBlockLines(nExcludeId, l); });
  }
  template <typename TList>
  void FillRefBlockListBox(int nExcludeId, TList* pList) const {
    AddLines(pList, [&](CStringArray& l) { GetRefBlockLines(nExcludeId, l); });
  }

  // ---- data ---------------------------------------------------------------
  int m_nPageLayout[10];
  RECT m_rcPrintMargins = {0, 0, 0, 0};
  RECT m_rcDiagram = {0, 0, 0, 0};
  SIZE m_sizePage = {0, 0};
  BOOL m_bSimulating = FALSE;
  CBlockList m_blockList;
  CObList m_lineList;
  CObList m_commentList;
  CObList m_workList;
  CString m_strReserved1;
  CString m_strReserved2;
  int m_nReserved1 = 0;
  CString m_strReserved3;
  CString m_strReserved4;
  CString m_strReserved5;
  int m_nLanguage = LANGUAGE_FBD;
  int m_nReserved2 = 0;
  CString m_strProgramName;
  CString m_strPassword;
  float m_fZoom = 1.0f;
  CString m_strCreator;
  CString m_strProjectName;
  CString m_strInstallation;
  CString m_strCustomer;
  CString m_strDiagramNo;
  CString m_strChecked;
  CString m_strLogoFile;
  CString m_strVersion[3];
  BOOL m_bShowAtNewFile = TRUE;
  CString m_strComment;
  BOOL m_bCopyProtect = FALSE;
  int m_nRedundancy = 0;
  int m_nSyncTime = 5000;
  int m_nTempHigh = 90;
  int m_nTempLow = -20;
  BOOL m_bKeepAnalogOutputs = TRUE;
  CByteArray m_aqRangeTypes;
  CArray<double, double> m_aqStopValues;
  int m_nLcdLanguage = 0;
  int m_nLogoTime = 0;
  int m_nContrast = 2;
  int m_nBacklight = 0;
  BOOL m_bLogoInverse = FALSE;
  BOOL m_bHasLogoBitmap = FALSE;
  std::unique_ptr<BYTE[]> m_pLogoBitmap;  // LOGO_BITMAP_BYTES when present
  int m_nAI0RangeType = 0;
  int m_nAI1RangeType = 0;
  ComPortSettings m_comPorts[3];
  CHardwareInfo m_hardware;
  // Set while the document must take no toolbox commands and no double
  // clicks (a modal property sheet of its view is open); not stored.
  BOOL m_bBusy = FALSE;
  CMap<int, int, CString, const CString&> m_ladNames;
  CMap<int, int, LadInputSimulation, const LadInputSimulation&> m_ladInputSim;
  CObList m_powerBusList;
  int m_nDownloadCounts[3] = {0, 0, 0};
  // The message texts' character sets: 0 Simplified, 1 Traditional Chinese,
  // any other code the single-byte sets ("Others", stored as 2).
  static constexpr int CHARSET_OTHERS = 2;
  int m_nCharSet1 = 0;
  int m_nCharSet2 = 0;
  int m_nDefaultCharSet = 0;
  int m_nTickerCharMs = 1000;
  int m_nTickerLineMs = 10000;
  int m_nAIFilterIndex = 0;
  int m_nScopeTime = 5;
  POINT m_ptMouse = {0, 0};
  BYTE m_signature[SIGNATURE_BYTES];
  CUndoHistory m_undo;

 private:
  void DeleteObjects();
  BOOL NumberBlock(CBlockObj* pBlock, BOOL bPasted);
  BOOL NumberFunctionBlock(CBlockObj* pBlock);
  void AppendBlock(CBlockObj* pBlock);
  void EnsureNumberIndex() const;
  void BuildDirectIndex() const;
  long long DirectIndexLimit() const;  // the longest span of numbers the direct table covers
  CBlockObj* LookupIndex(int nId) const;

  template <typename TControl, typename TCollect>
  static void AddLines(TControl* pControl, TCollect collect) {
    if (!pControl) return;
    CStringArray lines;
    collect(lines);
    for (int i = 0; i < lines.GetSize(); ++i) pControl->AddString(lines[i]);
  }

  // Number -> first block of the list with that number, sorted by number.
  mutable std::vector<std::pair<int, CBlockObj*>> m_numberIndex;
  // The same, as a table indexed by number - m_nDirectFirst, while the numbers
  // in use lie close enough together (empty otherwise): one load per lookup.
  mutable std::vector<CBlockObj*> m_directIndex;
  mutable int m_nDirectFirst = 0;
  mutable unsigned m_nIndexVersion = ~0u;
  mutable int m_nIndexCount = -1;
  mutable bool m_bIndexStale = true;
  // Link number -> the contacts naming it, sorted by link number.
  mutable std::vector<std::pair<int, std::vector<CBlockObj*>>> m_contactIndex;
  mutable unsigned m_nContactIndexVersion = ~0u;
  mutable int m_nContactIndexCount = -1;
  mutable bool m_bContactIndexStale = true;

  // A program window's document (the shell's hooks ran for it), not an Unshown one.
  bool m_bShown = false;
  // What the program was when it was opened, last saved or made new.
  ULONGLONG m_nSavedDigest = 0;
  // What runs left of the program since then, each while it was unchanged:
  // the same program for the user (an Undo back past a run reaches the
  // opened or saved state).
  std::vector<ULONGLONG> m_settledDigests;
  // Whether a program of this digest is the one opened or saved, for the user.
  BOOL IsUnchangedDigest(ULONGLONG nDigest) const;
  BOOL m_bMarkedChanged = FALSE;
  // The run-time fields of each block as simulation found it, in the order
  // it found them, and the simulated values of the ladder inputs.
  friend class CRunStateWriter;
  struct RunRest {
    CBlockObj* pBlock;
    int nSimValue;
    int nContactState;
    int nOptA;
    // The range before the run, and as the run's start left it.
    int nMin;
    int nMax;
    int nRunMin;
    int nRunMax;
  };
  BOOL m_bRunState = FALSE;
  std::vector<RunRest> m_runRest;
  std::vector<std::pair<int, int>> m_runLadValues;
};

// Asked for every wire end at every door: made inline.
inline BOOL CFenraDoc::GetPinPoint(RECT* pRect, CBlockObj* pBlock, int nPin) const {
  if (!pRect || !pBlock || nPin < 0 || nPin >= BLOCK_PIN_COUNT || pBlock->m_nPinKind[nPin] == PIN_NONE)
    return FALSE;
  CRect rc;
  const BOOL bOk = pBlock->GetPinRect(&rc, nPin, 5);
  *pRect = rc;
  return bOk;
}

// The program document a block was added to (its m_pDoc), or NULL: the
// blocks know it only as their CBlockDocument.
CFenraDoc* GetOwnerDocument(const CBlockObj* pBlock);

// Type titles ("[On-Delay]") by type code, filled by every document constructor.
extern CMap<int, int, CString, const CString&> g_blockTypeTitles;
// The 145 parameter names of message texts and the program image.
constexpr int PARAMETER_NAME_COUNT = 145;
extern CStringArray g_parameterNames;
void InitParameterNames();

// The display size new documents take as their page size; the user-interface
// layer sets it from the screen.
void SetDocumentDisplaySize(int cx, int cy);

// The shell's part of document construction and destruction (diagram kind
// chosen by File/New, information window, status bar). Unset without a main window.
using DocumentHook = void (*)(CFenraDoc* pDoc);
void SetDocumentHooks(DocumentHook onConstruct, DocumentHook onDestroy);

// A diagram comment's box is its text measured in its font, which the
// user-interface layer does: it sets the measure, and an opened program's
// comments take the box their sheet's OK would give them. Unset: opened
// comments keep the box the file holds.
class CBlockComment;
using CommentBoxFitter = void (*)(CBlockComment& comment);
void SetCommentBoxFitter(CommentBoxFitter fit);
CommentBoxFitter GetCommentBoxFitter();
