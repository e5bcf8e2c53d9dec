// What the undo histories (CUndoHistory) tell the user once in the program's
// life, beside CUndoHistory::SetUnavailableNotice.
#pragma once

#include <functional>

#include "platform/core/String.h"

// Where a history's folder goes while the program runs (removed from
// outside), the history starts anew in a new folder (or in memory, where
// none can be made) from the two steps it keeps in memory, so the last step
// can still be undone; the steps beyond them are lost. Each time steps are lost the program tells the user,
// through `notice` with the words (naming the folder and how many steps
// Undo and Redo lost; without one, in a message); no edit and no Undo shows
// a message for it.
void SetUndoFolderGoneNotice(std::function<void(const CString& folder)> notice);

// Where a step cannot be written to its file (the folder full or read-only),
// the history keeps it in memory in its place. The first time a history does
// so the program tells the user, through `notice` with the words (naming the
// folder and why; without one, in a message); no edit shows a message for it.
void SetUndoKeptInMemoryNotice(std::function<void(const CString& text)> notice);
