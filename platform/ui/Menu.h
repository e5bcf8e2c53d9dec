// CMenu: a menu bar or popup menu as a tree of items, addressed by position
// or by command like a Windows menu. The frame shows it in a QMenuBar and
// pops up QMenus built from it; every change is shown at the next idle time
// or DrawMenuBar.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Resource.h"

class CWnd;
class QMenu;
class QMenuBar;
class QWidget;

constexpr UINT TPM_LEFTALIGN = 0, TPM_CENTERALIGN = 4, TPM_RIGHTALIGN = 8, TPM_LEFTBUTTON = 0,
               TPM_RIGHTBUTTON = 2, TPM_RETURNCMD = 0x100, TPM_NONOTIFY = 0x80;

class CMenu : public CObject {
 public:
  struct Item {
    CString text;
    UINT id = 0;
    UINT flags = 0;
    std::unique_ptr<CMenu> popup;
  };

  CMenu() = default;
  ~CMenu() override = default;
  CMenu(const CMenu& other);
  CMenu& operator=(const CMenu& other);

  HMENU GetSafeHmenu() const { return reinterpret_cast<HMENU>(const_cast<CMenu*>(this)); }
  static CMenu* FromHandle(HMENU h) { return reinterpret_cast<CMenu*>(h); }
  BOOL LoadMenu(UINT nID);
  BOOL LoadTemplate(const CMenuTemplateItem& bar);
  BOOL CreateMenu() { m_items.clear(); m_bCreated = TRUE; Touch(); return TRUE; }
  BOOL CreatePopupMenu() { return CreateMenu(); }
  BOOL DestroyMenu() { m_items.clear(); m_bCreated = FALSE; Touch(); return TRUE; }
  BOOL IsCreated() const { return m_bCreated; }

  int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
  // The command of the item at nPos; -1 (as UINT) for a popup, 0 for a separator.
  UINT GetMenuItemID(int nPos) const;
  UINT GetMenuState(UINT nIDOrPos, UINT nFlags) const;
  int GetMenuString(UINT nIDOrPos, CString& text, UINT nFlags) const;
  CMenu* GetSubMenu(int nPos) const;

  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const char16_t* text = nullptr);
  BOOL InsertMenu(UINT nPosOrId, UINT nFlags, UINT_PTR nIDNewItem = 0, const char16_t* text = nullptr);
  BOOL ModifyMenu(UINT nPosOrId, UINT nFlags, UINT_PTR nIDNewItem = 0, const char16_t* text = nullptr);
  BOOL RemoveMenu(UINT nPosOrId, UINT nFlags);
  BOOL DeleteMenu(UINT nPosOrId, UINT nFlags) { return RemoveMenu(nPosOrId, nFlags); }
  UINT EnableMenuItem(UINT nIDOrPos, UINT nEnable);
  UINT CheckMenuItem(UINT nIDOrPos, UINT nCheck);
  // Shows the popup at a screen point; the chosen command goes to pOwner as
  // WM_COMMAND, or is returned with TPM_RETURNCMD (0 when none was chosen).
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pOwner, const RECT* = nullptr);

  const std::vector<Item>& Items() const { return m_items; }
  // Finds an item by command, in popups too; returns its menu and position.
  BOOL FindCommand(UINT nID, CMenu** ppMenu, int* pPos) const;
  // Increases whenever any menu changes.
  static unsigned Revision();
  static void Touch();

  // Qt side: fills a QMenu with this menu's items; commands go to pOwner
  // after its update handlers ran (disabled items are greyed).
  void FillQMenu(QMenu* menu, CWnd* pOwner) const;
  // A Qt popup whose owner-drawn items pDrawOwner paints (WM_DRAWITEM).
  static QMenu* NewQMenu(CWnd* pDrawOwner, QWidget* parent);
  void FillMenuBar(QMenuBar* bar, CWnd* pOwner, int firstPos = 0) const;

 private:
  Item* Locate(UINT nPosOrId, UINT nFlags, CMenu** owner = nullptr, int* pos = nullptr);
  const Item* Locate(UINT nPosOrId, UINT nFlags) const {
    return const_cast<CMenu*>(this)->Locate(nPosOrId, nFlags);
  }
  static Item MakeItem(UINT nFlags, UINT_PTR nIDNewItem, const char16_t* text);
  std::vector<Item> m_items;
  BOOL m_bCreated = FALSE;
};
