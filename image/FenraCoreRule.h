// CFenraCoreRule: the program image codec, encoder side. One object builds
// one image: its settings buffer (the 28 settings sections), the code section
// J with one record per function block, the message-text area of the newer
// series, and the wire-order copies the download sends.
#pragma once

#include <functional>
#include <vector>

#include "image/ImageLayout.h"
#include "platform/core/Core.h"

class CBlockObj;
class CBlockAnalog;
class CBlockDataLog;
class CBlockMSGTEXT;
class CWidget;
class CConnectLineObj;
class CDiagramWiring;
class CImageDecoder;
class CFenraDoc;
class CRecordCursor;

// Why an image was refused. The image is never written past a section; a
// document that does not fit is refused as a whole.
enum class ImageError {
  None = 0,
  NoDocument,          // no document, or no image allocated
  NotEncodable,        // an element or block type the image cannot hold
  BlockNumbering,      // function blocks not numbered 9000 ... 9000 + n - 1
  TooManyBlocks,       // more function blocks than section J has records for
  ProgramTooLarge,     // the records exceed the largest code section
  RecordOverflow,      // a block's fields do not fit its record length
  MissingBlockClass,   // a block of the type lacks the class that holds its fields
  TooManyNamedBlocks,  // more named function blocks than sections A and B hold
  NameTooLong,         // a block name of more than 8 characters
  ProgramNameTooLong,  // more characters than section K holds
  ElementIndex,        // an element whose index lies outside its table or kind
  TooManyMessages,     // more message texts than the image has room for
  AnalogOutputTable,   // more analog-output settings than sections QT and FV hold
  DataLogTooLarge,     // more data log items than section DL holds
  MessageText,         // a value element of a message text the image cannot hold
  DamagedImage,        // an uploaded image that cannot be read
  ValueRange,          // a setting outside what its field of the image can hold
  LostSlot,            // a parameter slot of a block's record that its slot list no longer names
  NameCharacter,       // a block name with a character the device cannot show
  NotAsDrawn,          // the image reads back as another program than the one drawn
};

struct ImageResult {
  ImageError nError = ImageError::None;
  int nBlockId = 0;    // the block or element concerned, 0 for none
  CString strMessage;  // user-readable reason; empty when the image was built
  BOOL IsOk() const { return nError == ImageError::None; }
};

// The clock whose time the image's ID stamp takes.
using ImageClock = std::function<void(SYSTEMTIME*)>;
// A text the diagram draws of a block (its parameter text), which the window
// side measures and the image compares.
using BlockTextFn = std::function<CString(const CBlockObj*)>;

// AllocImage flags.
constexpr int IMAGE_ALLOC_DOWNLOAD = 1;
constexpr int IMAGE_ALLOC_UPLOAD = 2;
constexpr int IMAGE_ALLOC_CLEAR = 4;

class CFenraCoreRule : public CObject {
  DECLARE_DYNAMIC(CFenraCoreRule)

 public:
  CFenraCoreRule();
  ~CFenraCoreRule() override;
  CFenraCoreRule(const CFenraCoreRule&) = delete;
  CFenraCoreRule& operator=(const CFenraCoreRule&) = delete;

  // ---- whole image ----------------------------------------------------------
  // Builds the download image of pDoc: allocation and presets, the function
  // blocks in ascending number, the outputs, flags, open connectors, analog
  // outputs and analog flags, the program header, the inputs and the
  // settings sections. Sets m_pDoc. On refusal the buffers must not be sent.
  ImageResult EncodeDocument(CFenraDoc* pDoc);

  // Adds what the download adds before sending: the checksums of section LC
  // (program, and for the newer series the message-text size and sum), then
  // fills the wire-order copies of all areas.
  void FinishForDownload();
  // Stores a 960-byte start-up logo at LC 2 and sets LC 1022 to 1.
  void StoreLogo(const BYTE* pLogo);

  // ---- steps (the download's own sequence) ---------------------------------
  // nFlags: IMAGE_ALLOC_DOWNLOAD, _UPLOAD or _CLEAR; nMessages: message texts
  // of the newer series. Resets the encoding state. For a download the J
  // size comes from the program memory of m_pDoc's function blocks.
  void AllocImage(int nFlags, int nMessages);
  // One element: 1 done; 0 refused (see GetResult); -1 a type without encoder.
  int EncodeBlock(CBlockObj* pBlock, CFenraDoc* pDoc);
  // Sections K, L, PS and LC 0-1. FALSE when refused.
  BOOL EncodeProgramHeader(CFenraDoc* pDoc);
  // Sections CM, PR, RD, ID, HT, LT, M1-V2 and, newer series, C, KV, QT, FV,
  // RV and DL, from m_pDoc. FALSE when refused.
  BOOL EncodeDocSettings();

