// Contracts of the simulated host that the host-operation table cannot state, because a real
// host may behave otherwise: reserved arguments, undefined buffer contents, fault injection.
#include <gtest/gtest.h>
#include <string.h>

#include "host/sim_host.h"
#include "tests/sim_run.h"

namespace {

const char kKey[] = "HKCU\\Software\\SimHostTest";

// An argument Windows documents as reserved (must be zero) fails the call when it is not: the
// tool keeps that contract, whatever a real host does with it.
TEST(SimHost, ReservedArgumentsMustBeZero) {
  simrun::FreshHost();
  sim::CreateKey(kKey);
  HKEY key;
  EXPECT_EQ(ERROR_INVALID_PARAMETER,
            RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\SimHostTest", 1, KEY_ALL_ACCESS, &key));
  EXPECT_EQ(ERROR_INVALID_PARAMETER,
            RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\SimHostTest", 1, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr));
  ASSERT_EQ(ERROR_SUCCESS,
            RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\SimHostTest", 0, KEY_ALL_ACCESS, &key));
  const BYTE data[] = "x";
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegSetValueExA(key, "V", 1, REG_SZ, data, 2));
  DWORD reserved = 0;
  DWORD size = 2;
  BYTE buffer[2];
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryValueExA(key, "V", &reserved, nullptr, buffer, &size));
  EXPECT_TRUE(sim::Values(kKey).empty());
  RegCloseKey(key);
}

// A profile this user may not read (its permissions, which a run as root under Wine never meets):
// every profile call fails with ERROR_ACCESS_DENIED, as opening it to read does; its attributes
// still read, and it can still be deleted.
TEST(SimHost, ProfileDeniedToRead) {
  simrun::FreshHost();
  const char path[] = "C:\\WINDOWS\\denied.ini";
  sim::WriteFile(path, "[S]\r\nk=7\r\n");
  sim::DenyRead(path, true);
  char buffer[16];
  SetLastError(0);
  EXPECT_EQ(1u, GetPrivateProfileStringA("S", "k", "d", buffer, sizeof buffer, path));
  EXPECT_STREQ("d", buffer);
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  SetLastError(0);
  EXPECT_EQ(0u, GetPrivateProfileSectionNamesA(buffer, sizeof buffer, path));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_EQ(3u, GetPrivateProfileIntA("S", "k", 3, path));
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "8", path));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_EQ(INVALID_HANDLE_VALUE,
            CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  // Held open elsewhere as well: the permissions answer first.
  sim::LockFile(path, true);
  SetLastError(0);
  EXPECT_EQ(0u, GetPrivateProfileSectionNamesA(buffer, sizeof buffer, path));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  sim::LockFile(path, false);
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE), GetFileAttributesA(path));
  sim::DenyRead(path, false);
  EXPECT_EQ(7u, GetPrivateProfileIntA("S", "k", 3, path));
  sim::DenyRead(path, true);
  EXPECT_TRUE(DeleteFileA(path));
}

