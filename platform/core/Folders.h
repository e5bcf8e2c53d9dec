// Per-user folders on Linux.
#pragma once

#include "platform/core/String.h"

// $XDG_CONFIG_HOME, else ~/.config; ends in '/'. Settings files live here.
CString GetUserConfigFolder();

// A private (mode 0700) temporary folder of this user, created on first use:
// $XDG_RUNTIME_DIR/fenra when that exists, else <tmp>/fenra-<uid>. Ends in
// '/'. Short-lived files (undo snapshots) go here; it stands in for the
// system temporary path of the original platform.
CString GetUserTempFolder();

// The folder of the claims a user's programs hold on the files they have open
// (see CFileClaim): one place, whatever the environment a program was started
// in (from the desktop, over ssh, by a script): /run/user/<uid>/fenra/locks
// where the system keeps that private folder for the user, else
// /tmp/fenra-<uid>/locks; $FENRA_LOCKS names another (tests). Ends in '/';
// the folder itself is made by its user, who uses it only when it and the
// folder holding it are the user's own.
CString GetUserLockFolder();

// Creates a folder (and its parents); TRUE when it exists afterwards.
BOOL CreateFolder(const CString& path);

// TRUE when the two paths name one file: the same file on disk, whatever the
// spelling (relative, "." and "..", a symbolic or hard link); for a path
// that does not exist, the same absolute path once "." and ".." are taken out.
BOOL AfxComparePath(const CString& path1, const CString& path2);

// The path made absolute against the current folder, with "." and ".." taken
// out (links are kept as named); an empty path stays empty. A file's name
// kept for later or handed to another program (a document's path, the
// recent-file list, a hand-over) must not depend on the folder the program
// was started from.
CString AfxFullPath(const CString& path);
