// Randomized starting states for the whole run: registry lists of random types and sizes around
// every buffer the tool uses, random code page 932 bytes (invalid sequences and 5C trail bytes
// included), profiles with random lines, byte order marks, long lines, duplicates and no final
// line break, random command tails, and now and then a failing host call. After each run the
// same rules as the fault sweep must hold. Fixed seeds here; DICSETUP_RANDOM_RUNS=N for more.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "setup/setup.h"
#include "host/sim_internal.h"
#include "tests/invariants.h"
#include "tests/sim_run.h"

namespace {

using simrun::kDictionaries;
const char kAppData[] = "C:\\Documents and Settings\\user\\Application Data";

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  int Below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
  }

  // Random bytes leaning on what trips code page 932 handling: lead bytes, 5C/5B/5D trail
  // bytes, lone lead bytes, control bytes, ASCII.
  std::string Bytes(size_t n) {
    static const std::vector<std::string> pieces = {
        "ソ", "表", "辞書",     "ゾ",       "\x83", "\\",   "a",   "Z", ",",
        "=",  "[",  "]",        " ",        "\t",   "1",    "2",   "0", ";",
        "\"", "ｱ",  "\x81\x40", "\x87\x40", "\xFF", "\x80", "\x7F"};
    std::string s;
    while (s.size() < n)
      s += Pick(pieces);
    s.resize(n);
    return s;
  }

  // A registry value's data: sometimes naming the dictionary, sized near `limit`.
  std::string EntryData(const std::string& file, size_t limit, bool nonmanage) {
    std::vector<size_t> sizes = {0,         1,         3,     4,         5,         12,       40,
                                 limit - 2, limit - 1, limit, limit + 1, limit + 2, limit + 5};
    size_t size = Pick(sizes);
    std::string text;
    if (nonmanage && Chance(70))
      text = std::string("\x01\0\0\0", 4);
    if (Chance(30))
      text += "C:\\Old\\" + file;
    text += Bytes(size > text.size() ? size - text.size() : 0);
    if (Chance(50))
      text += Pick(std::vector<std::string>{",1", ",0", ",2", ",11", ", 1 ", ""});
    if (Chance(70))
      text += std::string(1, '\0');
    return text;
  }

  // A list of random entries; `earlier` are the tool's own entries of an earlier installation
  // in this folder (type and bytes), each put at a random place among them, in their order.
  void List(const std::string& key, const std::string& file, size_t limit, int max_entries,
            bool nonmanage, const std::vector<sim::Value>& earlier = {}) {
    if (!Chance(75))
      return;
    sim::CreateKey(key);
    int entries = Below(max_entries + 1);
    std::vector<int> places;
    for (size_t k = 0; k < earlier.size(); ++k)
      places.push_back(Below(entries + 2));
    std::sort(places.begin(), places.end());
    size_t next_earlier = 0;
    for (int i = 0; i < entries + 2; ++i) {
      std::string name = (Chance(10) ? "dic" : "DIC") + std::to_string(i);
      if (next_earlier < earlier.size() && places[next_earlier] <= i) {
        const sim::Value& own = earlier[next_earlier++];
        sim::SetValue(key, name, own.type, own.data);
        continue;
      }
      if (i >= entries || Chance(10))
        continue;  // a gap: the first missing slot
      static const std::vector<DWORD> types = {REG_SZ,     REG_SZ,    REG_BINARY,
                                               REG_BINARY, REG_DWORD, REG_EXPAND_SZ};
      sim::SetValue(key, name, Pick(types), EntryData(file, limit, nonmanage));
    }
  }

  // The tool's entries of an earlier installation in `folder` (ending in a backslash), now and
  // then: for an IME 97/98 list, a string entry of either flag; for an IME 2000/2002 list, a
  // binary entry; for the NonManage list, IME 2000's and IME 2002's, one, the other or both, in
  // either order.
  std::vector<sim::Value> Earlier(const std::string& folder, const std::string& file,
                                  bool string_list) {
    if (folder.empty() || !Chance(25))
      return {};
    const std::string text = folder + file + Pick(std::vector<std::string>{",1", ",0"});
    return {{"", string_list ? REG_SZ : REG_BINARY, text + std::string(1, '\0')}};
  }
  std::vector<sim::Value> EarlierNonManage(const std::string& folder) {
    std::vector<sim::Value> entries;
    if (folder.empty() || !Chance(30))
      return entries;
    for (const char* file : {"VezDim20.dic", "VezDim22.dic"}) {
      if (Chance(70)) {
        entries.push_back(
            {"", REG_BINARY, std::string("\x01\0\0\0", 4) + folder + file + std::string(1, '\0')});
      }
    }
    if (entries.size() == 2 && Chance(50))
      std::swap(entries[0], entries[1]);
    return entries;
  }

  std::string ProfileLine(int set) {
    static const std::vector<std::string> slots = {
        "補助辞書１",     "補助辞書２",     "補助辞書３",     "補助辞書４",    "システム辞書６",
        "システム辞書７", "システム辞書８", "システム辞書９", "システム辞書０"};
    switch (Below(10)) {
      case 0:
        return "[辞書・学習]";
      case 1:
        return "基本辞書セットNo" + Pick(std::vector<std::string>{"=", " = ", "="}) +
               Pick(std::vector<std::string>{std::to_string(set), "0", "10", "-1", "abc", "",
                                             "4294967297", "２", std::to_string(set) + "x"});
      case 2:
        return "[辞書セット" + std::string("\x82") + static_cast<char>(0x4F + set) + "]";
      case 3:
      case 4:
      case 5:
        return Pick(slots) + "=" +
               (Chance(40)   ? ""
                : Chance(30) ? "C:\\Old\\VezDat1" + std::to_string(Below(5)) + ".dic"
                             : Bytes(static_cast<size_t>(Below(30))));
      case 6:
        return "; " + Bytes(static_cast<size_t>(Below(20)));
      case 7:
        return "";
      case 8:
        return Bytes(static_cast<size_t>(Chance(10) ? 1500 + Below(600) : Below(40)));
      default:
        return "[" + Bytes(static_cast<size_t>(Below(12))) + "]";
    }
  }

  std::string Profile() {
    int set = 1 + Below(9);
    // A profile may begin with a UTF-8 signature (whose bytes then stick to the first line) or be
    // a Unicode one: FF FE, then its text in UTF-16LE.
    const int kind = Chance(10) ? 1 + Below(2) : 0;
    std::string text = kind == 1 ? "\xEF\xBB\xBF" : "";
    std::vector<std::string> lines = {
        "[辞書・学習]", "基本辞書セットNo=" + std::to_string(set),
        "[辞書セット" + std::string("\x82") + static_cast<char>(0x4F + set) + "]"};
    if (Chance(20)) {  // enough sections to overflow the 1024-byte name list
      for (int i = 0; i < 120; ++i)
        lines.insert(lines.begin(), "[Section" + std::to_string(i) + "]");
    }
    int extra = Below(14);
    for (int i = 0; i < extra; ++i) {
      lines.insert(lines.begin() + Below(static_cast<int>(lines.size()) + 1), ProfileLine(set));
    }
    std::string eol = Pick(std::vector<std::string>{"\r\n", "\r\n", "\n", "\r"});
    for (size_t i = 0; i < lines.size(); ++i) {
      text += lines[i];
      if (i + 1 < lines.size() || Chance(70))
        text += eol;
    }
    return kind == 2 ? sim::UnicodeProfileBytes(text) : text;
  }

  std::string Tail() {
    switch (Below(12)) {
      case 0:
        return "";
      case 1:
        return " \t\x01";
      case 2:
        return "\"C:\\Dic\"";
      case 3:
        return "C:\\ソ";
      case 4:
        return "C:\\My Dic  ";
      case 5:
        return "C:\\" + Bytes(static_cast<size_t>(Below(40)));
      case 6:
        return "C:\\" + std::string(static_cast<size_t>(200 + Below(32 * 1024)), 'd');
      case 7:
        return DeepFolder();
      case 8:
        return DeepFolder(true);
      default:
        return "C:\\Dic";
    }
  }

  // A folder as deep as Windows lets a dictionary path be, in names of double-byte characters
  // (trail bytes 0x5C among them) and blanks: with its backslash 243 to 247 bytes, so that the
  // tool's IME 97/98 entry ("<folder><file>,1" and its terminator) is 258 to 262 bytes, around the
  // 260-byte read, and the dictionary's path at most 259 bytes. With `wide`, as many characters,
  // all double-byte: the path is then about 500 bytes but still within Windows' 259 characters.
  std::string DeepFolder(bool wide = false) {
    const size_t install_dir = static_cast<size_t>(243 + Below(5));
    static const std::vector<std::string> pieces = {"ソ", "フ", "ト", "表",  "能",
                                                    "十", "辞", " ",  "Vez", "ｱ"};
    std::string folder = "C:\\";
    size_t characters = 3;
    size_t part = 0;
    auto size = [&] { return wide ? characters : folder.size(); };
    while (size() + 1 < install_dir) {
      if (part >= 40 && size() + 3 < install_dir) {
        folder += '\\';
        ++characters;
        part = 0;
        continue;
      }
      std::string piece =
          wide ? Pick(std::vector<std::string>{"ソ", "表", "辞", "十"}) : Pick(pieces);
      if (!wide && folder.size() + piece.size() + 1 > install_dir)
        piece = "a";
      folder += piece;
      part += piece.size();
      characters += wide ? 1 : piece.size();
    }
    return folder;
  }

 private:
  std::mt19937 rng_;
};