// A value larger than the buffer: the size needed comes back, and the buffer's content is junk
// (Windows leaves it undefined), so a caller can rely on none of it.
TEST(SimHost, BufferTooSmallLeavesJunk) {
  simrun::FreshHost();
  sim::SetValue(kKey, "V", REG_SZ, simrun::Sz("abcdef"));
  HKEY key;
  ASSERT_EQ(ERROR_SUCCESS,
            RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\SimHostTest", 0, KEY_ALL_ACCESS, &key));
  char buffer[4] = {0, 0, 0, 0};
  DWORD size = sizeof buffer;
  EXPECT_EQ(ERROR_MORE_DATA,
            RegQueryValueExA(key, "V", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size));
  EXPECT_EQ(7u, size);
  EXPECT_EQ(std::string(4, '\xCD'), std::string(buffer, 4));
  RegCloseKey(key);
}

// A call failing at its place in the run; with `persistent`, every later call of the same
// operation fails too, and no other. The counters say exactly how many faults fired.
TEST(SimHost, FaultsFireWhereAskedAndAreCounted) {
  simrun::FreshHost();
  sim::MakeDirectory("C:\\Dir");
  sim::FailCall(2, false);
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\Dir"));  // call 1
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\Dir"));  // call 2: fails
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\Dir"));  // call 3
  EXPECT_EQ(1u, sim::FaultsFired());

  simrun::FreshHost();
  sim::MakeDirectory("C:\\Dir");
  simrun::Dictionary("C:\\Dir\\a.dic");
  simrun::Dictionary("C:\\Dir\\b.dic");
  sim::FailCall(2, true);
  GetFileAttributesA("C:\\Dir");
  EXPECT_EQ(FALSE, DeleteFileA("C:\\Dir\\a.dic"));  // call 2 fails, and DeleteFileA from now on
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\Dir"));
  EXPECT_EQ(FALSE, DeleteFileA("C:\\Dir\\a.dic"));
  EXPECT_EQ(FALSE, DeleteFileA("C:\\Dir\\b.dic"));
  EXPECT_EQ(3u, sim::FaultsFired());
  EXPECT_TRUE(sim::Exists("C:\\Dir\\a.dic"));
  sim::ClearFaults();
  EXPECT_EQ(TRUE, DeleteFileA("C:\\Dir\\a.dic"));
  EXPECT_EQ(3u, sim::FaultsFired());
}

// A failing call fails the way its operation fails on Windows, with the usual error or the one
// asked for.
TEST(SimHost, FailedCallsReportTheirError) {
  simrun::FreshHost();
  sim::CreateKey(kKey);
  sim::FailOperation(sim::Op::RegOpenKeyExA);
  HKEY key;
  EXPECT_EQ(ERROR_ACCESS_DENIED,
            RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\SimHostTest", 0, KEY_ALL_ACCESS, &key));
  simrun::FreshHost();
  sim::FailOperation(sim::Op::GetWindowsDirectoryA, "", ERROR_INVALID_HANDLE);
  char buffer[8] = "x";
  SetLastError(0);
  EXPECT_EQ(0u, GetWindowsDirectoryA(buffer, sizeof buffer));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_STREQ("x", buffer);
}

// Each registry operation, made to fail, returns exactly the error asked for.
TEST(SimHost, EveryRegistryOperationFailsWithTheErrorAsked) {
  const DWORD kError = ERROR_INVALID_HANDLE;
  simrun::FreshHost();
  sim::CreateKey(kKey);
  HKEY key;
  ASSERT_EQ(ERROR_SUCCESS,
            RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\SimHostTest", 0, KEY_ALL_ACCESS, &key));
  for (sim::Op op : {sim::Op::RegCreateKeyExA, sim::Op::RegSetValueExA, sim::Op::RegCloseKey,
                     sim::Op::RegQueryValueExA}) {
    sim::ClearFaults();
    sim::FailOperation(op, "", kError);
    HKEY created;
    const BYTE data[] = "x";
    DWORD size = 2;
    BYTE buffer[2];
    const LONG rc = op == sim::Op::RegCreateKeyExA
                        ? RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\SimHostTest\\Sub", 0,
                                          nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr)
                    : op == sim::Op::RegSetValueExA ? RegSetValueExA(key, "V", 0, REG_SZ, data, 2)
                    : op == sim::Op::RegCloseKey
                        ? RegCloseKey(key)
                        : RegQueryValueExA(key, "V", nullptr, nullptr, buffer, &size);
    EXPECT_EQ(static_cast<LONG>(kError), rc) << sim::OpName(op);
  }
  sim::ClearFaults();
  RegCloseKey(key);
}

// Shell folders as Windows gives them: a path of up to 259 bytes comes back terminated; a longer
// one cannot be given; a folder the shell cannot name hands out no item; releasing is a call too.
TEST(SimHost, ShellFolderPaths) {
  for (size_t length : {259u, 260u}) {
    simrun::FreshHost();
    const std::string folder = "C:\\" + std::string(length - 3, 'a');
    sim::SetAppDataFolder(folder);
    LPITEMIDLIST item = nullptr;
    ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &item));
    char path[MAX_PATH + 8];
    memset(path, 'z', sizeof path);
    EXPECT_EQ(length < MAX_PATH ? TRUE : FALSE, SHGetPathFromIDListA(item, path)) << length;
    if (length < MAX_PATH) {
      EXPECT_EQ(folder, std::string(path)) << length;
      EXPECT_EQ('z', path[length + 1]) << "nothing beyond the terminator is written";
    }
    CoTaskMemFree(item);
    EXPECT_EQ(sim::Op::CoTaskMemFree, sim::Journal().back().op);
  }
  simrun::FreshHost();
  sim::SetAppDataFolder("");
  LPITEMIDLIST item = nullptr;
  EXPECT_LT(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &item), 0);
  EXPECT_EQ(nullptr, item);
  EXPECT_LT(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA + 1, &item), 0);
  sim::FailOperation(sim::Op::SHGetPathFromIDListA);
  sim::SetAppDataFolder("C:\\AppData");
  ASSERT_EQ(S_OK, SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &item));
  char path[MAX_PATH] = "";
  EXPECT_EQ(FALSE, SHGetPathFromIDListA(item, path));
  CoTaskMemFree(item);
  sim::FailOperation(sim::Op::SHGetSpecialFolderLocation);
  item = nullptr;
  EXPECT_LT(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &item), 0);
  EXPECT_EQ(nullptr, item);
}

