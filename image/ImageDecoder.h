// The image decoder: an uploaded program image back into a function block
// diagram. Decoding reads the whole image into blocks it owns (the
// window-free intermediate form), checking every length, count, index and
// operand against the image's bounds and the format's ranges; only a sound
// image is handed to the document, laid out in columns and rows, and wired.
#pragma once

#include "blocks/BlockObj.h"
#include <memory>
#include <utility>
#include <vector>

#include "image/FenraCoreRule.h"
#include "messagetext/core/Widget.h"

class CBlockMSGTEXT;
class CImageReader;

// How the decoder draws the wires of the rebuilt diagram. The view's wiring
// tool is one; the document wiring below is the window-free one.
class CDiagramWiring {
 public:
  virtual ~CDiagramWiring() = default;
  // The wire from pSource's output pin to input nPin of pBlock, as if the
  // user clicked the input and then the output. FALSE when it is refused.
  virtual BOOL ConnectInput(CBlockObj* pBlock, int nPin, CBlockObj* pSource) = 0;
  // After the last wire (the view marks the wires that cross blocks).
  virtual void FinishWiring() {}
  // What pBlock covers when drawn at its position: its body, pin stubs and
  // the texts around it as the diagram draws them. Empty where there is no
  // drawing to measure; the layout then counts each block as large as its cell.
  virtual CRect DrawnExtent(const CBlockObj* pBlock) {
    (void)pBlock;
    return CRect();
  }
};

// Wires made directly on the document, without a window (and without the
// view's junctions): the line from the input pin to the source's output,
// both pin entries recording it. The rebuild lays each one's end points and
// route when it holds the wires to their pins.
class CDocumentWiring : public CDiagramWiring {
 public:
  explicit CDocumentWiring(CFenraDoc* pDoc) : m_pDoc(pDoc) {}
  BOOL ConnectInput(CBlockObj* pBlock, int nPin, CBlockObj* pSource) override;

 private:
  CFenraDoc* m_pDoc;
};

// The element type of an element number (inputs, keys, outputs, flags,
// analog elements); 0 for another number. *pIndex: its index in its range.
int ImageElementTypeOfNumber(int nId, int* pIndex);

class CImageDecoder {
 public:
  CImageDecoder(CFenraCoreRule& rule, const BYTE* pSections, const BYTE* pProgram, int nProgramSize,
                const BYTE* pMessages, int nMessageBytes);
  ~CImageDecoder();

  // Reads the image into the decoder's own blocks. FALSE with the reason in
  // GetResult when the image is damaged.
  BOOL Read();
  // Hands the blocks and the settings to pDoc (a new, empty diagram), lays
  // them out and wires them. Call only after Read succeeded.
  BOOL Build(CFenraDoc* pDoc, CDiagramWiring* pWiring);
  // Tells the user of each message text element that Read left out (its
  // cells or its record's bytes run past its line), as opening a file does.
  // Call once Build succeeded.
  void TellElementsLeftOut() const;

  const ImageResult& GetResult() const { return m_result; }

 private:
  friend class CFenraCoreRule;
  BOOL Fail(const CString& strMessage, int nBlockId = 0);
  // A block as the diagram names it ("B4", "Q001", "L1").
  CString Named(const CBlockObj* pBlock) const;
  const BYTE* Section(const char* name, int* pSize = nullptr) const;
  BOOL IsNewer() const { return m_bNewer; }

  // Blocks.
  CBlockObj* Find(int nId) const;
  CBlockObj* Create(int nType, int nId, int nLinkId);
  void AddRoot(CBlockObj* pBlock);
  // An operand word (b0 low) into input nPin of pBlock.
  BOOL DecodeOperand(CBlockObj* pBlock, int nPin, WORD wOperand);
  // The element an operand names, created when missing (kind not 7).
  BOOL DecodeElementOperand(CBlockObj* pBlock, int nPin, WORD wOperand);

  // Sections.
  BOOL DecodeIoSections();
  BOOL DecodeProgram();
  // Refuses settings bytes that the download does not write.
  BOOL CheckSettings();
  BOOL CheckValueFlags();
  BOOL ReadRecord(CBlockObj* pBlock, CImageReader& r, BYTE f);
  // The scaling fields a record does not carry, made of those it does as the
  // block's page makes them: the measurement range of the gain and offset
  // (where the range is not sent) and a PT100's unit and resolution of its
  // gain and offset; a PT100 scaling that no unit and resolution give is not
  // one the download writes.
  static void RebuildScaling(CBlockObj* pBlock, CImageReader& r);
  BOOL DecodeDataLog();
  void ReadBlockName(CBlockObj* pBlock, int nIndex);
  BOOL CheckReferences();
  void DecodeDocSettings(CFenraDoc* pDoc);
  // Section K (10, the program name) or L (11, the password) as text.
  CString DecodeProgramNameOrPassword(int nSection) const;
  void DecodeHighSpeedInputs();