  // Operand word naming pSource (connector pairs passed through) into *pOut;
  // the caller zeroes *pOut first. An unresolvable connector gives the open
  // input (0xFFFF, or 0xF400 inverted). FALSE when an index does not fit.
  BOOL GetOperandWord(WORD* pOut, CBlockObj* pSource, BOOL bInvert);
  // Code word of a block or element into *pOut; unchanged when none.
  void GetElementCode(WORD* pOut, CBlockObj* pBlock);

  // ---- upload ---------------------------------------------------------------
  // Takes the areas of an uploaded image, in image byte order: the 10240
  // settings bytes, the code section and the message-text area (a whole
  // number of 1280-byte messages). FALSE, with the reason in GetResult, for
  // sizes the image cannot have.
  BOOL SetUploadedImage(const BYTE* pSections, int nSections, const BYTE* pProgram, int nProgram,
                        const BYTE* pMessages, int nMessages);
  // Rebuilds the diagram of the taken image in pDoc, a new and empty
  // function block diagram: its settings, blocks, names, message texts and
  // data log, laid out in columns and rows and wired through pWiring (NULL:
  // wires made on the document). A damaged image is refused as a whole with
  // a message naming what is wrong; pDoc is left untouched then.
  ImageResult DecodeImage(CFenraDoc* pDoc, CDiagramWiring* pWiring);

  // ---- read-back (ReadBack.cpp) ---------------------------------------------
  // Reads the image EncodeDocument built of m_pDoc back with the upload
  // reader, into a program of its own, and holds that against the program
  // drawn (ReadBackDifferences): pDrawn, the diagram the user sees where
  // m_pDoc is its conversion, else NULL; paramText may be empty. The result
  // (also GetResult): None, or NotAsDrawn naming the first difference.
  ImageResult ReadBackAsDrawn(const CFenraDoc* pDrawn, const BlockTextFn& paramText);

  // ---- results --------------------------------------------------------------
  const ImageResult& GetResult() const { return m_result; }
  BYTE* GetSections() { return m_buf[0].empty() ? nullptr : m_buf[0].data(); }
  BYTE* GetProgram() { return m_buf[1].empty() ? nullptr : m_buf[1].data(); }
  // The wire-order copies of a download: NULL until FinishForDownload.
  const BYTE* GetSectionsXmit() const { return m_buf[2].empty() ? nullptr : m_buf[2].data(); }
  const BYTE* GetProgramXmit() const { return m_buf[3].empty() ? nullptr : m_buf[3].data(); }
  BYTE* GetMessages() { return m_msgBuf.empty() ? nullptr : m_msgBuf.data(); }
  const BYTE* GetMessagesXmit() const { return m_msgXmitBuf.empty() ? nullptr : m_msgXmitBuf.data(); }
  int GetProgramSize() const { return m_nProgramSize; }
  int GetMessageBytes() const { return static_cast<int>(m_msgBuf.size()); }
  // The clear image (IMAGE_ALLOC_CLEAR): CLEAR_IMAGE_SIZE bytes of 0xFF.
  const BYTE* GetClearImage() const { return m_buf[2].data(); }
  // Pointer to a section of the allocated buffers; NULL when unknown or absent.
  BYTE* GetSection(const char* name, int* pSize = nullptr);
  // Position of a message text in the image (-1 when not encoded).
  int GetMessageIndex(const CBlockObj* pBlock) const;

  void SetClock(ImageClock clock) { m_clock = std::move(clock); }

  CFenraDoc* m_pDoc = nullptr;  // not owned
  int m_nFilterCount = 0;       // analog filters encoded so far
  // Decoding the image just sent to check it: a setting outside its page's
  // range is refused as the download refuses it, not put back as an upload
  // puts it back (it would hide a changed byte).
  bool m_bHoldAsSent = false;
  int m_nNamedBlocks = 0;       // entries written to sections A and B
  int m_nMsgBytes = 0;          // message-text bytes reported by a device (upload)

 private:
  friend class CImageDecoder;
  // Encoder state of one image, reset by AllocImage.
  struct EncodeState {
    int nMessageIndex = 0;  // message texts encoded so far
    int nNextRecord = 0;    // the next function block record, block 9000 + this
    int nNextOffset = 0;    // J offset where the next record starts
  };

