// Simulated files and folders: Windows paths ("C:\Dic\x.dic") map onto a folder of the build
// host, one sub-folder per drive; names match case-insensitively as on Windows.
#include <ctype.h>
#include <dirent.h>
#include <unistd.h>
#include <string.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/cp932.h"
#include "host/sim_internal.h"

namespace sim {
namespace {

bool HasInvalidCharacter(const std::string& path) {
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(path[i]);
    if (cp932::CharLength(path.data(), i, path.size()) == 2) {
      ++i;
      continue;
    }
    // A colon after the drive's names a stream of a file (C:\\a:b is stream b of a), not an
    // invalid name: for a file that is not there, "not found".
    if (b < 0x20 || strchr("\"<>|*?", b) != nullptr)
      return true;
  }
  return false;
}

// The entry of host folder `dir` whose name equals `name` case-insensitively, else `name`.
std::string MatchEntry(const std::string& dir, const std::string& name) {
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr)
    return name;
  std::string found = name;
  while (dirent* entry = readdir(listing)) {
    if (EqualNoCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(listing);
  return found;
}

}  // namespace

// Maps a Windows path to the host; "" for an empty or malformed path.
std::string HostPath(const std::string& windows_path) {
  if (windows_path.empty() || HasInvalidCharacter(windows_path))
    return "";
  World& w = TheWorld();
  std::string full = windows_path;
  bool absolute =
      full.size() >= 2 && full[1] == ':' && isalpha(static_cast<unsigned char>(full[0]));
  if (!absolute) {
    if (full[0] == '\\' || full[0] == '/') {
      full = w.current_directory.substr(0, 2) + full;
    } else {
      std::string base = w.current_directory;
      if (base.empty() || (base.back() != '\\' && base.back() != '/'))
        base += '\\';
      full = base + full;
    }
  }
  if (full.size() < 3 || (full[2] != '\\' && full[2] != '/'))
    return "";
  std::string drive(1, static_cast<char>(tolower(static_cast<unsigned char>(full[0]))));
  std::vector<std::string> parts = SplitPath(full.substr(3));
  std::vector<std::string> resolved;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty() || part == ".")
      continue;
    if (part == "..") {
      if (!resolved.empty())
        resolved.pop_back();
      continue;
    }
    resolved.push_back(part);
  }
  std::string host = w.files_root + "/" + drive;
  for (const std::string& part : resolved)
    host += "/" + MatchEntry(host, part);
  return host;
}

void MakeDirectory(const std::string& windows_path) {
  std::filesystem::create_directories(HostPath(windows_path));
}

