/*
 * Builds dialogs and their controls as Qt widgets from template records, runs them, and moves
 * values between controls and variables. CreateFromTemplate derives the dialog units from the
 * template font, then has MakeControl build the items, whose Qt signals travel through Notify as
 * WM_COMMAND to the nearest owning window. DoModal and Create send WM_INITDIALOG once the controls
 * exist; its default handler loads them through UpdateData, and OnOK saves them the same way,
 * staying open when a check throws. Ids, styles and sort flags live as properties on the widgets.
 * CFileDialog goes its own way through Qt's static file functions.
 */
#include "platform/ui/Dialog.h"

#include <QtCore/QDir>
#include <QtGui/QFontMetrics>
#include <QtGui/QIntValidator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QPlainTextEdit>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSizeGrip>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/ui/QtBridge.h"
#include "platform/ui/ScrollBarStyles.h"
#include "platform/ui/WinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

// The lines of a read-only multi-line edit that wrap go on under the text
// that follows the line's last tab (a hanging indent), so that a name, tabs
// and a long value read as two columns.
class HangingIndentLayout : public QPlainTextDocumentLayout {
 public:
  using QPlainTextDocumentLayout::QPlainTextDocumentLayout;
  // The indent is applied when the geometry is asked for, so it also comes back after the base
  // class has laid the block out anew. Hang leaves a block that is already indented alone.
  QRectF blockBoundingRect(const QTextBlock& block) const override {
    const_cast<HangingIndentLayout*>(this)->Hang(block);
    return QPlainTextDocumentLayout::blockBoundingRect(block);
  }

 private:
  void Hang(QTextBlock block) {
    QTextLayout* tl = block.layout();
    if (!tl || !block.isVisible()) return;
    // A block has no lines before its first layout, and the line count below decides whether it
    // wraps at all.
    if (tl->lineCount() == 0) ensureBlockLayout(block);
    if (tl->lineCount() < 2) return;
    const QTextLine first = tl->lineAt(0);
    const int nTab = block.text().lastIndexOf(u'\t');
    // The text after the tab has to begin on the first line, because the indent is measured as a
    // position on that line.
    if (nTab < 0 || nTab + 1 >= first.textStart() + first.textLength()) return;
    const qreal margin = document()->documentMargin();
    const qreal width = first.width();   // what the line may take: the edit's width within its margins
    // With a width of 300 and the text after the tab starting 90 in, the first line keeps 300 and
    // the following ones get 210, moved right by 90. An indent above 200 would be refused below.
    const qreal indent = first.cursorToX(nTab + 1) - first.x();
    if (indent <= 0 || indent > width * 2 / 3) return;   // room for a column of text left
    // Without this test each geometry query would lay the block out again. The half pixel of
    // tolerance absorbs rounding.
    if (qAbs(tl->lineAt(1).x() - (margin + indent)) < 0.5) return;   // hung already
    tl->clearLayout();
    tl->beginLayout();
    qreal y = 0;
    int n = 0;
    for (QTextLine line = tl->createLine(); line.isValid(); line = tl->createLine(), ++n) {
      line.setLeadingIncluded(true);
      line.setLineWidth(n == 0 ? width : width - indent);
      line.setPosition(QPointF(margin + (n == 0 ? 0 : indent), y));
      y += line.height();
    }
    tl->endLayout();
    // Narrower lines can raise the line count, on which the document's size and scroll range
    // depend. The signal is queued because this code runs inside a geometry query, where listeners
    // could ask for the geometry again.
    if (block.lineCount() != n) {
      block.setLineCount(n);
      QMetaObject::invokeMethod(this, [this] { emit documentSizeChanged(documentSize()); }, Qt::QueuedConnection);
    }
  }
};

}  // namespace

namespace {
// The property that holds a control's id: MakeControl writes it and Notify reads it for the
// WM_COMMAND it sends.
const char* kIdProp = "fenraCtrlId";

// A QDialog whose Escape and Enter keys become the dialog's IDCANCEL / IDOK commands.
class CQtDialog : public QDialog {
 public:
  CQtDialog(QWidget* parent, CDialog* owner) : QDialog(parent), m_owner(owner) {}
  // A key that DispatchMessage delivers to the dialog window itself (no
  // control has the focus) reaches its handlers alone: Escape and Enter
  // cancel or press the default button only as the dialog's own keys.
  void keyPressEvent(QKeyEvent* e) override {
    if (AfxIsDispatchedKey(e)) QWidget::keyPressEvent(e);
    else QDialog::keyPressEvent(e);
  }
  // Does not close the window itself: the command runs OnCancel, or a handler that overrides it,
  // and EndDialog closes through done(), which does not come back here. The live check covers an
  // owner object that has already lost its window.
  void reject() override {
    if (IsLiveWnd(m_owner)) m_owner->SendMessage(WM_COMMAND, IDCANCEL, 0);
  }
  void accept() override {
    if (IsLiveWnd(m_owner)) m_owner->SendMessage(WM_COMMAND, IDOK, 0);
  }
  CDialog* m_owner;
};

// Used for labels and group boxes, whose text is shown without mnemonics; the push, check and
// radio buttons get the raw text, as Qt reads the ampersand there itself. "Save && &Exit" becomes
// "Save & Exit", and a single ampersand at the end is dropped.
QString LabelText(const CString& s) {
  // "&x" marks a mnemonic, "&&" a literal ampersand.
  QString in = ToQ(s), out;
  for (int i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      if (i + 1 < in.size() && in[i + 1] == '&') { out += '&'; ++i; }
      continue;
    }
    out += in[i];
  }
  return out;
}

// Turns a Qt signal into WM_COMMAND, with the id in the low word of wParam, the notification code
// in the high word and the widget pointer as lParam.
void Notify(QWidget* ctrl, int code) {
  int id = ctrl->property(kIdProp).toInt();
  WPARAM wp = MAKEWPARAM(id, code);
  // The control's own object sees its notification first (reflection).
  if (CWnd* self = CWnd::FromWidget(ctrl)) {
    LRESULT r = 0;
    // A control class that handles its own notification ends it here, and the parent does not see
    // it.
    if (self->OnChildNotify(WM_COMMAND, wp, reinterpret_cast<LPARAM>(ctrl), &r)) return;
  }
  QWidget* p = ctrl->parentWidget();
  CWnd* owner = nullptr;
  // Climbs to the nearest ancestor that has a window object, so a control nested in plain Qt
  // widgets still reaches its dialog.
  for (; p && !owner; p = p->parentWidget()) owner = CWnd::FromWidget(p);
  if (!owner) return;
  owner->SendMessage(WM_COMMAND, wp, reinterpret_cast<LPARAM>(ctrl));
}

// The tick box or round button and the gap before the caption are larger here
// than the template's sizes allow for: a check box or radio button whose box
// would be clipped grows to its height, about its middle, and one whose caption
// would be cut grows to the right, as far as the dialog reaches.
void FitTickBoxButton(QWidget* w, int nRoom) {
  if (!qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w)) return;
  const QSize need = w->sizeHint();
  if (need.height() > w->height()) {
    const int nGrow = need.height() - w->height();
    // A box that needs 24 pixels but has 16 moves up by 4 and becomes 24 high, so its middle stays
    // in line with its neighbours.
    w->setGeometry(w->x(), w->y() - nGrow / 2, w->width(), need.height());
  }
  // nRoom is the distance from the control's left edge to the dialog's right edge. The width grows
  // up to that and is not reduced.
  if (need.width() > w->width() && nRoom > w->width()) w->resize(std::min(need.width(), nRoom), w->height());
}