  BOOL Fail(ImageError nError, const CBlockObj* pBlock, const CString& strMessage);
  // The first byte in which back, the program this image reads back as,
  // written again, differs from the image m_pDoc writes again (with the
  // logo StoreLogo was given), named by the record, message text or
  // settings section it lies in; empty when none (ReadBack.cpp).
  CString WrittenAgainDifference(CFenraDoc& back) const;
  // A block as the refusals name it: B<n>, or an element by its number.
  static CString BlockLabel(const CBlockObj* pBlock);
  // The refusals of a record: MissingBlockClass, RecordOverflow (no memory
  // size when nLength < 2, else settings longer than nLength), or ValueRange.
  [[gnu::cold, gnu::noinline]] BOOL FailRecord(ImageError nError, const CBlockObj* pBlock, int nLength);
  // A walked entry of a block's slot list is a parameter slot of its type's
  // record and holds anything but its type's code there (IsSlotCodeLost: an
  // open pin, a wire, nothing, another slot's code): the record would keep
  // the fill there, or put another parameter in its place. The block is
  // refused by name.
  [[gnu::cold, gnu::noinline]] BOOL FailLostSlot(const CBlockObj* pBlock);
  // The device series of the image: m_pDoc's, fixed while EncodeDocument runs.
  BOOL IsNewer() const { return m_bSeriesFixed ? m_bNewerFixed : IsDocumentNewer(); }
  BOOL IsDocumentNewer() const;
  int RecordLength(CBlockObj* pBlock) const;
  int ComputeProgramMemory(CFenraDoc* pDoc) const;
  // AllocImage with the program memory of the document already known.
  void AllocBuffers(int nFlags, int nMessages, int nMemory);
  CBlockObj* ResolveSource(CBlockObj* pSource, BOOL* pOpen);
  // The block a number names, as CFenraDoc::FindBlockByNumber answers it.
  // While EncodeDocument runs the answer comes from a table of the
  // document's numbers built once per image (see ImageScope).
  CBlockObj* FindBlock(int nId) const {
    if (m_bNumberTable && m_pDoc) {
      const NumberedBlock* pEntry = FindNumbered(nId);
      return pEntry ? pEntry->pBlock : nullptr;
    }
    return FindBlockInDocument(nId);
  }
  CBlockObj* FindBlockInDocument(int nId) const;
  struct NumberedBlock;
  // The entry of the number table for nId (the table must be built).
  const NumberedBlock* FindNumbered(int nId) const {
    const long long nSlot = static_cast<long long>(nId) - m_nFirstNumber;
    if (nSlot < 0 || nSlot >= static_cast<long long>(m_entryByNumber.size())) return nullptr;
    const int nEntry = m_entryByNumber[static_cast<size_t>(nSlot)];
    return nEntry ? &m_numbered[static_cast<size_t>(nEntry - 1)] : nullptr;
  }
  NumberedBlock* FindNumbered(int nId) {
    return const_cast<NumberedBlock*>(static_cast<const CFenraCoreRule*>(this)->FindNumbered(nId));
  }
  CBlockObj* FindBlockIn(CFenraDoc* pDoc, int nId) const;
  // The wire at a connector, as CFenraDoc::FindConnectorLine
  // answers it (from the number table while it is valid).
  CConnectLineObj* FindConnectorLine(CBlockObj* pConnector) const;
  void BuildNumberTable(CFenraDoc* pDoc);
  // Calls f for each block of pDoc in list order (gathered once per image).
  template <typename F>
  void ForEachBlock(CFenraDoc* pDoc, F f) const;
  struct ImageScope;

  int EncodeFunctionBlock(CBlockObj* pBlock, CFenraDoc* pDoc);
  int EncodeOutputTableEntry(CBlockObj* pBlock, CFenraDoc* pDoc);
  int EncodeHighSpeedInput(CBlockObj* pBlock);
  BOOL EncodeBlockName(CBlockObj* pBlock);
  void EncodeBlockRecordSize(CBlockObj* pBlock);
  BOOL EncodeDataLog(CBlockDataLog* pLog, CFenraDoc* pDoc, BYTE* pSection);

  // Message texts (MessageTextEncode.cpp): message k of the newer series'
  // area, or the 64 bytes of the older series at pMessage in section C.
  BOOL EncodeMessageText(CBlockMSGTEXT* pMsg, int k);
  BOOL EncodeMessageWidgets(CBlockMSGTEXT* pMsg, BYTE* pMessage, int nSet);
  BOOL EncodeMessageTextOld(CBlockMSGTEXT* pMsg, BYTE* pMessage);
  // The block a value element shows (its pointer, else its number).
  CBlockObj* WidgetBlock(const CWidget* w);
  // Refuses the program for value element w, nWhy (a core text) saying why.
  BOOL FailWidget(CBlockMSGTEXT* pMsg, const CWidget* w, UINT nWhy);

