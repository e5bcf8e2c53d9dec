// Per-user folders on Linux.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/String.h"

// $XDG_CONFIG_HOME, else ~/.config (/tmp/.config where the user has no home
// folder); ends in '/'. Settings files live here.
CString GetUserConfigFolder();

// $XDG_CACHE_HOME, else ~/.cache; ends in '/'. What the program can make
// again but keeps between starts to start faster lives here. Empty when the
// user has no home folder ($HOME, else the system's list of users): there is
// no cache then.
CString GetUserCacheFolder();
// Stands for the home folder the system's list of users gives the user, for
// tests of a user with no home folder (empty) or another one; std::nullopt
// goes back to the system's list.
void SetListedHomeFolder(std::optional<std::string> home);

// A private temporary folder of this user: its own, no link, closed to
// others (mode 0700). <tmp>/fenra-<uid> ($TMPDIR, else /tmp), never in the
// runtime folder ($XDG_RUNTIME_DIR), which goes at the user's last logout
// while the program may run on; when another user
// holds that name, or it is the user's but others may write into it,
// <tmp>/fenra-<uid>-XXXXXX, made anew once for the program and removed with
// all that is in it when the program ends. A folder of the user's own that
// others could not write into is closed to their reading and taken.
// Ends in '/'. Short-lived files (undo snapshots) go here; it stands in for
// the system temporary path of the original platform. Empty when none can be
// had; *pUnusable (when given) then names the folder that could not be used.
CString GetUserTempFolder(CString* pUnusable = nullptr);

// The private folders of what all of one user's programs share (the claims
// on open files, the endpoint of the hand-over), in order:
// /run/user/<uid>/fenra where the system keeps that private folder for the
// user, and /tmp/fenra-<uid>; whatever the environment a program was started
// in (from the desktop, over ssh, by a script). Looked at anew at each call:
// the system's folder appears at the user's first login and goes at the last
// logout while programs run on, and programs started on either side of that
// meet in the other. ($FENRA_RUNTIME_ROOT, for tests, names a folder that
// stands for "/" there.) Each is made by its user and checked at each call;
// one that is not the user's own, a link, open to others' writing (what
// others left there is not trusted), or in a folder others may change is
// left out. None usable: empty, and *pUnusable (when
// given) names the first that could not be used. Each ends in '/'.
std::vector<CString> GetUserRuntimeFolders(CString* pUnusable = nullptr);
// The first of them; empty when there is none.
CString GetUserRuntimeFolder(CString* pUnusable = nullptr);

// The folders of the claims a user's programs hold on the files they have
// open (see CFileClaim): "locks/" in each runtime folder (where none can be
// used, in the first that could not: the claims then find it unusable);
// $FENRA_LOCKS names the only one (tests). Each ends in '/'; the folder
// itself is made by its user, who uses it only when it and the folder
// holding it are the user's own.
std::vector<CString> GetUserLockFolders();
// The first of them.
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