// A failed profile read leaves an empty text and reports its error; a later call of an
// operation made to fail from some call on fails with the usual error.
TEST(SimHost, FailedReadsLeaveEmptyTextsAndTheirErrors) {
  simrun::FreshHost();
  sim::WriteFile("C:\\p.ini", "[S]\r\nK=v\r\n");
  sim::FailOperation(sim::Op::GetPrivateProfileStringA, "", ERROR_INVALID_HANDLE);
  sim::FailOperation(sim::Op::GetPrivateProfileSectionNamesA, "", ERROR_INVALID_HANDLE);
  char buffer[8] = "xxxxxxx";
  SetLastError(0);
  EXPECT_EQ(0u, GetPrivateProfileStringA("S", "K", "", buffer, sizeof buffer, "C:\\p.ini"));
  EXPECT_EQ(0, buffer[0]);
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  memcpy(buffer, "xxxxxxx", 8);
  SetLastError(0);
  EXPECT_EQ(0u, GetPrivateProfileSectionNamesA(buffer, sizeof buffer, "C:\\p.ini"));
  EXPECT_EQ(0, buffer[0]);
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  memcpy(buffer, "xxxxxxx", 8);
  EXPECT_EQ(0u, GetPrivateProfileSectionNamesA(buffer, sizeof buffer, "C:\\missing.ini"));

  simrun::FreshHost();
  simrun::Dictionary("C:\\a.dic");
  sim::FailCall(1, true);
  DeleteFileA("C:\\a.dic");
  SetLastError(0);
  EXPECT_FALSE(DeleteFileA("C:\\a.dic"));  // failing because the first one did
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
}

// Handles and strings as Windows treats them: a handle the host never gave is refused; a string
// value stored without its terminator gets one in a buffer with room, whatever its string type.
TEST(SimHost, BogusHandlesAndUnterminatedStrings) {
  simrun::FreshHost();
  HKEY key;
  EXPECT_EQ(ERROR_INVALID_HANDLE,
            RegOpenKeyExA(reinterpret_cast<HKEY>(0x1234), "X", 0, KEY_ALL_ACCESS, &key));
  for (DWORD type : {static_cast<DWORD>(REG_SZ), static_cast<DWORD>(REG_EXPAND_SZ),
                     static_cast<DWORD>(REG_MULTI_SZ)}) {
    sim::SetValue(kKey, "V", type, "ab");
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\SimHostTest", 0, KEY_ALL_ACCESS, &key));
    char buffer[8] = "xxxxxxx";
    DWORD size = sizeof buffer;
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryValueExA(key, "V", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size));
    EXPECT_EQ(2u, size);
    EXPECT_EQ(std::string("ab\0x", 4), std::string(buffer, 4)) << type;
    RegCloseKey(key);
  }
  EXPECT_EQ(FALSE, SHGetPathFromIDListA(nullptr, nullptr));
  char path[8] = "xxxxxxx";
  EXPECT_EQ(FALSE, SHGetPathFromIDListA(nullptr, path));
}