void WriteFile(const std::string& windows_path, const std::string& bytes) {
  std::string host = HostPath(windows_path);
  std::filesystem::create_directories(std::filesystem::path(host).parent_path());
  std::ofstream(host, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

bool ReadFile(const std::string& windows_path, std::string* bytes) {
  const std::string host = HostPath(windows_path);
  struct stat info;
  if (host.empty() || stat(host.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
    return false;  // nothing there, or a folder
  std::ifstream in(host, std::ios::binary);
  if (!in)
    return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool Exists(const std::string& windows_path) {
  struct stat info;
  std::string host = HostPath(windows_path);
  return !host.empty() && stat(host.c_str(), &info) == 0;
}

std::vector<std::string> AllFiles() {
  std::vector<std::string> files;
  const std::string& root = TheWorld().files_root;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file())
      continue;
    std::string relative = it->path().string().substr(root.size() + 1);
    std::string windows =
        static_cast<char>(toupper(static_cast<unsigned char>(relative[0]))) + std::string(":");
    for (size_t i = 1; i < relative.size(); ++i)
      windows += relative[i] == '/' ? '\\' : relative[i];
    files.push_back(windows);
  }
  return files;
}

namespace {
// Adds a file to, or takes it off, one of the host's sets of files in a state of their own.
void Mark(std::set<std::string>* files, const std::string& windows_path, bool on) {
  if (on) {
    files->insert(HostPath(windows_path));
  } else {
    files->erase(HostPath(windows_path));
  }
}
}  // namespace

void SetReadOnly(const std::string& windows_path, bool read_only) {
  Mark(&TheWorld().read_only, windows_path, read_only);
}

void LockFile(const std::string& windows_path, bool locked) {
  Mark(&TheWorld().locked, windows_path, locked);
}

void HardLink(const std::string& existing, const std::string& new_name) {
  link(HostPath(existing).c_str(), HostPath(new_name).c_str());
}

void SymbolicLink(const std::string& target, const std::string& link) {
  symlink(HostPath(target).c_str(), HostPath(link).c_str());
}

void DenyRead(const std::string& windows_path, bool denied) {
  Mark(&TheWorld().unreadable, windows_path, denied);
}

size_t OpenFileCount() {
  size_t n = 0;
  for (const World::File& file : TheWorld().files)
    n += file.open;
  return n;
}

void SetWindowsDirectory(const std::string& path) {
  TheWorld().windows_directory = path;
}
void SetCurrentDirectory(const std::string& path) {
  TheWorld().current_directory = path;
}

// Error for a path with nothing at it: the file is missing (2) or a folder on the way is (3).
DWORD MissingPathError(const std::string& host) {
  struct stat info;
  std::string parent = std::filesystem::path(host).parent_path();
  return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                   : ERROR_PATH_NOT_FOUND;
}

namespace {

constexpr uintptr_t kFirstFileHandle = 0x2000;

World::File* FileOfHandle(HANDLE handle) {
  World& w = TheWorld();
  uintptr_t raw = reinterpret_cast<uintptr_t>(handle);
  if (raw < kFirstFileHandle || raw - kFirstFileHandle >= w.files.size())
    return nullptr;
  World::File& file = w.files[raw - kFirstFileHandle];
  return file.open ? &file : nullptr;
}

}  // namespace
}  // namespace sim

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flags, HANDLE) {
  DWORD error;
  if (sim::CallMustFail(sim::Op::CreateFileA, path ? path : "", &error)) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  if (disposition < CREATE_NEW || disposition > OPEN_ALWAYS) {
    SetLastError(ERROR_INVALID_PARAMETER);  // the tool never truncates an existing file
    return INVALID_HANDLE_VALUE;
  }
  const std::string host = sim::HostPath(path ? path : "");
  if (host.empty()) {
    SetLastError(path && *path ? ERROR_INVALID_NAME : ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  sim::World& w = sim::TheWorld();
  struct stat info;
  DWORD last_error = 0;
  const bool link_itself = (flags & FILE_FLAG_OPEN_REPARSE_POINT) &&
                           lstat(host.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  if (link_itself) {
    if (disposition == CREATE_NEW) {
      SetLastError(80);  // ERROR_FILE_EXISTS
      return INVALID_HANDLE_VALUE;
    }
    last_error = disposition == OPEN_EXISTING ? 0 : ERROR_ALREADY_EXISTS;
  } else if (stat(host.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode) || ((access & GENERIC_WRITE) && w.read_only.count(host)) ||
        ((access & GENERIC_READ) && w.unreadable.count(host))) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    if (w.locked.count(host)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return INVALID_HANDLE_VALUE;
    }
    if (disposition == CREATE_NEW) {
      SetLastError(80);  // ERROR_FILE_EXISTS
      return INVALID_HANDLE_VALUE;
    }
    if (disposition == CREATE_ALWAYS)
      std::ofstream(host, std::ios::binary | std::ios::trunc);
    if (disposition != OPEN_EXISTING)
      last_error = ERROR_ALREADY_EXISTS;
  } else {
    const DWORD missing = sim::MissingPathError(host);
    if (missing == ERROR_PATH_NOT_FOUND || disposition == OPEN_EXISTING) {
      SetLastError(missing);
      return INVALID_HANDLE_VALUE;
    }
    std::ofstream(host, std::ios::binary);
  }
  w.files.push_back(sim::World::File{host, access, 0, true, link_itself});
  SetLastError(last_error);
  return reinterpret_cast<HANDLE>(sim::kFirstFileHandle + w.files.size() - 1);
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distance_high, DWORD method) {
  DWORD error;
  sim::World::File* file = sim::FileOfHandle(handle);
  if (sim::CallMustFail(sim::Op::SetFilePointer, file ? file->host_path : "", &error)) {
    SetLastError(error);
    return INVALID_SET_FILE_POINTER;
  }
  if (file == nullptr || (distance_high != nullptr && *distance_high != 0) || method > FILE_END) {
    SetLastError(file == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  struct stat info;
  const int64_t size = stat(file->host_path.c_str(), &info) == 0 ? info.st_size : 0;
  const int64_t base = method == FILE_BEGIN ? 0
                       : method == FILE_END ? size
                                            : static_cast<int64_t>(file->position);
  if (base + distance < 0) {
    SetLastError(131);  // ERROR_NEGATIVE_SEEK
    return INVALID_SET_FILE_POINTER;
  }
  file->position = static_cast<uint64_t>(base + distance);
  SetLastError(0);
  return static_cast<DWORD>(file->position);
}

BOOL WriteFile(HANDLE handle, const void* data, DWORD size, LPDWORD written, LPOVERLAPPED) {
  if (written)
    *written = 0;
  DWORD error;
  sim::World::File* file = sim::FileOfHandle(handle);
  if (sim::CallMustFail(sim::Op::WriteFile, file ? file->host_path : "", &error)) {
    SetLastError(error);
    return FALSE;
  }
  if (file == nullptr || !(file->access & GENERIC_WRITE)) {
    SetLastError(file == nullptr ? ERROR_INVALID_HANDLE : ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::fstream out(file->host_path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(file->position));
  out.write(static_cast<const char*>(data), size);
  file->position += size;
  if (written)
    *written = size;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  DWORD error;
  sim::World::File* file = sim::FileOfHandle(handle);
  const bool fail = sim::CallMustFail(sim::Op::CloseHandle, file ? file->host_path : "", &error);
  if (file == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Even a close reported as failed releases the handle, so handle counts stay meaningful.
  file->open = false;
  if (fail)
    SetLastError(error);
  return fail ? FALSE : TRUE;
}

BOOL GetFileInformationByHandle(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION info) {
  DWORD error;
  sim::World::File* file = sim::FileOfHandle(handle);
  if (sim::CallMustFail(sim::Op::GetFileInformationByHandle, file ? file->host_path : "", &error)) {
    SetLastError(error);
    return FALSE;
  }
  struct stat status;
  if (file == nullptr || (file->link_itself ? lstat(file->host_path.c_str(), &status)
                                            : stat(file->host_path.c_str(), &status)) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *info = BY_HANDLE_FILE_INFORMATION{};
  info->dwFileAttributes = file->link_itself         ? FILE_ATTRIBUTE_REPARSE_POINT
                           : S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY
                           : sim::TheWorld().read_only.count(file->host_path)
                               ? FILE_ATTRIBUTE_READONLY
                               : FILE_ATTRIBUTE_ARCHIVE;
  info->nFileSizeLow = static_cast<DWORD>(status.st_size);
  info->nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(status.st_size) >> 32);
  info->nNumberOfLinks = static_cast<DWORD>(status.st_nlink);
  info->nFileIndexLow = static_cast<DWORD>(status.st_ino);
  info->nFileIndexHigh = static_cast<DWORD>(static_cast<uint64_t>(status.st_ino) >> 32);
  SetLastError(0);
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR path) {
  DWORD error;
  if (sim::CallMustFail(sim::Op::GetFileAttributesA, path ? path : "", &error)) {
    SetLastError(error);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string host = sim::HostPath(path ? path : "");
  struct stat info;
  if (host.empty()) {
    SetLastError(path && *path ? ERROR_INVALID_NAME : ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (stat(host.c_str(), &info) != 0) {
    SetLastError(sim::MissingPathError(host));
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISDIR(info.st_mode))
    return FILE_ATTRIBUTE_DIRECTORY;
  // A file named with a trailing backslash is not found.
  std::string text = path;
  if (cp932::EndsWithBackslash(text.data(), text.size()) || (!text.empty() && text.back() == '/')) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
  if (sim::TheWorld().read_only.count(host))
    attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

BOOL DeleteFileA(LPCSTR path) {
  DWORD error;
  if (sim::CallMustFail(sim::Op::DeleteFileA, path ? path : "", &error)) {
    SetLastError(error);
    return FALSE;
  }
  std::string host = sim::HostPath(path ? path : "");
  struct stat info;
  if (host.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  if (stat(host.c_str(), &info) != 0) {
    SetLastError(sim::MissingPathError(host));
    return FALSE;
  }
  if (S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A file named with a trailing separator, as if it were a folder, is not a name of it.
  const std::string text = path;
  if (cp932::EndsWithBackslash(text.data(), text.size()) || text.back() == '/') {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  // A file another program holds open is refused before its read-only attribute is seen.
  if (sim::TheWorld().locked.count(host)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  if (sim::TheWorld().read_only.count(host)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  unlink(host.c_str());
  return TRUE;
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  DWORD error;
  if (sim::CallMustFail(sim::Op::GetWindowsDirectoryA, "", &error)) {
    SetLastError(error);
    return 0;
  }
  const std::string& dir = sim::TheWorld().windows_directory;
  if (buffer == nullptr || size < dir.size() + 1)
    return static_cast<UINT>(dir.size() + 1);
  memcpy(buffer, dir.c_str(), dir.size() + 1);
  return static_cast<UINT>(dir.size());
}
