// Resources: dialogs (in dialog units), menus, accelerators, tool bars and
// string tables, written in a subset of the Windows resource script syntax
// (see platform/README.md) and loaded from text at start.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ui/WinDef.h"

// Control styles the dialog templates use.
constexpr DWORD ES_LEFT = 0, ES_CENTER = 1, ES_RIGHT = 2, ES_MULTILINE = 4, ES_UPPERCASE = 8, ES_PASSWORD = 0x20,
                ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80, ES_READONLY = 0x800, ES_WANTRETURN = 0x1000,
                ES_NUMBER = 0x2000;
constexpr DWORD CBS_SIMPLE = 1, CBS_DROPDOWN = 2, CBS_DROPDOWNLIST = 3, CBS_SORT = 0x100;
constexpr DWORD LBS_NOTIFY = 1, LBS_SORT = 2, LBS_MULTIPLESEL = 8, LBS_EXTENDEDSEL = 0x800;
constexpr DWORD BS_PUSHBUTTON = 0, BS_DEFPUSHBUTTON = 1, BS_CHECKBOX = 2, BS_AUTOCHECKBOX = 3,
                BS_RADIOBUTTON = 4, BS_3STATE = 5, BS_AUTO3STATE = 6, BS_GROUPBOX = 7, BS_AUTORADIOBUTTON = 9,
                BS_OWNERDRAW = 0xB, BS_TYPEMASK = 0xF, BS_ICON = 0x40, BS_BITMAP = 0x80, BS_CENTER = 0x300,
                BS_VCENTER = 0xC00, BS_PUSHLIKE = 0x1000,
                BS_FLAT = 0x8000;
constexpr DWORD SS_LEFT = 0, SS_CENTER = 1, SS_RIGHT = 2, SS_ICON = 3, SS_BLACKRECT = 4, SS_ETCHEDHORZ = 0x10,
                SS_SUNKEN = 0x1000, SS_TYPEMASK = 0x1F, SS_LEFTNOWORDWRAP = 0xC, SS_CENTERIMAGE = 0x200;

struct CDlgItemTemplate {
  CString cls;     // "STATIC", "BUTTON", "EDIT", "COMBOBOX", "LISTBOX", or a registered class name
  CString text;
  UINT id = 0;
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;   // dialog units
};

struct CDlgTemplate {
  UINT id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;   // dialog units
  DWORD style = 0;
  CString caption;
  int fontSize = 8;
  CString fontFace = u"MS Sans Serif";
  std::vector<CDlgItemTemplate> items;
};

constexpr UINT MF_STRING = 0, MF_BYCOMMAND = 0, MF_GRAYED = 1, MF_DISABLED = 2, MF_CHECKED = 8, MF_POPUP = 0x10,
               MF_OWNERDRAW = 0x100, MF_BYPOSITION = 0x400, MF_SEPARATOR = 0x800, MF_ENABLED = 0, MF_UNCHECKED = 0;

struct CMenuTemplateItem {
  CString text;
  UINT id = 0;
  UINT flags = 0;   // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED
  std::vector<CMenuTemplateItem> children;
};

constexpr BYTE FVIRTKEY = 1, FSHIFT = 4, FCONTROL = 8, FALT = 16;
struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

struct CToolBarTemplate {
  int cx = 16, cy = 15;
  std::vector<UINT> buttons;   // ID_SEPARATOR for separators
};

class CResources {
 public:
  // Parses one script; returns FALSE with a "line N: ..." message on a syntax error.
  BOOL LoadScript(const std::string& utf8, CString* error = nullptr);
  void Clear();

  // Strings: the default table, or a language's table ("zh_CN").
  BOOL LoadString(UINT id, CString& out, const char* language = nullptr) const;
  const std::map<UINT, CString>& StringTable(const char* language = nullptr) const;
  // Pairs of a text block (MENUTEXTS): English caption -> translated caption.
  const std::map<CString, CString>& TextPairs(const char* language) const;
  // A dialog's own text of a key (a DIALOGTEXTS block of that dialog), for a
  // key whose text in that dialog differs from the language's string table.
  BOOL LoadDialogText(UINT dialog, UINT id, CString& out, const char* language) const;
  // Every string or dialog text that a script defined once more (one line
  // each): the later text replaced the earlier one.
  const std::vector<std::string>& Redefinitions() const { return m_redefinitions; }
  void NoteRedefinition(std::string what) { m_redefinitions.push_back(std::move(what)); }
  // A dialog's template, read from its script when first asked for; null
  // when there is none or its script is wrong (said on the error output).
  const CDlgTemplate* FindDialog(UINT id) const;
  std::vector<UINT> DialogIds() const;                // every dialog, in order
  const CMenuTemplateItem* FindMenu(UINT id) const;   // the menu bar: its children are the popups
  std::vector<UINT> MenuIds() const;                  // every menu, in order
  const std::vector<ACCEL>* FindAccelerators(UINT id) const;
  const CToolBarTemplate* FindToolBar(UINT id) const;
  CString BitmapFile(UINT id) const;
  CString IconFile(UINT id) const;

 private:
  std::map<std::string, std::map<UINT, CString>> m_strings;
  std::map<std::string, std::map<CString, CString>> m_pairs;
  // language -> dialog -> key -> text
  std::map<std::string, std::map<UINT, std::map<UINT, CString>>> m_dialogTexts;
  std::vector<std::string> m_redefinitions;
  mutable std::map<UINT, CDlgTemplate> m_dialogs;
 public:
  struct DialogScript {
    std::string text;   // from the dialog's size to its END
    int line = 1;       // the line it begins on
  };

 private:
  // Dialogs not yet read.
  mutable std::map<UINT, DialogScript> m_dialogScripts;
  std::map<UINT, CMenuTemplateItem> m_menus;
  std::map<UINT, std::vector<ACCEL>> m_accels;
  std::map<UINT, CToolBarTemplate> m_toolbars;
  std::map<UINT, CString> m_bitmaps;
  std::map<UINT, CString> m_icons;
};

CResources& AfxGetResources();
// The default string table's text; empty when the id has none.
CString AfxLoadString(UINT id);
// The text of string id in the interface's language, for what a user reads
// (a message box, a refusal): what the program's source of interface texts
// gives (AfxSetUiStringSource), else the default table's text.
CString AfxLoadUiString(UINT id);
// The framework's own texts, which the program's string tables hold in
// both languages.
constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF00F;            // "Save changes to %1?"
constexpr UINT AFX_IDP_FAILED_TO_START_PRINT = 0xF108;  // "Failed to start the print job."
// Installs the program's source of interface texts (nullptr: none).
void AfxSetUiStringSource(CString (*source)(UINT id));
BOOL LoadResString(CString& out, UINT id);