// Builds a random machine; returns the command-line tail.
std::string SeedRandomMachine(uint32_t seed) {
  Generator g(seed);
  simrun::FreshHost();
  std::string tail = g.Tail();
  if (g.Chance(10))
    sim::SetWindowsDirectory(g.Pick(std::vector<std::string>{"C:\\ソ", "C:\\WINDOWS\\", ""}));
  if (g.Chance(10))
    sim::SetAppDataFolder("");
  std::string dir = tail;
  if (!dir.empty() && dir.size() < 600 && dir.find('"') == std::string::npos) {
    std::string folder = dir;
    while (!folder.empty() && (folder.back() == ' '))
      folder.pop_back();
    for (const char* name : kDictionaries) {
      if (!g.Chance(75))
        continue;
      std::string path = dir + (dir.back() == '\\' ? "" : "\\") + name;
      // The build host cannot hold a name part longer than 255 bytes; Windows cannot either.
      bool too_long = false;
      for (const std::string& part : sim::SplitPath(path))
        too_long = too_long || part.size() > 255;
      if (sim::HostPath(path).empty() || too_long)
        continue;
      if (g.Chance(5)) {
        sim::MakeDirectory(path);
      } else {
        simrun::Dictionary(path);
        if (g.Chance(5))
          sim::SetReadOnly(path, true);
      }
    }
  }
  // The folder the tool will take from the tail, for entries of an earlier installation in it.
  std::string own_folder;
  if (!tail.empty() && tail.size() < 600 && tail.find('"') == std::string::npos &&
      static_cast<unsigned char>(tail[0]) > 0x20) {
    own_folder = tail;
    if (!cp932::EndsWithBackslash(own_folder.data(), own_folder.size()))
      own_folder += '\\';
  }
  g.List(simrun::kIme97Key, "VezDim97.dic", 260, 12, false,
         g.Earlier(own_folder, "VezDim97.dic", true));
  g.List(simrun::kIme98Key, "VezDim98.dic", 260, 12, false,
         g.Earlier(own_folder, "VezDim98.dic", true));
  const std::string imejp =
      "HKU\\.DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IMEJP\\";
  g.List(imejp + "Dictionaries", "VezDim20.dic", 1022, 10, false,
         g.Earlier(own_folder, "VezDim20.dic", false));
  g.List("HKU\\.DEFAULT\\Software\\Microsoft\\IMEJP\\8.0\\Dictionaries", "VezDim22.dic", 1022, 10,
         false, g.Earlier(own_folder, "VezDim22.dic", false));
  g.List(imejp + "NonManage", "VezDim20.dic", 1026, 6, true, g.EarlierNonManage(own_folder));
  if (g.Chance(70))
    sim::WriteFile("C:\\WINDOWS\\atok10w.ini", g.Profile());
  if (g.Chance(50))
    sim::WriteFile("C:\\WINDOWS\\atok11w.ini", g.Profile());
  for (const char* version : {"12.0", "13.0"}) {
    if (!g.Chance(60))
      continue;
    const std::string key =
        std::string("HKLM\\Software\\Justsystem\\ATOK\\") + version + "\\Profile";
    sim::CreateKey(key);
    int n = g.Below(4);
    if (g.Chance(85)) {
      sim::SetValue(key, "Active", g.Chance(70) ? REG_DWORD : REG_SZ,
                    g.Chance(80) ? std::string(1, static_cast<char>(n)) + std::string(3, '\0')
                                 : g.Bytes(static_cast<size_t>(g.Below(6))));
    }
    std::string profile = "C:\\P\\" + std::string(version) + ".ini";
    if (g.Chance(85)) {
      sim::SetValue(key, "File" + std::to_string(n), REG_SZ,
                    g.Chance(80) ? profile + std::string(1, '\0')
                                 : g.Bytes(static_cast<size_t>(g.Below(1100))));
    }
    if (g.Chance(80))
      sim::WriteFile(profile, g.Profile());
  }
  const std::string atok14 = std::string(kAppData) + "\\Justsystem\\Atok14\\";
  if (g.Chance(70))
    sim::WriteFile(atok14 + "atok14w.ini", g.Profile());
  if (g.Chance(60))
    sim::WriteFile(atok14 + "user.ini", g.Profile());
  if (g.Chance(25))
    sim::FailCall(static_cast<size_t>(1 + g.Below(80)), g.Chance(50));
  return tail;
}

