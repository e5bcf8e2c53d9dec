/*
 * Shows Qt's colour and font choosers as the windows of CDialog objects that have no template.
 * CreateFromTemplate stores the parent and creates the window directly, and CreateWidget then
 * builds the chooser from the values in m_cc or m_cf and m_lf. The chooser's buttons come back as
 * WM_COMMAND messages to the owning dialog, so OnOK reads the choice from the still existing
 * chooser, stores it and then lets CDialog end the run. A cancelled run leaves the stored result
 * as it was.
 */
#include "platform/ui/CommonDialogs.h"

#include <QtWidgets/QColorDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QPushButton>
#include <cmath>

#include "platform/ui/PropSheet.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WinApp.h"

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CDialog)

namespace {

// The chooser's OK and Cancel (and Escape, Enter, closing) become the
// dialog's IDOK and IDCANCEL commands, as a template dialog's do.
template <class Base>
class CQtChooser : public Base {
 public:
  CQtChooser(QWidget* parent, CDialog* owner) : Base(parent), m_owner(owner) {
    // The platform's own chooser would bypass the accept and reject overrides and have no Qt
    // button box to extend.
    this->setOption(Base::DontUseNativeDialog, true);
  }
  // The base accept is left out on purpose: the chooser stays open until the dialog's OnOK reaches
  // EndDialog, which closes it through done().
  void accept() override {
    if (IsLiveWnd(m_owner)) m_owner->SendMessage(WM_COMMAND, IDOK, 0);
  }
  void reject() override {
    if (IsLiveWnd(m_owner)) m_owner->SendMessage(WM_COMMAND, IDCANCEL, 0);
  }
  // A Help button in the chooser's own button row; it sends IDHELP to the dialog.
  void AddHelpButton() {
    if (auto* box = this->template findChild<QDialogButtonBox*>()) {
      QPushButton* help = box->addButton(QDialogButtonBox::Help);
      // The same property under which template controls carry their id; HasHelpButton asks for
      // this id.
      help->setProperty("fenraCtrlId", static_cast<int>(IDHELP));
      QObject::connect(help, &QPushButton::clicked, this, [this] {
        if (IsLiveWnd(m_owner)) m_owner->SendMessage(WM_COMMAND, IDHELP, 0);
      });
    }
  }
  CDialog* m_owner;
};
using CQtColorChooser = CQtChooser<QColorDialog>;
using CQtFontChooser = CQtChooser<QFontDialog>;

QWidget* ParentWidgetOf(CWnd* pParent) {
  if (pParent && pParent->m_hWnd) return pParent->GetWidget()->window();
  return AfxGetMainWidget();
}

// LOGFONT heights are pixels at 96 dots per inch; the chooser speaks points.
double PointsOf(const LOGFONT& lf) {
  // Goes through CFont so that the height is turned into pixels in one place. A font of 16 pixels
  // gives 16 * 72 / 96 = 12 points.
  CFont f;
  f.CreateFontIndirect(&lf);
  return f.GetQFont().pixelSize() * 72.0 / 96.0;
}

}  // namespace

// --- CColorDialog ---------------------------------------------------------------------

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CDialog(0, pParentWnd) {
  m_cc.Flags = dwFlags;
  // Black is 0 and so leaves the flag unset, but CreateWidget shows rgbResult whatever the flag
  // says.
  if (clrInit) m_cc.Flags |= CC_RGBINIT;
  m_cc.rgbResult = clrInit;
}

BOOL CColorDialog::CreateFromTemplate(CWnd* pParent, bool modal) {
  m_bModal = modal;
  // Must be set before CreateEx, because CreateWidget ignores its own parent argument and reads
  // this one.
  m_pRunParent = pParent;
  return CWnd::CreateEx(0, nullptr, nullptr, 0, RECT{0, 0, 0, 0}, nullptr, 0);
}

QWidget* CColorDialog::CreateWidget(QWidget*, const CREATESTRUCT&) {
  auto* d = new CQtColorChooser(ParentWidgetOf(m_pRunParent), this);
  d->setCurrentColor(ToQColor(m_cc.rgbResult));
  // Qt keeps the custom colours once for the whole process, so the caller's array is loaded before
  // the run and written back in OnOK.
  if (m_cc.lpCustColors)
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i)
      QColorDialog::setCustomColor(i, ToQColor(m_cc.lpCustColors[i]));
  if (m_cc.Flags & CC_SHOWHELP) d->AddHelpButton();
  return d;
}

void CColorDialog::SetCurrentColor(COLORREF clr) {
  if (auto* d = qobject_cast<QColorDialog*>(GetWidget())) d->setCurrentColor(ToQColor(clr));
}

COLORREF CColorDialog::GetCurrentColor() const {
  auto* d = qobject_cast<QColorDialog*>(GetWidget());
  return d ? FromQColor(d->currentColor()) : m_cc.rgbResult;
}

BOOL CColorDialog::HasHelpButton() const { return GetDlgItem(IDHELP) != nullptr; }

void CColorDialog::OnOK() {
  m_cc.rgbResult = GetCurrentColor();
  if (m_cc.lpCustColors)
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i)
      m_cc.lpCustColors[i] = FromQColor(QColorDialog::customColor(i));
  CDialog::OnOK();
}