  // Message texts.
  BOOL DecodeMessageText(CBlockMSGTEXT* pMsg, int m);
  BOOL DecodeMessageWidgets(CBlockMSGTEXT* pMsg, const BYTE* pMessage, int nSet);
  // Refuses the cell word w at line l, cell j (from 0) of set s: no
  // character the set shows there.
  BOOL NoCharacter(CBlockMSGTEXT* pMsg, int s, int l, int j, WORD w);
  BOOL DecodeMessageTextOld(CBlockMSGTEXT* pMsg, int m);
  void ResolveMessageWidgets();

  // Layout and wiring.
  void PlaceBlocks(CFenraDoc* pDoc, CDiagramWiring* pWiring);
  void PlaceSource(CBlockObj* pBlock, int* pMaxCol, int* pRow, int nPin);
  // The blocks' positions from their cells, columns and rows apart enough
  // that no block's drawing (its texts included) meets another's or leaves
  // the sheet at the left or top; the pages the diagram then needs.
  void PositionCells(CFenraDoc* pDoc, CDiagramWiring* pWiring, int nMaxCol, int nRows);
  BOOL WireInput(CDiagramWiring* pWiring, CBlockObj* pBlock, int nPin, int nDepth);

  CFenraCoreRule& m_rule;
  const BYTE* m_pSections;
  const BYTE* m_pProgram;
  int m_nProgramSize;
  const BYTE* m_pMessages;
  int m_nMessageBytes;
  BOOL m_bNewer = FALSE;
  int m_nCharSet[2] = {0, 0};
  int m_nScopeTime = -1;  // from the scopes of the message texts, -1 none
  // The message text elements left out, each with its message text.
  std::vector<std::pair<const CBlockMSGTEXT*, std::unique_ptr<CWidget>>> m_leftOut;

  std::vector<std::unique_ptr<CBlockObj>> m_owned;  // until handed to the document
  // By number (all numbers of the image lie below IMAGE_NUMBER_LIMIT).
  static constexpr int IMAGE_NUMBER_LIMIT = 9000 + 1024;
  std::vector<CBlockObj*> m_byNumber = std::vector<CBlockObj*>(IMAGE_NUMBER_LIMIT, nullptr);
  // Calls f for each block in number order (f makes no block). The blocks
  // are listed once after the last one made, not looked for among every
  // number each time.
  template <typename F>
  void ForEachByNumber(F f) {
    if (m_bNumberedStale) {
      m_numbered.clear();
      for (CBlockObj* b : m_byNumber)
        if (b) m_numbered.push_back(b);
      m_bNumberedStale = false;
    }
    for (CBlockObj* b : m_numbered) f(b);
  }
  std::vector<CBlockObj*> m_numbered;  // the blocks of m_byNumber in number order
  bool m_bNumberedStale = true;
  std::vector<CBlockObj*> m_roots;  // output-like blocks, WiFi outputs, data log; by number
  int m_nRecords = 0;
  int m_nMessageRecords = 0;  // message text records read so far
  int m_nFilterRecords = 0;   // analog filter records read so far
  // The memory blocks' references with the function code byte their record
  // gives the block referenced.
  std::vector<std::pair<const CBlockObj*, int>> m_refCodes;
  // The value elements of the message texts with the flag byte each gives.
  std::vector<std::pair<const CWidget*, BYTE>> m_valueFlags;
  // Layout cell (column, row) by number; column 0: not placed.
  std::vector<std::pair<int, int>> m_cells;
  // The blocks and input pins whose sources PlaceSource has still to place.
  std::vector<std::pair<CBlockObj*, int>> m_placeSteps;
  std::pair<int, int>& CellOf(const CBlockObj* b) { return m_cells[static_cast<size_t>(b->m_nId)]; }
  const BYTE* m_pA = nullptr;  // sections A and B
  const BYTE* m_pB = nullptr;
  int m_nASize = 0;
  ImageResult m_result;
};
