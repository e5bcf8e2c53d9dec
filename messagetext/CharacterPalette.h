// The special-character palette (dialog 381): ten LCD characters on small
// buttons, opened beside a message text page. A click on a button hands its
// character to the owner page, a click on the palette's background hands it
// 0; the owner inserts the character and closes the palette.
#pragma once

#include "platform/ui/Afx.h"

// Posted to the owner window with the chosen character (0: none) in
// wParam; the owner then calls its CloseSpecialChars, outside the palette's
// own handlers, so that the palette may go.
constexpr UINT WM_SPECIAL_CHAR_CHOSEN = 0x0581;

// The page that opened the palette.
class CSpecialCharsOwner {
 public:
  virtual ~CSpecialCharsOwner() = default;
  // Inserts ch (0: none) and destroys the palette; the result is 0 when no
  // palette was open.
  virtual int CloseSpecialChars(int ch) = 0;
};

class CSpecialChars : public CDialog {
 public:
  static constexpr int BUTTONS = 10;
  static constexpr UINT FIRST_BUTTON = 1396;
  // The characters of buttons SC1 to SC10.
  static const char16_t kChars[BUTTONS];

  CSpecialChars(CSpecialCharsOwner* pOwner, CWnd* pOwnerWnd);
  // Creates the modeless palette window at the owner window's top left.
  BOOL CreatePalette();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnCancel() override;
  void Choose(char16_t ch);

  CSpecialCharsOwner* m_pOwner;
  CWnd* m_pOwnerWnd;
};

// Draws the message text pictures once: the 30 graph pictures (icons
// 386-415, 32 x 21) and the pointer and scope button icons (420, 422).
void RegisterMessagePictures();
