// The toolkit's standard pictures (title bar buttons, tool bar extension
// arrows, message box pictures ...) made when first drawn or measured, not
// when a widget that may show one is built: a start builds many such widgets
// (the tool bar, the menu bar, the document windows, the docking bars) and
// shows few of their pictures.
#pragma once

// Puts the application's style behind one that defers its standard pictures;
// the same style otherwise, and the same pictures when drawn. Once.
void DeferStandardIcons();
