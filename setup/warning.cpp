// The setup's warnings: message boxes the user dismisses. The remover shows none.
#include "setup/setup.h"

namespace {

const char kCaption[] = "拡張辞書セットアップ";

}  // namespace

void ShowWarning(const char* text) {
  MessageBoxA(nullptr, text, kCaption, MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL);
}
