// The simulated process: its command line, the local time, and the window station it runs in.
#include <string.h>

#include "host/sim_internal.h"

namespace sim {
namespace {

// The one window station the process runs in.
HWINSTA TheStation() {
  static int station;
  return reinterpret_cast<HWINSTA>(&station);
}

}  // namespace

void SetCommandLine(const std::string& command_line) {
  TheWorld().command_line = command_line;
}
void SetLocalTime(const SYSTEMTIME& time) {
  TheWorld().local_time = time;
}
void SetWindowStation(Station station) {
  TheWorld().station = station;
}

}  // namespace sim

LPSTR GetCommandLineA() {
  return &sim::TheWorld().command_line[0];
}

void GetLocalTime(LPSYSTEMTIME time) {
  *time = sim::TheWorld().local_time;
}

// Where the system has no window stations (Windows 95), the functions are not there: the tool
// looks them up at run time and gets nothing, as these calls then answer.
HWINSTA GetProcessWindowStation() {
  DWORD error;
  if (sim::CallMustFail(sim::Op::GetProcessWindowStation, "", &error)) {
    SetLastError(error);
    return nullptr;
  }
  if (sim::TheWorld().station == sim::Station::kNone) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  return sim::TheStation();
}

BOOL GetUserObjectInformationA(HANDLE object, int index, void* info, DWORD size, LPDWORD needed) {
  DWORD error;
  if (sim::CallMustFail(sim::Op::GetUserObjectInformationA, "", &error)) {
    SetLastError(error);
    return FALSE;
  }
  const sim::World& w = sim::TheWorld();
  if (w.station == sim::Station::kNone) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
  }
  if (object != sim::TheStation() || index != UOI_FLAGS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (needed)
    *needed = sizeof(USEROBJECTFLAGS);
  if (info == nullptr || size < sizeof(USEROBJECTFLAGS)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  USEROBJECTFLAGS flags = {FALSE, FALSE, w.station == sim::Station::kVisible ? WSF_VISIBLE : 0};
  memcpy(info, &flags, sizeof flags);
  return TRUE;
}
