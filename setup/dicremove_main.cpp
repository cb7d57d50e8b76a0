// dicremove.exe: takes back what dicsetup.exe registered for the folder's dictionaries.
#include "setup/setup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return RunRemoval(StartProgram());
}
