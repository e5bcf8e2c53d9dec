// What the undo histories (CUndoHistory) tell the user once in the program's
// life, beside CUndoHistory::SetUnavailableNotice.
#pragma once

#include <functional>

#include "platform/core/String.h"

// Where a history's folder went while the program ran (removed from
// outside), its steps are lost: the history starts anew with the next step,
// behind which Undo does not go, and the program tells the user once,
// through `notice` with the folder that went (without one, in a message);
// no edit and no Undo shows a message for it. Setting it starts the
// program's once anew.
void SetUndoFolderGoneNotice(std::function<void(const CString& folder)> notice);