// The average character width of a font, as dialog units measure it.
int AverageCharWidth(const QFontMetrics& fm) {
  // The string has 52 letters, so dividing by 26 gives twice the average, and adding 1 before
  // halving rounds up. 390 pixels give 15, then 16 / 2 = 8.
  return (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
}

// Makes the widget for one template item and connects its signals to Notify. group and
// firstDefault are state that the caller carries from item to item: the radio group now being
// filled, and whether the default push button is still to come. The Qt parent owns the result. A
// class that AfxMakeCommonControl does not make is handled by the chain below.
QWidget* MakeControl(const CDlgItemTemplate& t, QWidget* parent, QButtonGroup*& group, bool& firstDefault) {
  QWidget* w = AfxMakeCommonControl(t, parent);
  DWORD type = t.style & 0xF;
  if (w) {
  } else if (t.cls == u"STATIC") {
    if ((t.style & SS_TYPEMASK) == SS_ETCHEDHORZ) {
      auto* f = new QFrame(parent);
      f->setFrameShape(QFrame::HLine);
      f->setFrameShadow(QFrame::Sunken);
      w = f;
    } else {
      auto* l = new QLabel(LabelText(t.text), parent);
      DWORD align = t.style & SS_TYPEMASK;
      // SS_CENTERIMAGE centres a text vertically, on one line.
      const bool bMiddle = (t.style & SS_CENTERIMAGE) != 0;

      l->setAlignment((align == SS_CENTER ? Qt::AlignHCenter : align == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                      (bMiddle ? Qt::AlignVCenter : Qt::AlignTop));
      l->setWordWrap(!bMiddle);
      if (t.style & SS_SUNKEN) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      w = l;
    }
  } else if (t.cls == u"BUTTON") {
    if (type == BS_GROUPBOX) {
      w = new QGroupBox(LabelText(t.text), parent);
      // A group box only frames its neighbours: a click inside it goes to the
      // control under it, wherever the box stands in the stacking order.
      w->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else if ((type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) && (t.style & BS_PUSHLIKE)) {
      // A push-like check box is a push button that stays down while ticked.
      auto* b = new QPushButton(ToQ(t.text), parent);
      // Push buttons in a QDialog are auto-default unless told otherwise, and the focused one
      // would then take Enter away from the template's default button.
      b->setAutoDefault(false);
      b->setCheckable(true);
      // clicked comes from a press by the user, not from setChecked, so SetCheck causes no
      // BN_CLICKED.
      QObject::connect(b, &QPushButton::clicked, b, [b] { Notify(b, BN_CLICKED); });
      w = b;
    } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) {
      auto* c = new QCheckBox(ToQ(t.text), parent);
      c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
      QObject::connect(c, &QCheckBox::clicked, c, [c] { Notify(c, BN_CLICKED); });
      w = c;
    } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
      auto* r = new QRadioButton(ToQ(t.text), parent);
      // Auto-exclusive radio buttons would shut out all their siblings under the same parent. The
      // button group does the job instead, so one dialog can hold several independent sets.
      r->setAutoExclusive(false);
      // WS_GROUP starts a new set; so does the first radio button after the caller has reset group
      // to null.
      if ((t.style & WS_GROUP) || !group) {
        group = new QButtonGroup(parent);
        group->setExclusive(true);
      }
      group->addButton(r);
      QObject::connect(r, &QRadioButton::clicked, r, [r] { Notify(r, BN_CLICKED); });
      w = r;
    } else {
      auto* b = new QPushButton(ToQ(t.text), parent);
      b->setAutoDefault(false);
      // When a template marks several buttons as default, the first one wins and the others become
      // ordinary push buttons.
      if (type == BS_DEFPUSHBUTTON && firstDefault) {
        b->setDefault(true);
        firstDefault = false;
      }
      QObject::connect(b, &QPushButton::clicked, b, [b] { Notify(b, BN_CLICKED); });
      w = b;
    }
  } else if (t.cls == u"EDIT") {
    if (t.style & ES_MULTILINE) {
      auto* e = new QPlainTextEdit(parent);
      e->setReadOnly(t.style & ES_READONLY);
      // Its lines wrap at its width unless it scrolls sideways.
      if (t.style & (ES_AUTOHSCROLL | WS_HSCROLL)) {
        e->setLineWrapMode(QPlainTextEdit::NoWrap);
      } else if (t.style & ES_READONLY) {
        auto* doc = new QTextDocument(e);
        // QPlainTextEdit needs a document with a plain text layout, so the layout is installed
        // before the edit takes the document.
        doc->setDocumentLayout(new HangingIndentLayout(doc));
        e->setDocument(doc);
      }
      // A multi-line edit has a tab stop every 32 dialog units of its font:
      // eight average characters.
      e->setTabStopDistance(8 * AverageCharWidth(QFontMetrics(e->font())));
      // textChanged also fires when the program sets the text, so loading a dialog sends EN_UPDATE
      // and EN_CHANGE too. Handlers have to cope with being called while other controls are not
      // filled yet.
      QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] {
        Notify(e, EN_UPDATE);
        Notify(e, EN_CHANGE);
      });
      w = e;
    } else {
      auto* e = new QLineEdit(parent);
      e->setReadOnly(t.style & ES_READONLY);
      if (t.style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
      if (t.style & ES_NUMBER) e->setProperty("fenraNumber", true);
      e->setAlignment((t.style & ES_RIGHT) ? Qt::AlignRight : (t.style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft);
      QObject::connect(e, &QLineEdit::textChanged, e, [e] {
        Notify(e, EN_UPDATE);
        Notify(e, EN_CHANGE);
      });
      AfxPrepareLineEdit(e);
      w = e;
    }
  } else if (t.cls == u"COMBOBOX") {
    auto* c = new QComboBox(parent);
    // The low two bits of the style hold the kind of combo box. The simple kind, whose list would
    // stay open, is shown as an editable drop-down as well.
    c->setEditable((t.style & 3) == CBS_DROPDOWN || (t.style & 3) == CBS_SIMPLE);
    c->setProperty("fenraSorted", static_cast<bool>(t.style & CBS_SORT));
    // activated reports a choice by the user, so SetCurSel sends no CBN_SELCHANGE.
    QObject::connect(c, &QComboBox::activated, c, [c](int) { Notify(c, CBN_SELCHANGE); });
    w = c;
  } else if (t.cls == u"SCROLLBAR" && (t.style & SBS_SIZEGRIP)) {
    w = new QSizeGrip(parent);
  } else if (t.cls == u"LISTBOX") {
    auto* l = new QListWidget(parent);
    l->setProperty("fenraSorted", static_cast<bool>(t.style & LBS_SORT));
    // Unlike the combo box's signal, this one also fires when the program moves the current row,
    // so SetCurSel on a list box does send LBN_SELCHANGE.
    QObject::connect(l, &QListWidget::currentRowChanged, l, [l](int) { Notify(l, LBN_SELCHANGE); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l](QListWidgetItem*) { Notify(l, LBN_DBLCLK); });
    w = l;
  } else {
    // A class not known here becomes an empty widget that remembers its class name, a placeholder
    // for code that puts its own control in or over it.
    w = new QWidget(parent);
    w->setProperty("fenraClass", ToQ(t.cls));
  }
  w->setProperty(kIdProp, static_cast<int>(t.id));
  w->setProperty("fenraStyle", static_cast<uint>(t.style));
  if (t.style & WS_DISABLED) w->setEnabled(false);
  return w;
}
}  // namespace

