// The default processing of an edit control, done at once on its widget:
// typed characters, the delete and caret keys, the clipboard messages and the
// EM_ messages. The text limit (EM_LIMITTEXT) and ES_NUMBER restrict what is
// typed or pasted; a program's own WM_SETTEXT is never cut.
#include <QtCore/QRegularExpression>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <map>

#include "platform/ui/Dialog.h"
#include "platform/ui/QtBridge.h"

namespace {
// Both settings live as dynamic properties on the widget, so they can be read wherever the
// QLineEdit is at hand.
const char* kLimitProp = "fenraLimit";
const char* kNumberProp = "fenraNumber";

bool IsPrintable(UINT ch) { return ch >= 0x20 && ch != 0x7F; }

int Limit(const QLineEdit* e) {
  // A property never set reads as 0, so unset, zero and negative values all mean no limit.
  int limit = e->property(kLimitProp).toInt();
  return limit > 0 ? limit : 0x7FFFFFFE;
}

// Gives the selection as the range from s up to but not including t; with nothing selected both
// are the caret position.
void Selection(const QLineEdit* e, int& s, int& t) {
  if (e->hasSelectedText()) {
    s = e->selectionStart();
    t = s + static_cast<int>(e->selectedText().size());
  } else {
    s = t = e->cursorPosition();
  }
}

// Replaces the selection by text (already cut to what may go in), keeping undo.
void InsertAtSelection(QLineEdit* e, const QString& text) {
  const QValidator* v = e->validator();
  // With a validator set, QLineEdit would refuse text that leaves the field invalid. It is taken
  // off for the insertion and put back; the widget does not own it, so taking it off does not
  // delete it.
  if (v) const_cast<QLineEdit*>(e)->setValidator(nullptr);
  e->insert(text);
  if (v) e->setValidator(v);
}

// What of a typed or pasted text may go in: digits only for ES_NUMBER, and no
// more than the limit leaves room for.
QString Admissible(const QLineEdit* e, QString text) {
  // One wrong character refuses the whole text: "12a" gives nothing, not "12".
  if (e->property(kNumberProp).toBool()) {
    for (QChar c : text)
      if (!c.isDigit()) return QString();
  }
  int s, t;
  Selection(e, s, t);
  // The selection is about to be replaced, so its length counts as free. With a limit of 10, 8
  // characters in the field and 3 of them selected, room is 10 - (8 - 3) = 5, and a paste of 7 is
  // cut to 5.
  int room = Limit(e) - (static_cast<int>(e->text().size()) - (t - s));
  if (room <= 0) return QString();
  if (text.size() > room) text.truncate(room);
  return text;
}

void PasteInto(QLineEdit* e) {
  if (e->isReadOnly()) return;
  QString clip = QGuiApplication::clipboard()->text();
  // A single-line edit takes the text up to the first line break.
  int br = static_cast<int>(clip.indexOf(QRegularExpression("[\r\n]")));
  // The cut comes before the digit check, so "12" followed by a line break and "ab" still pastes
  // 12 into an ES_NUMBER field.
  if (br >= 0) clip.truncate(br);
  QString in = Admissible(e, clip);
  // A paste refused whole (a non-digit for ES_NUMBER) leaves the field as it was.
  if (in.isEmpty() && !clip.isEmpty() && e->property(kNumberProp).toBool()) return;
  if (!in.isEmpty() || e->hasSelectedText()) InsertAtSelection(e, in);
}

void DeleteForward(QLineEdit* e) {
  if (e->isReadOnly()) return;
  if (e->hasSelectedText()) e->del();
  else if (e->cursorPosition() < e->text().size()) e->del();
}

LRESULT LineEditMessage(CEdit* wnd, QLineEdit* e, UINT message, WPARAM wParam, LPARAM lParam, bool& done) {
  // Messages count as handled unless a case clears done; the caller then drops the return value
  // and passes the message on to CWnd.
  done = true;
  switch (message) {
    case WM_CHAR: {
      UINT ch = static_cast<UINT>(wParam);
      // Ctrl with a letter arrives as the letter's place in the alphabet: V is the 22nd, 0x16.
      // These tests must stand before the IsPrintable check, which would swallow them. The
      // clipboard and undo keys are sent on as messages, so that keys, menu and program share one
      // path.
      if (ch == 0x16) return wnd->SendMessage(WM_PASTE);
      if (ch == 0x18) return wnd->SendMessage(WM_CUT);
      if (ch == 0x03) return wnd->SendMessage(WM_COPY);
      if (ch == 0x1A) return wnd->SendMessage(EM_UNDO);
      if (ch == 0x01) { e->selectAll(); return 0; }
      if (ch == VK_BACK) {
        if (!e->isReadOnly()) e->backspace();
        return 0;
      }
      if (ch == VK_TAB || ch == VK_RETURN || ch == 0x0A || ch == VK_ESCAPE) {
        done = false;   // the dialog's keys
        return 0;
      }
      // Done stays true, so a key typed into a read-only field is consumed without effect.
      if (!IsPrintable(ch) || e->isReadOnly()) return 0;
      // ES_UPPERCASE: letters go in as capitals.
      if ((wnd->GetStyle() | e->property("fenraStyle").toUInt()) & ES_UPPERCASE)
        ch = QChar(static_cast<char16_t>(ch)).toUpper().unicode();
      // In a field with a limit of 5 that holds 5 characters, a key with no selection gets nothing
      // back, and the parent is told with EN_MAXTEXT; with one character selected there is room
      // for 1 and the key replaces it.
      QString in = Admissible(e, QString(QChar(static_cast<char16_t>(ch))));
      if (!in.isEmpty()) InsertAtSelection(e, in);
      else if (CWnd* p = wnd->GetParent()) p->SendMessage(WM_COMMAND, MAKEWPARAM(wnd->GetDlgCtrlID(), EN_MAXTEXT), reinterpret_cast<LPARAM>(wnd->m_hWnd));
      return 0;
    }
    case WM_IME_CHAR:   // a character an input method committed: typed like any other
      return wnd->SendMessage(WM_CHAR, wParam, lParam);
    case WM_KEYDOWN: {
      // A negative key state means the key is down.
      bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
      switch (wParam) {
        case VK_DELETE:
          if (shift) return wnd->SendMessage(WM_CUT);
          DeleteForward(e);
          return 0;
        case VK_INSERT:
          if (shift) return wnd->SendMessage(WM_PASTE);
          if (ctrl) return wnd->SendMessage(WM_COPY);
          return 0;
        // Without Shift an arrow first collapses a selection to its end on that side: with 2 to 4
        // selected, Left puts the caret at 2 and Right at 4. Shift extends the selection instead.
        case VK_LEFT:
          if (ctrl) e->cursorWordBackward(shift);
          else if (!shift && e->hasSelectedText()) e->setCursorPosition(e->selectionStart()), e->deselect();
          else e->cursorBackward(shift, 1);
          return 0;
        case VK_RIGHT:
          if (ctrl) e->cursorWordForward(shift);
          else if (!shift && e->hasSelectedText()) e->setCursorPosition(e->selectionEnd()), e->deselect();
          else e->cursorForward(shift, 1);
          return 0;
        case VK_HOME: e->home(shift); return 0;
        case VK_END: e->end(shift); return 0;
        default: done = false; return 0;
      }
    }
    case WM_PASTE: PasteInto(e); return 0;
    case WM_COPY:
      // Text shown in another echo mode, as in a password field, is not put on the clipboard by
      // copy or cut.
      if (e->hasSelectedText() && e->echoMode() == QLineEdit::Normal) QGuiApplication::clipboard()->setText(e->selectedText());
      return 0;
    case WM_CUT:
      if (e->hasSelectedText() && !e->isReadOnly()) {
        if (e->echoMode() == QLineEdit::Normal) QGuiApplication::clipboard()->setText(e->selectedText());
        e->del();
      }
      return 0;
    case WM_CLEAR:
      if (e->hasSelectedText() && !e->isReadOnly()) e->del();
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      if (!e->isUndoAvailable()) return FALSE;
      e->undo();
      return TRUE;
    case EM_CANUNDO: return e->isUndoAvailable();
    case EM_GETSEL: {
      int s, t;
      Selection(e, s, t);
      // Either pointer may be null. The packed return value has 16 bits for each position, so
      // positions above 65535 come out whole only through the pointers.
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(t);
      return static_cast<LRESULT>(MAKELPARAM(s, t));
    }
    case EM_SETSEL: {
      int n = static_cast<int>(e->text().size());
      // A start of -1 must stay negative through the cast, because the next test relies on its
      // sign.
      int s = static_cast<int>(static_cast<INT_PTR>(wParam)), t = static_cast<int>(lParam);
      if (s < 0) {   // -1: no selection, the caret stays
        e->deselect();
        return 0;
      }
      // An end of -1 means the end of the text, so 0 and -1 select everything. In a text of 5
      // characters, 2 and 99 select from 2 to 5.
      if (t < 0 || t > n) t = n;
      if (s > n) s = n;
      // The caret goes to the second position, as the control does.
      e->setSelection(s, t - s);
      // An empty range selects nothing, so the caret is placed by itself.
      if (s == t) e->setCursorPosition(s);
      return 0;
    }
    case EM_REPLACESEL: {
      const char16_t* text = reinterpret_cast<const char16_t*>(lParam);
      // Text put in by the program skips Admissible: neither the limit nor ES_NUMBER cuts it.
      InsertAtSelection(e, ToQ(text ? text : u""));
      return 0;
    }
    case EM_SCROLLCARET: return TRUE;
    // A limit of 0 lifts the restriction, since Limit treats it as none.
    case EM_LIMITTEXT: e->setProperty(kLimitProp, static_cast<int>(wParam)); return 0;
    // The internal value for no limit is not handed out; callers see 30000 instead.
    case EM_GETLIMITTEXT: return Limit(e) == 0x7FFFFFFE ? 30000 : Limit(e);
    case EM_SETREADONLY: e->setReadOnly(wParam != 0); return TRUE;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    default: done = false; return 0;
  }
}

// The multi-line counterpart, with the same rule for done. It has no case for WM_CHAR or
// WM_KEYDOWN, so those go on to CWnd::DefWindowProc.
LRESULT PlainEditMessage(QPlainTextEdit* e, UINT message, WPARAM wParam, LPARAM lParam, bool& done) {
  done = true;
  switch (message) {
    case EM_SETSEL: {
      // textCursor returns a copy: changes to it show only after setTextCursor.
      QTextCursor c = e->textCursor();
      int n = static_cast<int>(e->toPlainText().size());
      int s = static_cast<int>(static_cast<INT_PTR>(wParam)), t = static_cast<int>(lParam);
      if (s < 0) { c.clearSelection(); e->setTextCursor(c); return 0; }
      if (t < 0 || t > n) t = n;
      // The first call sets the anchor, the second moves just the caret and so spans the
      // selection.
      c.setPosition(std::min(s, n));
      c.setPosition(t, QTextCursor::KeepAnchor);
      e->setTextCursor(c);
      return 0;
    }
    case EM_GETSEL: {
      QTextCursor c = e->textCursor();
      return static_cast<LRESULT>(MAKELPARAM(c.selectionStart(), c.selectionEnd()));
    }
    case EM_REPLACESEL: e->insertPlainText(ToQ(reinterpret_cast<const char16_t*>(lParam))); return 0;
    case WM_IME_CHAR:
      if (!e->isReadOnly()) e->insertPlainText(QString(QChar(static_cast<char16_t>(wParam))));
      return 0;
    case EM_SETREADONLY: e->setReadOnly(wParam != 0); return TRUE;
    case EM_LIMITTEXT: return 0;
    case WM_PASTE: e->paste(); return 0;
    case WM_COPY: e->copy(); return 0;
    case WM_CUT: e->cut(); return 0;
    case WM_CLEAR: e->textCursor().removeSelectedText(); return 0;
    default: done = false; return 0;
  }
}
}  // namespace

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  bool done = false;
  LRESULT r = 0;
  // The type of the widget behind the window picks the handler; with neither type done stays false
  // and CWnd gets the message.
  if (auto* e = qobject_cast<QLineEdit*>(GetWidget())) r = LineEditMessage(this, e, message, wParam, lParam, done);
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(GetWidget())) r = PlainEditMessage(pe, message, wParam, lParam, done);
  return done ? r : CWnd::DefWindowProc(message, wParam, lParam);
}

