#include "platform/ui/Menu.h"

#include <algorithm>

#include <QtGui/QAction>
#include <QtGui/QFontMetrics>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>

#include "platform/ui/CommandPictures.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WinApp.h"

namespace {
unsigned g_revision = 1;

// A menu text's "&x" marks the mnemonic as in Qt; "\t" separates the shortcut label.
QString MenuText(const CString& s) { return ToQ(s); }

class CMenuCmdUI : public CCmdUI {
 public:
  explicit CMenuCmdUI(QAction* a) : m_action(a) {}
  void Enable(BOOL on) override { CCmdUI::Enable(on); m_action->setEnabled(on); }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    m_action->setCheckable(check != 0 || m_action->isCheckable());
    m_action->setChecked(check != 0);
  }
  void SetText(const char16_t* text) override { m_action->setText(ToQ(text)); }
  QAction* m_action;
};

constexpr const char* kOwnerDrawn = "fenraOwnerDrawn";

// A popup whose owner-drawn items (MF_OWNERDRAW) its owner window measures
// (WM_MEASUREITEM: the menu is as wide as the widest answer needs) and paints:
// each such item's rectangle goes to the owner as WM_DRAWITEM (ODT_MENU, the
// command as item id, ODS_SELECTED while highlighted, ODS_GRAYED and
// ODS_DISABLED when disabled) after the menu painted it as a plain item, so
// an owner that draws nothing leaves the plain look.
class OwnerDrawMenu : public QMenu {
 public:
  OwnerDrawMenu(CWnd* pOwner, QWidget* parent) : QMenu(parent), m_pOwner(pOwner) {}

 // Asks the owner how wide an owner-drawn item is (WM_MEASUREITEM, preset
  // to the menu's measure of its text) and widens the menu to that.
  void Measure(QAction* a) {
    if (!m_pOwner || !IsLiveWnd(m_pOwner)) return;
    const QFontMetrics fm = fontMetrics();
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = a->data().toUInt();
    mis.itemWidth = static_cast<UINT>(fm.horizontalAdvance(a->text()));
    mis.itemHeight = static_cast<UINT>(fm.height());
    m_pOwner->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this) +
                             style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this));
    setMinimumWidth(std::max(minimumWidth(), static_cast<int>(mis.itemWidth) + margins));
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QMenu::paintEvent(e);
    if (!m_pOwner || !IsLiveWnd(m_pOwner)) return;
    QPainter painter(this);
    for (QAction* a : actions()) {
      if (!a->property(kOwnerDrawn).toBool()) continue;
      const QRect r = actionGeometry(a);
      if (!e->rect().intersects(r)) continue;
      painter.save();
      painter.setClipRect(r);
      CDC dc;
      dc.AttachPainter(&painter);
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_MENU;
      dis.itemID = a->data().toUInt();
      dis.itemAction = ODA_DRAWENTIRE;
      if (a == activeAction()) dis.itemState |= ODS_SELECTED;
      if (!a->isEnabled()) dis.itemState |= ODS_GRAYED | ODS_DISABLED;
      dis.hDC = &dc;
      dis.rcItem = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
      m_pOwner->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      dc.AttachPainter(nullptr);
      painter.restore();
    }
  }

 private:
  CWnd* m_pOwner;
};