// --- CDialog --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  FENRA_ON_WM(WM_INITDIALOG, return p->OnInitDialog())
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}
// A dialog object that goes away with its window still open takes the window along. Overrides in
// derived classes no longer run at this point.
CDialog::~CDialog() {
  if (m_hWnd) DestroyWindow();
}

QWidget* CDialog::CreateWidget(QWidget* parent, const CREATESTRUCT&) {
  if (m_pChildHost) return new QWidget(m_pChildHost);   // a page inside a sheet
  return new CQtDialog(parent ? parent->window() : AfxGetMainWidget(), this);
}

// A horizontal unit is a quarter of the average character width and a vertical one an eighth of
// the font height, so UseTemplateFont has to run first. With bases 7 and 16, the rectangle (10, 8,
// 60, 22) becomes (17, 16, 105, 44). The edges are mapped, not the sizes, so controls that touch
// in the template still touch in pixels.
CRect CDialog::MapDialogRect(const RECT& r) const {
  return CRect(r.left * m_baseX / 4, r.top * m_baseY / 8, r.right * m_baseX / 4, r.bottom * m_baseY / 8);
}

void CDialog::UseTemplateFont(const CDlgTemplate& t) {
  // The dialog font decides the dialog units.
  static thread_local std::map<std::pair<int, std::u16string>, std::pair<int, int>> cache;
  // Measuring a font is costly next to a map lookup, so the two bases are kept for each pair of
  // size and face, separately for each thread.
  auto key = std::make_pair(t.fontSize, t.fontFace.str());
  if (!cache.count(key)) {
    CFont f;
    f.CreatePointFont(t.fontSize * 10, t.fontFace);
    QFontMetrics fm(f.GetQFont());
    int avg = AverageCharWidth(fm);
    // A base of at least 1 keeps a font without usable metrics from shrinking the whole dialog to
    // nothing.
    cache[key] = {std::max(avg, 1), std::max(fm.height(), 1)};
  }
  m_baseX = cache[key].first;
  m_baseY = cache[key].second;
}

// Makes a single control outside a template run. It starts with no radio group, so a radio button
// made this way gets a group of its own.
QWidget* AfxMakeDialogControl(const CDlgItemTemplate& t, QWidget* parent) {
  QButtonGroup* group = nullptr;
  bool firstDefault = true;
  return MakeControl(t, parent, group, firstDefault);
}

// Equal minimum and maximum sizes are what marks a window as fixed, and AfxIsFixedSizeWindow tests
// for just that. Negative sizes count as 0.
void AfxFixWindowSize(QWidget* w, int cx, int cy) { w->setFixedSize(std::max(cx, 0), std::max(cy, 0)); }

bool AfxIsFixedSizeWindow(const QWidget* w) { return w->isWindow() && w->minimumSize() == w->maximumSize(); }

void AfxResizeWindow(QWidget* w, int cx, int cy) {
  // A fixed window ignores a plain resize beyond its limits, so the limits themselves are moved to
  // the new size.
  if (AfxIsFixedSizeWindow(w)) AfxFixWindowSize(w, cx, cy);
  else w->resize(std::max(cx, 0), std::max(cy, 0));
}

BOOL AfxCreateDlgItem(CWnd* pWnd, const char16_t* lpszClass, const char16_t* lpszText, DWORD dwStyle, const RECT& rc,
                      CWnd* pParent, UINT nID) {
  // pWnd must not have a window yet, and the parent must already have a container to hold the
  // control. rc is in pixels, not in dialog units.
  if (!pWnd || pWnd->m_hWnd || !pParent || !pParent->GetChildContainer()) return FALSE;
  CDlgItemTemplate t;
  t.cls = lpszClass;
  t.text = lpszText ? lpszText : u"";
  t.id = nID;
  t.style = dwStyle;
  QWidget* w = AfxMakeDialogControl(t, pParent->GetChildContainer());
  w->setGeometry(ToQRect(rc));
  w->setVisible((dwStyle & WS_VISIBLE) != 0);   // hidden stays hidden when the dialog shows
  return pWnd->Attach(w);
}

// Builds the window first, then the controls in template order. Nothing is sent to the dialog
// here: DoModal and Create send WM_INITDIALOG afterwards, when the controls can be found.
BOOL CDialog::CreateFromTemplate(CWnd* pParent, bool modal) {
  const CDlgTemplate* t = AfxGetResources().FindDialog(m_nIDTemplate);
  if (!t) return FALSE;
  m_bModal = modal;
  // Sets the bases that each MapDialogRect call below relies on.
  UseTemplateFont(*t);
  if (!CWnd::CreateEx(0, nullptr, nullptr, 0, RECT{0, 0, 0, 0}, nullptr, m_nIDTemplate)) return FALSE;
  QWidget* dlg = GetWidget();
  // CreateEx was given no parent, so the window is moved under the caller's top-level window here.
  // The flags are passed along because setParent without them would turn the dialog into an
  // embedded child. A sheet page stays in its host.
  if (pParent && pParent->m_hWnd && !m_pChildHost) dlg->setParent(pParent->GetWidget()->window(), dlg->windowFlags());
  // The template's font is the dialog's font, as its controls and painting ask for it.
  m_fontTemplate.DeleteObject();
  m_fontTemplate.CreatePointFont(t->fontSize * 10, t->fontFace);
  SetFont(&m_fontTemplate, FALSE);
  m_strCaption = t->caption;
  CRect size = MapDialogRect(RECT{0, 0, t->cx, t->cy});
  if (m_pChildHost) {
    dlg->resize(size.Width(), size.Height());
  } else if ((t->style & WS_POPUP) && (t->style & WS_CAPTION) != WS_CAPTION) {
    // A pop-up without a caption (a small window laid over what it edits) is a
    // frameless tool window that its code sizes and places.
    dlg->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    dlg->resize(size.Width(), size.Height());
  } else {
    dlg->setWindowTitle(ToQ(t->caption));
    // A size grip among the controls makes the dialog resizable from its
    // template size up; any other dialog keeps its size.
    const bool grip = std::any_of(t->items.begin(), t->items.end(), [](const CDlgItemTemplate& it) {
      return it.cls == u"SCROLLBAR" && (it.style & SBS_SIZEGRIP);
    });
    if (grip) {
      dlg->setMinimumSize(size.Width(), size.Height());
      dlg->resize(size.Width(), size.Height());
    } else {
      AfxFixWindowSize(dlg, size.Width(), size.Height());
    }
  }
  QButtonGroup* group = nullptr;
  bool firstDefault = true;
  for (const CDlgItemTemplate& it : t->items) {
    QWidget* w = MakeControl(it, dlg, group, firstDefault);
    CRect r = MapDialogRect(RECT{it.x, it.y, it.x + it.cx, it.y + it.cy});
    // The template height of a combo box covers the opened list. The closed field takes the height
    // Qt asks for, but at least 12 dialog units.
    if (qobject_cast<QComboBox*>(w)) r.bottom = r.top + std::max(w->sizeHint().height(), 12 * m_baseY / 8);
    w->setGeometry(r.left, r.top, r.Width(), r.Height());
    FitTickBoxButton(w, dlg->width() - r.left);
    AfxLayOutCommonControl(w);
    if (!(it.style & WS_VISIBLE)) w->hide();   // NOT WS_VISIBLE: hidden until shown
    // A page's grip only marks its corner: its sheet keeps its size.
    if (m_pChildHost && qobject_cast<QSizeGrip*>(w)) w->setEnabled(false);
    // A button that is no radio button closes the current set, so the next radio button starts a
    // new group even without WS_GROUP. Labels and edits in between leave the set open.
    if (it.cls == u"BUTTON" && (it.style & 0xF) != BS_RADIOBUTTON && (it.style & 0xF) != BS_AUTORADIOBUTTON) group = nullptr;
  }
  return TRUE;
}

