// Drag and drop between windows, of this process and of other programs:
// a data source starts a drag (COleDataSource::DoDragDrop) and a window
// registered with a COleDropTarget is asked what a drag over it would do
// and receives the drop. The data travel in the formats of the clipboard
// (Clipboard.h): Unicode text as plain text, private formats by name.
#pragma once

#include <functional>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Wnd.h"

class QMimeData;
class QObject;

// A window that accepts drops. Register attaches it to a window; the
// virtual operations get that window, the data of the drag, the key and
// button state (MK_ flags) and the point in the window's client area.
class COleDropTarget {
 public:
  COleDropTarget();
  virtual ~COleDropTarget();
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;

  // FALSE when the window does not exist or another target already serves it.
  virtual BOOL Register(CWnd* pWnd);
  virtual void Revoke();
  CWnd* GetRegisteredWindow() const { return m_pWnd; }

  // The answers: what a drop here would do (DROPEFFECT_NONE: no drop here).
  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);
  // dropEffect is the last answer of OnDragOver; TRUE when the data were taken.
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  // Asked before each OnDragOver: an answer with DROPEFFECT_SCROLL means the
  // target scrolls, and that answer (without the flag) stands for the point.
  virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

 private:
  class CFilter;
  friend class CFilter;
  CWnd* m_pWnd = nullptr;
  CFilter* m_pFilter = nullptr;
};

// COleDataSource::DoDragDrop (Clipboard.h) runs the windowing system's drag.
// Tests drive drags through a driver instead of the windowing system's own
// drag (which needs a real display): it receives the data as they would
// travel and the allowed effects, and returns the target's answer.
using DragDropDriver = std::function<DROPEFFECT(const QMimeData& data, DROPEFFECT allowed)>;
// Installs a driver (an empty one restores the real drag); returns the previous.
DragDropDriver SetDragDropDriver(DragDropDriver driver);
