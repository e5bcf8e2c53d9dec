// Options: the view's wire and background colours.
#include "controls/HColorDialog.h"
#include "editor/FenraView.h"

namespace {
// Runs the chooser on one colour; TRUE when the user chose (OK).
BOOL ChooseColor(UINT nCaption, COLORREF& color) {
  CHColorDialog dlg(AfxLoadUiString(nCaption), color, 0, nullptr);
  if (dlg.DoModal() != IDOK) return FALSE;
  color = dlg.GetColor();
  return TRUE;
}
}  // namespace

void CFenraView::OnSetWireColor() {
  if (ChooseColor(305, m_crWire)) Invalidate(FALSE);
}

void CFenraView::OnSetBackgroundColor() {
  if (ChooseColor(303, m_crBackground)) Invalidate(FALSE);
}
