#include "platform/ui/CommonCtrls.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QToolTip>
#include <utility>
#include <QtWidgets/QHBoxLayout>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>

#include "platform/ui/QtBridge.h"

QWidget* AfxControlPlaceholder(CWnd* pDialog, int nID) {
  CWnd* ctrl = pDialog ? pDialog->GetDlgItem(nID) : nullptr;
  QWidget* w = ctrl ? ctrl->GetWidget() : nullptr;
  if (!w) return nullptr;
  if (!w->layout()) {
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
  }
  return w;
}

BOOL CProgressCtrl::Attach(CWnd* pDialog, int nID) {
  QWidget* w = AfxControlPlaceholder(pDialog, nID);
  if (!w) return FALSE;
  m_pBar = new QProgressBar(w);
  m_pBar->setTextVisible(false);
  m_pBar->setRange(0, 100);
  m_pBar->setValue(0);
  w->layout()->addWidget(m_pBar);
  return TRUE;
}

void CProgressCtrl::SetRange(int nLower, int nUpper) {
  if (m_pBar) m_pBar->setRange(nLower, nUpper);
}

int CProgressCtrl::SetPos(int nPos) {
  if (!m_pBar) return 0;
  const int old = m_pBar->value();
  m_pBar->setValue(std::clamp(nPos, m_pBar->minimum(), m_pBar->maximum()));
  return old;
}

int CProgressCtrl::GetPos() const { return m_pBar ? m_pBar->value() : 0; }

namespace {
// Typing an address runs through the four fields: a '.' (or a space) ends a
// field that holds digits, and a third digit ends it too; either moves to the
// next field with its text selected. A '.' typed right after a third digit
// moved on is the same field end and stays where it is.
constexpr const char* kEnteredByDigits = "fenraEnteredByDigits";

class CIPFieldKeys : public QObject {
 public:
  CIPFieldKeys(QSpinBox* field, QSpinBox* next) : QObject(field), m_pField(field), m_pNext(next) {
    if (auto* edit = field->findChild<QLineEdit*>())
      QObject::connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
        m_pField->setProperty(kEnteredByDigits, false);
        if (text.size() >= 3 && edit->cursorPosition() == text.size())
          // After the spin box has taken the key: the third digit stays in this field.
          QMetaObject::invokeMethod(this, [this] { Advance(true); }, Qt::QueuedConnection);
      });
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) m_pField->setProperty(kEnteredByDigits, false);
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Period && k->key() != Qt::Key_Space) return false;
    if (m_pField->property(kEnteredByDigits).toBool()) m_pField->setProperty(kEnteredByDigits, false);
    else if (!m_pField->cleanText().isEmpty()) Advance(false);
    return true;
  }

 private:
  void Advance(bool bByDigits) {
    if (!m_pNext) return;
    m_pNext->setFocus(Qt::TabFocusReason);
    m_pNext->selectAll();
    m_pNext->setProperty(kEnteredByDigits, bByDigits);
  }
  QSpinBox* m_pField;
  QSpinBox* m_pNext;
};
}  // namespace

BOOL CIPAddressCtrl::Attach(CWnd* pDialog, int nID) {
  QWidget* w = AfxControlPlaceholder(pDialog, nID);
  if (!w) return FALSE;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) w->layout()->addWidget(new QLabel(QStringLiteral("."), w));
    m_pFields[i] = new QSpinBox(w);
    m_pFields[i]->setRange(0, 255);
    m_pFields[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pFields[i]->setAlignment(Qt::AlignCenter);
    m_pFields[i]->setObjectName(QStringLiteral("field%1").arg(i));
    w->layout()->addWidget(m_pFields[i]);
  }
  for (int i = 0; i < 4; ++i) m_pFields[i]->installEventFilter(new CIPFieldKeys(m_pFields[i], i < 3 ? m_pFields[i + 1] : nullptr));
  return TRUE;
}

void CIPAddressCtrl::SetAddress(BYTE a0, BYTE a1, BYTE a2, BYTE a3) {
  const BYTE a[4] = {a0, a1, a2, a3};
  for (int i = 0; i < 4; ++i)
    if (m_pFields[i]) m_pFields[i]->setValue(a[i]);
}

int CIPAddressCtrl::GetAddress(BYTE& a0, BYTE& a1, BYTE& a2, BYTE& a3) const {
  BYTE* a[4] = {&a0, &a1, &a2, &a3};
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    if (!m_pFields[i]) continue;
    *a[i] = static_cast<BYTE>(m_pFields[i]->value());
    ++n;
  }
  return n;
}

void CIPAddressCtrl::SetFieldRange(int nField, BYTE lower, BYTE upper) {
  if (nField >= 0 && nField < 4 && m_pFields[nField]) m_pFields[nField]->setRange(lower, upper);
}

void CIPAddressCtrl::EnableWindow(BOOL bEnable) {
  for (QSpinBox* f : m_pFields)
    if (f && f->parentWidget()) f->parentWidget()->setEnabled(bEnable);
}

