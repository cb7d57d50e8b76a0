// Registration with Microsoft IME: the IME 97 / IME 98 dictionary lists of the current user and
// the IME 2000 / IME 2002 dictionary and NonManage lists of the default user profile.
#pragma once

#include "host/host.h"
#include "setup/setup.h"

// The handlers: each takes its row of the handler table (version name, dictionary file and the
// sub-key of its dictionary list).
void SetupIme97(const SetupHandler& row);
void SetupIme98(const SetupHandler& row);
void SetupIme2000(const SetupHandler& row);
void SetupIme2002(const SetupHandler& row);

// The longest entry the tool writes into any of these lists: "<InstallDir><file>,1" and its
// terminator, or the NonManage entry's four bytes, path and terminator.
constexpr DWORD kLongestOwnEntry = static_cast<DWORD>(kPathCapacity + 5);

// An entry that did not fit the read its list prescribes, read again whole at the size the host
// reported, to tell whether it is the tool's own entry of an earlier run (a deep install folder
// makes that longer than the read). Returns the data (valid until the next call) with its type
// and size, or nullptr when the entry is larger than anything the tool writes, and so another
// program's, or cannot be read.
const char* ReadWholeEntry(HKEY key, const char* slot, DWORD reported_size, DWORD* type,
                           DWORD* size);