struct Tally {
  unsigned quiet_exit_codes[4] = {};
  unsigned quiet_same_as_plain = 0;
  unsigned writes = 0;
  unsigned removals = 0;
  unsigned warnings = 0;
  unsigned faults = 0;
  unsigned second_runs = 0;
  unsigned deep_folders = 0;
  unsigned round_trips = 0;
  unsigned taken_back = 0;
  unsigned earlier_entries = 0;       // own entries of an earlier installation, taken back
  unsigned nonmanage_orders[2] = {};  // both versions' NonManage entries: IME 2000's first, 2002's
};
Tally tally;

void RunSeed(uint32_t seed) {
  std::string tail = SeedRandomMachine(seed);
  invariants::Snapshot before = invariants::Take();
  ASSERT_EQ(0, simrun::RunToolWithCommandLine("dicsetup.exe " + tail)) << "seed " << seed;
  std::string install_dir = InstallDir.c_str();
  tally.writes +=
      sim::CallCount(sim::Op::RegSetValueExA) + sim::CallCount(sim::Op::WritePrivateProfileStringA);
  tally.removals += sim::CallCount(sim::Op::DeleteFileA);
  tally.warnings += static_cast<unsigned>(sim::Messages().size());
  tally.faults += static_cast<unsigned>(sim::FaultsFired());
  const invariants::Snapshot after = invariants::Take();
  for (const std::string& problem : invariants::Check(before, after, install_dir))
    ADD_FAILURE() << "seed " << seed << ": " << problem;
  tally.deep_folders += install_dir.size() >= 243 && install_dir.size() < 600;

  // A second run on what the first left, with nothing failing, changes nothing: installers run
  // their helpers again (repair, reinstall, upgrade).
  if (sim::FaultsFired() != 0)
    return;
  sim::ClearFaults();
  ASSERT_EQ(0, simrun::RunToolWithCommandLine("dicsetup.exe " + tail)) << "seed " << seed;
  for (const std::string& difference : invariants::Differences(after, invariants::Take()))
    ADD_FAILURE() << "seed " << seed << ", second run: " << difference;
  ++tally.second_runs;

  // The round trip: the remover on the same folder takes back every registration of the
  // folder's dictionaries and leaves everything the setup did not write as it was before it.
  const std::string remover_tail = CommandLineTail(("dicremove.exe " + tail).c_str());
  if (remover_tail.empty()) {
    EXPECT_EQ(2, simrun::RunRemover(remover_tail)) << "seed " << seed;
    EXPECT_EQ(std::vector<std::string>{}, invariants::Differences(after, invariants::Take()));
    return;
  }
  const size_t registered = invariants::Registrations(install_dir).size();
  const size_t messages = sim::Messages().size();
  const int rc = simrun::RunRemover(remover_tail);
  const invariants::Snapshot removed = invariants::Take();
  const std::vector<std::string> left = invariants::Registrations(install_dir);
  EXPECT_EQ(std::vector<std::string>{}, left) << "seed " << seed;
  for (const std::string& problem :
       invariants::CheckRoundTrip(before, after, removed, install_dir)) {
    ADD_FAILURE() << "seed " << seed << ", round trip: " << problem;
  }
  for (const std::string& problem : invariants::CheckRemoval(after, removed, install_dir))
    ADD_FAILURE() << "seed " << seed << ", removal: " << problem;
  EXPECT_EQ(messages, sim::Messages().size()) << "seed " << seed << ": the remover showed a box";
  tally.taken_back += static_cast<unsigned>(registered);
  // The folder's entries that were there before the setup ran, and the order of IME 2000's and
  // IME 2002's entries in the shared NonManage list.
  int first_nonmanage = -1;
  for (const auto& key : before.values) {
    for (size_t i = 0; i < key.second.size(); ++i) {
      const std::string& data = key.second[i].data;
      for (const char* file : kDictionaries) {
        if (data.find(install_dir + file) == std::string::npos)
          continue;
        ++tally.earlier_entries;
        if (sim::FoldCase(key.first).find("NONMANAGE") == std::string::npos)
          continue;
        const int version = std::string(file) == "VezDim20.dic" ? 0 : 1;
        if (first_nonmanage >= 0 && first_nonmanage != version)
          ++tally.nonmanage_orders[first_nonmanage];
        first_nonmanage = version;
      }
    }
  }
  ++tally.round_trips;
  // Exit 1 only where the host names no Windows directory or no application-data folder: the
  // profiles of ATOK 10 and 11, or of ATOK 14, are then out of sight.
  char windows_dir[MAX_PATH + 1];
  const bool windows_dir_named = GetWindowsDirectoryA(windows_dir, sizeof windows_dir) != 0;
  const bool app_data_named = !sim::TheWorld().app_data.empty();
  EXPECT_EQ(windows_dir_named && app_data_named ? 0 : 1, rc) << "seed " << seed;
  EXPECT_EQ(rc, simrun::RunRemover(remover_tail));
  for (const std::string& difference : invariants::Differences(removed, invariants::Take()))
    ADD_FAILURE() << "seed " << seed << ", second removal: " << difference;
}