// Paths without a drive start at the current directory: "name" below it, "\\name" at its drive's
// root. A drive letter is one letter followed by a colon.
TEST(SimHost, RelativePathsStartAtTheCurrentDirectory) {
  simrun::FreshHost();
  sim::SetCurrentDirectory("D:\\Setup");
  simrun::Dictionary("D:\\Setup\\a.dic");
  simrun::Dictionary("D:\\b.dic");
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("a.dic"));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("\\b.dic"));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("/b.dic"));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("d:\\Setup\\a.dic"));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("b.dic"));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("\\a.dic"));
  sim::SetCurrentDirectory("D:\\Setup\\");
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("a.dic"));
}

// A file the simulated drives do not hold cannot be read.
TEST(SimHost, MissingFileCannotBeRead) {
  simrun::FreshHost();
  std::string bytes = "untouched";
  EXPECT_FALSE(sim::ReadFile("C:\\nothing.ini", &bytes));
  EXPECT_EQ("untouched", bytes);
}

// Every shell item handed out is counted until it is released.
TEST(SimHost, ShellItemsAreCountedUntilReleased) {
  simrun::FreshHost();
  LPITEMIDLIST first = nullptr;
  LPITEMIDLIST second = nullptr;
  ASSERT_GE(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &first), 0);
  ASSERT_GE(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &second), 0);
  EXPECT_EQ(2u, sim::LiveShellItems());
  CoTaskMemFree(first);
  EXPECT_EQ(1u, sim::LiveShellItems());
  CoTaskMemFree(second);
  EXPECT_EQ(0u, sim::LiveShellItems());
}

// Handles the simulated host did not hand out, or took back, are refused by every registry
// operation; opening or creating with no sub-key gives a handle of the key itself.
TEST(SimHost, HandlesAreCheckedAndCounted) {
  simrun::FreshHost();
  const HKEY never = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1000));  // the first to come
  HKEY key = nullptr;
  const BYTE data[] = "x";
  DWORD size = 0;
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(never));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegOpenKeyExA(never, "X", 0, KEY_ALL_ACCESS, &key));
  EXPECT_EQ(ERROR_INVALID_HANDLE,
            RegCreateKeyExA(never, "X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryValueExA(never, "V", nullptr, nullptr, nullptr, &size));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegSetValueExA(never, "V", 0, REG_SZ, data, 2));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegDeleteValueA(never, "V"));

  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, nullptr, 0, KEY_ALL_ACCESS, &key));
  EXPECT_EQ(1u, sim::OpenKeyCount());
  EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "V", 0, REG_SZ, data, 2));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
  EXPECT_EQ(0u, sim::OpenKeyCount());
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(key));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegSetValueExA(key, "W", 0, REG_SZ, data, 2));
  sim::Value value;
  EXPECT_TRUE(sim::GetValue("HKCU", "V", &value));

  DWORD disposition = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "", 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, &key, &disposition));
  EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
  size = 0;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "V", nullptr, nullptr, nullptr, &size));
  EXPECT_EQ(2u, size);
  RegCloseKey(key);
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, nullptr, 0, nullptr, 0,
                                           KEY_ALL_ACCESS, nullptr, &key, nullptr));
  RegCloseKey(key);
  EXPECT_EQ(ERROR_BAD_PATHNAME, RegCreateKeyExA(HKEY_CURRENT_USER, "\\X", 0, nullptr, 0,
                                                KEY_ALL_ACCESS, nullptr, &key, nullptr));
  EXPECT_EQ(0u, sim::OpenKeyCount());
}

