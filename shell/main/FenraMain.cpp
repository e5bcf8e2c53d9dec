// The program: the application object and the toolkit's start. The block
// parameter pages and the message text display sit above the diagram view;
// the program installs their sheets into the view before it starts.
#include "messagetext/MsgTextDisplay.h"
#include "pages/BlockSheetFactory.h"
#include "platform/ui/WinApp.h"
#include "shell/FenraApp.h"

CFenraApp theApp;

int main(int argc, char** argv) {
  InstallBlockSheets();
  InstallMessageTextDisplay();
  return AfxWinMain(argc, argv);
}
