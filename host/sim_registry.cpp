// The simulated registry: keys and value names match case-insensitively, the case used at
// creation is kept, values keep their type and bytes exactly.
#include <string.h>

#include "host/sim_internal.h"

namespace sim {
namespace {

constexpr uintptr_t kFirstHandle = 0x1000;

RegistryKey* RootKey(HKEY key) {
  World& w = TheWorld();
  if (key == HKEY_CURRENT_USER)
    return &w.current_user;
  if (key == HKEY_LOCAL_MACHINE)
    return &w.local_machine;
  if (key == HKEY_USERS)
    return &w.users;
  return nullptr;
}

// The key a handle stands for (a root or an open handle), with its full path and the access it
// was opened for (a root gives every access).
RegistryKey* KeyOfHandle(HKEY key, std::string* path, REGSAM* access = nullptr) {
  if (RegistryKey* root = RootKey(key)) {
    *path = root->name;
    if (access)
      *access = KEY_ALL_ACCESS;
    return root;
  }
  World& w = TheWorld();
  uintptr_t raw = reinterpret_cast<uintptr_t>(key);
  if (raw < kFirstHandle || raw - kFirstHandle >= w.handles.size())
    return nullptr;
  World::Handle& handle = w.handles[raw - kFirstHandle];
  if (!handle.open)
    return nullptr;
  *path = handle.path;
  if (access)
    *access = handle.access;
  return handle.key;
}

RegistryKey* FindChild(RegistryKey* key, const std::string& name) {
  for (auto& child : key->children) {
    if (EqualNoCase(child->name, name))
      return child.get();
  }
  return nullptr;
}

Value* FindValue(RegistryKey* key, const std::string& name) {
  for (Value& value : key->values) {
    if (EqualNoCase(value.name, name))
      return &value;
  }
  return nullptr;
}

// Walks (and with `create`, makes) the sub-key path below `key`. Returns ERROR_SUCCESS and the
// key reached, ERROR_FILE_NOT_FOUND or ERROR_BAD_PATHNAME (a leading backslash).
LONG Walk(RegistryKey* key, const char* sub_key, bool create, RegistryKey** result,
          std::string* path, bool* created) {
  *created = false;
  if (sub_key == nullptr || sub_key[0] == 0) {
    *result = key;
    return ERROR_SUCCESS;
  }
  if (sub_key[0] == '\\')
    return ERROR_BAD_PATHNAME;  // a sub-key never begins with a backslash
  // Empty parts (a trailing backslash, two in a row) name nothing and are passed over.
  std::vector<std::string> parts;
  for (const std::string& part : SplitPath(sub_key)) {
    if (!part.empty())
      parts.push_back(part);
  }
  for (const std::string& part : parts) {
    RegistryKey* child = FindChild(key, part);
    if (child == nullptr) {
      if (!create)
        return ERROR_FILE_NOT_FOUND;
      key->children.push_back(std::make_unique<RegistryKey>(RegistryKey{part, {}, {}}));
      child = key->children.back().get();
      *created = true;
    }
    *path += "\\" + child->name;
    key = child;
  }
  *result = key;
  return ERROR_SUCCESS;
}

HKEY NewHandle(RegistryKey* key, const std::string& path, REGSAM access) {
  World& w = TheWorld();
  w.handles.push_back(World::Handle{key, path, true, access});
  return reinterpret_cast<HKEY>(kFirstHandle + w.handles.size() - 1);
}

RegistryKey* KeyOfPath(const std::string& key_path, bool create) {
  std::vector<std::string> parts = SplitPath(key_path);
  World& w = TheWorld();
  RegistryKey* key = EqualNoCase(parts[0], "HKCU")   ? &w.current_user
                     : EqualNoCase(parts[0], "HKLM") ? &w.local_machine
                     : EqualNoCase(parts[0], "HKU")  ? &w.users
                                                     : nullptr;
  for (size_t i = 1; key != nullptr && i < parts.size(); ++i) {
    RegistryKey* child = FindChild(key, parts[i]);
    if (child == nullptr && create) {
      key->children.push_back(std::make_unique<RegistryKey>(RegistryKey{parts[i], {}, {}}));
      child = key->children.back().get();
    }
    key = child;
  }
  return key;
}

std::string ValueTarget(const std::string& key_path, const char* name) {
  return key_path + "|" + (name ? name : "");
}

// The start every value operation shares: the call journaled (failing where a fault says so),
// then the handle, the caller's parameters (`parameter_error` when they are wrong) and the access
// the handle was opened for checked. The key, or nullptr with *rc set.
RegistryKey* StartValueCall(Op op, HKEY key, LPCSTR value_name, REGSAM needed, LONG* rc,
                            LONG parameter_error = ERROR_SUCCESS) {
  std::string path;
  REGSAM access = 0;
  RegistryKey* owner = KeyOfHandle(key, &path, &access);
  DWORD error;
  if (CallMustFail(op, ValueTarget(path, value_name), &error)) {
    *rc = static_cast<LONG>(error);
    return nullptr;
  }
  *rc = owner == nullptr       ? ERROR_INVALID_HANDLE
        : parameter_error != 0 ? parameter_error
        : !(access & needed)   ? ERROR_ACCESS_DENIED
                               : ERROR_SUCCESS;
  return *rc == ERROR_SUCCESS ? owner : nullptr;
}

}  // namespace

void CreateKey(const std::string& key_path) {
  KeyOfPath(key_path, true);
}

void SetValue(const std::string& key_path, const std::string& name, DWORD type,
              const std::string& data) {
  RegistryKey* key = KeyOfPath(key_path, true);
  if (Value* value = FindValue(key, name)) {
    value->type = type;
    value->data = data;
  } else {
    key->values.push_back(Value{name, type, data});
  }
}

bool KeyExists(const std::string& key_path) {
  return KeyOfPath(key_path, false) != nullptr;
}

bool GetValue(const std::string& key_path, const std::string& name, Value* value) {
  RegistryKey* key = KeyOfPath(key_path, false);
  Value* found = key ? FindValue(key, name) : nullptr;
  if (found)
    *value = *found;
  return found != nullptr;
}

std::vector<Value> Values(const std::string& key_path) {
  RegistryKey* key = KeyOfPath(key_path, false);
  return key ? key->values : std::vector<Value>();
}

static void CollectKeys(const RegistryKey& key, const std::string& path,
                        std::vector<std::string>* paths) {
  for (const auto& child : key.children) {
    const std::string child_path = path + "\\" + child->name;
    paths->push_back(child_path);
    CollectKeys(*child, child_path, paths);
  }
}

std::vector<std::string> AllKeyPaths() {
  std::vector<std::string> paths;
  World& w = TheWorld();
  for (const RegistryKey* root : {&w.current_user, &w.local_machine, &w.users}) {
    CollectKeys(*root, root->name, &paths);
  }
  return paths;
}

size_t OpenKeyCount() {
  size_t n = 0;
  for (const World::Handle& handle : TheWorld().handles)
    n += handle.open;
  return n;
}

}  // namespace sim

