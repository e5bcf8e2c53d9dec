/*
 * Routes a command or update request to the handler named in a class's message map.
 * CCmdUI::DoUpdate sends the request to OnCmdMsg, which searches the target's map chain and runs
 * the thunk it finds.
 */
#include "platform/core/MessageMap.h"

#include "platform/core/Document.h"

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, int code, UINT id) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    // An entry with a null pfn ends a table. Derived tables are searched before base ones, so a
    // derived class's entry hides its base's.
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
      if (e->nMessage != message) continue;
      if (message == WM_COMMAND || message == WM_NOTIFY) {
        if (e->nCode == code && id >= e->nID && id <= e->nLastID) return e;
      } else {
        return e;
      }
    }
  }
  return nullptr;
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler) {
  m_bEnableChanged = FALSE;
  m_bContinueRouting = FALSE;
  BOOL handled = target && target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
  // Without an update handler the item is enabled exactly when a command handler exists; this
  // query does not run that handler.
  if (!handled && bDisableIfNoHandler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info;
    Enable(target && target->OnCmdMsg(m_nID, CN_COMMAND, &info));
  }
  return handled;
}

// CCmdTarget is the root of every chain: an empty table without a base.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), WM_COMMAND, nCode, nID);
  if (!e) return FALSE;
  if (nCode == CN_COMMAND && pExtra) {  // handler query only
    static_cast<AFX_CMDHANDLERINFO*>(pExtra)->pTarget = this;
    return TRUE;
  }
  AFX_MSGARGS args{WM_COMMAND, nID, 0, nID, pExtra, nullptr};
  e->pfn(this, args);
  // A handler that called ContinueRouting makes this FALSE, so the request counts as unhandled
  // although the handler ran.
  if (nCode == CN_UPDATE_COMMAND_UI) return !static_cast<CCmdUI*>(pExtra)->m_bContinueRouting;
  return TRUE;
}
