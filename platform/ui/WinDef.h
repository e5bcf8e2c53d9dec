// Window handles, message numbers, styles, key codes and the other numeric
// vocabulary of the window layer. No Qt here.
#pragma once

#include "platform/core/Core.h"
#include "platform/core/MessageMap.h"

class CWnd;
struct HWND__;
using HWND = HWND__*;           // the QWidget of a window, opaque to callers
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
using HICON = HCURSOR;
struct HMENU__;
using HMENU = HMENU__*;         // a CMenu*
using HINSTANCE = void*;
class CDC;
using HDC = CDC*;               // a device context is its CDC object

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

struct CREATESTRUCT {
  LPVOID lpCreateParams;
  HMENU hMenu;
  HWND hwndParent;
  int cy, cx, y, x;
  LONG style;
  const char16_t* lpszName;
  DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
using LPNMHDR = NMHDR*;

struct NMTOOLBAR {
  NMHDR hdr;
  int iItem;
  RECT rcButton;
};

struct TOOLTIPTEXT {
  NMHDR hdr;
  const char16_t* lpszText;
  char16_t szText[80];
  HINSTANCE hinst;
  UINT uFlags;
};
using TOOLTIPTEXTW = TOOLTIPTEXT;
// The 8-bit form (TTN_NEEDTEXTA): the text in the ANSI code page (936).
struct TOOLTIPTEXTA {
  NMHDR hdr;
  const char* lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
};
// uFlags: idFrom is the tool's window handle, not its id.
constexpr UINT TTF_IDISHWND = 0x0001;

constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<DWORD>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
constexpr WPARAM MAKEWPARAM(int lo, int hi) {
  return static_cast<WPARAM>(static_cast<DWORD>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<SHORT>(LOWORD(static_cast<DWORD>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<SHORT>(HIWORD(static_cast<DWORD>(l))); }

// Messages.
constexpr UINT WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
               WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A,
               WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_PAINT = 0x000F, WM_CLOSE = 0x0010,
               WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014, WM_SHOWWINDOW = 0x0018, WM_SETCURSOR = 0x0020,
               WM_MOUSEACTIVATE = 0x0021, WM_DRAWITEM = 0x002B, WM_MEASUREITEM = 0x002C,
               WM_SETFONT = 0x0030, WM_GETFONT = 0x0031, WM_HELP = 0x0053, WM_CONTEXTMENU = 0x007B,
               WM_NCDESTROY = 0x0082, WM_NCLBUTTONUP = 0x00A2, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101,
               WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105, WM_INITDIALOG = 0x0110,
               WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113, WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115,
               WM_INITMENUPOPUP = 0x0117, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201,
               WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204,
               WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206, WM_MBUTTONDOWN = 0x0207,
               WM_MBUTTONUP = 0x0208, WM_MOUSEWHEEL = 0x020A, WM_MDIACTIVATE = 0x0222,
               WM_DROPFILES = 0x0233, WM_MOUSELEAVE = 0x02A3, WM_SETMESSAGESTRING = 0x0362,
               WM_IDLEUPDATECMDUI = 0x0363, WM_INITIALUPDATE = 0x0364, WM_IME_CHAR = 0x0286;
// Window placement, non-client area and sizing messages (docking bars, dynamic dialogs).
constexpr UINT WM_SETTINGCHANGE = 0x001A, WM_GETMINMAXINFO = 0x0024, WM_WINDOWPOSCHANGING = 0x0046,
               WM_WINDOWPOSCHANGED = 0x0047, WM_NCCALCSIZE = 0x0083, WM_NCHITTEST = 0x0084,
               WM_NCPAINT = 0x0085, WM_NCMOUSEMOVE = 0x00A0, WM_NCLBUTTONDOWN = 0x00A1,
               WM_NCLBUTTONDBLCLK = 0x00A3, WM_PARENTNOTIFY = 0x0210, WM_SIZING = 0x0214,
               WM_CAPTURECHANGED = 0x0215;
// Hit-test codes of WM_NCHITTEST.
constexpr UINT HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSIZE = 4, HTLEFT = 10, HTRIGHT = 11, HTTOP = 12,
               HTTOPLEFT = 13, HTTOPRIGHT = 14, HTBOTTOM = 15, HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17,
               HTCLOSE = 20, HTSIZEFIRST = HTLEFT, HTSIZELAST = HTBOTTOMRIGHT;
// WM_SIZING edges.
constexpr UINT WMSZ_LEFT = 1, WMSZ_RIGHT = 2, WMSZ_TOP = 3, WMSZ_TOPLEFT = 4, WMSZ_TOPRIGHT = 5,
               WMSZ_BOTTOM = 6, WMSZ_BOTTOMLEFT = 7, WMSZ_BOTTOMRIGHT = 8;
// SetWindowPos flags; class redraw styles.
constexpr UINT SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOREDRAW = 0x8,
               SWP_NOACTIVATE = 0x10, SWP_FRAMECHANGED = 0x20, SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80,
               SWP_NOCOPYBITS = 0x100, SWP_NOOWNERZORDER = 0x200;
constexpr DWORD CS_VREDRAW = 0x1, CS_HREDRAW = 0x2, CS_DBLCLKS = 0x8, CS_NOCLOSE = 0x200;
struct MINMAXINFO {
  POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};
struct WINDOWPOS {
  HWND hwnd, hwndInsertAfter;
  int x, y, cx, cy;
  UINT flags;
};
// WM_NCCALCSIZE: rgrc[0] is the window rectangle in, the client rectangle out
// (both relative to the window's top-left corner here).
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos;
};

// Edit-control and clipboard messages.
constexpr UINT WM_GETDLGCODE = 0x0087, WM_GETTEXTLENGTH = 0x000E, WM_CUT = 0x0300, WM_COPY = 0x0301,
               WM_PASTE = 0x0302, WM_CLEAR = 0x0303, WM_UNDO = 0x0304,
               WM_SYSCOLORCHANGE = 0x0015, WM_KEYFIRST = 0x0100, WM_KEYLAST = 0x0108, WM_NCRBUTTONDOWN = 0x00A4,
               WM_NCRBUTTONDBLCLK = 0x00A6, WM_NCMBUTTONDOWN = 0x00A7, WM_NCMBUTTONDBLCLK = 0x00A9,
               WM_MBUTTONDBLCLK = 0x0209, WM_CTLCOLOREDIT = 0x0133;
constexpr UINT EM_GETSEL = 0x00B0, EM_SETSEL = 0x00B1, EM_SCROLLCARET = 0x00B7, EM_REPLACESEL = 0x00C2,
               EM_LIMITTEXT = 0x00C5, EM_SETLIMITTEXT = 0x00C5, EM_CANUNDO = 0x00C6, EM_UNDO = 0x00C7,
               EM_SETREADONLY = 0x00CF, EM_GETLIMITTEXT = 0x00D5;
constexpr int EN_MAXTEXT = 0x0501;
constexpr UINT MA_ACTIVATE = 1, MA_NOACTIVATE = 3;
// Dialog codes (WM_GETDLGCODE).
constexpr UINT DLGC_WANTARROWS = 0x1, DLGC_WANTTAB = 0x2, DLGC_WANTALLKEYS = 0x4, DLGC_HASSETSEL = 0x8,
               DLGC_DEFPUSHBUTTON = 0x10, DLGC_UNDEFPUSHBUTTON = 0x20, DLGC_RADIOBUTTON = 0x40,
               DLGC_WANTCHARS = 0x80, DLGC_STATIC = 0x100, DLGC_BUTTON = 0x2000;

// A message number unique to a name, the same for every caller (0xC000 and up).
UINT RegisterWindowMessageW(const char16_t* name);

// Private messages of this application (WM_USER range).
constexpr UINT WM_DEVICE_TRANSFER = 0x0435;
constexpr UINT WM_TOOLBOX_SELECT = 0x0437;
// The command the main frame routes to the active diagram view after WM_TOOLBOX_SELECT.
constexpr UINT ID_TOOLBOX_SELECT = 1079;
constexpr UINT WM_TRANSFER_PROGRESS = 0x04C8;
constexpr UINT WM_APPLY_BLOCK_PARAMS = 0x0500;

// Mouse key flags.
constexpr UINT MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10;

// WM_SIZE kinds, WM_ACTIVATE states, ShowWindow commands.
constexpr UINT SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;
constexpr UINT WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_MAXIMIZE = 3,
              SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_RESTORE = 9, SW_SHOWDEFAULT = 10;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0, WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u, WS_MINIMIZE = 0x20000000u,
                WS_VISIBLE = 0x10000000u, WS_DISABLED = 0x08000000u, WS_CLIPSIBLINGS = 0x04000000u,
                WS_CLIPCHILDREN = 0x02000000u, WS_MAXIMIZE = 0x01000000u, WS_CAPTION = 0x00C00000u,
                WS_BORDER = 0x00800000u, WS_DLGFRAME = 0x00400000u, WS_VSCROLL = 0x00200000u,
                WS_HSCROLL = 0x00100000u, WS_SYSMENU = 0x00080000u, WS_THICKFRAME = 0x00040000u,
                WS_GROUP = 0x00020000u, WS_TABSTOP = 0x00010000u, WS_MINIMIZEBOX = 0x00020000u,
                WS_MAXIMIZEBOX = 0x00010000u;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_EX_CLIENTEDGE = 0x200;
constexpr DWORD FWS_ADDTOTITLE = 0x8000;

// Control ids of the framework.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B, AFX_IDW_DOCKBAR_LEFT = 0xE81C, AFX_IDW_DOCKBAR_RIGHT = 0xE81D,
               AFX_IDW_DOCKBAR_BOTTOM = 0xE81E, AFX_IDW_DOCKBAR_FLOAT = 0xE81F;

// Standard command ids.
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_FILE_NEW = 0xE100, ID_FILE_OPEN = 0xE101, ID_FILE_CLOSE = 0xE102, ID_FILE_SAVE = 0xE103,
               ID_FILE_SAVE_AS = 0xE104, ID_FILE_PAGE_SETUP = 0xE105, ID_FILE_PRINT_SETUP = 0xE106,
               ID_FILE_PRINT = 0xE107, ID_FILE_PRINT_PREVIEW = 0xE109, ID_FILE_MRU_FILE1 = 0xE110,
               ID_FILE_MRU_FILE16 = 0xE11F, ID_EDIT_CLEAR = 0xE120, ID_EDIT_COPY = 0xE122,
               ID_EDIT_CUT = 0xE123, ID_EDIT_PASTE = 0xE125, ID_EDIT_UNDO = 0xE12B, ID_EDIT_REDO = 0xE12C,
               ID_EDIT_SELECT_ALL = 0xE12A,
               ID_WINDOW_NEW = 0xE130, ID_WINDOW_ARRANGE = 0xE131, ID_WINDOW_CASCADE = 0xE132,
               ID_WINDOW_TILE_HORZ = 0xE133, ID_WINDOW_TILE_VERT = 0xE134, ID_APP_ABOUT = 0xE140, ID_APP_EXIT = 0xE141,
               ID_HELP_INDEX = 0xE142, ID_HELP_FINDER = 0xE143, ID_VIEW_TOOLBAR = 0xE800,
               ID_VIEW_STATUS_BAR = 0xE801, ID_INDICATOR_CAPS = 0xE701, ID_INDICATOR_NUM = 0xE702,
               ID_INDICATOR_SCRL = 0xE703, AFX_IDS_IDLEMESSAGE = 0xE001, AFX_IDS_APP_TITLE = 0xE000,
               AFX_IDM_FIRST_MDICHILD = 0xFF00, SC_CLOSE = 0xF060;
// System commands of a document window (its system menu).
constexpr UINT SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
               SC_NEXTWINDOW = 0xF040, SC_PREVWINDOW = 0xF050, SC_RESTORE = 0xF120;

// Command notifications of controls (HIWORD of WM_COMMAND's wParam).
constexpr int BN_CLICKED = 0, BN_DOUBLECLICKED = 5, CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_EDITCHANGE = 5,
              CBN_DROPDOWN = 7, CBN_CLOSEUP = 8, CBN_SELENDOK = 9, LBN_SELCHANGE = 1, LBN_DBLCLK = 2,
              EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200, EN_CHANGE = 0x300, EN_UPDATE = 0x400;
constexpr UINT TBN_DROPDOWN = static_cast<UINT>(-710), TTN_NEEDTEXTW = static_cast<UINT>(-530),
               TTN_NEEDTEXTA = static_cast<UINT>(-520);
constexpr int CB_ERR = -1, LB_ERR = -1;

// Message boxes.
constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
               MB_RETRYCANCEL = 0x5, MB_ICONHAND = 0x10, MB_ICONSTOP = 0x10, MB_ICONERROR = 0x10,
               MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30,
               MB_ICONINFORMATION = 0x40, MB_ICONASTERISK = 0x40, MB_DEFBUTTON2 = 0x100, MB_TYPEMASK = 0xF,
               MB_ICONMASK = 0xF0;

// Virtual key codes.
constexpr UINT VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D,
               VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
               VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
               VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
               VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73,
               VK_F5 = 0x74, VK_F6 = 0x75, VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79,
               VK_F11 = 0x7A, VK_F12 = 0x7B, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_ADD = 0x6B,
               VK_SUBTRACT = 0x6D;

// Key state of the last input event (high bit set while down), as Windows answers.
SHORT GetKeyState(int vk);
// A message delivered to its window at once, past pre-translation. A key
// message reaches the window alone, with the character it brings (the
// WM_CHAR TranslateMessage would add): its parent windows never see it.
LRESULT DispatchMessage(const MSG* pMsg);

// Cursors.
constexpr UINT_PTR IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515,
                   IDC_SIZEALL = 32646, IDC_SIZEWE = 32644, IDC_SIZENS = 32645, IDC_NO = 32648,
                   IDC_HAND = 32649;
HCURSOR LoadStandardCursor(UINT_PTR id);
// The program's own cursor resources: IDC_BLOCK_ARROW (an arrow with a small
// block, for placing blocks), the connect cursors (191 elsewhere, 192 over a
// pin), the comment cursor (232) and the cut/join cursor (167); the cross for
// any other id.
constexpr UINT IDC_BLOCK_ARROW = 4509;
constexpr UINT IDC_CUR_CONNECT = 191, IDC_CUR_CONNECT_PIN = 192, IDC_CUR_COMMENT = 232, IDC_CUR_CUT_JOIN = 167;
HCURSOR LoadResourceCursor(UINT id);
HCURSOR SetCursor(HCURSOR cursor);   // applies to the window under the pointer
HCURSOR GetCursor();
BOOL GetCursorPos(POINT* pt);
BOOL SetCursorPos(int x, int y);
// The system's alert sound (the sound kind is not told apart).
BOOL MessageBeep(UINT uType);
// Owner drawing: what a button's DrawItem (BS_OWNERDRAW) or a menu owner's
// OnDrawItem (MF_OWNERDRAW items, WM_DRAWITEM) gets.
constexpr UINT ODT_MENU = 1, ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x1, ODA_SELECT = 0x2, ODA_FOCUS = 0x4;
constexpr UINT ODS_SELECTED = 0x1, ODS_GRAYED = 0x2, ODS_DISABLED = 0x4, ODS_CHECKED = 0x8, ODS_FOCUS = 0x10,
               ODS_DEFAULT = 0x20;
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  DWORD_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
// What an owner-drawn menu item's owner is asked for its size (WM_MEASUREITEM):
// the size the menu would give the item's text, which the owner may enlarge.
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  DWORD_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;
