// The setup run: the install and Windows directories, the handler sequence and the building
// blocks every version handler uses.
#pragma once

#include "host/host.h"
#include "setup/text.h"

// Room for the longest command line Windows hands over (32767 bytes), its added backslash and a
// dictionary file name.
constexpr size_t kInstallDirCapacity = 32768 + 2;
constexpr size_t kPathCapacity = kInstallDirCapacity + 16;
constexpr size_t kWindowsDirCapacity = 261;

typedef Text<kInstallDirCapacity> InstallDirText;
typedef Text<kPathCapacity> PathText;

// The folder the installer copied the dictionaries to, ending in a backslash.
extern InstallDirText InstallDir;
// The Windows directory as the host reports it, ending in a backslash.
extern Text<kWindowsDirCapacity + 1> WindowsDir;

// What a removal routine does with the registrations of InstallDir's dictionaries it finds.
enum class Removal {
  TakeBack,  // takes each one back
  Check,     // only looks
};

// One input method version: its facts (setup/versions.h) and the routine of the exe at hand.
struct SetupHandler {
  const char* version;          // the version's name in messages, or nullptr where none is shown
  const char* dictionary_file;  // the dictionary's file name in InstallDir
  const char* location;         // where the version keeps its dictionaries: a registry sub-key, a
                                // profile file name in WindowsDir, or a folder in the app data
  // The setup's routine (dicsetup.exe; nullptr in the remover's table).
  void (*run)(const SetupHandler& row);
  // The remover's (dicremove.exe; nullptr in the setup's table): finds the registrations of
  // InstallDir + dictionary file with this version and, with Removal::TakeBack, takes them back.
  // True when every place was read and none named the dictionary when it was read: with
  // Removal::Check, that nothing of the folder's is left.
  bool (*remove)(const SetupHandler& row, Removal mode);
};

// True when something (a file or a folder) exists at InstallDir + file name.
bool IsDictionaryPresent(const char* dictionary_file);
// Deletes InstallDir + file name; a file already gone is no error.
void RemoveDictionary(const char* dictionary_file);
// True when the text is exactly `path` as Windows compares paths (ASCII letters in either case).
inline bool IsPath(const char* text, size_t length, const PathText& path) {
  return cp932::SamePath(text, length, path.c_str(), path.length);
}
// Shows a warning box: no owner, the tool's caption, OK button, warning icon, system-modal.
void ShowWarning(const char* text);

// InstallDir + file name. False (and nothing usable) when the path does not fit.
bool InstallPath(const char* dictionary_file, PathText* path);

// Takes the folder from the command-line tail, verbatim, and the Windows directory from the host.
// False when the host did not name the Windows directory.
bool ReadFolders(const char* command_line_tail);

// The command-line tail of a full command line: what follows the program's name (a quoted name
// ends at its closing quote, an unquoted one at the first byte from 0x01 to 0x20) and the bytes
// from 0x01 to 0x20 after it. Nothing else is removed or split.
const char* CommandLineTail(const char* command_line);

// The setup run on a command-line tail; returns the exit code (always 0).
int RunSetup(const char* command_line_tail);
// The removal run: takes back every registration of the folder's dictionaries, shows nothing.
// Returns 0 when afterwards none is left, 1 when one is or a place could not be read, 2 when the
// tail names no folder.
int RunRemoval(const char* command_line_tail);

#ifdef _WIN32
// What each exe does first: keeps its own folder out of the DLL search and returns the tail of
// the process's command line.
const char* StartProgram();
#endif
