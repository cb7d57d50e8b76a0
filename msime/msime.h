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
bool RemoveIme97(const SetupHandler& row, Removal mode);
bool RemoveIme98(const SetupHandler& row, Removal mode);
bool RemoveIme2000(const SetupHandler& row, Removal mode);
bool RemoveIme2002(const SetupHandler& row, Removal mode);

// IME 97 / IME 98 lists hold DIC0 to DIC254; the IME 2000 / IME 2002 dictionary lists and the
// NonManage list, DIC0 to DIC98.
constexpr int kImeListSlots = 255;
constexpr int kImeJpListSlots = 99;
// IME 2002 records its dictionaries in the IME 2000 NonManage list too.
extern const char kNonManageKey[];
// The dictionary files whose entries the NonManage list holds: IME 2000's and IME 2002's.
extern const char* const kNonManageDictionaries[2];
// A NonManage entry: four bytes (the tool writes 1), then the path and a zero byte.
constexpr DWORD kNonManagePathOffset = 4;

// The name of entry i of a numbered list: "DIC<i>".
typedef Text<16> SlotName;
void NameSlot(int i, SlotName* slot);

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

// The remover's last pass over the numbered lists, after every version's take-back: it walks
// once more each list where the run left a registration as it was (its deletion or emptying
// refused, or an entry after it unreadable), so that a host that failed once does not leave it
// for a later run.
void TakeBackWhatWasLeft();
