// The demo's screenshots of the tool's warning boxes.
#pragma once

#include <windows.h>

#include <string>

namespace scenario {

// Saves what the screen shows of `window` as a 24-bit BMP file.
void SaveScreenshot(HWND window, const std::string& path);

}  // namespace scenario
