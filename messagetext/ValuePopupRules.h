// The rules of the value popup, without a window: which controls the popup
// lays over a value element for its block's type and parameter (ids, kinds,
// rectangles, ranges and preset values), and how the closing step checks the
// entry and writes it into the block. CMsgTxtDetail only creates controls
// from the layout and reads them back into a ValuePopupEntry.
#pragma once

#include <vector>

#include "platform/core/Core.h"

class CBlockObj;

// Control ids of the popup.
constexpr UINT IDC_POPUP_VALUE = 1550;
constexpr UINT IDC_POPUP_VALUE_SPIN = 1552;
constexpr UINT IDC_POPUP_MINOR = 1549;
constexpr UINT IDC_POPUP_MINOR_SPIN = 1551;
constexpr UINT IDC_POPUP_COMBO = 1548;
constexpr UINT IDC_POPUP_MONTH = 1068;
constexpr UINT IDC_POPUP_MONTH_SPIN = 1072;
constexpr UINT IDC_POPUP_DAY = 1069;
constexpr UINT IDC_POPUP_DAY_SPIN = 1073;
constexpr UINT IDC_POPUP_DECIMAL_SPIN = 1290;
constexpr UINT IDC_POPUP_FIRST_CHECK = 1049;  // 1049-1055: Monday to Sunday, or 1049 alone: disabled
constexpr UINT IDC_POPUP_DAY_LETTER = 112;
constexpr UINT IDS_ENTER_INTEGER_BETWEEN = 632;

enum ValuePopupControlKind : int {
  VPC_TEXT_EDIT,
  VPC_INT_EDIT,      // a whole-number edit with its filter (9 whole digits)
  VPC_DECIMAL_EDIT,  // a decimal edit: 5 whole digits, 2 decimals, minus sign allowed
  VPC_SPIN,          // an up-down that writes its position into its edit
  VPC_DECIMAL_SPIN,  // the up-down of a decimal edit (steps of 0.01, by the popup)
  VPC_COMBO,
  VPC_DAY_LETTER,
  VPC_DAY_CHECK,
  VPC_DISABLE_CHECK,
};

// One control: what to create and how to set it up. Rectangles are in the
// popup's client coordinates (the element's top-left corner is 0, 0).
struct ValuePopupControl {
  int nKind = VPC_TEXT_EDIT;
  UINT nId = 0;
  DWORD dwStyle = 0;
  RECT rect = {0, 0, 0, 0};
  int nTextLimit = 0;         // EM_LIMITTEXT; 0: none
  int nWholeDigits = 0;       // an integer edit's whole digits; 0: as made
  BOOL bAutoDecimal = FALSE;  // filter flag 0x2000 added
  UINT nBuddy = 0;            // an up-down's edit
  int nMin = 0, nMax = 0;     // an up-down's range
  CString strText;            // an edit's text (for an up-down: its edit's), a letter
  std::vector<CString> items; // a combo box's list
  int nSel = -1;              // a combo box's selection
  int nItemHeight = 0;        // a combo box's selection field height
  int nCheck = 0;             // a check box's state
  BOOL bDisabled = FALSE;     // created disabled
};

struct ValuePopupLayout {
  std::vector<ValuePopupControl> controls;
  const ValuePopupControl* Find(UINT nId) const;
};

// The element the popup edits: its block, parameter number, kind (the
// parameter's list position) and width in cells, and the pixel width of one
// cell and the element's height.
struct ValuePopupTarget {
  CBlockObj* pBlock = nullptr;
  int nParam = -1;
  int nKind = -1;
  int nWidth = 1;
  int cw = 1;
  int h = 1;
  BYTE bySeries = 0;  // the series byte of the diagram's document (0 unknown: older)
};

// The controls for the element. Opening the popup on a high-speed counter
// (801) sets its m_nMaxValue to 9999, as the popup always did.
ValuePopupLayout BuildValuePopupLayout(const ValuePopupTarget& t);

// The heights the popup's controls need for their font (each control's own
// size for it, measured by the window): at least the text's line with the
// control's frame.
struct ValuePopupFieldHeights {
  int nEdit = 0;   // a number edit
  int nCombo = 0;  // a combo box's closed field
  int nLabel = 0;  // a day letter
  int nCheck = 0;  // a check box without a caption
};

// Grows the layout's controls to the heights their font needs, where the
// element's cells are lower: each keeps its top and reaches further down, a
// day box goes below its letter, and an up-down reaches as far down as its
// edit. Returns the height the popup then needs: the element's, or more
// where a control reaches past the element's bottom.
int FitValuePopupHeights(ValuePopupLayout& layout, const ValuePopupFieldHeights& need, int nElementHeight);

// Where the popup (its rectangle on the screen) goes so that it stays on the
// screen: as far left or up as it reaches past the screen's right or bottom
// edge, but never past the left or top edge. Its size stays.
RECT KeepPopupOnScreen(const RECT& rc, const RECT& screen);

// The cam (0-2) of a weekly timer element by its list position.
int WeeklyTimerCam(int nKind);
// Whether the element is a weekly timer's on or off time: its popup's first
// check box is then the disable box.
BOOL HasWeeklyDisableBox(const ValuePopupTarget& t);

// What the controls hold when the popup closes.
struct ValuePopupEntry {
  CString strValue;       // 1550 (or the month, 1068)
  CString strMinor;       // 1549 (or the day, 1069)
  int nComboSel = -1;     // 1548; -1 no selection
  BOOL abCheck[7] = {};   // 1049-1055
  double dDecimal = 0.0;  // the decimal value of 1550 as its filter reads it
};

struct ValuePopupResult {
  BOOL bRefused = FALSE;  // a check failed: nothing written
  CString strMessage;     // the refusal shown to the user
  BOOL bShowCurrentValue = FALSE;  // the counter value of 848 was taken
  BOOL bChanged = FALSE;  // a setting of the block took another value
};

// An edit's text read as a signed decimal number; a text that is no number reads 0.
int ReadPopupNumber(const CString& text);

// The closing step: checks the entry and writes what differs into the block;
// sets the block's value-text state to -2 where a timer time, a counter
// value, an analog threshold or an average-value setting changed.
ValuePopupResult ApplyValuePopupEntry(const ValuePopupTarget& t, const ValuePopupEntry& e);
