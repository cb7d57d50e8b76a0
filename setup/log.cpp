// The run's log, and the account of what became of each version's dictionary.
#include "setup/setup.h"

namespace {

Text<kInstallDirCapacity> LogFile;
bool log_wanted = false;  // /log= named a file
bool log_failed = false;  // it could not be opened or written: nothing more is tried
bool attention = false;   // something is left for the user, or the host refused a registration
const char* version_name = nullptr;

// One line being composed: the longest is the command line (up to 32767 bytes) with its label,
// or a profile path with a warning's text.
Text<2 * kInstallDirCapacity> line;

// Appends bytes of data: bytes below 0x20 (a tab, a line break in a folder's name) are shown as
// <XX>, so every line of the log stays one line. A double-byte character never holds such a byte.
void AppendData(const char* data, size_t length) {
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c < 0x20) {
      const char shown[] = {'<', kHex[c >> 4], kHex[c & 15], '>'};
      line.Append(shown, sizeof shown);
    } else {
      line.AppendChar(static_cast<char>(c));
    }
  }
}
void AppendData(const char* data) {
  AppendData(data, TextLength(data));
}

void BeginLine() {
  line.Clear();
  if (version_name != nullptr)
    line.Append(version_name).Append(": ");
}

// The log stays open from its first line to the exit code, shared for reading only: nobody can
// swap it or write into it meanwhile. The tool runs with administrator rights, often as
// LocalSystem, and the log is often in a folder everyone may write (a temporary folder): a name
// planted there as a second name of another file (a hard link) or as a link to one (a reparse
// point) must not make the tool append to that file, so such a log is not written at all. Only
// the log's own name is looked at: the folders on its path are the caller's to choose.
HANDLE log_handle = INVALID_HANDLE_VALUE;

HANDLE OpenLogFile(DWORD flags) {
  return CreateFileA(LogFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

bool OpenLog() {
  HANDLE file = OpenLogFile(FILE_FLAG_OPEN_REPARSE_POINT);
  // A system without reparse points may not know the flag (Windows 95, 98, Me, NT 4.0).
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
    file = OpenLogFile(0);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(file, &info)) {
    if (info.nNumberOfLinks != 1 ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
      CloseHandle(file);
      return false;
    }
  } else if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) {
    CloseHandle(file);  // what the file is could not be told
    return false;
  }
  log_handle = file;
  return true;
}

void CloseLog() {
  if (log_handle != INVALID_HANDLE_VALUE)
    CloseHandle(log_handle);
  log_handle = INVALID_HANDLE_VALUE;
}

// Appends the composed line to the log file, each line break as CRLF, and one at its end (also
// when the line was too long for the tool and was cut).
void WriteLine() {
  if (!log_wanted || log_failed)
    return;
  if (log_handle == INVALID_HANDLE_VALUE && !OpenLog()) {
    log_failed = true;
    return;
  }
  bool written = SetFilePointer(log_handle, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER;
  size_t start = 0;
  for (size_t i = 0; written && i <= line.length; ++i) {
    if (i < line.length && line.bytes[i] != '\n')
      continue;
    DWORD done = 0;
    const DWORD size = static_cast<DWORD>(i - start);
    written = (size == 0 ||
               (WriteFile(log_handle, line.bytes + start, size, &done, nullptr) && done == size)) &&
              WriteFile(log_handle, "\r\n", 2, &done, nullptr) && done == 2;
    start = i + 1;
  }
  if (!written) {
    log_failed = true;
    CloseLog();
  }
}

void AppendTwoDigits(unsigned value) {
  line.AppendChar(static_cast<char>('0' + value / 10 % 10))
      .AppendChar(static_cast<char>('0' + value % 10));
}

void AppendError(LONG error) {
  line.Append(" (error ").AppendDecimal(error).AppendChar(')');
}

// "DIC3 of HKEY_USERS\..." or "補助辞書２ of [辞書セット２] in C:\...".
void AppendRegistryPlace(const char* slot, HKEY root, const char* sub_key) {
  line.Append(slot).Append(" of ").Append(RootName(root)).AppendChar('\\');
  AppendData(sub_key);
}
void AppendProfilePlace(const char* slot, const char* section, const char* profile) {
  line.Append(slot).Append(" of [").Append(section).Append("] in ");
  AppendData(profile);
}

// A registration's line: how it went, the place (appended between the two), what was written.
void BeginRegistered(bool rewritten) {
  BeginLine();
  line.Append(rewritten ? "already registered, rewritten in place: " : "registered as ");
}
void EndRegistered(const char* written) {
  line.Append(": ");
  AppendData(written);
  WriteLine();
}

}  // namespace

