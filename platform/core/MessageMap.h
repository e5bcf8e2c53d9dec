// Message maps: the one way classes of this code base bind window messages,
// commands and command-update requests to member functions.
//
// A class declares DECLARE_MESSAGE_MAP() and defines, in its .cpp,
//
//   BEGIN_MESSAGE_MAP(CMyView, CScrollView)
//     ON_WM_PAINT()
//     ON_COMMAND(ID_EDIT_UNDO, &CMyView::OnEditUndo)       // void OnEditUndo()
//     ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &CMyView::OnUpdateEditUndo)  // void (CCmdUI*)
//     ON_MESSAGE(WM_TOOLBOX_SELECT, &CMyView::OnToolbox)   // LRESULT (WPARAM, LPARAM)
//   END_MESSAGE_MAP()
//
// The map is a static table of entries, one per message or command range. Each
// entry holds a small non-capturing lambda ("thunk") that casts the target to
// the declaring class and calls the member with the unpacked arguments, so the
// handler signatures are checked by the compiler. Lookup walks the class's
// table, then its base class's, up to CCmdTarget. Window-message entries
// (ON_WM_*) live in platform/ui/Wnd.h; this header has no window dependency so
// documents can route commands too.
#pragma once

#include "platform/core/Types.h"

class CCmdTarget;
class CCmdUI;

// Window message numbers shared by both layers.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_USER = 0x0400;

// Answers of dialogs and message boxes.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Command notification codes for OnCmdMsg.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Passed as pExtra with CN_COMMAND to ask only whether a handler exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget = nullptr;
};

struct AFX_MSGARGS {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT nID;       // command id, or the control id of a notification
  void* pExtra;   // CCmdUI* for update requests, NMHDR* for notifications
  LRESULT* pResult;
};

using AFX_PMSGTHUNK = LRESULT (*)(CCmdTarget* target, const AFX_MSGARGS& args);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;   // WM_COMMAND for commands and updates, WM_NOTIFY, else the message
  int nCode;       // CN_COMMAND / CN_UPDATE_COMMAND_UI, or a notification code
  UINT nID;        // first command or control id
  UINT nLastID;    // last id of the range
  AFX_PMSGTHUNK pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Finds the first entry for a message/code/id in a map chain; NULL when none.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, int code, UINT id);

// The object that enables, checks and re-captions one menu item, tool bar
// button or status pane. Update handlers receive it.
class CCmdUI {
 public:
  virtual ~CCmdUI() = default;
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  UINT m_nIndexMax = 0;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  virtual void Enable(BOOL bOn = TRUE) { m_bEnabled = bOn; m_bEnableChanged = TRUE; }
  virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
  virtual void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
  virtual void SetText(const char16_t* text) { (void)text; }
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Routes the update through target; with no handler the item is disabled
  // when bDisableIfNoHandler is set. Returns TRUE when a handler ran.
  BOOL DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler);

  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;
};

#define DECLARE_MESSAGE_MAP()                      \
 protected:                                        \
  static const AFX_MSGMAP* GetThisMessageMap();    \
  const AFX_MSGMAP* GetMessageMap() const override;\
                                                   \
 protected:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }       \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                       \
    using ThisClass = theClass;                                                           \
    using TheBaseClass = baseClass;                                                       \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                 \
      {0, 0, 0, 0, nullptr}};                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    (void)sizeof(ThisClass*);                                                             \
    return &messageMap;                                                                   \
  }

// void memberFxn()
#define ON_COMMAND(id, memberFxn)                                                      \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id),               \
   [](CCmdTarget* t, const AFX_MSGARGS&) -> LRESULT {                                  \
     (static_cast<ThisClass*>(t)->*(memberFxn))();                                     \
     return 1;                                                                         \
   }},
// void memberFxn(UINT nID)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                        \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast),           \
   [](CCmdTarget* t, const AFX_MSGARGS& a) -> LRESULT {                                \
     (static_cast<ThisClass*>(t)->*(memberFxn))(a.nID);                                \
     return 1;                                                                         \
   }},
// void memberFxn(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                            \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id),     \
   [](CCmdTarget* t, const AFX_MSGARGS& a) -> LRESULT {                                \
     (static_cast<ThisClass*>(t)->*(memberFxn))(static_cast<CCmdUI*>(a.pExtra));       \
     return 1;                                                                         \
   }},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                              \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(idLast), \
   [](CCmdTarget* t, const AFX_MSGARGS& a) -> LRESULT {                                \
     (static_cast<ThisClass*>(t)->*(memberFxn))(static_cast<CCmdUI*>(a.pExtra));       \
     return 1;                                                                         \
   }},
// LRESULT memberFxn(WPARAM, LPARAM): private WM_USER messages.
#define ON_MESSAGE(message, memberFxn)                                                 \
  {static_cast<UINT>(message), 0, 0, 0,                                                \
   [](CCmdTarget* t, const AFX_MSGARGS& a) -> LRESULT {                                \
     return (static_cast<ThisClass*>(t)->*(memberFxn))(a.wParam, a.lParam);            \
   }},
