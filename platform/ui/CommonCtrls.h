// Common controls that dialog templates name by class and that have no Qt
// counterpart of their own in the dialog builder: the progress bar
// ("msctls_progress32"), the IP address control ("SysIPAddress32") and the
// date picker ("SysDateTimePick32"). A template makes a placeholder for each;
// Attach puts the Qt widget into the placeholder (or, for a date picker,
// into any control whose place it takes).
#pragma once

#include <functional>

#include "platform/core/SystemTime.h"
#include "platform/ui/Wnd.h"

class QProgressBar;
class QDateTimeEdit;
class QSpinBox;
class QSlider;

class CProgressCtrl {
 public:
  // FALSE when the dialog has no control nID.
  BOOL Attach(CWnd* pDialog, int nID);
  BOOL IsAttached() const { return m_pBar != nullptr; }
  void SetRange(int nLower, int nUpper);
  int SetPos(int nPos);
  int GetPos() const;

 private:
  QProgressBar* m_pBar = nullptr;
};

class CIPAddressCtrl {
 public:
  BOOL Attach(CWnd* pDialog, int nID);
  void SetAddress(BYTE a0, BYTE a1, BYTE a2, BYTE a3);
  // The four fields; returns the number of fields that are not blank (4).
  int GetAddress(BYTE& a0, BYTE& a1, BYTE& a2, BYTE& a3) const;
  void SetFieldRange(int nField, BYTE lower, BYTE upper);
  void EnableWindow(BOOL bEnable);

 private:
  QSpinBox* m_pFields[4] = {nullptr, nullptr, nullptr, nullptr};
};

// A character a field of parts refuses (a date or time picker's sections,
// or a time typed in edits of its own for each part) is noted under the
// field: bDigitsOnly for a character that is no digit, else one past the
// field's end. The application gives the notes in its interface language,
// each with a "%s" for the character; until then they are English.
void AfxSetRefusedKeyNotes(const CString& strOnlyDigits, const CString& strFieldFull);
void AfxNoteRefusedKey(QWidget* pField, BOOL bDigitsOnly, char16_t ch);
// A note shown at ptBelow (in pWnd's own pixels) with a beep, as a
// refused key is noted: for a part of a window that refuses what is typed
// or pasted into it.
void AfxNoteRefused(CWnd* pWnd, CPoint ptBelow, const CString& strNote);

class CDateTimeCtrl {
 public:
  // A short-date picker (bTimeFormat: a time picker, hours, minutes and
  // seconds) in the place (and size) of control nPlaceholder, which is
  // hidden; onChange runs after every change of the date (or time).
  BOOL CreateInPlaceOf(CWnd* pDialog, int nPlaceholder, std::function<void()> onChange, BOOL bTimeFormat = FALSE);
  BOOL IsAttached() const { return m_pEdit != nullptr; }
  // The milliseconds are kept with the shown date (or time), not shown.
  void SetTime(const SYSTEMTIME& st);
  // Year, month, day and day of week (0 Sunday) of the shown date; a time
  // picker fills hour, minute and second instead. Both give the milliseconds
  // last set.
  void GetTime(SYSTEMTIME& st) const;
  void SetRange(const SYSTEMTIME& lower, const SYSTEMTIME& upper);

 private:
  QDateTimeEdit* m_pEdit = nullptr;
  BOOL m_bTimeFormat = FALSE;
  WORD m_wMilliseconds = 0;
};

// The trackbar ("msctls_trackbar32"): a horizontal slider in the place of
// the template's control; a move by the user is reported to the dialog as
// WM_HSCROLL (TB_THUMBTRACK with the position, lParam the placeholder window).
constexpr UINT TB_THUMBTRACK = 5;

class CSliderCtrl {
 public:
  BOOL CreateInPlaceOf(CWnd* pDialog, int nPlaceholder);
  BOOL IsAttached() const { return m_pSlider != nullptr; }
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetPos(int nPos);
  int GetPos() const;
  void SetLineSize(int nSize);
  void SetPageSize(int nSize);
  int GetPageSize() const;
  QSlider* GetSlider() const { return m_pSlider; }

 private:
  QSlider* m_pSlider = nullptr;
};

// Width and height of the screen in pixels (0, 0 when there is none), as a
// "DISPLAY" device context reports them.
void GetDisplaySize(int* cx, int* cy);

// The system measures a layout needs: the screen's size and the width of a
// vertical scroll bar as the style draws it (0 for any other index).
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2;
int GetSystemMetrics(int nIndex);