using sim::TheWorld;

LONG RegOpenKeyExA(HKEY key, LPCSTR sub_key, DWORD options, REGSAM access, PHKEY result) {
  std::string path;
  sim::RegistryKey* parent = sim::KeyOfHandle(key, &path);
  std::string target = path + (sub_key && *sub_key ? std::string("\\") + sub_key : "");
  DWORD error;
  if (sim::CallMustFail(sim::Op::RegOpenKeyExA, target, &error))
    return static_cast<LONG>(error);
  // Reserved arguments must be zero: whatever a real host makes of them, the tool passes zero.
  if (result == nullptr || options != 0)
    return ERROR_INVALID_PARAMETER;
  if (parent == nullptr)
    return ERROR_INVALID_HANDLE;
  sim::RegistryKey* found;
  bool created;
  LONG rc = sim::Walk(parent, sub_key, false, &found, &path, &created);
  if (rc != ERROR_SUCCESS)
    return rc;
  *result = sim::NewHandle(found, path, access);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR sub_key, DWORD reserved, LPSTR, DWORD, REGSAM access,
                     LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
  std::string path;
  sim::RegistryKey* parent = sim::KeyOfHandle(key, &path);
  std::string target = path + (sub_key && *sub_key ? std::string("\\") + sub_key : "");
  DWORD error;
  if (sim::CallMustFail(sim::Op::RegCreateKeyExA, target, &error))
    return static_cast<LONG>(error);
  if (result == nullptr || reserved != 0)
    return ERROR_INVALID_PARAMETER;
  if (parent == nullptr)
    return ERROR_INVALID_HANDLE;
  sim::RegistryKey* found;
  bool created;
  LONG rc = sim::Walk(parent, sub_key, true, &found, &path, &created);
  if (rc != ERROR_SUCCESS)
    return rc;
  *result = sim::NewHandle(found, path, access);
  if (disposition)
    *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR value_name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD data_size) {
  LONG rc;
  // Data without a size to go with it is refused before the handle's access is looked at.
  const bool bad_parameters = reserved != nullptr || (data != nullptr && data_size == nullptr);
  sim::RegistryKey* owner =
      sim::StartValueCall(sim::Op::RegQueryValueExA, key, value_name, KEY_QUERY_VALUE, &rc,
                          bad_parameters ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS);
  if (owner == nullptr) {
    // A caller asking for the size alone learns 0 when there is none to tell.
    if (data == nullptr && data_size != nullptr)
      *data_size = 0;
    return rc;
  }
  sim::Value* value = sim::FindValue(owner, value_name ? value_name : "");
  if (value == nullptr) {
    if (data == nullptr && data_size != nullptr)
      *data_size = 0;
    return ERROR_FILE_NOT_FOUND;
  }
  DWORD stored = static_cast<DWORD>(value->data.size());
  if (type)
    *type = value->type;
  if (data == nullptr) {
    if (data_size)
      *data_size = stored;
    return ERROR_SUCCESS;
  }
  DWORD capacity = *data_size;
  *data_size = stored;
  if (stored > capacity) {
    // Windows leaves the buffer's content undefined: junk, so that no caller relies on it.
    memset(data, 0xCD, capacity);
    return ERROR_MORE_DATA;
  }
  memcpy(data, value->data.data(), stored);
  // A string stored without its terminator gets one in the caller's buffer when there is room;
  // it is not counted in the size.
  bool is_string =
      value->type == REG_SZ || value->type == REG_EXPAND_SZ || value->type == REG_MULTI_SZ;
  if (is_string && stored > 0 && stored < capacity && value->data[stored - 1] != 0) {
    data[stored] = 0;
  }
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR value_name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD data_size) {
  LONG rc;
  sim::RegistryKey* owner =
      sim::StartValueCall(sim::Op::RegSetValueExA, key, value_name, KEY_SET_VALUE, &rc);
  if (owner == nullptr)
    return rc;
  if ((data == nullptr && data_size > 0) || reserved != 0)
    return ERROR_INVALID_PARAMETER;
  std::string bytes(reinterpret_cast<const char*>(data), data ? data_size : 0);
  // A string whose size leaves out its terminator, where one follows in memory, is stored with
  // it: Windows reads that one byte further.
  const bool is_string = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
  if (is_string && data_size > 0 && data[data_size - 1] != 0 && data[data_size] == 0)
    bytes += '\0';
  const std::string name = value_name ? value_name : "";
  if (sim::Value* value = sim::FindValue(owner, name)) {
    value->type = type;
    value->data = bytes;
  } else {
    owner->values.push_back(sim::Value{name, type, bytes});
  }
  return ERROR_SUCCESS;
}

LONG RegDeleteValueA(HKEY key, LPCSTR value_name) {
  LONG rc;
  sim::RegistryKey* owner =
      sim::StartValueCall(sim::Op::RegDeleteValueA, key, value_name, KEY_SET_VALUE, &rc);
  if (owner == nullptr)
    return rc;
  const std::string name = value_name ? value_name : "";
  for (auto it = owner->values.begin(); it != owner->values.end(); ++it) {
    if (sim::EqualNoCase(it->name, name)) {
      owner->values.erase(it);
      return ERROR_SUCCESS;
    }
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegCloseKey(HKEY key) {
  std::string path;
  sim::RegistryKey* owner = sim::KeyOfHandle(key, &path);
  DWORD error;
  bool fail = sim::CallMustFail(sim::Op::RegCloseKey, path, &error);
  if (owner == nullptr)
    return ERROR_INVALID_HANDLE;
  // Even a close reported as failed releases the handle, so handle counts stay meaningful.
  if (sim::RootKey(key) == nullptr) {
    TheWorld().handles[reinterpret_cast<uintptr_t>(key) - sim::kFirstHandle].open = false;
  }
  return fail ? static_cast<LONG>(error) : ERROR_SUCCESS;
}
