/*
 * Carries drags both ways between Win32-style drop effects and Qt's drag events. On the sending
 * side DoDragDrop hands the data to an installed driver or, without one, to a QDrag, and turns the
 * outcome back into an effect. On the receiving side Register puts an event filter on the client
 * widget, and the filter turns enter, move, leave and drop events into calls on the target's
 * virtual operations. The filter keeps the last answer to an enter or move, because that answer
 * decides whether a later drop reaches OnDrop.
 */
#include "platform/ui/DragDrop.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDrag>
#include <QtGui/QDragEnterEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "platform/ui/QtBridge.h"

namespace {

DragDropDriver& Driver() {
  static DragDropDriver driver;
  return driver;
}

// Effects with no Qt action here, such as DROPEFFECT_SCROLL, fall away.
Qt::DropActions ToQtActions(DROPEFFECT effects) {
  Qt::DropActions a;
  if (effects & DROPEFFECT_COPY) a |= Qt::CopyAction;
  if (effects & DROPEFFECT_MOVE) a |= Qt::MoveAction;
  if (effects & DROPEFFECT_LINK) a |= Qt::LinkAction;
  return a;
}

// The one action of an answer the drag allows: move before copy before link.
Qt::DropAction ToQtAction(DROPEFFECT effect, Qt::DropActions possible) {
  // An answer of COPY|MOVE gives a move if the source allows one; if the source allows copying
  // alone, the same answer gives a copy.
  if ((effect & DROPEFFECT_MOVE) && (possible & Qt::MoveAction)) return Qt::MoveAction;
  if ((effect & DROPEFFECT_COPY) && (possible & Qt::CopyAction)) return Qt::CopyAction;
  if ((effect & DROPEFFECT_LINK) && (possible & Qt::LinkAction)) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

DROPEFFECT FromQtAction(Qt::DropAction a) {
  switch (a) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction:
    case Qt::TargetMoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
  }
}

}  // namespace

DragDropDriver SetDragDropDriver(DragDropDriver driver) {
  // The moved-from function is overwritten at once, so nobody calls it in between.
  DragDropDriver old = std::move(Driver());
  Driver() = std::move(driver);
  return old;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects) {
  // The drag takes the mouse over: a window that holds the capture loses it
  // (and is told so), and the drag starts from that window.
  QWidget* source = nullptr;
  if (CWnd* pCapture = CWnd::GetCapture()) {
    source = pCapture->GetClientWidget();
    CWnd::ReleaseCapture();
  }
  if (!source) source = QApplication::focusWidget();
  if (!source) source = QApplication::activeWindow();
  QMimeData* mime = CreateMimeData();
  // The driver is asked before source and dwEffects are checked, so it also runs with no widget at
  // all. It only borrows the data, which are deleted here.
  if (Driver()) {
    const DROPEFFECT result = Driver()(*mime, dwEffects);
    delete mime;
    return result & dwEffects;
  }
  if (!source || !dwEffects) {
    delete mime;
    return DROPEFFECT_NONE;
  }
  // Qt deletes the drag object (and the data with it) once the drag is over.
  auto* drag = new QDrag(source);
  drag->setMimeData(mime);
  const Qt::DropAction result =
      drag->exec(ToQtActions(dwEffects), (dwEffects & DROPEFFECT_MOVE) ? Qt::MoveAction : Qt::CopyAction);
  // IgnoreAction, a cancelled or refused drag, comes back as DROPEFFECT_NONE.
  return FromQtAction(result) & dwEffects;
}