// The same machine and the same failing call, run with "/quiet /log=": the same rules, an exit
// code that says what happened, and, where no call failed, the same end as the run without
// switches, its boxes written to the log instead.
void RunSeedQuiet(uint32_t seed) {
  const std::string log = "C:\\Logs\\dic.log";
  std::string tail = SeedRandomMachine(seed);
  sim::ClearFaults();
  const int plain = simrun::RunToolWithCommandLine("dicsetup.exe " + tail);
  const std::vector<std::string> boxes = simrun::MessageTexts();
  const invariants::Snapshot plain_state = invariants::Take();
  const std::string install_dir = InstallDir.c_str();
  const bool folder_given = !InstallDir.Empty() || InstallDir.overflowed;
  ASSERT_EQ(0, plain);

  tail = SeedRandomMachine(seed);  // again, with its failing call if it has one
  sim::MakeDirectory("C:\\Logs");
  std::vector<std::string> present;
  for (const char* file : kDictionaries) {
    if (folder_given && !InstallDir.overflowed && sim::Exists(install_dir + file))
      present.push_back(install_dir + file);
  }
  const invariants::Snapshot before = invariants::Take();
  const int rc = simrun::RunToolWithCommandLine("dicsetup.exe /quiet /log=" + log + " " + tail);
  const size_t fired = sim::FaultsFired();
  std::string logged;
  sim::ReadFile(log, &logged);
  invariants::Snapshot after = invariants::Take();
  for (auto it = after.files.begin(); it != after.files.end();)
    it = sim::HostPath(it->first) == sim::HostPath(log) ? after.files.erase(it) : std::next(it);
  for (const std::string& problem : invariants::Check(before, after, install_dir))
    ADD_FAILURE() << "seed " << seed << ", quiet: " << problem;
  EXPECT_EQ(0u, sim::CallCount(sim::Op::MessageBoxA)) << "seed " << seed;
  ASSERT_TRUE(rc >= 0 && rc <= 3) << "seed " << seed << ": exit code " << rc;
  ++tally.quiet_exit_codes[rc];
  const bool warned = logged.find("warning, not shown") != std::string::npos;
  const std::vector<std::string> undone = invariants::LeftUndone(present, install_dir);
  switch (rc) {
    case 0:
      EXPECT_EQ(std::vector<std::string>{}, undone) << "seed " << seed;
      EXPECT_FALSE(warned) << "seed " << seed;
      break;
    case 1:
      EXPECT_TRUE(!undone.empty() || warned || fired > 0) << "seed " << seed;
      break;
    case 2:
      EXPECT_FALSE(folder_given) << "seed " << seed;
      break;
    default: {
      // A folder that is not there, or one the host would not let the tool look at.
      const DWORD attributes =
          InstallDir.overflowed ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(install_dir.c_str());
      EXPECT_TRUE(fired > 0 || attributes == INVALID_FILE_ATTRIBUTES ||
                  !(attributes & FILE_ATTRIBUTE_DIRECTORY))
          << "seed " << seed;
      EXPECT_EQ(std::vector<std::string>{}, invariants::Differences(before, after))
          << "seed " << seed;
    }
  }
  // Where nothing failed, the quiet run ends as the run without switches did, and writes every
  // box that run showed to the log.
  if (fired == 0 && rc != 3) {
    EXPECT_EQ(std::vector<std::string>{}, invariants::Differences(plain_state, after))
        << "seed " << seed;
    for (const std::string& box : boxes) {
      std::string as_logged;
      for (char c : box)
        as_logged += c == '\n' ? std::string("\r\n") : std::string(1, c);
      EXPECT_NE(std::string::npos, logged.find("warning, not shown (/quiet):\r\n" + as_logged))
          << "seed " << seed;
    }
    // With nothing failing, 0 and 1 are exactly "nothing was left" and "something was".
    if (rc != 2) {
      EXPECT_EQ(boxes.empty() && undone.empty(), rc == 0) << "seed " << seed;
    }
    ++tally.quiet_same_as_plain;
  }
}

