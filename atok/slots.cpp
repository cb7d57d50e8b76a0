// Entering a dictionary into a slot of the basic dictionary set of an ATOK profile.
#include "atok/atok.h"
#include "atok/profiles.h"

namespace {

const char kLearningSection[] = "辞書・学習";
const char kBasicSetKey[] = "基本辞書セットNo";

const char kEditFailedWarning[] =
    "%s の編集に失敗しました。\n\n%sのプロパティを直接操作して\n拡張辞書を登録して下さい。";
const char kSetFullWarning[] =
    "%sの「基本辞書セットの補助辞書」には\n"
    "既に各種辞書が登録されており これ以上登録できません。\n"
    "\n"
    "以下のどちらかの方法で拡張辞書を登録して下さい。\n"
    "\n"
    "①%sのプロパティを操作して 手動で拡張辞書を登録する。\n"
    "②%sのプロパティを操作して １つ以上の補助辞書を削除\n"
    "　してから 拡張辞書のセットアップを再実行する。";

constexpr DWORD kProfileBufferSize = 1024;
constexpr int kDefaultSetNumber = 10;

SlotOutcome AddToSlot(const char* profile_path, const char* dictionary_file,
                      const char* const* slot_keys, size_t slot_count, const char* value) {
  if (GetFileAttributesA(profile_path) == INVALID_FILE_ATTRIBUTES)
    return ProfileMissing;
  int set = static_cast<int>(
      GetPrivateProfileIntA(kLearningSection, kBasicSetKey, kDefaultSetNumber, profile_path));
  if (set < 1 || set > 9)
    return ProfileUnusable;
  Text<32> section;
  NameSetSection(set, &section);

  char names[kProfileBufferSize];
  DWORD stored = GetPrivateProfileSectionNamesA(names, kProfileBufferSize, profile_path);
  if (stored == 0)
    return ProfileUnusable;
  if (stored > kProfileBufferSize)  // never more than the buffer, whatever the host says
    stored = kProfileBufferSize;
  if (!ListHoldsSection(names, stored, section.c_str()))
    return ProfileUnusable;

  const char* chosen = nullptr;
  bool rewritten = false;  // the chosen slot holds the dictionary from an earlier run
  for (size_t i = 0; i < slot_count; ++i) {
    char slot[kProfileBufferSize];
    DWORD length = GetPrivateProfileStringA(section.c_str(), slot_keys[i], "", slot,
                                            kProfileBufferSize, profile_path);
    size_t text_length = ReadTextLength(slot, length, kProfileBufferSize);
    if (cp932::FindBytes(slot, text_length, dictionary_file) >= 0) {
      chosen = slot_keys[i];  // the slot that already holds this dictionary wins
      rewritten = true;
      break;
    }
    if (chosen == nullptr && text_length == 0)
      chosen = slot_keys[i];
  }
  if (chosen == nullptr)
    return NoFreeSlot;
  // Whether the write went through is only told: the outcome is the same.
  if (WritePrivateProfileStringA(section.c_str(), chosen, value, profile_path)) {
    ReportSlotWritten(rewritten, chosen, section.c_str(), profile_path, value);
  } else {
    const LONG error = static_cast<LONG>(GetLastError());
    Text<64> what("writing ");
    what.Append(chosen).Append(" of [").Append(section.c_str()).Append("] in ");
    ReportRefused(what.c_str(), profile_path, error);
  }
  return SlotWritten;
}

// The same for a variant's whole list of slot keys.
template <size_t SlotCount>
SlotOutcome AddToSlot(const char* profile_path, const char* dictionary_file,
                      const char* const (&slot_keys)[SlotCount], const char* value) {
  return AddToSlot(profile_path, dictionary_file, slot_keys, SlotCount, value);
}

}  // namespace

// Tells why a profile could not take the dictionary.
void ReportUnusable(SlotOutcome outcome, const char* profile_path) {
  if (outcome == ProfileUnusable)
    ReportNotRegistered("no usable basic dictionary set in ", profile_path);
  else if (outcome == NoFreeSlot)
    ReportNotRegistered("every slot of the basic dictionary set is taken in ", profile_path);
}

void AddToAuxiliarySlot(const char* profile_path, const char* dictionary_file,
                        const char* version) {
  PathText value;
  SlotOutcome outcome = ProfileMissing;
  if (!InstallPath(dictionary_file, &value)) {
    ReportNotRegistered("the folder is too long for a profile entry", "");
  } else {
    outcome = AddToSlot(profile_path, dictionary_file, kAuxiliarySlotKeys, value.c_str());
    // An empty path is a profile the registry did not name: its handler has said so.
    if (outcome == ProfileMissing && profile_path[0] != 0) {
      const DWORD error = GetLastError();
      if (IsNothingThere(error)) {
        ReportNotInstalled("no profile ", profile_path, static_cast<LONG>(error));
      } else {
        ReportRefused("reading ", profile_path, static_cast<LONG>(error));
      }
    }
  }
  if (outcome != SlotWritten)
    RemoveDictionary(dictionary_file);
  if (outcome == ProfileUnusable) {
    const char* const args[] = {profile_path, version};
    Text<2048> message;
    message.AppendFormat(kEditFailedWarning, args);
    ShowWarning(message.c_str());
  } else if (outcome == NoFreeSlot) {
    const char* const args[] = {version, version, version};
    Text<1024> message;
    message.AppendFormat(kSetFullWarning, args);
    ShowWarning(message.c_str());
  }
}

void AddToSystemSlot(const char* profile_path, const char* dictionary_file) {
  PathText value("ON,0,");
  PathText path;
  if (!InstallPath(dictionary_file, &path) || value.Append(path.c_str()).overflowed) {
    ReportNotRegistered("the folder is too long for a profile entry", "");
    return;
  }
  const SlotOutcome outcome =
      AddToSlot(profile_path, dictionary_file, kSystemSlotKeys, value.c_str());
  if (outcome == ProfileMissing) {
    const DWORD error = GetLastError();
    if (IsNothingThere(error)) {
      LogProblem("no profile, left alone: ", profile_path, static_cast<LONG>(error));
    } else {
      ReportRefused("reading ", profile_path, static_cast<LONG>(error));
    }
  }
  ReportUnusable(outcome, profile_path);
}