// --- CFontDialog ----------------------------------------------------------------------

CFontDialog::CFontDialog(LOGFONT* lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd) : CDialog(0, pParentWnd) {
  m_cf.Flags = dwFlags;
  // The caller's LOGFONT receives the choice on OK (m_lf too).
  m_cf.lpLogFont = lplfInitial ? lplfInitial : &m_lf;
  if (lplfInitial) {
    m_lf = *lplfInitial;
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  } else {
    CFont f;
    f.CreatePointFont(80, u"MS Sans Serif");
    f.GetLogFont(&m_lf);
  }
  // Kept in tenths of a point: 16 pixels are 12 points, stored as 120.
  m_cf.iPointSize = static_cast<int>(std::lround(PointsOf(m_lf) * 10));
}

BOOL CFontDialog::CreateFromTemplate(CWnd* pParent, bool modal) {
  m_bModal = modal;
  m_pRunParent = pParent;
  // Each run starts from the last accepted colour, so a colour picked in a cancelled run is
  // dropped.
  m_crCurrent = m_cf.rgbColors;
  return CWnd::CreateEx(0, nullptr, nullptr, 0, RECT{0, 0, 0, 0}, nullptr, 0);
}

QWidget* CFontDialog::CreateWidget(QWidget*, const CREATESTRUCT&) {
  auto* d = new CQtFontChooser(ParentWidgetOf(m_pRunParent), this);
  CFont f;
  f.CreateFontIndirect(&m_lf);
  QFont font = f.GetQFont();
  font.setPointSizeF(PointsOf(m_lf));
  d->setCurrentFont(font);
  if (m_cf.Flags & CF_EFFECTS) {
    // The text colour: a button beside OK and Cancel that opens the colour chooser
    // and shows the colour chosen.
    if (auto* box = d->findChild<QDialogButtonBox*>()) {
      QPushButton* color = box->addButton(QStringLiteral("Color..."), QDialogButtonBox::ActionRole);
      color->setProperty("fenraCtrlId", 0x473);
      auto show = [this, color] {
        QPixmap swatch(16, 16);
        swatch.fill(ToQColor(m_crCurrent));
        color->setIcon(QIcon(swatch));
      };
      show();
      QObject::connect(color, &QPushButton::clicked, d, [this, show] {
        // Cancelling the nested chooser leaves m_crCurrent alone; the picked colour reaches m_cf
        // in OnOK.
        CColorDialog pick(m_crCurrent, CC_FULLOPEN, this);
        if (pick.DoModal() == IDOK) m_crCurrent = pick.GetColor();
        show();
      });
      d->setProperty("fenraColorButton", QVariant::fromValue<QObject*>(color));
    }
  }
  if (m_cf.Flags & CF_SHOWHELP) d->AddHelpButton();
  return d;
}

void CFontDialog::SetCurrentFont(const LOGFONT& lf) {
  auto* d = qobject_cast<QFontDialog*>(GetWidget());
  if (!d) return;
  CFont f;
  f.CreateFontIndirect(&lf);
  QFont font = f.GetQFont();
  font.setPointSizeF(PointsOf(lf));
  d->setCurrentFont(font);
}

void CFontDialog::SetCurrentColor(COLORREF clr) { m_crCurrent = clr; }

void CFontDialog::GetCurrentFont(LOGFONT* lplf) const {
  if (!lplf) return;
  auto* d = qobject_cast<QFontDialog*>(GetWidget());
  if (!d) {
    *lplf = m_lf;
    return;
  }
  const QFont font = d->currentFont();
  // Starting from m_lf carries over the fields that the chooser does not offer.
  LOGFONT lf = m_lf;
  // The face keeps its name when the chooser shows the family it stands for.
  CFont initial;
  initial.CreateFontIndirect(&m_lf);
  QString family = font.family();
  CString face = family.compare(initial.GetQFont().family(), Qt::CaseInsensitive) == 0 ? CString(m_lf.lfFaceName)
                                                                                      : FromQ(family);
  int n = 0;
  // Copies at most 31 characters, which leaves room for the terminating zero.
  for (; n < face.GetLength() && n < 31; ++n) lf.lfFaceName[n] = face[n];
  lf.lfFaceName[n] = 0;
  // Qt reports a point size of -1 for a font set in pixels, so that case is converted from the
  // pixel size.
  double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
  // A negative height means character height without internal leading, as LOGFONT defines it: 12
  // points become -16.
  lf.lfHeight = -static_cast<LONG>(std::lround(points * 96.0 / 72.0));
  lf.lfWidth = 0;
  lf.lfWeight = font.weight() >= QFont::DemiBold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.italic();
  if (m_cf.Flags & CF_EFFECTS) {
    lf.lfUnderline = font.underline();
    lf.lfStrikeOut = font.strikeOut();
  }
  *lplf = lf;
}

void CFontDialog::OnOK() {
  LOGFONT lf;
  GetCurrentFont(&lf);
  m_lf = lf;
  *m_cf.lpLogFont = lf;
  // Computed after m_lf has taken the new font, as it is derived from m_lf.
  m_cf.iPointSize = static_cast<int>(std::lround(PointsOf(m_lf) * 10));
  if (m_cf.Flags & CF_EFFECTS) m_cf.rgbColors = m_crCurrent;
  CDialog::OnOK();
}