namespace {
// The widget of a dialog's placeholder control nID, for a control made at run
// time to stand in; null without one (or without a parent to put it in).
QWidget* InPlaceTarget(CWnd* pDialog, int nID) {
  CWnd* ctrl = pDialog ? pDialog->GetDlgItem(nID) : nullptr;
  QWidget* place = ctrl ? ctrl->GetWidget() : nullptr;
  return place && place->parentWidget() ? place : nullptr;
}

// w takes the placeholder's rectangle and shows in its stead.
void ShowInPlaceOf(QWidget* w, QWidget* place) {
  w->setGeometry(place->geometry());
  place->hide();
  w->show();
}

// A key that only changes what the next key types (Shift, Ctrl, ...).
bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_unknown:
      return true;
    default:
      return false;
  }
}
}  // namespace

namespace {
CString& RefusedKeyNote(BOOL bDigitsOnly) {
  static CString strOnlyDigits(u"Only digits go here: \"%s\" is not taken");
  static CString strFieldFull(u"The field is full here: \"%s\" is not taken");
  return bDigitsOnly ? strOnlyDigits : strFieldFull;
}
}  // namespace

void AfxSetRefusedKeyNotes(const CString& strOnlyDigits, const CString& strFieldFull) {
  if (!strOnlyDigits.IsEmpty()) RefusedKeyNote(TRUE) = strOnlyDigits;
  if (!strFieldFull.IsEmpty()) RefusedKeyNote(FALSE) = strFieldFull;
}

namespace {
void ShowNote(QWidget* pWidget, QPoint at, const CString& strNote) {
  MessageBeep(MB_OK);
  if (!pWidget) return;
  QToolTip::showText(pWidget->mapToGlobal(at), QString::fromStdU16String(strNote.GetString()), pWidget);
}
}  // namespace

void AfxNoteRefusedKey(QWidget* pField, BOOL bDigitsOnly, char16_t ch) {
  const char16_t typed[2] = {ch, 0};
  ShowNote(pField, QPoint(0, pField ? pField->height() : 0),
           CString::Formatted(RefusedKeyNote(bDigitsOnly).GetString(), typed));
}

void AfxNoteRefused(CWnd* pWnd, CPoint ptBelow, const CString& strNote) {
  ShowNote(pWnd ? pWnd->GetWidget() : nullptr, QPoint(ptBelow.x, ptBelow.y), strNote);
}

// A date or time picker that takes a whole date or time typed as it is
// shown ("22:58:50", "2027-03-04"): typing over a selection of more than one
// section starts in the first section, and a separator typed right after the
// digits that filled a section (and so moved to the next one) moves no
// further. The toolkit's own editor kept the first section's old value and
// skipped a section at each separator.
template <class Picker>
class CTypedPicker : public Picker {
 public:
  using Picker::Picker;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    const QString typed = e->text();
    const bool bTyped =
        !typed.isEmpty() && typed.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!bTyped) {
      // Shift pressed for the separator (':' on most keyboards) is no key of
      // its own: the filled section still counts as just moved on from.
      if (!IsModifierKey(e->key())) m_bMovedOn = false;
      Picker::keyPressEvent(e);
      return;
    }
    const QChar ch = typed.at(0);
    QLineEdit* line = this->lineEdit();
    if (!ch.isDigit()) {
      const bool bMovedOn = std::exchange(m_bMovedOn, false);
      if (bMovedOn && !ch.isLetter()) {
        e->accept();
        return;
      }
      // A separator moves on to the next section; one past the last, or a
      // letter, is refused with a note.
      const int nSection = this->currentSectionIndex();
      const QString before = line->text();
      Picker::keyPressEvent(e);
      if (this->currentSectionIndex() == nSection && line->text() == before)
        AfxNoteRefusedKey(this, ch.isLetter(), ch.unicode());
      return;
    }
    if (line->hasSelectedText() && line->selectedText().size() > this->sectionText(this->currentSection()).size()) {
      this->setCurrentSectionIndex(0);
      this->setSelectedSection(this->sectionAt(0));
    }
    const int nSection = this->currentSectionIndex();
    const QString before = line->text();
    Picker::keyPressEvent(e);
    m_bMovedOn = this->currentSectionIndex() != nSection;
    // A digit no section takes (past the last one) is refused with a note.
    if (!m_bMovedOn && line->text() == before) AfxNoteRefusedKey(this, FALSE, ch.unicode());
  }
  void focusInEvent(QFocusEvent* e) override {
    m_bMovedOn = false;
    Picker::focusInEvent(e);
  }

 private:
  bool m_bMovedOn = false;
};

