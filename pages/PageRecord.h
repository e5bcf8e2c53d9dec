// The record an Apply of a modeless block sheet sends to the diagram view
// with WM_APPLY_BLOCK_PARAMS (wParam the block type, lParam the record's
// address). The record lives for the one synchronous send. The sheet fills
// the frame every sheet shares (number, comment, the input simulation
// values); the family page fills its own fields in a record class of its
// own, which also writes them into the block: the view needs no switch over
// the families.
#pragma once

#include "platform/core/Core.h"

class CBlockObj;
class CFenraView;

class CPageRecord {
 public:
  virtual ~CPageRecord() = default;

  int nBlockId = -1;  // the target block during simulation; -1 otherwise
  CString strComment;
  CString strName;
  // The input simulation page's values (inputs only).
  BOOL bHasSimulation = FALSE;
  int nAutoRange = 1;
  int nSimValue = 0;
  int nMinValue = 0;
  int nMaxValue = 0;
  int nSimKind = 3;

  // Writes the record into the block: the comment, the simulation values
  // and, when the block is of the record's family, the name and the
  // family's fields.
  void Apply(CFenraView* pView, CBlockObj& b) const;

 protected:
  // TRUE when the block belongs to the family whose page filled the record.
  virtual BOOL FitsBlock(const CBlockObj& b) const;
  // The family's fields into the block (the name is written before).
  virtual void ApplyFields(CFenraView* pView, CBlockObj& b) const;
};
