#pragma once

class QWidget;

// Diagnostics for measuring a start: when FENRA_STARTUP_MARK is set, once
// `window` has been shown and painted for the first time the line
// "fenra-shown" goes to the standard output and the program ends, as a close
// of its main window does. Without the variable it does nothing. The start-up
// benchmark uses it on the program and on a bare window alike.
void AfxMarkFirstShow(QWidget* window);