// Creates the dialog, initialises it, runs it until EndDialog and destroys the window, and returns
// the value given to EndDialog. The result is -1 when the window could not be created. The object
// survives, so its members can be read afterwards and it can be run again.
INT_PTR CDialog::DoModal() {
  m_nModalResult = -1;
  m_bEnded = FALSE;
  if (!CreateFromTemplate(m_pParentWnd ? m_pParentWnd : AfxGetMainWnd(), true)) return -1;
  BOOL focusDefault = static_cast<BOOL>(SendMessage(WM_INITDIALOG, 0, 0));
  (void)focusDefault;
  // OnInitDialog may already have called EndDialog. done() has no loop to leave at that point, so
  // m_bEnded is what keeps exec from starting.
  if (!m_bEnded) {
    std::function<int(CDialog&)> answer;
    // A prepared answer takes the place of the event loop. It works on the dialog and returns the
    // button to press, and an empty one presses Cancel. The commands take the normal route, so
    // OnOK can still refuse; the dialog is then ended as cancelled.
    if (AfxTestTakeDialog(*this, GetWindowText(), m_nIDTemplate, &answer)) {
      int press = answer ? answer(*this) : IDCANCEL;
      if (!m_bEnded && press == IDOK) SendMessage(WM_COMMAND, IDOK, 0);
      if (!m_bEnded && press == IDCANCEL) SendMessage(WM_COMMAND, IDCANCEL, 0);
      if (!m_bEnded) EndDialog(IDCANCEL);   // a test never waits on a dialog
    } else {
      auto* dlg = static_cast<QDialog*>(GetWidget());
      dlg->exec();
    }
  }
  int result = m_nModalResult;
  DestroyWindow();
  m_bModal = FALSE;
  return result;
}

// The modeless way in: it returns as soon as the dialog is initialised. As m_bModal is false,
// EndDialog hides such a window but does not destroy it.
BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_nIDTemplate = nIDTemplate;
  m_pParentWnd = pParentWnd;
  if (!CreateFromTemplate(pParentWnd, false)) return FALSE;
  SendMessage(WM_INITDIALOG, 0, 0);
  return TRUE;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A failed check leaves the dialog open with the focus on the control at fault, where
  // CDataExchange::Fail put it.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Records the result before closing, as DoModal reads it once exec returns. A page inside a sheet
// is no QDialog, so for it the result is recorded and nothing is closed.
void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  m_bEnded = TRUE;
  if (auto* dlg = qobject_cast<QDialog*>(GetWidget())) {
    if (m_bModal) dlg->done(nResult);
    else dlg->hide();
  }
}

// Runs DoDataExchange in one direction: TRUE reads the controls, FALSE fills them. Fail leaves by
// an exception at the first bad value, so after FALSE is returned the variables before that field
// hold new values and those after it still hold the old ones.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* pWnd) {
  if (!pWnd || !pWnd->m_hWnd) return;
  pWnd->SetFocus();
  // Selecting the text lets the next typed character replace it.
  if (auto* e = qobject_cast<QLineEdit*>(pWnd->GetWidget())) e->selectAll();
}

// --- controls ---------------------------------------------------------------------

namespace {
// The widget a run-time Create makes: the same as a dialog template's line.
QWidget* MakeRunTimeControl(const char16_t* cls, QWidget* parent, const CREATESTRUCT& cs) {
  CDlgItemTemplate t;
  t.cls = cls;
  t.text = cs.lpszName ? cs.lpszName : u"";
  t.style = static_cast<DWORD>(cs.style);
  // A radio button created at run time is alone in its group; buttons made one after another do
  // not exclude one another through it.
  QButtonGroup* group = nullptr;
  bool firstDefault = true;
  QWidget* w = MakeControl(t, parent, group, firstDefault);
  w->setProperty(kIdProp, QVariant());   // CreateEx gives the id
  return w;
}
}  // namespace

QWidget* CButton::CreateWidget(QWidget* parent, const CREATESTRUCT& cs) {
  return MakeRunTimeControl(u"BUTTON", parent, cs);
}

QWidget* CStatic::CreateWidget(QWidget* parent, const CREATESTRUCT& cs) {
  return MakeRunTimeControl(u"STATIC", parent, cs);
}

