// A field of parts: a time, date or angle entered in edits of its own for
// each part (hours : minutes : seconds, month . day, degrees ° minutes '
// seconds). What is typed into it is what is set: a separator moves on to
// the next part, a digit typed at the end of a full part begins the next
// one, so "22:58:50" or "2258" typed into the first part fills the parts
// after it; what no part takes (a digit or separator past the last part, a
// letter) is refused with the note of AfxNoteRefusedKey under the part, as
// a date or time picker refuses it. A paste is typed so too.
// The rule itself is editrules::PartKeyOf.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/ui/Afx.h"

class CPartsField;

class CPartEdit : public CEdit {
 public:
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  CPartsField* m_pField = nullptr;
  int m_nPart = 0;

 protected:
  LRESULT OnPaste(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

class CPartsField {
 public:
  CPartsField() = default;
  CPartsField(const CPartsField&) = delete;
  CPartsField& operator=(const CPartsField&) = delete;
  ~CPartsField();

  // Makes the edits nIDs of pDialog, in this order, the parts of the field
  // (again after the dialog's window was made anew). FALSE when one is missing.
  BOOL Attach(CWnd* pDialog, std::initializer_list<UINT> nIDs);
  int GetPartCount() const { return static_cast<int>(m_parts.size()); }
  CEdit* GetPart(int i) const { return m_parts[static_cast<size_t>(i)].get(); }

  // A character typed into part i; the part that takes what follows.
  int OnPartChar(int i, UINT nChar);
  // A paste into part i: the clipboard's first line, typed.
  void OnPartPaste(int i);

 private:
  void Release();
  std::vector<std::unique_ptr<CPartEdit>> m_parts;
};
