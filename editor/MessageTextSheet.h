// What the diagram view needs of the message text display of the simulation,
// which the message text editor provides above it in the build: the modeless
// "Message texts" sheet, one read-only page per message text of the program.
// The editor implements the factory and installs it at start
// (CFenraView::SetMessageTextSheetFactory); without one no display opens.
#pragma once

#include "platform/ui/Afx.h"

class CFenraView;

// The display sheet, as the view sees it.
class CMessageTextSheet {
 public:
  virtual ~CMessageTextSheet() = default;
  // The sheet's window object (the view keeps it in m_pMsgTextSheet).
  virtual CWnd* GetSheetWnd() = 0;
  // Makes the sheet's modeless window with the view as parent; FALSE when
  // it cannot be made (the view then deletes the sheet).
  virtual BOOL CreateSheetWindow(CFenraView* pView) = 0;
  // The message nBlockId became enabled (nChange 1) or disabled (2): the
  // page of the highest-priority message on comes to the front.
  virtual void ShowTopMessage(int nChange, int nBlockId) = 0;
};

class CMessageTextSheetFactory {
 public:
  virtual ~CMessageTextSheetFactory() = default;
  // A new display sheet of the view's document (pages built, no window yet);
  // NULL when there is none. When its window goes, the sheet clears the
  // view's m_pMsgTextSheet and deletes itself.
  virtual CMessageTextSheet* NewMessageTextSheet(CFenraView* pView, const CString& strCaption) = 0;
};
