#include "setup/setup.h"

InstallDirText InstallDir;
Text<kWindowsDirCapacity + 1> WindowsDir;
bool WindowsDirNamed = false;

bool IsNothingThere(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME || error == ERROR_BAD_PATHNAME;
}

bool InstallPath(const char* dictionary_file, PathText* path) {
  path->Clear();
  path->Append(InstallDir.c_str(), InstallDir.length).Append(dictionary_file);
  return !InstallDir.overflowed && !path->overflowed;
}

bool IsDictionaryPresent(const char* dictionary_file) {
  PathText path;
  if (!InstallPath(dictionary_file, &path)) {
    ReportNotInFolder(dictionary_file);
    return false;
  }
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
    return true;
  // A refusal is no proof that the dictionary is not there.
  const DWORD error = GetLastError();
  if (IsNothingThere(error)) {
    ReportNotInFolder(dictionary_file);
  } else {
    ReportRefused("looking for ", path.c_str(), static_cast<LONG>(error));
  }
  return false;
}

void RemoveDictionary(const char* dictionary_file) {
  PathText path;
  if (!InstallPath(dictionary_file, &path))
    return;
  // Whether it went is only told: the run goes on alike.
  if (DeleteFileA(path.c_str())) {
    LogProblem("removed from the folder: ", dictionary_file, 0);
  } else {
    ReportRefused("removing from the folder ", dictionary_file, static_cast<LONG>(GetLastError()));
  }
}

const char* CommandLineTail(const char* command_line) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(command_line);
  if (*p == '"') {
    ++p;
    while (*p && *p != '"')
      ++p;
    if (*p == '"')
      ++p;
  } else {
    while (*p > 0x20)
      ++p;
  }
  while (*p >= 0x01 && *p <= 0x20)
    ++p;
  return reinterpret_cast<const char*>(p);
}

// Takes the folder from the command-line tail, verbatim, and the Windows directory from the host.
bool ReadFolders(const char* command_line_tail) {
  InstallDir.Clear();
  WindowsDir.Clear();
  if (command_line_tail != nullptr)
    InstallDir.Append(command_line_tail);

  // The buffer starts empty, so a failing call leaves an empty text; one that succeeds ends its
  // text within the size given, one byte short of the buffer.
  char windows_dir[kWindowsDirCapacity] = "";
  const UINT length = GetWindowsDirectoryA(windows_dir, kWindowsDirCapacity - 1);
  WindowsDir.Append(windows_dir).EnsureTrailingBackslash();
  WindowsDirNamed = length != 0;
  return WindowsDirNamed;
}

#ifdef _WIN32
const char* StartProgram() {
  KeepOwnFolderOutOfDllSearch();
  // The C runtime's own tail is empty when the folder follows a quoted program name with no blank
  // between them; the command line itself is the reliable source.
  return CommandLineTail(GetCommandLineA());
}
#endif
