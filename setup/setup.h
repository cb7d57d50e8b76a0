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
// The Windows directory as the host reports it, ending in a backslash; a lone backslash, and
// WindowsDirNamed false, when the host did not name it.
extern Text<kWindowsDirCapacity + 1> WindowsDir;
extern bool WindowsDirNamed;

// What a removal routine does with the registrations of InstallDir's dictionaries it finds.
enum class Removal {
  TakeBack,  // takes each one back
  Check,     // only looks
};

// One input method version: its facts (setup/versions.h) and the routine of the exe at hand.
struct SetupHandler {
  const char* version;          // the version's name in messages and the log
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

// ---- Switches and the log ---------------------------------------------------------------------

// What the command-line tail asks for before the folder.
struct Switches {
  bool quiet;       // no box, ever, and an exit code that says what happened
  const char* log;  // the log file's name (not zero-terminated), or nullptr
  size_t log_length;
};

// Reads the switches at the start of the command-line tail: "/quiet" and "/log=<file>" (letters
// in either case; the file in double quotes when it holds blanks, else up to the next blank),
// each followed by blanks (0x01 to 0x20) or the tail's end. Reading stops at the first word that
// is not one of them: from that word on, the tail is the folder, verbatim. Returns the folder.
const char* ReadSwitches(const char* tail, Switches* switches);

// The log: appended to (never truncated), code page 932 text with CRLF line ends. A log that
// cannot be opened or written changes nothing else. Without /log= nothing is written.
void StartLog(const Switches& switches, const char* exe_name, bool windows_dir_named);
// Each line the run writes about a version begins with its name.
void LogVersion(const SetupHandler& row);
void LogNoVersion();
void LogLine(const char* text);                    // a line of the tool's own words
void LogLine(const char* text, const char* data);  // the words, then data (a path, an entry)
void LogExitCode(int code, const char* meaning);

// What became of the version's dictionary, as the log tells it. Those that leave something for
// the user, or a registration the host refused, make a quiet run's exit code 1.
void ReportNotInFolder(const char* dictionary_file);
void ReportNotInstalled(const char* what, const char* where, LONG error);
// The entry written: `slot` of the registry key root\sub_key, or of a profile's section.
void ReportRegistered(bool rewritten, const char* slot, HKEY root, const char* sub_key,
                      const char* entry);
void ReportSlotWritten(bool rewritten, const char* slot, const char* section, const char* profile,
                       const char* value);
// The host refused a call the registration needed; `what` says which, `where` on what.
void ReportRefused(const char* what, const char* where, LONG error);
// The same for a registry key that could not be opened: absent (the version is not installed),
// or refused.
void ReportKeyNotOpened(HKEY root, const char* sub_key, LONG error);
// Writing an entry of a list refused.
void ReportEntryRefused(const char* slot, HKEY root, const char* sub_key, LONG error);
// Registered nowhere, and no warning says so: the user has to do it.
void ReportNotRegistered(const char* why, const char* where);
// A warning's text, as shown or instead of being shown; it leaves the user something to do.
void NoteWarning(const char* how_shown, const char* text);
bool SomethingNeedsAttention();
// The remover's account of one list entry or profile slot: what it did or found ("deleted",
// "emptied", "could not delete", "still names the dictionary: "...), with the host's error where
// there is one (0: none).
void LogListEntry(const char* what, const char* slot, HKEY root, const char* sub_key, LONG error);
void LogProfileSlot(const char* what, const char* slot, const char* section, const char* profile,
                    LONG error);
void LogKey(const char* what, HKEY root, const char* sub_key, LONG error);
// Something that could not be done or read: `what`, then `where`, then the host's error.
void LogProblem(const char* what, const char* where, LONG error);
// The name of a registry root as people write it: HKEY_CURRENT_USER, ...
const char* RootName(HKEY root);

// Whether a failure to find a file (GetLastError) means there is nothing at the path: it or a
// folder on the way is missing, or the name cannot be a file's. Any other error is a refusal.
bool IsNothingThere(DWORD error);

// True when something (a file or a folder) exists at InstallDir + file name.
bool IsDictionaryPresent(const char* dictionary_file);
// Deletes InstallDir + file name; a file already gone is no error.
void RemoveDictionary(const char* dictionary_file);
// True when the text is exactly `path` as Windows compares paths (ASCII letters in either case).
inline bool IsPath(const char* text, size_t length, const PathText& path) {
  return cp932::SamePath(text, length, path.c_str(), path.length);
}
// Shows a warning box: no owner, the tool's caption, OK button, warning icon, system-modal. The
// text goes to the log too. No box with /quiet, nor where no one could see it (a window station
// without visible surfaces: a service's); either way the user is left something to do.
void ShowWarning(const char* text);
// Whether ShowWarning shows boxes: /quiet makes it show none.
void SetQuiet(bool quiet);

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
