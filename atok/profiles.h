// What the ATOK setup and its take-back both know of the profiles: the dictionary set sections,
// the slot keys, and where each version keeps its profile.
#pragma once

#include "host/host.h"
#include "setup/setup.h"
#include "setup/text.h"

extern const char* const kAuxiliarySlotKeys[4];
extern const char* const kSystemSlotKeys[5];

// The section of dictionary set 1 to 9: "辞書セット" and the set's full-width digit.
void NameSetSection(int set, Text<32>* section);

// Whether a section-name list holds `section`. Names follow one another, each ended by a zero
// byte; an empty name ends the list. Only the `stored` bytes the host reported are looked at.
bool ListHoldsSection(const char* list, DWORD stored, const char* section);

// The path of a shell folder ending in a backslash, or "" when the host cannot name it.
void GetSpecialFolderPath(int folder, Text<262>* path);

constexpr DWORD kRegistryBufferSize = 1024;
typedef Text<kRegistryBufferSize + 1> RegistryProfileText;

// ATOK 12 and 13 name their profile in the registry: "Active" holds the number n of the profile
// in use (4 bytes, little-endian), "File<n>" its path. Reads that path from the open key; on
// failure the path stays empty and the code of the read that failed is returned.
LONG ReadActiveProfilePath(HKEY key, RegistryProfileText* profile);

typedef Text<kWindowsDirCapacity + 32> WindowsProfileText;
// ATOK 10 and 11 keep their profile in the Windows directory.
void NameWindowsProfile(const SetupHandler& row, WindowsProfileText* profile);

typedef Text<262 + 32> AppDataProfileText;
// ATOK 14 keeps two profiles in its folder of the user's application-data folder. False (and
// paths relative to the current directory) when the host cannot name that folder.
bool NameAtok14Profiles(const SetupHandler& row, AppDataProfileText* main_profile,
                        AppDataProfileText* user_profile);