BOOL CButton::Create(const char16_t* lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CWnd::Create(u"BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID)) return FALSE;
  if (!(dwStyle & WS_VISIBLE)) GetWidget()->hide();
  return TRUE;
}

// Without the owner-draw style, Qt paints the button. Otherwise the widget's pressed, focused and
// disabled states are translated into item state bits for DrawItem. The struct points at the local
// paint context, so DrawItem must not keep it.
void CButton::OnPaint() {
  auto* b = qobject_cast<QAbstractButton*>(GetWidget());
  if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW || !b) {
    Default();
    return;
  }
  // Owner drawing: the button's DrawItem paints the whole item each time.
  CPaintDC dc(this);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
  dis.itemAction = ODA_DRAWENTIRE;
  if (b->isDown()) dis.itemState |= ODS_SELECTED;
  if (b->hasFocus()) dis.itemState |= ODS_FOCUS;
  if (!b->isEnabled()) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = m_hWnd;
  dis.hDC = &dc;
  GetClientRect(&dis.rcItem);
  DrawItem(&dis);
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_SETSTYLE:
      // The low 16 bits hold the button's own style and are replaced as a whole, while the general
      // window bits above them stay. The property is updated to match, and lParam asks for a
      // repaint.
      ModifyStyle(0xFFFF, static_cast<DWORD>(wParam) & 0xFFFF);
      if (QWidget* w = GetWidget()) {
        w->setProperty("fenraStyle", static_cast<uint>(GetStyle()));
        if (lParam) w->update();
      }
      return 0;
    case BM_GETCHECK: return GetCheck();
    case BM_SETCHECK: SetCheck(static_cast<int>(wParam)); return 0;
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

QWidget* CComboBox::CreateWidget(QWidget* parent, const CREATESTRUCT& cs) {
  return MakeRunTimeControl(u"COMBOBOX", parent, cs);
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The rectangle's height is that of the open list; the field keeps its own height.
  if (!CWnd::Create(u"COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  QWidget* w = GetWidget();
  w->setGeometry(rect.left, rect.top, rect.right - rect.left, w->sizeHint().height());
  if (!(dwStyle & WS_VISIBLE)) w->hide();
  return TRUE;
}

int CButton::GetCheck() const {
  // The check box is tried first because it is a QAbstractButton too, and isChecked alone cannot
  // tell the third state.
  if (auto* c = qobject_cast<QCheckBox*>(GetWidget())) {
    return c->checkState() == Qt::Checked ? BST_CHECKED : c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
  }
  if (auto* b = qobject_cast<QAbstractButton*>(GetWidget())) return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  return BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck) {
  if (auto* c = qobject_cast<QCheckBox*>(GetWidget())) {
    c->setCheckState(nCheck == BST_CHECKED ? Qt::Checked : nCheck == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
  } else if (auto* b = qobject_cast<QAbstractButton*>(GetWidget())) {
    // Qt ignores setChecked on a button that is not checkable, as an ordinary push button is. The
    // third state counts as unchecked here.
    b->setCheckable(true);
    b->setChecked(nCheck == BST_CHECKED);
  }
}

QWidget* CEdit::CreateWidget(QWidget* parent, const CREATESTRUCT& cs) {
  QWidget* w;
  if (cs.style & ES_MULTILINE) {
    auto* e = new QPlainTextEdit(parent);
    e->setReadOnly(cs.style & ES_READONLY);
    // Its lines wrap at its width unless it scrolls sideways, as in a dialog.
    if (cs.style & (ES_AUTOHSCROLL | WS_HSCROLL)) e->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A scroll bar or border appears just when its style is given, whereas Qt by default has a
    // frame and shows scroll bars as needed.
    if (!(cs.style & WS_VSCROLL)) e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!(cs.style & WS_HSCROLL)) e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!(cs.dwExStyle & WS_EX_CLIENTEDGE)) e->setFrameStyle(QFrame::NoFrame);
    w = e;
  } else {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(cs.style & ES_READONLY);
    w = e;
  }
  return w;
}

// The edit's operations travel as window messages, so a derived class that handles such a message
// sees these calls as well.
void CEdit::SetSel(int nStart, int nEnd, BOOL) { SendMessage(EM_SETSEL, static_cast<WPARAM>(nStart), nEnd); }
// A null text counts as empty, which deletes the selection.
void CEdit::ReplaceSel(const char16_t* text, BOOL bCanUndo) {
  SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(text ? text : u""));
}
void CEdit::LimitText(int nChars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(const_cast<CEdit*>(this)->SendMessage(EM_GETLIMITTEXT)); }
DWORD CEdit::GetSel() const { return static_cast<DWORD>(const_cast<CEdit*>(this)->SendMessage(EM_GETSEL)); }
// The message packs the start into the low word and the end into the high word, so each position
// comes back as 16 bits.
void CEdit::GetSel(int& nStart, int& nEnd) const {
  DWORD s = GetSel();
  nStart = LOWORD(s);
  nEnd = HIWORD(s);
}
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
// Counts text blocks, so a line that wraps counts once. A single-line edit reports 1.
int CEdit::GetLineCount() const {
  if (auto* pe = qobject_cast<QPlainTextEdit*>(GetWidget())) return pe->blockCount();
  return 1;
}
// The scroll bar of a plain text edit counts in lines and clamps the value to its range.
// Horizontal scrolling is not carried out.
void CEdit::LineScroll(int nLines, int) {
  if (auto* pe = qobject_cast<QPlainTextEdit*>(GetWidget()))
    pe->verticalScrollBar()->setValue(pe->verticalScrollBar()->value() + nLines);
}

namespace {

// A dialog's combo box whose closed field would cut the text of an entry (our
// fonts run wider than the templates' fonts) takes the room it lacks from the
// free space on its row: first to the right, then to the left, never over
// another control, the frame of a group box around it or the dialog's edge.
// A shown control that reaches under it holds it on the side it reaches out
// of; a hidden one (an alternate shown in its place) does not count.
void FitComboFieldToText(QComboBox* c, const QString& text) {
  QWidget* parent = c->parentWidget();
  if (!parent || !dynamic_cast<CDialog*>(CWnd::FromWidget(parent))) return;
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = c->isEditable();
  opt.frame = c->hasFrame();
  const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
  // The label is drawn one pixel inside the field on each side.
  const int nNeed = QFontMetrics(c->font()).horizontalAdvance(text) - (field.width() - 2);
  if (nNeed <= 0) return;
  constexpr int kGap = 3;
  const QRect rc = c->geometry();
  // Both limits start at the parent's edges, and each control on the row can only tighten them, so
  // the order of the children does not matter.
  int nLeftLimit = kGap, nRightLimit = parent->width() - kGap;
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w == c || w->isWindow()) continue;
    const QRect r = w->geometry();
    if (qobject_cast<QGroupBox*>(w) && r.contains(rc)) {
      nLeftLimit = std::max(nLeftLimit, r.left() + kGap);
      nRightLimit = std::min(nRightLimit, r.left() + r.width() - kGap);
    } else if (r.top() < rc.top() + rc.height() && rc.top() < r.top() + r.height()) {
      const int nRightEdge = rc.left() + rc.width();
      if (r.left() >= nRightEdge) nRightLimit = std::min(nRightLimit, r.left() - kGap);
      else if (r.left() + r.width() <= rc.left()) nLeftLimit = std::max(nLeftLimit, r.left() + r.width() + kGap);
      else if (w->isVisibleTo(parent)) {
        // A shown control reaching under the field holds the side it reaches out of.
        if (r.left() < rc.left()) nLeftLimit = std::max(nLeftLimit, rc.left());
        if (r.left() + r.width() > nRightEdge) nRightLimit = std::min(nRightLimit, nRightEdge);
      }
    }
  }
  // Lacking 30 with 20 free on the right and 50 on the left, the field takes 20 on the right and
  // the remaining 10 on the left. The lower bound of 0 covers a limit that lies inside the field
  // already; nRight is at most nNeed, which keeps the second clamp's bounds in order.
  const int nRight = std::clamp(nRightLimit - (rc.left() + rc.width()), 0, nNeed);
  const int nLeft = std::clamp(rc.left() - nLeftLimit, 0, nNeed - nRight);
  if (nLeft + nRight > 0) c->setGeometry(rc.left() - nLeft, rc.top(), rc.width() + nLeft + nRight, rc.height());
}

// The rows of a list box all of one height (LB_SETITEMHEIGHT).
class RowHeightDelegate : public QStyledItemDelegate {
 public:
  RowHeightDelegate(QObject* parent, int nHeight) : QStyledItemDelegate(parent), m_nHeight(nHeight) {}
  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(opt, index).width(), m_nHeight);
  }
  int m_nHeight;
};

