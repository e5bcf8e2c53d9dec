// The Chinese user interface: the two text tables and the menu and dialog
// re-captioning that uses them. In English mode the tables stay empty.
#pragma once

#include "platform/ui/Afx.h"
#include "shell/core/AppGlobals.h"

// English popup caption -> Chinese caption.
extern CMap<CString, const CString&, CString, const CString&> g_mapChineseMenuText;
// Command, control or text id -> Chinese text.
extern CMap<WORD, WORD, CString, const CString&> g_mapChineseText;

// Fills both tables from the Chinese resource texts.
void InitChineseStringTables();
// The Chinese text of a key, or the given English text when there is none.
CString ChineseTextOr(WORD key, const CString& english);
// String nId of the program's own in the interface language: its Chinese
// text in the Chinese interface where the tables hold one, else the English.
// The program's source of interface texts (AfxSetUiStringSource): what
// AfxLoadUiString and AfxMessageBox(nId) give.
CString UiString(UINT nId);
// The Chinese text of a key in one dialog or page: the dialog's own text of
// that key where its template has one (a key that names another text in
// other dialogs), else the table's. FALSE when neither has the key.
BOOL LookupChineseText(const CWnd* pDialog, WORD key, CString& zh);
// Which menu TranslateMenus re-captions.
enum class MenuKind { Start, Document };
// Re-captions the popups (positions offset..) and the items of a menu.
void TranslateMenu(CMenu* menu, MenuKind kind, int offset);
// Replaces the texts of a dialog's controls that have a Chinese text.
void TranslateDialogTexts(CWnd* dlg);
// In the Chinese interface, gives a dialog that keeps all its texts in a
// table of its own (a DIALOGTEXTS block: key 0 its title, else a control's
// id) those texts, and its OK, Cancel and Help buttons the shared table's.
void TranslateOwnDialogTexts(CDialog* dlg);
