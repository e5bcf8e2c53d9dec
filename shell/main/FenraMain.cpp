// The program: the application object and the toolkit's start. The block
// parameter pages sit above the shell; the program installs their sheets
// into the diagram view before it starts.
#include "pages/BlockSheetFactory.h"
#include "platform/ui/WinApp.h"
#include "shell/FenraApp.h"

CFenraApp theApp;

int main(int argc, char** argv) {
  InstallBlockSheets();
  return AfxWinMain(argc, argv);
}