void StartLog(const Switches& switches, const char* exe_name, bool windows_dir_named) {
  CloseLog();
  LogFile.Clear();
  log_wanted = switches.log != nullptr;
  log_failed = LogFile.Append(switches.log ? switches.log : "", switches.log_length).overflowed;
  attention = false;
  version_name = nullptr;
  SYSTEMTIME now;
  GetLocalTime(&now);
  line.Clear();
  line.Append("==== ").AppendDecimal(now.wYear).AppendChar('-');
  AppendTwoDigits(now.wMonth);
  line.AppendChar('-');
  AppendTwoDigits(now.wDay);
  line.AppendChar(' ');
  AppendTwoDigits(now.wHour);
  line.AppendChar(':');
  AppendTwoDigits(now.wMinute);
  line.AppendChar(':');
  AppendTwoDigits(now.wSecond);
  line.AppendChar(' ').Append(exe_name).AppendChar(' ').Append(DICSETUP_VERSION);
  WriteLine();
  LogLine("command line: ", GetCommandLineA());
  BeginLine();
  line.Append("folder: ");
  if (InstallDir.Empty() && !InstallDir.overflowed) {
    line.Append("none");
  } else if (InstallDir.overflowed) {
    line.Append("longer than the tool can hold");
  } else {
    AppendData(InstallDir.c_str(), InstallDir.length);
  }
  WriteLine();
  LogLine(
      windows_dir_named ? "Windows directory: " : "Windows directory (not named by the system): ",
      WindowsDir.c_str());
}

void LogVersion(const SetupHandler& row) {
  version_name = row.version;
}

void LogNoVersion() {
  version_name = nullptr;
}

void LogLine(const char* text) {
  BeginLine();
  line.Append(text);
  WriteLine();
}

void LogLine(const char* text, const char* data) {
  BeginLine();
  line.Append(text);
  AppendData(data);
  WriteLine();
}

void LogExitCode(int code, const char* meaning) {
  version_name = nullptr;
  line.Clear();
  line.Append("exit code ").AppendDecimal(code).Append(": ").Append(meaning);
  WriteLine();
  CloseLog();
}

void ReportNotInFolder(const char* dictionary_file) {
  BeginLine();
  line.Append(dictionary_file).Append(" is not in the folder: nothing to do");
  WriteLine();
}

void ReportNotInstalled(const char* what, const char* where, LONG error) {
  BeginLine();
  line.Append("not installed: ").Append(what);
  AppendData(where);
  AppendError(error);
  WriteLine();
}

void ReportRegistered(bool rewritten, const char* slot, HKEY root, const char* sub_key,
                      const char* entry) {
  BeginRegistered(rewritten);
  AppendRegistryPlace(slot, root, sub_key);
  EndRegistered(entry);
}

void ReportSlotWritten(bool rewritten, const char* slot, const char* section, const char* profile,
                       const char* value) {
  BeginRegistered(rewritten);
  AppendProfilePlace(slot, section, profile);
  EndRegistered(value);
}

void ReportRefused(const char* what, const char* where, LONG error) {
  attention = true;
  BeginLine();
  line.Append("refused by the system: ").Append(what);
  AppendData(where);
  if (error != 0)
    AppendError(error);
  WriteLine();
}

void ReportKeyNotOpened(HKEY root, const char* sub_key, LONG error) {
  if (error != ERROR_FILE_NOT_FOUND)
    attention = true;
  BeginLine();
  line.Append(error == ERROR_FILE_NOT_FOUND ? "not installed: no key "
                                            : "refused by the system: opening ")
      .Append(RootName(root))
      .AppendChar('\\');
  AppendData(sub_key);
  AppendError(error);
  WriteLine();
}

void ReportEntryRefused(const char* slot, HKEY root, const char* sub_key, LONG error) {
  attention = true;
  BeginLine();
  line.Append("refused by the system: writing ");
  AppendRegistryPlace(slot, root, sub_key);
  AppendError(error);
  WriteLine();
}

void ReportNotRegistered(const char* why, const char* where) {
  attention = true;
  BeginLine();
  line.Append("not registered: ").Append(why);
  AppendData(where);
  WriteLine();
}

bool SomethingNeedsAttention() {
  return attention;
}

void NoteWarning(const char* how_shown, const char* text) {
  attention = true;
  BeginLine();
  line.Append(how_shown).AppendChar('\n').Append(text);
  WriteLine();
}

void LogListEntry(const char* what, const char* slot, HKEY root, const char* sub_key, LONG error) {
  BeginLine();
  line.Append(what);
  AppendRegistryPlace(slot, root, sub_key);
  if (error != 0)
    AppendError(error);
  WriteLine();
}

void LogProfileSlot(const char* what, const char* slot, const char* section, const char* profile,
                    LONG error) {
  BeginLine();
  line.Append(what);
  AppendProfilePlace(slot, section, profile);
  if (error != 0)
    AppendError(error);
  WriteLine();
}

void LogKey(const char* what, HKEY root, const char* sub_key, LONG error) {
  BeginLine();
  line.Append(what).Append(RootName(root)).AppendChar('\\');
  AppendData(sub_key);
  if (error != 0)
    AppendError(error);
  WriteLine();
}

void LogProblem(const char* what, const char* where, LONG error) {
  BeginLine();
  line.Append(what);
  AppendData(where);
  if (error != 0)
    AppendError(error);
  WriteLine();
}

const char* RootName(HKEY root) {
  return root == HKEY_CURRENT_USER    ? "HKEY_CURRENT_USER"
         : root == HKEY_LOCAL_MACHINE ? "HKEY_LOCAL_MACHINE"
                                      : "HKEY_USERS";
}
