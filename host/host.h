// The operating-system services the setup logic calls, by their Windows names (ANSI entry points,
// code page 932 text). On Windows they are the real API; everywhere else the simulated Windows host
// of this folder provides the same names.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>

// The exe runs with administrator rights, often from a folder others can write (an installer's
// temporary folder). So no DLL may come from that folder: the entry point takes it out of the DLL
// search before anything else, and shell32 and ole32, which serve only the ATOK 14 folder lookup,
// are not imported but loaded from the system folder when that lookup happens. The logic keeps
// calling them by their Windows names; if they cannot be loaded, the host cannot name the folder.
void KeepOwnFolderOutOfDllSearch();
HRESULT SystemSHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* item);
BOOL SystemSHGetPathFromIDListA(LPCITEMIDLIST item, LPSTR path);
void SystemCoTaskMemFree(LPVOID memory);
#define SHGetSpecialFolderLocation SystemSHGetSpecialFolderLocation
#define SHGetPathFromIDListA SystemSHGetPathFromIDListA
#define CoTaskMemFree SystemCoTaskMemFree

// Window stations came with Windows NT; Windows 95, 98 and Me have none. Looked up in USER32 at
// run time; where they are not there, they fail with ERROR_CALL_NOT_IMPLEMENTED.
HWINSTA RuntimeGetProcessWindowStation();
BOOL RuntimeGetUserObjectInformationA(HANDLE object, int index, PVOID info, DWORD size,
                                      LPDWORD needed);
// Looked up in KERNEL32 at run time, as the window-station functions are: where it is not
// there, it fails with ERROR_CALL_NOT_IMPLEMENTED.
BOOL RuntimeGetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info);
#define GetFileInformationByHandle RuntimeGetFileInformationByHandle
#define GetProcessWindowStation RuntimeGetProcessWindowStation
#define GetUserObjectInformationA RuntimeGetUserObjectInformationA
#else
#include "host/sim_api.h"
#endif
