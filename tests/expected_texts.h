// What the tests expect of the tool's warnings, written here once and independently of the code
// under test: its texts (code page 932 bytes), caption and style. And two facts the test code
// needs in several places: code page 932 lead bytes, and whether it runs under Wine.
#pragma once

#include <string>

namespace expected {

const char kCaption[] = "拡張辞書セットアップ";
const unsigned kWarningStyle = 0x1030;  // MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL

const char kMissingFolderWarning[] =
    "起動オプションに拡張辞書インストール先のパスを指定して下さい。";

// IME 97 / IME 98: the list has no room before a seventh active entry.
inline std::string ImeListFullWarning(const std::string& v) {
  return v +
         "の「変換に使用するシステム辞書」には\n"
         "既に各種辞書が登録されており これ以上登録できません。\n"
         "\n"
         "以下のどちらかの方法で拡張辞書を登録して下さい。\n"
         "\n"
         "①" +
         v +
         "のプロパティを操作して 手動で拡張辞書を登録する。\n"
         "②" +
         v +
         "のプロパティを操作して 使用するシステム辞書のチェックを\n"
         "　１つ以上外してから 拡張辞書のセットアップを再実行する。";
}

// IME 2000 / IME 2002: more than six active dictionaries.
inline std::string ImeJpTooManyWarning(const std::string& v) {
  return v + "には既に７個以上の辞書が登録されています。\n\n拡張辞書のコピーはできていますが、\n" +
         v + "のプロパティを開き、使用する辞書を６個以下に\n設定しないと使用できません。";
}

// ATOK 10 to 13: the profile has no usable basic set.
inline std::string AtokEditFailedWarning(const std::string& path, const std::string& v) {
  return path + " の編集に失敗しました。\n\n" + v +
         "のプロパティを直接操作して\n拡張辞書を登録して下さい。";
}

// ATOK 10 to 13: the basic set's four auxiliary slots are taken.
inline std::string AtokSetFullWarning(const std::string& v) {
  return v +
         "の「基本辞書セットの補助辞書」には\n"
         "既に各種辞書が登録されており これ以上登録できません。\n"
         "\n"
         "以下のどちらかの方法で拡張辞書を登録して下さい。\n"
         "\n"
         "①" +
         v +
         "のプロパティを操作して 手動で拡張辞書を登録する。\n"
         "②" +
         v +
         "のプロパティを操作して １つ以上の補助辞書を削除\n"
         "　してから 拡張辞書のセットアップを再実行する。";
}

// The first byte of a double-byte character in code page 932.
inline bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace expected

#ifdef _WIN32
#include <windows.h>
namespace expected {
// Wine rewrites a whole profile file on every write and differs from Windows elsewhere too.
inline bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
}  // namespace expected
#endif