// A command item: its text, picture and state, kept up to date through the
// owner's update handlers, and its command posted to the owner when chosen.
void AddCommandItem(QMenu* menu, const CString& text, UINT id, UINT flags, CWnd* pOwner) {
  QAction* a = menu->addAction(MenuText(text));
  a->setData(static_cast<uint>(id));
  if (QIcon picture = GetCommandPicture(id); !picture.isNull()) a->setIcon(picture);
  a->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
  if (flags & MF_OWNERDRAW) {
    a->setProperty(kOwnerDrawn, true);
    if (auto* od = dynamic_cast<OwnerDrawMenu*>(menu)) od->Measure(a);
  }
  if (flags & MF_CHECKED) { a->setCheckable(true); a->setChecked(true); }
  if (!pOwner) return;
  CMenuCmdUI ui(a);
  ui.m_nID = id;
  ui.DoUpdate(pOwner, TRUE);
  QObject::connect(a, &QAction::triggered, a, [pOwner, id] {
    if (IsLiveWnd(pOwner)) pOwner->PostMessage(WM_COMMAND, id, 0);
  });
  QObject::connect(a, &QAction::hovered, a, [pOwner, id] {
    if (IsLiveWnd(pOwner)) pOwner->SendMessage(WM_SETMESSAGESTRING, id, 0);
  });
}

// The recent-file item stands for the application's recent files, one item
// each ("&1 path", ...); with none it stays as the template has it.
bool AddRecentFiles(QMenu* menu, CWnd* pOwner) {
  CWinApp* app = AfxGetApp();
  CRecentFileList* files = app ? app->m_pRecentFileList : nullptr;
  if (!files || files->GetSize() == 0) return false;
  for (int i = 0; i < files->GetSize() && i <= static_cast<int>(ID_FILE_MRU_FILE16 - ID_FILE_MRU_FILE1); ++i)
    AddCommandItem(menu, files->GetDisplayName(i), ID_FILE_MRU_FILE1 + static_cast<UINT>(i), 0, pOwner);
  return true;
}
}  // namespace

unsigned CMenu::Revision() { return g_revision; }
void CMenu::Touch() { ++g_revision; }

CMenu::CMenu(const CMenu& other) { *this = other; }

CMenu& CMenu::operator=(const CMenu& other) {
  if (this == &other) return *this;
  m_items.clear();
  for (const Item& it : other.m_items) {
    Item c{it.text, it.id, it.flags, nullptr};
    if (it.popup) c.popup = std::make_unique<CMenu>(*it.popup);
    m_items.push_back(std::move(c));
  }
  m_bCreated = other.m_bCreated;
  Touch();
  return *this;
}

BOOL CMenu::LoadTemplate(const CMenuTemplateItem& bar) {
  m_items.clear();
  m_bCreated = TRUE;
  for (const CMenuTemplateItem& t : bar.children) {
    Item it{t.text, t.id, t.flags, nullptr};
    if (t.flags & MF_POPUP) {
      it.popup = std::make_unique<CMenu>();
      it.popup->LoadTemplate(t);
    }
    m_items.push_back(std::move(it));
  }
  Touch();
  return TRUE;
}

BOOL CMenu::LoadMenu(UINT nID) {
  const CMenuTemplateItem* t = AfxGetResources().FindMenu(nID);
  return t ? LoadTemplate(*t) : FALSE;
}

UINT CMenu::GetMenuItemID(int nPos) const {
  if (nPos < 0 || nPos >= GetMenuItemCount()) return static_cast<UINT>(-1);
  const Item& it = m_items[static_cast<size_t>(nPos)];
  if (it.popup) return static_cast<UINT>(-1);
  return (it.flags & MF_SEPARATOR) ? 0 : it.id;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
  if (nPos < 0 || nPos >= GetMenuItemCount()) return nullptr;
  return m_items[static_cast<size_t>(nPos)].popup.get();
}

BOOL CMenu::FindCommand(UINT nID, CMenu** ppMenu, int* pPos) const {
  for (size_t i = 0; i < m_items.size(); ++i) {
    const Item& it = m_items[i];
    if (!it.popup && !(it.flags & MF_SEPARATOR) && it.id == nID) {
      if (ppMenu) *ppMenu = const_cast<CMenu*>(this);
      if (pPos) *pPos = static_cast<int>(i);
      return TRUE;
    }
    if (it.popup && it.popup->FindCommand(nID, ppMenu, pPos)) return TRUE;
  }
  return FALSE;
}

