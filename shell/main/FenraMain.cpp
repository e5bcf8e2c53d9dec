// The program: the application object and the toolkit's start.
#include "platform/ui/WinApp.h"
#include "shell/FenraApp.h"

CFenraApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