void AfxPrepareLineEdit(QLineEdit* e) {
  // Dropped text would bypass the messages: edits take text by typing and pasting only.
  e->setAcceptDrops(false);
  // The context menu works through the same messages as the keys.
  e->setContextMenuPolicy(Qt::CustomContextMenu);
  // Naming e as the context object ends the connection when the widget is destroyed.
  QObject::connect(e, &QWidget::customContextMenuRequested, e, [e](const QPoint& pos) {
    // The window handle is the widget's own address, which leads back from the widget to its
    // CEdit.
    auto* wnd = static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(e)));
    if (!wnd) return;
    QMenu menu(e);
    bool ro = e->isReadOnly(), sel = e->hasSelectedText();
    auto add = [&](const char* text, UINT msg, bool enabled) {
      QAction* a = menu.addAction(QString::fromUtf8(text));
      a->setEnabled(enabled);
      // Each entry carries the message it stands for, so the choice can be sent without comparing
      // labels.
      a->setData(static_cast<int>(msg));
    };
    add("&Undo", EM_UNDO, !ro && e->isUndoAvailable());
    menu.addSeparator();
    add("Cu&t", WM_CUT, !ro && sel);
    add("&Copy", WM_COPY, sel);
    add("&Paste", WM_PASTE, !ro && !QGuiApplication::clipboard()->text().isEmpty());
    add("&Delete", WM_CLEAR, !ro && sel);
    menu.addSeparator();
    add("Select &All", EM_SETSEL, !e->text().isEmpty());
    QAction* chosen = menu.exec(e->mapToGlobal(pos));
    // The menu runs its own event loop, in which the window can be destroyed. IsLiveWnd must
    // therefore be asked before wnd is dereferenced.
    if (!chosen || !IsLiveWnd(wnd) || !wnd->m_hWnd) return;
    UINT msg = static_cast<UINT>(chosen->data().toInt());
    if (msg == EM_SETSEL) wnd->SendMessage(EM_SETSEL, 0, -1);
    else wnd->SendMessage(msg);
  });
}