// Arguments the tool never passes: a buffer without its size, data without bytes. A string of
// one byte stored without its terminator gets one in a larger buffer.
TEST(SimHost, ValueArgumentsOutsideTheToolsUse) {
  simrun::FreshHost();
  sim::CreateKey(kKey);
  HKEY key;
  ASSERT_EQ(ERROR_SUCCESS,
            RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\SimHostTest", 0, KEY_ALL_ACCESS, &key));
  BYTE buffer[4] = {'Z', 'Z', 'Z', 'Z'};
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegSetValueExA(key, "N", 0, REG_BINARY, nullptr, 3));
  EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "N", 0, REG_BINARY, nullptr, 0));
  sim::Value value;
  ASSERT_TRUE(sim::GetValue(kKey, "N", &value));
  EXPECT_EQ("", value.data);
  sim::SetValue(kKey, "S", REG_SZ, "x");
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryValueExA(key, "S", nullptr, nullptr, buffer, nullptr));
  DWORD size = sizeof buffer;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "S", nullptr, nullptr, buffer, &size));
  EXPECT_EQ(1u, size);
  EXPECT_EQ(std::string("x\0ZZ", 4), std::string(reinterpret_cast<char*>(buffer), 4));
  RegCloseKey(key);
}

// Profile calls the tool never makes: null sections, keys or values are refused.
TEST(SimHost, ProfileArgumentsOutsideTheToolsUse) {
  simrun::FreshHost();
  sim::WriteFile("C:\\p.ini", simrun::Lines({"[S]", "K=7"}));
  char buffer[8] = "xxxxxxx";
  SetLastError(0);
  EXPECT_EQ(0u, GetPrivateProfileStringA(nullptr, "K", "d", buffer, sizeof buffer, "C:\\p.ini"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_EQ(0, buffer[0]);
  EXPECT_EQ(0u, GetPrivateProfileStringA("S", nullptr, "d", buffer, sizeof buffer, "C:\\p.ini"));
  EXPECT_EQ(9u, GetPrivateProfileIntA(nullptr, "K", 9, "C:\\p.ini"));
  EXPECT_EQ(9u, GetPrivateProfileIntA("S", nullptr, 9, "C:\\p.ini"));
  EXPECT_EQ(7u, GetPrivateProfileIntA("S", "K", 9, "C:\\p.ini"));
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "K", "v", "C:\\p.ini"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  EXPECT_FALSE(WritePrivateProfileStringA("S", nullptr, "v", "C:\\p.ini"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_FALSE(WritePrivateProfileStringA("S", "K", nullptr, "C:\\p.ini"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  std::string bytes;
  ASSERT_TRUE(sim::ReadFile("C:\\p.ini", &bytes));
  EXPECT_EQ(simrun::Lines({"[S]", "K=7"}), bytes);
}

// Every other operation, made to fail, reports the error asked for, and a message box that
// is shown returns IDOK.
TEST(SimHost, EveryOtherOperationFailsWithTheErrorAsked) {
  const DWORD kError = 1234;
  simrun::FreshHost();
  sim::WriteFile("C:\\p.ini", simrun::Lines({"[S]", "K=7"}));
  EXPECT_EQ(IDOK, MessageBoxA(nullptr, "t", "c", MB_OK));
  for (sim::Op op :
       {sim::Op::GetFileAttributesA, sim::Op::DeleteFileA, sim::Op::GetPrivateProfileIntA,
        sim::Op::GetPrivateProfileStringA, sim::Op::GetPrivateProfileSectionNamesA,
        sim::Op::WritePrivateProfileStringA, sim::Op::MessageBoxA}) {
    sim::ClearFaults();
    sim::FailOperation(op, "", kError);
    SetLastError(0);
    char buffer[8] = "xxxxxxx";
    switch (op) {
      case sim::Op::GetFileAttributesA:
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("C:\\p.ini"));
        break;
      case sim::Op::DeleteFileA:
        EXPECT_FALSE(DeleteFileA("C:\\p.ini"));
        break;
      case sim::Op::GetPrivateProfileIntA:
        EXPECT_EQ(5u, GetPrivateProfileIntA("S", "K", 5, "C:\\p.ini"));
        break;
      case sim::Op::GetPrivateProfileStringA:
        EXPECT_EQ(0u, GetPrivateProfileStringA("S", "K", "", buffer, sizeof buffer, "C:\\p.ini"));
        EXPECT_EQ(0, buffer[0]);
        break;
      case sim::Op::GetPrivateProfileSectionNamesA:
        EXPECT_EQ(0u, GetPrivateProfileSectionNamesA(buffer, sizeof buffer, "C:\\p.ini"));
        EXPECT_EQ(0, buffer[0]);
        break;
      case sim::Op::WritePrivateProfileStringA:
        EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "8", "C:\\p.ini"));
        break;
      default:
        EXPECT_EQ(0, MessageBoxA(nullptr, "t", "c", MB_OK));
        break;
    }
    EXPECT_EQ(kError, GetLastError()) << sim::OpName(op);
  }
  std::string bytes;
  ASSERT_TRUE(sim::ReadFile("C:\\p.ini", &bytes));
  EXPECT_EQ(simrun::Lines({"[S]", "K=7"}), bytes);
}

// The simulated host's own switches: read-only can be taken back; a profile named without a
// folder lives in the Windows directory; a read-only profile is not written; operations have
// their Windows names.
TEST(SimHost, ReadOnlyBareProfileNamesAndOperationNames) {
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\a.dic");
  sim::SetReadOnly("C:\\Dic\\a.dic", true);
  EXPECT_FALSE(DeleteFileA("C:\\Dic\\a.dic"));
  sim::SetReadOnly("C:\\Dic\\a.dic", false);
  EXPECT_TRUE(DeleteFileA("C:\\Dic\\a.dic"));

  sim::WriteFile("C:\\WINDOWS\\bare.ini", simrun::Lines({"[S]", "k=win"}));
  sim::WriteFile("C:\\sub\\bare.ini", simrun::Lines({"[S]", "k=sub"}));
  char buffer[8];
  EXPECT_EQ(3u, GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, "bare.ini"));
  EXPECT_STREQ("win", buffer);
  EXPECT_EQ(3u, GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, "sub\\bare.ini"));
  EXPECT_STREQ("sub", buffer);
  EXPECT_EQ(3u, GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, "sub/bare.ini"));
  EXPECT_STREQ("sub", buffer);

  sim::SetReadOnly("C:\\sub\\bare.ini", true);
  SetLastError(0);
  EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "new", "C:\\sub\\bare.ini"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  std::string bytes;
  ASSERT_TRUE(sim::ReadFile("C:\\sub\\bare.ini", &bytes));
  EXPECT_EQ(simrun::Lines({"[S]", "k=sub"}), bytes);

  // A section-name list cut by the buffer ends in two zeros, as Windows documents it (Wine
  // writes only the first; the tool reads no further than the size returned).
  sim::WriteFile("C:\\two.ini", simrun::Lines({"[Alpha]", "[Beta]"}));
  char names[8];
  memset(names, 'Z', sizeof names);
  EXPECT_EQ(6u, GetPrivateProfileSectionNamesA(names, sizeof names, "C:\\two.ini"));
  EXPECT_EQ(std::string("Alpha\0\0\0", 8), std::string(names, sizeof names));
  EXPECT_STREQ("RegDeleteValueA", sim::OpName(sim::Op::RegDeleteValueA));
  EXPECT_STREQ("MessageBoxA", sim::OpName(sim::Op::MessageBoxA));
}

}  // namespace