CMenu::Item* CMenu::Locate(UINT nPosOrId, UINT nFlags, CMenu** owner, int* pos) {
  if (nFlags & MF_BYPOSITION) {
    if (nPosOrId >= m_items.size()) return nullptr;
    if (owner) *owner = this;
    if (pos) *pos = static_cast<int>(nPosOrId);
    return &m_items[nPosOrId];
  }
  CMenu* m = nullptr;
  int p = -1;
  if (!FindCommand(nPosOrId, &m, &p)) return nullptr;
  if (owner) *owner = m;
  if (pos) *pos = p;
  return &m->m_items[static_cast<size_t>(p)];
}

UINT CMenu::GetMenuState(UINT nIDOrPos, UINT nFlags) const {
  const Item* it = Locate(nIDOrPos, nFlags);
  return it ? it->flags : static_cast<UINT>(-1);
}

int CMenu::GetMenuString(UINT nIDOrPos, CString& text, UINT nFlags) const {
  const Item* it = Locate(nIDOrPos, nFlags);
  text = it ? it->text : CString();
  return text.GetLength();
}

CMenu::Item CMenu::MakeItem(UINT nFlags, UINT_PTR nIDNewItem, const char16_t* text) {
  Item it;
  it.flags = nFlags & ~MF_BYPOSITION;
  it.text = text ? CString(text) : CString();
  if (nFlags & MF_POPUP) {
    auto* src = reinterpret_cast<CMenu*>(nIDNewItem);
    it.popup = std::make_unique<CMenu>(src ? *src : CMenu());
  } else {
    it.id = static_cast<UINT>(nIDNewItem);
  }
  return it;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const char16_t* text) {
  m_items.push_back(MakeItem(nFlags, nIDNewItem, text));
  m_bCreated = TRUE;
  Touch();
  return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosOrId, UINT nFlags, UINT_PTR nIDNewItem, const char16_t* text) {
  CMenu* owner = this;
  int pos = static_cast<int>(m_items.size());
  if (nFlags & MF_BYPOSITION) {
    if (nPosOrId < m_items.size()) pos = static_cast<int>(nPosOrId);
  } else if (!Locate(nPosOrId, nFlags, &owner, &pos)) {
    return FALSE;
  }
  owner->m_items.insert(owner->m_items.begin() + pos, MakeItem(nFlags, nIDNewItem, text));
  Touch();
  return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosOrId, UINT nFlags, UINT_PTR nIDNewItem, const char16_t* text) {
  Item* it = Locate(nPosOrId, nFlags);
  if (!it) return FALSE;
  if (nFlags & MF_POPUP) {
    *it = MakeItem(nFlags, nIDNewItem, text);
  } else if (it->popup && (nFlags & MF_BYPOSITION)) {
    // Re-captioning a popup by position keeps its items when the handle is its own.
    if (text) it->text = text;
  } else {
    it->id = static_cast<UINT>(nIDNewItem);
    it->flags = nFlags & ~MF_BYPOSITION;
    // An owner-drawn item's last argument is its owner's data, not a text: the
    // item keeps its text, by which the menu is laid out and read.
    if (!(nFlags & MF_OWNERDRAW)) it->text = text ? CString(text) : CString();
  }
  Touch();
  return TRUE;
}

BOOL CMenu::RemoveMenu(UINT nPosOrId, UINT nFlags) {
  CMenu* owner = nullptr;
  int pos = -1;
  if (!Locate(nPosOrId, nFlags, &owner, &pos)) return FALSE;
  owner->m_items.erase(owner->m_items.begin() + pos);
  Touch();
  return TRUE;
}

UINT CMenu::EnableMenuItem(UINT nIDOrPos, UINT nEnable) {
  Item* it = Locate(nIDOrPos, nEnable);
  if (!it) return static_cast<UINT>(-1);
  UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
  Touch();
  return old;
}