// Seeds that once found a fault, kept so it stays fixed. 2408: a folder named with an empty
// part ("C:\\a\\\\b") is the same folder as without it (a fault of these rules, not of the tool).
TEST(RandomRuns, KeptSeeds) {
  for (uint32_t seed : {2408u})
    RunSeed(seed);
}

TEST(RandomRuns, FixedSeeds) {
  const char* requested = getenv("DICSETUP_RANDOM_RUNS");
  const uint32_t runs = requested ? static_cast<uint32_t>(strtoul(requested, nullptr, 10)) : 400;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(requested ? 86400 : 100);
  uint32_t done = 0;
  for (uint32_t seed = 1000; seed < 1000 + runs && !HasFailure(); ++seed, ++done) {
    RunSeed(seed);
    RunSeedQuiet(seed);
    if (std::chrono::steady_clock::now() > deadline)
      break;
  }
  // Every seed asked for runs: a machine too slow for them fails rather than passing with fewer.
  if (!HasFailure() && done < runs)
    ADD_FAILURE() << "only " << done << " of " << runs << " seeds ran before the time limit";
  printf(
      "randomized runs: %u seeds run (from 1000): %u writes, %u removals, %u warnings, "
      "%u injected failures, %u deep folders; %u second runs, each changed nothing; %u round "
      "trips through the remover, %u registrations taken back, %u of them of an earlier "
      "installation; NonManage lists holding both versions' entries, IME 2000's first: %u, IME "
      "2002's first: %u\n",
      done + (HasFailure() ? 1 : 0), tally.writes, tally.removals, tally.warnings, tally.faults,
      tally.deep_folders, tally.second_runs, tally.round_trips, tally.taken_back,
      tally.earlier_entries, tally.nonmanage_orders[0], tally.nonmanage_orders[1]);
  // Each count is a fact the fixed seeds must show.
  for (unsigned count :
       {tally.writes, tally.removals, tally.warnings, tally.faults, tally.deep_folders,
        tally.second_runs, tally.round_trips, tally.taken_back, tally.earlier_entries,
        tally.nonmanage_orders[0], tally.nonmanage_orders[1]}) {
    EXPECT_GT(count, 0u);
  }
  printf(
      "randomized quiet runs: exit codes 0: %u, 1: %u, 2: %u, 3: %u; %u ended as the run without "
      "switches, their boxes in the log\n",
      tally.quiet_exit_codes[0], tally.quiet_exit_codes[1], tally.quiet_exit_codes[2],
      tally.quiet_exit_codes[3], tally.quiet_same_as_plain);
  // Each exit code, and runs comparable with their plain twin, occur among the fixed seeds.
  for (unsigned count : tally.quiet_exit_codes)
    EXPECT_GT(count, 0u);
  EXPECT_GT(tally.quiet_same_as_plain, 0u);
}

}  // namespace
