// dicsetup.exe: registers the folder's dictionaries with every installed input method.
#include "setup/setup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return RunSetup(StartProgram());
}