UINT CMenu::CheckMenuItem(UINT nIDOrPos, UINT nCheck) {
  Item* it = Locate(nIDOrPos, nCheck);
  if (!it) return static_cast<UINT>(-1);
  UINT old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
  Touch();
  return old;
}

QMenu* CMenu::NewQMenu(CWnd* pDrawOwner, QWidget* parent) { return new OwnerDrawMenu(pDrawOwner, parent); }

void CMenu::FillQMenu(QMenu* menu, CWnd* pOwner) const {
  menu->clear();
  for (const Item& it : m_items) {
    if (it.flags & MF_SEPARATOR) {
      menu->addSeparator();
      continue;
    }
    if (it.popup) {
      QMenu* sub = NewQMenu(pOwner, menu);
      sub->setTitle(MenuText(it.text));
      menu->addMenu(sub);
      const CMenu* model = it.popup.get();
      unsigned rev = g_revision;
      // A menu changed since this was built may have lost the model: the frame rebuilds then.
      QObject::connect(sub, &QMenu::aboutToShow, sub, [model, sub, pOwner, rev] {
        if (rev == g_revision) model->FillQMenu(sub, pOwner);
      });
      sub->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
      continue;
    }
    if (it.id == ID_FILE_MRU_FILE1 && pOwner && AddRecentFiles(menu, pOwner)) continue;
    AddCommandItem(menu, it.text, it.id, it.flags, pOwner);
  }
}

void CMenu::FillMenuBar(QMenuBar* bar, CWnd* pOwner, int firstPos) const {
  bar->clear();
  for (size_t i = static_cast<size_t>(firstPos); i < m_items.size(); ++i) {
    const Item& it = m_items[i];
    if (it.popup) {
      QMenu* sub = NewQMenu(pOwner, bar);
      sub->setTitle(MenuText(it.text));
      bar->addMenu(sub);
      const CMenu* model = it.popup.get();
      unsigned rev = g_revision;
      // A menu changed since this was built may have lost the model: the frame rebuilds then.
      QObject::connect(sub, &QMenu::aboutToShow, sub, [model, sub, pOwner, rev] {
        if (rev == g_revision) model->FillQMenu(sub, pOwner);
      });
      // The prompt of the last item passed over goes when the menu closes.
      QObject::connect(sub, &QMenu::aboutToHide, sub, [pOwner] {
        if (IsLiveWnd(pOwner)) pOwner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
      });
      // Filled at once as well, so that the menus can be read without opening them.
      model->FillQMenu(sub, pOwner);
    } else if (!(it.flags & MF_SEPARATOR)) {
      QAction* a = bar->addAction(MenuText(it.text));
      UINT id = it.id;
      QObject::connect(a, &QAction::triggered, a, [pOwner, id] {
        if (IsLiveWnd(pOwner)) pOwner->PostMessage(WM_COMMAND, id, 0);
      });
    }
  }
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pOwner, const RECT*) {
  UINT chosen = 0;
  if (AfxTestModeActive()) {
    std::vector<CString> texts;
    for (const Item& it : m_items) texts.push_back(it.text);
    chosen = AfxTestTakeMenuChoice(texts);
  } else {
    OwnerDrawMenu menu(pOwner, pOwner ? pOwner->GetWidget() : nullptr);
    FillQMenu(&menu, nullptr);
    // Update state through the owner without sending the command from the action.
    for (QAction* a : menu.actions()) {
      if (a->isSeparator() || a->menu() || !pOwner) continue;
      CMenuCmdUI ui(a);
      ui.m_nID = a->data().toUInt();
      ui.DoUpdate(pOwner, FALSE);
    }
    QPoint at(x, y);
    QAction* a = menu.exec(at);
    if (a && !a->menu()) chosen = a->data().toUInt();
  }
  if (nFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && pOwner) pOwner->PostMessage(WM_COMMAND, chosen, 0);
  return TRUE;
}