// --- window positions and registered messages -------------------------------------

const CWnd CWnd::wndTop, CWnd::wndBottom, CWnd::wndTopMost, CWnd::wndNoTopMost;

BOOL CWnd::SetWindowPos(const CWnd* pAfter, int x, int y, int cx, int cy, UINT nFlags) {
  QWidget* w = GetWidget();
  if (!w) return FALSE;
  if (!(nFlags & SWP_NOZORDER) && pAfter) {
    // The special windows are recognized by address alone; they stand for places in the order.
    if (pAfter == &wndTop || pAfter == &wndTopMost) w->raise();
    else if (pAfter == &wndBottom) w->lower();
    else if (pAfter->GetWidget() && pAfter->GetWidget()->parentWidget() == w->parentWidget()) {
      // Behind a sibling is also next after it in the tab order.
      w->stackUnder(pAfter->GetWidget());
      QWidget::setTabOrder(pAfter->GetWidget(), w);
    }
  }
  if (!(nFlags & SWP_NOMOVE)) w->move(x, y);
  if (!(nFlags & SWP_NOSIZE)) AfxResizeWindow(w, cx, cy);
  if (nFlags & SWP_SHOWWINDOW) {
    // Qt looks at this attribute while showing, so it has to be set before show.
    if (nFlags & SWP_NOACTIVATE) w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->show();
  }
  // Comes after showing, so with both flags the window ends up hidden.
  if (nFlags & SWP_HIDEWINDOW) w->hide();
  AfxMarkIdleDirty();
  return TRUE;
}

UINT RegisterWindowMessageW(const char16_t* name) {
  static std::map<std::u16string, UINT> names;
  if (!name || !*name) return 0;
  // The size is read before the insertion, so the first name gets 0xC000 and the second 0xC001.
  // For a known name emplace inserts nothing and yields the old entry, so the same name keeps its
  // number for the life of the process.
  auto [it, added] = names.emplace(std::u16string(name), 0xC000u + static_cast<UINT>(names.size()));
  return it->second;
}
