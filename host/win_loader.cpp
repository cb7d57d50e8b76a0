// How the Windows build finds its DLLs: never in the exe's own folder where the system lets the
// exe say so, and shell32 and ole32 only from the system folder, when they are needed.
#include "host/host.h"

namespace {

// Resolves a function that not every Windows the tool runs on exports: a static import of it
// would keep the exe from starting on the oldest ones.
FARPROC KernelFunction(const char* name) {
  HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  return kernel32 ? GetProcAddress(kernel32, name) : nullptr;
}

template <typename Function>
Function Cast(FARPROC address) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

// Loads a DLL by its full path in the system folder; nullptr when that cannot be done.
HMODULE LoadSystemLibrary(const char* name) {
  char path[MAX_PATH + 16];
  const UINT length = GetSystemDirectoryA(path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return nullptr;
  UINT at = length;
  if (path[at - 1] != '\\')
    path[at++] = '\\';
  for (const char* c = name; *c != 0; ++c)
    path[at++] = *c;
  path[at] = 0;
  return LoadLibraryA(path);
}

// A function of USER32, when the process has loaded it and the system has the function.
FARPROC User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  return user32 ? GetProcAddress(user32, name) : nullptr;
}

FARPROC SystemFunction(const char* library, const char* name) {
  HMODULE module = LoadSystemLibrary(library);
  return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace

void KeepOwnFolderOutOfDllSearch() {
  // Windows 8 on, and Vista and 7 with KB2533623: only the system folder, for every later load,
  // the dependencies of loaded DLLs included.
  typedef BOOL(WINAPI * SetDefaultDllDirectoriesFunction)(DWORD);
  const DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
  if (auto set_default =
          Cast<SetDefaultDllDirectoriesFunction>(KernelFunction("SetDefaultDllDirectories"))) {
    if (set_default(kSearchSystem32))
      return;
  }
  // XP SP1 on: an empty DLL directory takes the current folder out of the search.
  typedef BOOL(WINAPI * SetDllDirectoryFunction)(LPCSTR);
  if (auto set_directory = Cast<SetDllDirectoryFunction>(KernelFunction("SetDllDirectoryA")))
    set_directory("");
}

// Each is looked up at its call (one call each per run); a library loaded once stays loaded.
HRESULT SystemSHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* item) {
  typedef HRESULT(WINAPI * Function)(HWND, int, LPITEMIDLIST*);
  Function function = Cast<Function>(SystemFunction("shell32.dll", "SHGetSpecialFolderLocation"));
  return function ? function(owner, folder, item) : E_FAIL;
}

BOOL SystemSHGetPathFromIDListA(LPCITEMIDLIST item, LPSTR path) {
  typedef BOOL(WINAPI * Function)(LPCITEMIDLIST, LPSTR);
  Function function = Cast<Function>(SystemFunction("shell32.dll", "SHGetPathFromIDListA"));
  return function ? function(item, path) : FALSE;
}

void SystemCoTaskMemFree(LPVOID memory) {
  typedef void(WINAPI * Function)(LPVOID);
  Function function = Cast<Function>(SystemFunction("ole32.dll", "CoTaskMemFree"));
  if (function)
    function(memory);
}

HWINSTA RuntimeGetProcessWindowStation() {
  typedef HWINSTA(WINAPI * Function)();
  if (Function function = Cast<Function>(User32Function("GetProcessWindowStation")))
    return function();
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return nullptr;
}

BOOL RuntimeGetUserObjectInformationA(HANDLE object, int index, PVOID info, DWORD size,
                                      LPDWORD needed) {
  typedef BOOL(WINAPI * Function)(HANDLE, int, PVOID, DWORD, LPDWORD);
  if (Function function = Cast<Function>(User32Function("GetUserObjectInformationA")))
    return function(object, index, info, size, needed);
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return FALSE;
}

BOOL RuntimeGetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info) {
  typedef BOOL(WINAPI * Function)(HANDLE, LPBY_HANDLE_FILE_INFORMATION);
  if (Function function = Cast<Function>(KernelFunction("GetFileInformationByHandle")))
    return function(file, info);
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return FALSE;
}
