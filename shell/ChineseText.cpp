/*
 * Keeps two Chinese lookup tables, one by English caption and one by numeric id, and applies them
 * to menus and dialogs. InitChineseStringTables fills them and has to run before the rest can find
 * anything there; a missing entry gives the English text or leaves the caption alone. A dialog can
 * also have texts of its own, which go before the shared ones. TranslateDialogTexts walks the ids
 * of the shared table, TranslateOwnDialogTexts the controls of the template.
 */
#include "shell/ChineseText.h"

CMap<CString, const CString&, CString, const CString&> g_mapChineseMenuText;
CMap<WORD, WORD, CString, const CString&> g_mapChineseText;

void InitChineseStringTables() {
  g_mapChineseMenuText.RemoveAll();
  g_mapChineseText.RemoveAll();
  for (const auto& [en, zh] : AfxGetResources().TextPairs("zh_CN")) g_mapChineseMenuText.SetAt(en, zh);
  for (const auto& [id, zh] : AfxGetResources().StringTable("zh_CN")) g_mapChineseText.SetAt(static_cast<WORD>(id), zh);
}

CString ChineseTextOr(WORD key, const CString& english) {
  CString zh;
  // A key that is present with an empty text gives that empty text, not the English one.
  return g_mapChineseText.Lookup(key, zh) ? zh : english;
}

CString UiString(UINT nId) {
  const CString english = AfxLoadString(nId);
  return g_nUILanguage == UI_LANGUAGE_CHINESE ? ChineseTextOr(static_cast<WORD>(nId), english) : english;
}

BOOL LookupChineseText(const CWnd* pDialog, WORD key, CString& zh) {
  // Own texts need the Chinese interface and a dialog made from a template; any other window goes
  // straight to the shared table.
  if (g_nUILanguage == UI_LANGUAGE_CHINESE)
    if (const auto* d = dynamic_cast<const CDialog*>(pDialog); d && d->GetTemplateID())
      if (AfxGetResources().LoadDialogText(d->GetTemplateID(), key, zh, "zh_CN")) return TRUE;
  return g_mapChineseText.Lookup(key, zh);
}

namespace {
const UINT kStartItems[] = {57600, 32824, 57601, 57665, 59392, 59393, 32806, 32798,
                            32815, 32820, 32830, 32773, 32852, 32834, 57667, 57664};
const UINT kDocumentItems[] = {57600, 32824, 57601, 57665, 57602, 57603, 57604, 57607, 57609, 57605, 32835,
                               32779, 57643, 57644, 57635, 57634, 57637, 57632, 57642, 32829, 32709, 59392,
                               59393, 59580, 32817, 32806, 32798, 32815, 32820, 32830, 32807, 32802, 32773,
                               32852, 32795, 32818, 32834, 32819, 57650, 57651, 57667, 57664};

// Popups are found by position and translated by their present English caption.
void RecaptionPopup(CMenu* menu, int pos) {
  CString caption, zh;
  menu->GetMenuString(static_cast<UINT>(pos), caption, MF_BYPOSITION);
  if (g_mapChineseMenuText.Lookup(caption, zh)) menu->ModifyMenu(static_cast<UINT>(pos), MF_BYPOSITION, 0, zh);
}
}  // namespace

void TranslateMenu(CMenu* menu, MenuKind kind, int offset) {
  if (!menu) return;
  // With offset 1 a document menu covers positions 1 to 7, while the start menu ends at position 4
  // whatever the offset.
  int last = kind == MenuKind::Start ? 4 : offset + 6;
  for (int pos = offset; pos <= last && pos < menu->GetMenuItemCount(); ++pos) RecaptionPopup(menu, pos);
  // "New" in the first popup, "Transfer" in the Tools popup.
  if (CMenu* file = menu->GetSubMenu(offset)) RecaptionPopup(file, 0);
  if (CMenu* tools = menu->GetSubMenu(offset + (kind == MenuKind::Start ? 2 : 3))) RecaptionPopup(tools, 0);
  auto items = kind == MenuKind::Start ? std::vector<UINT>(std::begin(kStartItems), std::end(kStartItems))
                                       : std::vector<UINT>(std::begin(kDocumentItems), std::end(kDocumentItems));
  for (UINT id : items) {
    CString zh;
    // The id is passed again as the new id, so that the item keeps its command.
    if (g_mapChineseText.Lookup(static_cast<WORD>(id), zh)) menu->ModifyMenu(id, MF_BYCOMMAND | MF_STRING, id, zh);
  }
}

void TranslateDialogTexts(CWnd* dlg) {
  if (!dlg || !dlg->m_hWnd || g_nUILanguage != UI_LANGUAGE_CHINESE) return;
  for (const auto& [id, zh] : AfxGetResources().StringTable("zh_CN")) {
    CString text;
    // A control whose id is only in the dialog's own table is not reached by this loop;
    // TranslateOwnDialogTexts covers that case.
    if (!LookupChineseText(dlg, static_cast<WORD>(id), text)) continue;
    if (CWnd* c = dlg->GetDlgItem(static_cast<int>(id))) c->SetWindowText(text);
  }
}

void TranslateOwnDialogTexts(CDialog* dlg) {
  if (!dlg || !dlg->m_hWnd || g_nUILanguage != UI_LANGUAGE_CHINESE) return;
  const UINT tid = dlg->GetTemplateID();
  CString zh;
  if (AfxGetResources().LoadDialogText(tid, 0, zh, "zh_CN")) dlg->SetWindowText(zh);
  const CDlgTemplate* t = AfxGetResources().FindDialog(tid);
  if (!t) return;
  for (const CDlgItemTemplate& item : t->items) {
    const BOOL own = AfxGetResources().LoadDialogText(tid, item.id, zh, "zh_CN");
    // The shared table serves only these three buttons, since another id may mean a different text
    // there.
    const BOOL standard = !own && (item.id == IDOK || item.id == IDCANCEL || item.id == IDHELP) &&
                          g_mapChineseText.Lookup(static_cast<WORD>(item.id), zh);
    if (own || standard)
      if (CWnd* c = dlg->GetDlgItem(static_cast<int>(item.id))) c->SetWindowText(zh);
  }
}