  // Record of one function block (ImageRecords.cpp).
  // nLength: RecordLength(pBlock), the record's room from nOffset.
  BOOL EncodeBlockParams(CBlockObj* pBlock, CFenraDoc* pDoc, int nOffset, int nLength);
  BOOL EncodeRecordBody(CBlockObj* pBlock, CRecordCursor& c);
  // The operand of input pin nPin (2 bytes, or kept open).
  BOOL WritePinOperand(CBlockObj* pBlock, int nPin, CRecordCursor& c);
  // The operand of a found source through GetOperandWord (connectors, plain
  // block numbers, refusals).
  BOOL WriteSourceOperand(CBlockObj* pSource, BOOL bInvert, CRecordCursor& c);
  BOOL WriteAnalogOperand(CBlockObj* pBlock, int nSelector, int nIndex, CRecordCursor& c);
  template <typename SlotFn>
  BOOL WalkSlots(CBlockObj* pBlock, int nEntries, CRecordCursor& c, SlotFn fn);

  BOOL EncodeSimpleRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeSoftKeyRecord(CBlockObj* b);
  BOOL EncodeTimerRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeWeeklyTimerRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeYearlyTimerRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeAstroClockRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeStopwatchRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeCounterRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeHoursCounterRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeThresholdTriggerRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeAnalogCompareRecord(CBlockAnalog* b, CRecordCursor& c);
  BOOL EncodeAnalogWatchdogRecord(CBlockAnalog* b, CRecordCursor& c);
  BOOL EncodeAnalogMathRecord(CBlockAnalog* b, CRecordCursor& c);
  BOOL EncodeAnalogFilterRecord(CBlockAnalog* b, CRecordCursor& c);
  BOOL EncodeAverageRecord(CBlockAnalog* b, CRecordCursor& c);
  BOOL EncodeMaxMinRecord(CBlockAnalog* b, CRecordCursor& c);
  BOOL EncodeAnalogRampRecord(CBlockAnalog* b, CRecordCursor& c);
  BOOL EncodePiRecord(CBlockAnalog* b, CRecordCursor& c);
  BOOL EncodePwmRecord(CBlockAnalog* b, CRecordCursor& c);
  BOOL EncodeSwitchRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeMathErrorRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeMessageRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeModbusRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeWordMathRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeUdcRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeQuadRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeEncoderRecord(CBlockObj* b, CRecordCursor& c);
  BOOL EncodeWifiRecord(CBlockObj* b, CRecordCursor& c);

  std::vector<BYTE> m_buf[4];  // settings, code, and their wire-order copies
  std::vector<BYTE> m_msgBuf;
  std::vector<BYTE> m_msgXmitBuf;
  int m_nProgramSize = 0;
  int m_nAllocFlags = 0;
  EncodeState m_state;
  std::vector<std::pair<const CBlockObj*, int>> m_messageIndexes;
  // Where each function block's record starts in section J, in order.
  std::vector<std::pair<int, const CBlockObj*>> m_recordStarts;
  // The start-up logo StoreLogo was given (empty: none).
  std::vector<BYTE> m_logo;
  // The block each number names (the first of the list holding it, or the
  // power bus), whether it is a connector, and the first wire in list order
  // that ends at it when it is one. Valid while m_bNumberTable.
  struct NumberedBlock {
    CBlockObj* pBlock;
    CConnectLineObj* pConnectorLine;
    bool bConnector;
  };
  std::vector<NumberedBlock> m_numbered;
  // By number - m_nFirstNumber: 1 + the index in m_numbered, 0 for none.
  std::vector<int> m_entryByNumber;
  // The document's blocks in list order with their numbers and types read
  // once, valid while m_bBlocksGathered.
  struct GatheredBlock {
    CBlockObj* pBlock;
    int nId;
    int nType;
  };
  std::vector<GatheredBlock> m_blockScratch;
  // EncodeDocument's blocks by kind: function blocks, outputs, flags, open
  // outputs, analog outputs, analog flags and inputs.
  struct BlocksByKind {
    std::vector<GatheredBlock> functions, outputs, flags, openX, analogOut, analogFlags, inputs;
  } m_blocksByKind;
  bool m_bBlocksGathered = false;
  // The first data log of m_blockScratch (NULL when none).
  CBlockDataLog* m_pGatheredDataLog = nullptr;
  int m_nFirstNumber = 0;
  bool m_bNumberTable = false;
  bool m_bSeriesFixed = false;
  BOOL m_bNewerFixed = FALSE;
  ImageResult m_result;
  ImageClock m_clock;
};
