// Editing rules of a diagram that need no window: what placing a block from
// the toolbox makes and where, how the selected objects move with the wires
// attached to them, the checks that keep them on the sheet, and the deletion
// of the selection with every reference to the deleted blocks cleared and the
// function blocks renumbered. The selection is the objects' m_bSelected flags.
// The diagram view calls these from its mouse and key handlers.
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "document/FenraDoc.h"

class CConnectLineObj;
class CBlockComment;

// ---- placing --------------------------------------------------------------

// Program memory that placing a function block of the type reserves in the
// memory check (its own table; 0 for codes it does not name).
int GetToolboxBlockMemory(int nType, BOOL bNewerSeries);

// The limit test of a new block of the type, with its toolbox memory.
PlacementLimit CheckToolboxPlacement(const CFenraDoc& doc, int nType);

// The string id of the notice for a refused placement: 336 for the block
// count, 612 for the memory, the type's own text (or 336) for a type limit.
UINT GetPlacementNoticeId(int nType, PlacementLimit limit);

// The block the toolbox places: typed construction, the series' memory size
// of 411, 812 and 814, a message-text slot from pTextSlotUsed (may be NULL),
// size 25 x 40/36, both points at (pt.x - 12, pt.y), in a ladder diagram right
// of the power bus. NULL for a code without a class. Not added to the document.
CBlockObj* MakeToolboxBlock(const CFenraDoc& doc, int nType, POINT pt, BOOL* pTextSlotUsed);

// Whether a point may receive a new object: FALSE outside the diagram area;
// TRUE with the point pulled inwards when it lies too near an edge. pComment
// is the size of a comment being inserted, NULL for a block.
BOOL ClampPointToDiagram(const CFenraDoc& doc, POINT* pPoint, const SIZE* pCommentSize);

// ---- wires at blocks --------------------------------------------------------

// Number of wires with an end at the block; the list (may be NULL) receives
// them in line-list order.
int GetBlockLines(const CFenraDoc& doc, const CBlockObj* pBlock, std::vector<CConnectLineObj*>* pLines);
// The same for the wires with an end at one pin of the block.
int GetPinLines(const CFenraDoc& doc, const CBlockObj* pBlock, int nPin, std::vector<CConnectLineObj*>* pLines);
// The wires at each pin, in line-list order, for many look-ups over one
// unchanged line list.
class CPinLineMap {
 public:
  explicit CPinLineMap(const CFenraDoc& doc);
  const std::vector<CConnectLineObj*>& At(const CBlockObj* pBlock, int nPin) const;
  // A wire that joins the line list after the map was made (at its end),
  // and a wire that leaves it.
  void Add(CConnectLineObj* w);
  void Remove(const CConnectLineObj* w);

 private:
  struct KeyHash {
    size_t operator()(const std::pair<const CBlockObj*, int>& k) const {
      return std::hash<const void*>()(k.first) * 31u + static_cast<size_t>(k.second);
    }
  };
  std::unordered_map<std::pair<const CBlockObj*, int>, std::vector<CConnectLineObj*>, KeyHash> m_lines;
};

// Adds (dx, dy) to every route point (bInnerOnly: all but the first and last)
// and, without bInnerOnly, to both end points.
void ShiftLineRoute(CConnectLineObj* pLine, int dx, int dy, BOOL bInnerOnly);
// Every wire's stored numbers from its end blocks, and both end blocks' pin
// source entries from the numbers.
void RefreshLineNumbers(CFenraDoc& doc);
// Re-routes the start and then the end of every wire.
void RerouteAllLines(CFenraDoc& doc);

// ---- moving -----------------------------------------------------------------

// Moves every selected block by (dx, dy): a wire to a block that stays has its
// moved end re-routed, a wire between two moved blocks moves whole; every wire
// touched is marked visited (the marks of all wires are cleared first).
// Selected comments move too. Selected wires on their own are left to the
// caller (their segments move by the view's drag state).
void MoveSelectedBlocks(CFenraDoc& doc, int dx, int dy);

// Whether a selected block, wire point or comment lies in the margins of the
// diagram area that a step of a move may not reach.
BOOL IsSelectionInMargins(const CFenraDoc& doc);

// After a mouse move: when a selected block (else a selected comment) has a
// corner outside the diagram area, every selected block (comment) goes back to
// its move origin (its second point) with its wire ends, and TRUE is answered.
BOOL RestoreMoveOutsideSheet(CFenraDoc& doc);

// Stores the move origin (second point) of every selected block and comment.
void StoreMoveOrigins(CFenraDoc& doc);

// ---- deleting -------------------------------------------------------------

struct DeleteOutcome {
  int nBlocks = 0;
  int nLines = 0;
  int nComments = 0;
  BOOL bFunctionBlocks = FALSE;  // function blocks were deleted and the rest renumbered
  // Wires that shared a pin with a deleted wire, for the junction check.
  std::vector<CConnectLineObj*> revalidate;
};

// Deletes the selected blocks, wires and comments with everything that cannot
// live without them (connector partners and their wires, the wires of deleted
// blocks, in a ladder diagram the contacts of deleted coils, inputs and
// function blocks), clears every pin source entry, parameter reference,
// data-log item and message-text widget of the deleted blocks, frees their
// message-text slots in pTextSlotUsed (may be NULL) and renumbers the function
// blocks densely from 9000 (ladder contacts, data-log items and widgets
// follow). Nothing selected: nothing changes.
DeleteOutcome DeleteSelectedObjects(CFenraDoc& doc, BOOL* pTextSlotUsed);

// The parts of the deletion on their own.
void RemoveBlockReferences(CFenraDoc& doc, CBlockObj* pDeleted);
void RemoveWidgetsOfBlock(CFenraDoc& doc, CBlockObj* pBlock);
void RemoveWidgetsByNumber(CFenraDoc& doc, int nNumber);
void RefreshWidgetNumbers(CFenraDoc& doc);
// After a block got another number: the wires that named the old number, and
// the pin entries at their other ends, take the new one.
void UpdateLinesAfterRenumber(CFenraDoc& doc, int nOldId);
// Gives an I/O block (an input, output, flag, key, open connector or shift
// register bit) the number nNewId, the index nIndex within its type and the
// number text strText; its wires, the pin entries they feed and the
// message-text elements that show it follow. The old number; -1 when the
// number stayed (the index and text are written all the same) or another
// block holds the new one (nothing is written then).
int RenumberIoBlock(CFenraDoc& doc, CBlockObj* pBlock, int nNewId, int nIndex, const CString& strText);
// Numbers the function blocks 9000 + n in list order; wires, pin entries and
// data-log items follow.
void RenumberFunctionBlocks(CFenraDoc& doc);
