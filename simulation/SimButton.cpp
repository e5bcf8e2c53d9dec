#include "simulation/SimButton.h"

#include <QtWidgets/QAbstractButton>

#include "platform/ui/QtBridge.h"

void CSimImageButton::SetImage(UINT nIcon) {
  m_nUserValue = nIcon;
  auto* b = qobject_cast<QAbstractButton*>(GetWidget());
  if (!b) return;
  HICON h = AfxGetApp() ? AfxGetApp()->LoadIcon(nIcon) : nullptr;
  if (CIconRec* rec = IconRecOf(h)) {
    b->setIcon(QIcon(QPixmap::fromImage(rec->image)));
    b->setIconSize(rec->image.size());
  }
  b->update();
}

void CSimImageButton::SetDown(BOOL bDown) {
  m_bDown = bDown;
  if (auto* b = qobject_cast<QAbstractButton*>(GetWidget())) b->setDown(bDown);
}

void CSimImageButton::SetTooltipText(const char16_t* text) {
  if (QWidget* w = GetWidget(); w && text) w->setToolTip(ToQ(text));
}