// Lets the list functions treat combo boxes and list boxes alike. At most one pointer is set; with
// neither, Count is 0. An index that passes a check against Count therefore proves that a widget
// exists, which is why callers use list without a test once combo is null.
struct ListAccess {
  QComboBox* combo = nullptr;
  QListWidget* list = nullptr;
  explicit ListAccess(const CWnd* w) {
    combo = qobject_cast<QComboBox*>(w->GetWidget());
    list = qobject_cast<QListWidget*>(w->GetWidget());
  }
  int Count() const { return combo ? combo->count() : list ? list->count() : 0; }
  QString Text(int i) const { return combo ? combo->itemText(i) : list && list->item(i) ? list->item(i)->text() : QString(); }
  bool Sorted() const {
    return combo ? combo->property("fenraSorted").toBool() : list ? list->property("fenraSorted").toBool() : false;
  }
  void Insert(int i, const QString& s) {
    if (combo) {
      combo->insertItem(i, s);
      // Each new entry may widen the closed field, and the field is not narrowed again when
      // entries go.
      FitComboFieldToText(combo, s);
    } else if (list) {
      list->insertItem(i, s);
    }
  }
};
}  // namespace

int CListBox::SetItemHeight(int, UINT cyItemHeight) {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  // Heights from 1 to 255 are accepted. The height applies to the whole list, so the item index is
  // not used.
  if (!l || cyItemHeight == 0 || cyItemHeight > 255) return LB_ERR;
  if (auto* d = dynamic_cast<RowHeightDelegate*>(l->itemDelegate())) d->m_nHeight = static_cast<int>(cyItemHeight);
  else l->setItemDelegate(new RowHeightDelegate(l, static_cast<int>(cyItemHeight)));
  l->setUniformItemSizes(true);
  // Changing the height inside an existing delegate tells the view nothing, so the rows are laid
  // out again explicitly.
  l->doItemsLayout();
  return 0;
}

int CListBox::GetItemHeight(int) const {
  auto* l = qobject_cast<QListWidget*>(GetWidget());
  if (!l) return LB_ERR;
  if (auto* d = dynamic_cast<RowHeightDelegate*>(l->itemDelegate())) return d->m_nHeight;
  // Without a height set before, the first row is measured, or the font height stands in when the
  // list is empty.
  return l->count() ? l->sizeHintForRow(0) : l->fontMetrics().height();
}

int CListLikeCtrl::AddString(const char16_t* text) {
  ListAccess a(this);
  QString s = ToQ(text);
  int pos = a.Count();
  // A sorted list takes the text after entries that compare equal without regard to case: "b"
  // added to "a", "B", "c" goes to index 2. The scan stops at the first greater entry, so it
  // counts on the list being in order.
  if (a.Sorted()) {
    pos = 0;
    while (pos < a.Count() && QString::compare(a.Text(pos), s, Qt::CaseInsensitive) <= 0) ++pos;
  }
  a.Insert(pos, s);
  return a.combo || a.list ? pos : CB_ERR;
}

// Places the text at index even in a sorted list. An index out of range, such as -1, appends
// instead.
int CListLikeCtrl::InsertString(int index, const char16_t* text) {
  ListAccess a(this);
  if (index < 0 || index > a.Count()) index = a.Count();
  a.Insert(index, ToQ(text));
  return index;
}

// Returns how many entries are left. takeItem hands the list item over to the caller, so it has to
// be deleted here.
int CListLikeCtrl::DeleteString(int index) {
  ListAccess a(this);
  if (index < 0 || index >= a.Count()) return CB_ERR;
  if (a.combo) a.combo->removeItem(index);
  else delete a.list->takeItem(index);
  return a.Count();
}

void CListLikeCtrl::ResetContent() {
  ListAccess a(this);
  if (a.combo) a.combo->clear();
  else if (a.list) a.list->clear();
}

int CListLikeCtrl::GetCount() const { return ListAccess(this).Count(); }

int CListLikeCtrl::GetCurSel() const {
  ListAccess a(this);
  if (a.combo) return a.combo->currentIndex();
  if (a.list) return a.list->currentRow();
  return CB_ERR;
}

// An index out of range clears the selection. The result is CB_ERR then, also when -1 was passed
// to clear it deliberately.
int CListLikeCtrl::SetCurSel(int index) {
  ListAccess a(this);
  if (index < -1 || index >= a.Count()) index = -1;
  if (a.combo) a.combo->setCurrentIndex(index);
  else if (a.list) a.list->setCurrentRow(index);
  return index < 0 ? CB_ERR : index;
}

void CListLikeCtrl::GetText(int index, CString& text) const { text = FromQ(ListAccess(this).Text(index)); }

// Looks for an entry that begins with text, ignoring case. The search starts behind start, wraps
// round and tries start itself last: with 5 entries and start 3 the order is 4, 0, 1, 2, 3. A
// negative start searches from the first entry.
int CListLikeCtrl::FindString(int start, const char16_t* text) const {
  ListAccess a(this);
  QString s = ToQ(text);
  int n = a.Count();
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % std::max(n, 1);
    if (start < 0) i = k - 1;
    if (a.Text(i).startsWith(s, Qt::CaseInsensitive)) return i;
  }
  return CB_ERR;
}

// Searches in the same order as FindString, but the whole entry has to match.
int CListLikeCtrl::FindStringExact(int start, const char16_t* text) const {
  ListAccess a(this);
  QString s = ToQ(text);
  int n = a.Count();
  for (int k = 1; k <= n; ++k) {
    int i = start < 0 ? k - 1 : (start + k) % n;
    if (QString::compare(a.Text(i), s, Qt::CaseInsensitive) == 0) return i;
  }
  return CB_ERR;
}

int CListLikeCtrl::SelectString(int start, const char16_t* text) {
  int i = FindString(start, text);
  if (i >= 0) SetCurSel(i);
  return i;
}

int CListLikeCtrl::SetTopIndex(int index) {
  ListAccess a(this);
  if (index < 0 || index >= a.Count()) return LB_ERR;
  if (a.combo) {
    if (QAbstractItemView* view = a.combo->view()) view->scrollTo(view->model()->index(index, 0), QAbstractItemView::PositionAtTop);
  } else {
    a.list->scrollToItem(a.list->item(index), QAbstractItemView::PositionAtTop);
  }
  return 0;
}

