// Registration with ATOK 10 to 14: the dictionary goes into a slot of the basic dictionary set of
// the ATOK profile file, found through the Windows directory, the registry or the
// application-data folder.
#pragma once

#include "host/host.h"
#include "setup/setup.h"
#include "setup/text.h"

enum SlotOutcome {
  SlotWritten = 0,
  ProfileMissing = 1,
  ProfileUnusable = 2,  // no usable set number, no section names, or no section for the set
  NoFreeSlot = 3,
};

// Enters InstallDir + file into an auxiliary-dictionary slot (ATOK 10 to 13); on any outcome but
// SlotWritten removes the dictionary file, with a warning for ProfileUnusable and NoFreeSlot.
void AddToAuxiliarySlot(const char* profile_path, const char* dictionary_file, const char* version);
// Enters "ON,0," + InstallDir + file into a system-dictionary slot (ATOK 14); nothing else: no
// removal, no message, and no outcome anyone uses.
void AddToSystemSlot(const char* profile_path, const char* dictionary_file);

// The handlers: each takes its row of the handler table (version name, dictionary file, and
// where the version keeps its profile).
void SetupAtok10(const SetupHandler& row);
void SetupAtok11(const SetupHandler& row);
void SetupAtok12(const SetupHandler& row);
void SetupAtok13(const SetupHandler& row);
void SetupAtok14(const SetupHandler& row);
bool RemoveAtok10(const SetupHandler& row, Removal mode);
bool RemoveAtok11(const SetupHandler& row, Removal mode);
bool RemoveAtok12(const SetupHandler& row, Removal mode);
bool RemoveAtok13(const SetupHandler& row, Removal mode);
bool RemoveAtok14(const SetupHandler& row, Removal mode);