// Turns the drag events of the registered window's client area into the
// target's operations.
class COleDropTarget::CFilter : public QObject {
 public:
  CFilter(COleDropTarget* pTarget, QWidget* pClient) : m_pTarget(pTarget), m_pClient(pClient) {}
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (obj != m_pClient) return false;
    CWnd* pWnd = m_pTarget->m_pWnd;
    switch (ev->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* de = static_cast<QDragMoveEvent*>(ev);
        COleDataObject data;
        data.AttachMimeData(de->mimeData());
        const CPoint pt(de->position().toPoint().x(), de->position().toPoint().y());
        const DWORD keys = static_cast<DWORD>(MouseFlags(de->buttons(), de->modifiers()));
        DROPEFFECT effect;
        if (ev->type() == QEvent::DragEnter) {
          effect = m_pTarget->OnDragEnter(pWnd, &data, keys, pt);
        } else {
          effect = m_pTarget->OnDragScroll(pWnd, keys, pt);
          // A scroll answer replaces OnDragOver for this move: SCROLL|COPY is stored as COPY, and
          // SCROLL alone becomes no drop here.
          if (effect & DROPEFFECT_SCROLL) effect &= ~DROPEFFECT_SCROLL;
          else effect = m_pTarget->OnDragOver(pWnd, &data, keys, pt);
        }
        m_lastEffect = effect;
        const Qt::DropAction action = ToQtAction(effect, de->possibleActions());
        de->setDropAction(action);
        // An entered window always takes the drag, so that the moves that
        // follow reach it; each move answers for its own point.
        if (action != Qt::IgnoreAction || ev->type() == QEvent::DragEnter) de->accept(QRect(de->position().toPoint(), QSize(1, 1)));
        else de->ignore(QRect(de->position().toPoint(), QSize(1, 1)));
        return true;
      }
      case QEvent::DragLeave:
        m_lastEffect = DROPEFFECT_NONE;
        m_pTarget->OnDragLeave(pWnd);
        return true;
      case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(ev);
        COleDataObject data;
        data.AttachMimeData(de->mimeData());
        // Must be worked out before m_lastEffect is reset below. The drop asks no new question: it
        // uses the answer to the last enter or move, cut to what the source allows.
        const Qt::DropAction action = ToQtAction(m_lastEffect, de->possibleActions());
        const CPoint pt(de->position().toPoint().x(), de->position().toPoint().y());
        m_lastEffect = DROPEFFECT_NONE;
        // OnDrop gets the one chosen effect, not the whole answer: after COPY|MOVE with both
        // allowed it sees DROPEFFECT_MOVE.
        if (action != Qt::IgnoreAction && m_pTarget->OnDrop(pWnd, &data, FromQtAction(action), pt)) {
          de->setDropAction(action);
          de->accept();
        } else {
          // A drop at a refused point ends the drag for the target as a leave; a target whose
          // OnDrop returned FALSE gets no leave as well.
          if (action == Qt::IgnoreAction) m_pTarget->OnDragLeave(pWnd);
          de->setDropAction(Qt::IgnoreAction);
          de->ignore();
        }
        return true;
      }
      default:
        return false;
    }
  }

  COleDropTarget* m_pTarget;
  // Becomes null when Qt destroys the widget first, so that Revoke then skips it.
  QPointer<QWidget> m_pClient;
  DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
};

COleDropTarget::COleDropTarget() = default;

// In a destructor the call reaches this class's Revoke, not an override in a derived class.
COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* pWnd) {
  // A target serves one window at a time; Revoke must come before it can register again.
  if (m_pFilter || !pWnd || !pWnd->m_hWnd) return FALSE;
  QWidget* client = pWnd->GetClientWidget();
  // The property marks the widget itself as taken, which is how a second target finds out about
  // the first.
  if (!client || client->property("fenraDropTarget").toBool()) return FALSE;
  m_pWnd = pWnd;
  m_pFilter = new CFilter(this, client);
  client->setProperty("fenraDropTarget", true);
  client->setAcceptDrops(true);
  client->installEventFilter(m_pFilter);
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (!m_pFilter) return;
  if (QWidget* client = m_pFilter->m_pClient) {
    client->removeEventFilter(m_pFilter);
    client->setAcceptDrops(false);
    client->setProperty("fenraDropTarget", false);
  }
  delete m_pFilter;
  m_pFilter = nullptr;
  m_pWnd = nullptr;
}

// By default a target refuses everything; without the scroll flag in OnDragScroll's answer,
// OnDragOver is asked for each move.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