int CListLikeCtrl::GetTopIndex() const {
  ListAccess a(this);
  if (a.Count() == 0) return 0;
  QAbstractItemView* view = a.combo ? a.combo->view() : a.list;
  if (!view) return 0;
  // The point one pixel inside the view lies in the topmost visible row, even when that row is
  // partly scrolled out.
  const QModelIndex top = view->indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

// The value is kept in the item's user role, which is also the default role of the combo box's
// item data, so GetItemData finds it in either widget.
int CListLikeCtrl::SetItemData(int index, DWORD_PTR data) {
  ListAccess a(this);
  if (index < 0 || index >= a.Count()) return CB_ERR;
  if (a.combo) a.combo->setItemData(index, QVariant::fromValue<qulonglong>(data));
  else a.list->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
  return 0;
}

// The result is 0 for a bad index as well as for an entry that was given no data.
DWORD_PTR CListLikeCtrl::GetItemData(int index) const {
  ListAccess a(this);
  if (index < 0 || index >= a.Count()) return 0;
  QVariant v = a.combo ? a.combo->itemData(index) : a.list->item(index)->data(Qt::UserRole);
  return static_cast<DWORD_PTR>(v.toULongLong());
}

int CComboBox::GetLBTextLen(int index) const {
  CString s;
  GetText(index, s);
  return s.GetLength();
}

// --- data exchange ----------------------------------------------------------------

CWnd* CDataExchange::PrepareCtrl(int nIDC) {
  // Remembered so that Fail, and DDV_MaxChars while loading, can find the control again. A check
  // therefore has to follow directly after the exchange of its own control.
  m_idLastControl = nIDC;
  m_bEditLastControl = FALSE;
  return m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC) {
  CWnd* w = PrepareCtrl(nIDC);
  // Set after PrepareCtrl, which clears the flag.
  m_bEditLastControl = TRUE;
  return w;
}

// Does not return: it throws, and UpdateData turns the exception into FALSE. When saving, the
// focus first goes back to the last prepared control, with an edit's text selected for retyping.
void CDataExchange::Fail() {
  if (!m_bSaveAndValidate) throw CUserException();
  if (CWnd* c = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(m_idLastControl) : nullptr) {
    c->SetFocus();
    if (m_bEditLastControl)
      if (auto* e = qobject_cast<QLineEdit*>(c->GetWidget())) e->selectAll();
  }
  throw CUserException();
}

namespace {
// A control that does not exist reads as empty text, which the number parsers below reject.
CString ControlText(CDataExchange* pDX, int nIDC) {
  CWnd* w = pDX->PrepareEditCtrl(nIDC);
  return w ? w->GetWindowText() : CString();
}
void SetControlText(CDataExchange* pDX, int nIDC, const CString& text) {
  if (CWnd* w = pDX->PrepareEditCtrl(nIDC)) w->SetWindowText(text);
}

// The whole trimmed text has to be a decimal number: " 12 " gives 12, while "12a" and an empty
// text fail. errno catches values beyond the range of long long.
bool ParseLong(const CString& s, long long& out) {
  std::string t = CString(s).Trim().ToUtf8();
  if (t.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(t.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

bool ParseDouble(const CString& s, double& out) {
  std::string t = CString(s).Trim().ToUtf8();
  if (t.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  // strtod also accepts "inf" and "nan", and isfinite turns those away.
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// The message texts, indexed by the DXN_ constants, so their order here must match. The index is
// not checked. A replacement text needs the same format specifiers in the same order, as the
// callers pass matching arguments.
CString& Note(int nNote) {
  static CString notes[DXN_COUNT] = {u"Please enter an integer.",
                                     u"Please enter a positive integer.",
                                     u"Please enter a number.",
                                     u"Please enter an integer between %d and %d.",
                                     u"Please enter an integer between %u and %u.",
                                     u"Please enter a number between %s and %s.",
                                     u"Please enter no more than %d characters."};
  return notes[nNote];
}

// Saves or loads one whole number; lo and hi are the limits of the variable's type. For a BYTE,
// "300" parses but exceeds 255, so the message appears and Fail throws before value is touched.
// Narrower limits belong to a DDV check afterwards.
template <typename T>
void IntExchange(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi, bool isUnsigned) {
  if (pDX->m_bSaveAndValidate) {
    long long v = 0;
    if (!ParseLong(ControlText(pDX, nIDC), v) || v < lo || v > hi) {
      AfxMessageBox(Note(isUnsigned ? DXN_POSITIVE_INTEGER : DXN_INTEGER), MB_ICONEXCLAMATION);
      pDX->Fail();
    }
    value = static_cast<T>(v);
  } else {
    SetControlText(pDX, nIDC, CString::Formatted(isUnsigned ? u"%u" : u"%d", value));
  }
}

// digits counts significant digits. A float is shown with 6, because 0.1f widened to double would
// read 0.100000001490116 with 15.
CString FormatDouble(double v, int digits) {
  QString s = QString::number(v, 'g', digits);
  return FromQ(s);
}

template <typename T>
void FloatExchange(CDataExchange* pDX, int nIDC, T& value, int digits) {
  if (pDX->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseDouble(ControlText(pDX, nIDC), v)) {
      AfxMessageBox(Note(DXN_NUMBER), MB_ICONEXCLAMATION);
      pDX->Fail();
    }
    value = static_cast<T>(v);
  } else {
    SetControlText(pDX, nIDC, FormatDouble(value, digits));
  }
}
}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { IntExchange(pDX, nIDC, value, INT32_MIN, INT32_MAX, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { IntExchange(pDX, nIDC, value, 0, UINT32_MAX, true); }
// Keeps to 32 bits even where long is wider, which also lets DDV_MinMaxLong narrow the value to
// int without loss.
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { IntExchange(pDX, nIDC, value, INT32_MIN, INT32_MAX, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { IntExchange(pDX, nIDC, value, 0, 255, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { IntExchange(pDX, nIDC, value, INT16_MIN, INT16_MAX, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { FloatExchange(pDX, nIDC, value, 15); }
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { FloatExchange(pDX, nIDC, value, 6); }

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  if (pDX->m_bSaveAndValidate) value = ControlText(pDX, nIDC);
  else SetControlText(pDX, nIDC, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  auto* b = static_cast<CButton*>(pDX->PrepareCtrl(nIDC));
  if (!b) return;
  if (pDX->m_bSaveAndValidate) value = b->GetCheck();
  else b->SetCheck(value);
}

// nIDC names a radio button of the set, and value is the index within its group, in the order in
// which the template added the buttons. Saving gives -1 when none is checked. When loading, the
// exclusive group unchecks the old button as the new one is set.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  CWnd* first = pDX->PrepareCtrl(nIDC);
  if (!first || !first->GetWidget()) return;
  auto* r0 = qobject_cast<QRadioButton*>(first->GetWidget());
  QButtonGroup* g = r0 ? r0->group() : nullptr;
  if (!g) return;
  QList<QAbstractButton*> buttons = g->buttons();
  if (pDX->m_bSaveAndValidate) {
    value = -1;
    for (int i = 0; i < buttons.size(); ++i)
      if (buttons[i]->isChecked()) value = i;
  } else {
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == value);
  }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  auto* c = static_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
  if (!c) return;
  if (pDX->m_bSaveAndValidate) index = c->GetCurSel();
  else c->SetCurSel(index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  auto* c = static_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
  if (!c) return;
  if (pDX->m_bSaveAndValidate) {
    value = c->GetWindowText();
  } else if (c->SelectString(-1, value) < 0) {
    c->SetWindowText(value);
  }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  auto* l = static_cast<CListBox*>(pDX->PrepareCtrl(nIDC));
  if (!l) return;
  if (pDX->m_bSaveAndValidate) index = l->GetCurSel();
  else l->SetCurSel(index);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control) {
  // DoDataExchange runs again on each UpdateData, so the object is bound to its control the first
  // time and left alone afterwards.
  if (!control.m_hWnd) control.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

// Both bounds are allowed values. Loading is not checked, so a variable outside the range is still
// shown. On failure the message comes first, and Fail then returns the focus to the control
// exchanged last.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  AfxMessageBox(CString::Formatted(Note(DXN_INTEGER_RANGE).GetString(), minVal, maxVal), MB_ICONEXCLAMATION);
  pDX->Fail();
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  AfxMessageBox(CString::Formatted(Note(DXN_UNSIGNED_RANGE).GetString(), minVal, maxVal), MB_ICONEXCLAMATION);
  pDX->Fail();
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  DDV_MinMaxInt(pDX, static_cast<int>(value), static_cast<int>(minVal), static_cast<int>(maxVal));
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  AfxMessageBox(CString::Formatted(Note(DXN_NUMBER_RANGE).GetString(), FormatDouble(minVal, 15).GetString(),
                                   FormatDouble(maxVal, 15).GetString()),
                MB_ICONEXCLAMATION);
  pDX->Fail();
}

// nChars is compared with the length of the CString. When saving, the text is checked too, as a
// limit on typing does not cover text that the program has set.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (!pDX->m_bSaveAndValidate) {
    // Loading limits what can be typed into the control from now on.
    if (auto* e = dynamic_cast<CEdit*>(pDX->m_pDlgWnd ? pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl) : nullptr))
      e->LimitText(nChars);
    return;
  }
  if (value.GetLength() <= nChars) return;
  AfxMessageBox(CString::Formatted(Note(DXN_MAX_CHARS).GetString(), nChars), MB_ICONEXCLAMATION);
  pDX->Fail();
}

// An empty text or an unknown index leaves the present message in place. A change holds for the
// dialogs of the whole process.
void AfxSetDataExchangeNote(int nNote, const CString& text) {
  if (nNote >= 0 && nNote < DXN_COUNT && !text.IsEmpty()) Note(nNote) = text;
}

// --- file dialog ------------------------------------------------------------------

CFileDialog::CFileDialog(BOOL bOpen, const char16_t* defExt, const char16_t* fileName, DWORD flags,
                         const char16_t* filter, CWnd* pParent)
    : CDialog(0, pParent), m_bOpen(bOpen), m_strFilter(filter ? filter : u""), m_strFileName(fileName ? fileName : u"") {
  m_ofn.Flags = flags;
  m_ofn.lpstrDefExt = defExt ? defExt : u"";
}

namespace {
// "Text|*.a; *.b|..." -> Qt name filters "Text (*.a *.b)".
QStringList QtFilters(const CString& filter) {
  // "Text files (*.txt)|*.txt;*.log|All|*.*||" gives "Text files (*.txt *.log)" and "All (*.*)".
  // The pattern list in the caption is cut off because Qt reads the patterns from the parentheses,
  // which are rebuilt here. The first empty caption ends the list.
  QStringList parts = ToQ(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString text = parts[i].trimmed();
    int paren = text.indexOf('(');
    if (paren > 0) text = text.left(paren).trimmed();
    QStringList pats = parts[i + 1].split(QRegularExpression("[;, ]+"), Qt::SkipEmptyParts);
    out << QString("%1 (%2)").arg(text, pats.join(' '));
  }
  return out;
}
}  // namespace

// Replaces the CDialog run altogether: no dialog window of this object is created and no
// WM_INITDIALOG is sent. m_paths receives the chosen files, and an empty list means cancelled.
INT_PTR CFileDialog::DoModal() {
  m_paths.clear();
  std::vector<CString> answer;
  bool multi = m_ofn.Flags & OFN_ALLOWMULTISELECT;
  if (AfxTestTakeFileDialog(m_strFilter, m_ofn.Flags, &answer)) {
    m_paths = answer;
  } else {
    QStringList filters = QtFilters(m_strFilter);
    // nFilterIndex counts from 1. For 0 or an index too large, value() gives an empty string and
    // Qt chooses the filter to start with.
    QString selected = filters.value(static_cast<int>(m_ofn.nFilterIndex) - 1);
    QWidget* parent = m_pParentWnd && m_pParentWnd->m_hWnd ? m_pParentWnd->GetWidget() : AfxGetMainWidget();
    QString dir = ToQ(m_ofn.lpstrInitialDir);
    // filePath leaves an absolute file name as it is, so the initial directory matters for
    // relative names.
    QString start = m_strFileName.IsEmpty() ? dir : QDir(dir).filePath(ToQ(m_strFileName));
    QString caption = ToQ(m_ofn.lpstrTitle);
    if (m_bOpen && multi) {
      for (const QString& f : QFileDialog::getOpenFileNames(parent, caption, start, filters.join(";;"), &selected))
        m_paths.push_back(FromQ(f));
    } else if (m_bOpen) {
      QString f = QFileDialog::getOpenFileName(parent, caption, start, filters.join(";;"), &selected);
      if (!f.isEmpty()) m_paths.push_back(FromQ(f));
    } else {
      QFileDialog::Options opts;
      if (!(m_ofn.Flags & OFN_OVERWRITEPROMPT)) opts |= QFileDialog::DontConfirmOverwrite;
      QString f = QFileDialog::getSaveFileName(parent, caption, start, filters.join(";;"), &selected, opts);
      if (!f.isEmpty()) m_paths.push_back(FromQ(f));
    }
    // Hands the filter in use back to the caller, again counted from 1.
    int idx = filters.indexOf(selected);
    if (idx >= 0) m_ofn.nFilterIndex = static_cast<DWORD>(idx + 1);
  }
  if (m_paths.empty()) return IDCANCEL;
  // A saved name without an extension takes the default one.
  if (!m_bOpen && !m_ofn.lpstrDefExt.IsEmpty()) {
    CString& p = m_paths.front();
    // The search for a dot begins after the last slash, so one in a folder name does not count:
    // "/home/v1.2/report" with the default "txt" becomes "/home/v1.2/report.txt". p refers to the
    // stored entry, so the list of paths changes too.
    int slash = p.ReverseFind(u'/');
    if (p.Find(u'.', slash + 1) < 0) p += u"." + m_ofn.lpstrDefExt;
  }
  m_strFileName = m_paths.front();
  return IDOK;
}

CString CFileDialog::GetFileName() const {
  CString p = GetPathName();
  // Without a slash ReverseFind gives -1, and Mid(0) returns the whole name.
  return p.Mid(p.ReverseFind(u'/') + 1);
}

// Takes what follows the last dot, without the dot: "a.tar.gz" gives "gz", and a name without a
// dot gives an empty string.
CString CFileDialog::GetFileExt() const {
  CString n = GetFileName();
  int dot = n.ReverseFind(u'.');
  return dot < 0 ? CString() : n.Mid(dot + 1);
}

// A position is the index of the next path plus 1, cast to a pointer type, so that null can mean
// the end.
POSITION CFileDialog::GetStartPosition() const {
  return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

// With three paths pos runs through 1, 2 and 3 and then becomes null. A null or too large position
// gives an empty string and stays or becomes null, so a loop on pos ends.
CString CFileDialog::GetNextPathName(POSITION& pos) const {
  auto i = reinterpret_cast<uintptr_t>(pos);
  if (i == 0 || i > m_paths.size()) { pos = nullptr; return CString(); }
  CString r = m_paths[i - 1];
  pos = i < m_paths.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
  return r;
}