BOOL CDateTimeCtrl::CreateInPlaceOf(CWnd* pDialog, int nPlaceholder, std::function<void()> onChange,
                                    BOOL bTimeFormat) {
  QWidget* place = InPlaceTarget(pDialog, nPlaceholder);
  if (!place) return FALSE;
  m_bTimeFormat = bTimeFormat;
  if (bTimeFormat) {
    m_pEdit = new CTypedPicker<QTimeEdit>(place->parentWidget());
    m_pEdit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_pEdit->setObjectName(QStringLiteral("timePicker"));
  } else {
    m_pEdit = new CTypedPicker<QDateEdit>(place->parentWidget());
    m_pEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_pEdit->setCalendarPopup(true);
    m_pEdit->setObjectName(QStringLiteral("datePicker"));
  }
  ShowInPlaceOf(m_pEdit, place);
  QObject::connect(m_pEdit, &QDateTimeEdit::dateTimeChanged, m_pEdit, [f = std::move(onChange)](const QDateTime&) {
    if (f) f();
  });
  return TRUE;
}

void CDateTimeCtrl::SetTime(const SYSTEMTIME& st) {
  if (!m_pEdit) return;
  m_wMilliseconds = st.wMilliseconds < 1000 ? st.wMilliseconds : 0;
  if (m_bTimeFormat) m_pEdit->setTime(QTime(st.wHour, st.wMinute, st.wSecond));
  else m_pEdit->setDate(QDate(st.wYear, st.wMonth, st.wDay));
}

void CDateTimeCtrl::GetTime(SYSTEMTIME& st) const {
  if (!m_pEdit) return;
  st.wMilliseconds = m_wMilliseconds;
  if (m_bTimeFormat) {
    const QTime t = m_pEdit->time();
    st.wHour = static_cast<WORD>(t.hour());
    st.wMinute = static_cast<WORD>(t.minute());
    st.wSecond = static_cast<WORD>(t.second());
    return;
  }
  const QDate d = m_pEdit->date();
  st.wYear = static_cast<WORD>(d.year());
  st.wMonth = static_cast<WORD>(d.month());
  st.wDay = static_cast<WORD>(d.day());
  st.wDayOfWeek = static_cast<WORD>(d.dayOfWeek() % 7);
}

void CDateTimeCtrl::SetRange(const SYSTEMTIME& lower, const SYSTEMTIME& upper) {
  if (m_pEdit)
    m_pEdit->setDateRange(QDate(lower.wYear, lower.wMonth, lower.wDay), QDate(upper.wYear, upper.wMonth, upper.wDay));
}

BOOL CSliderCtrl::CreateInPlaceOf(CWnd* pDialog, int nPlaceholder) {
  QWidget* place = InPlaceTarget(pDialog, nPlaceholder);
  if (!place) return FALSE;
  m_pSlider = new QSlider(Qt::Horizontal, place->parentWidget());
  m_pSlider->setObjectName(QStringLiteral("trackbar"));
  m_pSlider->setTickPosition(QSlider::NoTicks);
  ShowInPlaceOf(m_pSlider, place);
  HWND hPlace = pDialog->GetDlgItem(nPlaceholder)->m_hWnd;
  HWND hDialog = pDialog->m_hWnd;
  QObject::connect(m_pSlider, &QSlider::actionTriggered, m_pSlider, [this, hPlace, hDialog](int) {
    // The position the action moves to (valueChanged follows the action).
    CWnd* dlg = CWnd::FromHandle(hDialog);
    if (dlg)
      dlg->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, static_cast<WORD>(m_pSlider->sliderPosition())),
                       reinterpret_cast<LPARAM>(CWnd::FromHandle(hPlace)));
  });
  return TRUE;
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL) {
  if (m_pSlider) m_pSlider->setRange(nMin, nMax);
}
int CSliderCtrl::GetRangeMin() const { return m_pSlider ? m_pSlider->minimum() : 0; }
int CSliderCtrl::GetRangeMax() const { return m_pSlider ? m_pSlider->maximum() : 0; }
void CSliderCtrl::SetPos(int nPos) {
  if (m_pSlider) m_pSlider->setValue(nPos);
}
int CSliderCtrl::GetPos() const { return m_pSlider ? m_pSlider->sliderPosition() : 0; }
void CSliderCtrl::SetLineSize(int nSize) {
  if (m_pSlider) m_pSlider->setSingleStep(nSize);
}
void CSliderCtrl::SetPageSize(int nSize) {
  if (m_pSlider) m_pSlider->setPageStep(nSize);
}
int CSliderCtrl::GetPageSize() const { return m_pSlider ? m_pSlider->pageStep() : 0; }

int GetSystemMetrics(int nIndex) {
  int cx = 0, cy = 0;
  switch (nIndex) {
    case SM_CXSCREEN: GetDisplaySize(&cx, &cy); return cx;
    case SM_CYSCREEN: GetDisplaySize(&cx, &cy); return cy;
    case SM_CXVSCROLL: return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    default: return 0;
  }
}

void GetDisplaySize(int* cx, int* cy) {
  QScreen* screen = QGuiApplication::primaryScreen();
  *cx = screen ? screen->geometry().width() : 0;
  *cy = screen ? screen->geometry().height() : 0;
}
