// Unattended runs: the switches before the folder, /quiet's exit codes, the log, and no box where
// nobody could dismiss it. A command line without switches behaves as it always has.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "setup/setup.h"
#include "tests/expected_texts.h"
#include "tests/invariants.h"
#include "tests/sim_run.h"

namespace {

using simrun::Lines;

const char kLog[] = "C:\\Logs\\dic.log";
const char kList2000[] =
    "HKU\\.DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IMEJP\\Dictionaries";
const char kNonManage[] =
    "HKU\\.DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IMEJP\\NonManage";
const std::string kAtok14Folder =
    "C:\\Documents and Settings\\user\\Application Data\\Justsystem\\Atok14\\";

std::string ReadLog(const std::string& path = kLog) {
  std::string bytes = "<missing>";
  sim::ReadFile(path, &bytes);
  return bytes;
}

// The log's text as the box showed it: line breaks as CRLF.
std::string AsLogged(const std::string& text) {
  std::string out;
  for (char c : text)
    out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// A fresh host with the log's folder; `seed` puts the machine in place.
void Fresh(const std::function<void()>& seed) {
  simrun::FreshHost();
  sim::MakeDirectory("C:\\Logs");
  seed();
}

invariants::Snapshot WithoutLog(invariants::Snapshot s) {
  for (auto it = s.files.begin(); it != s.files.end();) {
    if (sim::HostPath(it->first) == sim::HostPath(kLog))
      it = s.files.erase(it);
    else
      ++it;
  }
  return s;
}

// ---- Reading the switches ---------------------------------------------------------------------

TEST(Switches, ReadBeforeTheFolderOnly) {
  struct Case {
    const char* tail;
    bool quiet;
    const char* log;  // nullptr: none
    const char* folder;
  } cases[] = {
      {"C:\\Dic", false, nullptr, "C:\\Dic"},
      {"/quiet C:\\Dic", true, nullptr, "C:\\Dic"},
      {"/QUIET\t \x01"
       " C:\\My Dic ",
       true, nullptr, "C:\\My Dic "},
      {"/Quiet /quiet C:\\Dic", true, nullptr, "C:\\Dic"},
      {"/quiet", true, nullptr, ""},
      {"/quiet \t ", true, nullptr, ""},
      {"/log=C:\\a.log C:\\Dic", false, "C:\\a.log", "C:\\Dic"},
      {"/LOG=\"C:\\My Logs\\ソフト.log\" /quiet C:\\ソフト\\Vez 辞書", true,
       "C:\\My Logs\\ソフト.log", "C:\\ソフト\\Vez 辞書"},
      {"/log=C:\\ソ.log\t/QuIeT\tC:\\Dic", true, "C:\\ソ.log", "C:\\Dic"},
      {"/log=a /log=b C:\\Dic", false, "b", "C:\\Dic"},
      {"/log=C:\\a.log", false, "C:\\a.log", ""},
      // An empty name names no log; the switch is read all the same.
      {"/log= C:\\Dic", false, nullptr, "C:\\Dic"},
      {"/log=\"\" C:\\Dic", false, nullptr, "C:\\Dic"},
      {"/log=a /log= C:\\Dic", false, nullptr, "C:\\Dic"},
      // Anything else ends the switches: from there on the tail is the folder, verbatim.
      {"/quietX C:\\Dic", false, nullptr, "/quietX C:\\Dic"},
      {"/quiet\"C:\\Dic\"", false, nullptr, "/quiet\"C:\\Dic\""},
      {"/x /quiet C:\\Dic", false, nullptr, "/x /quiet C:\\Dic"},
      {"/quiet /x C:\\Dic", true, nullptr, "/x C:\\Dic"},
      {"C:\\Dic /quiet", false, nullptr, "C:\\Dic /quiet"},
      {"\"/quiet\" C:\\Dic", false, nullptr, "\"/quiet\" C:\\Dic"},
      {"/log C:\\Dic", false, nullptr, "/log C:\\Dic"},
      {"/log=\"C:\\a C:\\Dic", false, nullptr, "/log=\"C:\\a C:\\Dic"},
      {"/log=\"a\"b C:\\Dic", false, nullptr, "/log=\"a\"b C:\\Dic"},
      {"\"C:\\My Dic\"", false, nullptr, "\"C:\\My Dic\""},
      {"", false, nullptr, ""},
  };
  for (const Case& c : cases) {
    Switches switches;
    const char* folder = ReadSwitches(c.tail, &switches);
    EXPECT_EQ(c.quiet, switches.quiet) << c.tail;
    EXPECT_EQ(c.log ? std::string(c.log) : "<none>",
              switches.log ? std::string(switches.log, switches.log_length) : "<none>")
        << c.tail;
    EXPECT_STREQ(c.folder, folder) << c.tail;
  }
}

// What comes after the switches is the folder exactly as a tail without them would give it.
TEST(Switches, TheFolderAfterThemIsTakenVerbatim) {
  for (const char* folder : {"C:\\My Dic  ", "C:\\ソ", "\"C:\\Dic\"", "/x"}) {
    Fresh([] {});
    simrun::RunTool(std::string("/quiet  /log=") + kLog + " \t" + folder);
    const std::string with_switches = InstallDir.c_str();
    Fresh([] {});
    simrun::RunTool(folder);
    EXPECT_EQ(InstallDir.c_str(), with_switches) << folder;
  }
}

// ---- /quiet: no box, and an exit code that says what happened ---------------------------------

// One machine per row; the run with "/quiet /log=" and the run without switches must leave the
// same state, the one showing as boxes what the other writes to the log.
struct QuietCase {
  const char* name;
  std::function<void()> seed;
  int quiet_exit_code;
  std::vector<std::string> warnings;  // shown by the run without switches, logged by the other
  std::vector<std::string> logged;    // further lines the log must hold
};

void PrintTo(const QuietCase& c, std::ostream* os) {
  *os << c.name;
}

class QuietRun : public ::testing::TestWithParam<QuietCase> {};

TEST_P(QuietRun, ExitCodeSaysWhatHappenedAndNoBoxIsShown) {
  const QuietCase& c = GetParam();
  Fresh(c.seed);
  ASSERT_EQ(0, simrun::RunTool("C:\\Dic"));
  EXPECT_EQ(c.warnings, simrun::MessageTexts());
  const invariants::Snapshot plain = invariants::Take();

  Fresh(c.seed);
  EXPECT_EQ(c.quiet_exit_code, simrun::RunTool(std::string("/quiet /log=") + kLog + " C:\\Dic"));
  EXPECT_EQ(0u, sim::CallCount(sim::Op::MessageBoxA));
  EXPECT_EQ(0u, sim::CallCount(sim::Op::GetProcessWindowStation));
  EXPECT_EQ(std::vector<std::string>{},
            invariants::Differences(plain, WithoutLog(invariants::Take())));
  const std::string log = ReadLog();
  for (const std::string& warning : c.warnings) {
    EXPECT_TRUE(Contains(log, "warning, not shown (/quiet):\r\n" + AsLogged(warning) + "\r\n"))
        << log;
  }
  for (const std::string& line : c.logged)
    EXPECT_TRUE(Contains(log, line + "\r\n")) << line << "\n" << log;
  EXPECT_TRUE(Contains(log, "\r\nexit code " + std::to_string(c.quiet_exit_code) + ": ")) << log;
  EXPECT_EQ(0u, sim::OpenFileCount());
}

void Dictionaries(std::initializer_list<const char*> files) {
  for (const char* file : files)
    simrun::Dictionary(std::string("C:\\Dic\\") + file);
}

void FullIme97List() {
  sim::CreateKey(simrun::kIme97Key);
  for (int i = 0; i < 7; ++i)
    simrun::PutSz(simrun::kIme97Key, "DIC" + std::to_string(i), "C:\\A\\a.dic,1");
}

void Atok10Profile(const std::vector<std::string>& lines) {
  sim::WriteFile("C:\\WINDOWS\\atok10w.ini", Lines(lines));
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuietRun,
    ::testing::Values(
        QuietCase{"RegisteredAndNotInstalled",
                  [] {
                    Dictionaries({"VezDim97.dic", "VezDim98.dic"});
                    sim::CreateKey(simrun::kIme97Key);
                  },
                  0,
                  {},
                  {"IME97: registered as DIC0 of "
                   "HKEY_CURRENT_USER\\Software\\Microsoft\\Ime\\msime97\\Dictionaries: "
                   "C:\\Dic\\VezDim97.dic,1",
                   "IME98: not installed: no key HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\"
                   "CurrentVersion\\Ime\\Japan\\IME98\\Dictionaries (error 2)",
                   "IME98: removed from the folder: VezDim98.dic",
                   "IME2000: VezDim20.dic is not in the folder: nothing to do"}},
        QuietCase{"RewrittenInPlace",
                  [] {
                    Dictionaries({"VezDim97.dic"});
                    sim::CreateKey(simrun::kIme97Key);
                    simrun::PutSz(simrun::kIme97Key, "DIC0", "D:\\Old\\VezDim97.dic,0");
                  },
                  0,
                  {},
                  {"IME97: already registered, rewritten in place: DIC0 of "
                   "HKEY_CURRENT_USER\\Software\\Microsoft\\Ime\\msime97\\Dictionaries: "
                   "C:\\Dic\\VezDim97.dic,1"}},
        QuietCase{"FolderWithoutDictionaries", [] { sim::MakeDirectory("C:\\Dic"); }, 0, {}, {}},
        QuietCase{"Ime97ListFull",
                  [] {
                    Dictionaries({"VezDim97.dic"});
                    FullIme97List();
                  },
                  1,
                  {expected::ImeListFullWarning("IME97")},
                  {"IME97: removed from the folder: VezDim97.dic"}},
        // Registered, and yet the user has to reduce the dictionaries in use.
        QuietCase{"Ime2000SevenActive",
                  [] {
                    Dictionaries({"VezDim20.dic"});
                    for (int i = 0; i < 6; ++i) {
                      sim::SetValue(kList2000, "DIC" + std::to_string(i), REG_BINARY,
                                    std::string("C:\\A\\a.dic,1", 13) + '\0');
                    }
                  },
                  1,
                  {expected::ImeJpTooManyWarning("IME2000")},
                  {"IME2000: registered as DIC0 of HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\"
                   "Windows\\CurrentVersion\\Ime\\Japan\\IMEJP\\NonManage: C:\\Dic\\VezDim20.dic"}},
        QuietCase{"AtokProfileUnusable",
                  [] {
                    Dictionaries({"VezDat10.dic"});
                    Atok10Profile({"[辞書・学習]", "基本辞書セットNo=0"});
                  },
                  1,
                  {expected::AtokEditFailedWarning("C:\\WINDOWS\\atok10w.ini", "ATOK10")},
                  {"ATOK10: removed from the folder: VezDat10.dic"}},
        QuietCase{"AtokSetFull",
                  [] {
                    Dictionaries({"VezDat10.dic"});
                    Atok10Profile({"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]",
                                   "補助辞書１=a", "補助辞書２=b", "補助辞書３=c", "補助辞書４=d"});
                  },
                  1,
                  {expected::AtokSetFullWarning("ATOK10")},
                  {}},
        QuietCase{"AtokRegistered",
                  [] {
                    Dictionaries({"VezDat10.dic", "VezDat11.dic"});
                    Atok10Profile({"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]",
                                   "補助辞書１=a", "補助辞書２="});
                  },
                  0,
                  {},
                  {"ATOK10: registered as 補助辞書２ of [辞書セット１] in "
                   "C:\\WINDOWS\\atok10w.ini: C:\\Dic\\VezDat10.dic",
                   "ATOK11: not installed: no profile C:\\WINDOWS\\atok11w.ini (error 2)"}},
        // ATOK 14 keeps its dictionary without a word where its profile cannot take it.
        QuietCase{"Atok14ProfileFull",
                  [] {
                    Dictionaries({"VezDat14.dic"});
                    sim::WriteFile(
                        kAtok14Folder + "atok14w.ini",
                        Lines({"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]",
                               "システム辞書６=a", "システム辞書７=b", "システム辞書８=c",
                               "システム辞書９=d", "システム辞書０=e"}));
                  },
                  1,
                  {},
                  {"ATOK14: not registered: every slot of the basic dictionary set is taken in " +
                   kAtok14Folder + "atok14w.ini"}},
        // ATOK 12 installed but naming no profile: as good as not installed.
        QuietCase{"Atok12NamesNoProfile",
                  [] {
                    Dictionaries({"VezDat12.dic"});
                    sim::CreateKey("HKLM\\Software\\Justsystem\\ATOK\\12.0\\Profile");
                  },
                  0,
                  {},
                  {"ATOK12: not installed: no profile named in "
                   "HKEY_LOCAL_MACHINE\\Software\\Justsystem\\ATOK\\12.0\\Profile (error 2)"}},
        // The host refuses a list write the tool does not check: the dictionary stays, and a
        // quiet run says something needs attention.
        QuietCase{"Ime97WriteRefused",
                  [] {
                    Dictionaries({"VezDim97.dic"});
                    sim::CreateKey(simrun::kIme97Key);
                    sim::FailOperation(sim::Op::RegSetValueExA, "msime97");
                  },
                  1,
                  {},
                  {"IME97: refused by the system: writing DIC0 of "
                   "HKEY_CURRENT_USER\\Software\\Microsoft\\Ime\\msime97\\Dictionaries (error 5)"}},
        QuietCase{"Ime2000ListWriteRefused",
                  [] {
                    Dictionaries({"VezDim20.dic"});
                    sim::CreateKey(kList2000);
                    sim::FailOperation(sim::Op::RegSetValueExA, "IMEJP\\Dictionaries");
                  },
                  1,
                  {},
                  {"IME2000: removed from the folder: VezDim20.dic"}},
        QuietCase{"NonManageUnopenable",
                  [] {
                    Dictionaries({"VezDim20.dic"});
                    sim::CreateKey(kList2000);
                    sim::FailOperation(sim::Op::RegCreateKeyExA, "NonManage");
                  },
                  1,
                  {},
                  {"IME2000: refused by the system: opening HKEY_USERS\\.DEFAULT\\Software\\"
                   "Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IMEJP\\NonManage (error 5)"}},
        QuietCase{"AtokSlotWriteRefused",
                  [] {
                    Dictionaries({"VezDat10.dic"});
                    Atok10Profile({"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]"});
                    sim::FailOperation(sim::Op::WritePrivateProfileStringA);
                  },
                  1,
                  {},
                  {"ATOK10: refused by the system: writing 補助辞書１ of [辞書セット１] in "
                   "C:\\WINDOWS\\atok10w.ini (error 5)"}},
        // Not installed as far as anyone can tell, but the system would not say where to look.
        QuietCase{"ApplicationDataFolderUnnamed",
                  [] {
                    Dictionaries({"VezDat14.dic"});
                    sim::SetAppDataFolder("");
                  },
                  1,
                  {},
                  {"ATOK14: refused by the system: naming the application-data folder"}}),
    [](const ::testing::TestParamInfo<QuietCase>& info) { return std::string(info.param.name); });

TEST(QuietRun, NoFolderExitsTwoWithoutABox) {
  for (const std::string& tail :
       {std::string("/quiet"), std::string("/log=") + kLog + " /quiet \t"}) {
    Fresh([] {});
    EXPECT_EQ(2, simrun::RunTool(tail)) << tail;
    EXPECT_EQ(0u, sim::CallCount(sim::Op::MessageBoxA));
    EXPECT_EQ(0u,
              sim::CallCount(sim::Op::RegOpenKeyExA) + sim::CallCount(sim::Op::RegCreateKeyExA));
  }
  EXPECT_TRUE(Contains(ReadLog(),
                       "folder: none\r\nWindows directory: C:\\WINDOWS\\\r\n"
                       "warning, not shown (/quiet):\r\n" +
                           AsLogged(expected::kMissingFolderWarning) +
                           "\r\nexit code 2: no folder given\r\n"))
      << ReadLog();
  // Without /quiet the box is shown and the exit code is 0, a log or not.
  Fresh([] {});
  EXPECT_EQ(0, simrun::RunTool(std::string("/log=") + kLog));
  EXPECT_EQ(std::vector<std::string>{expected::kMissingFolderWarning}, simrun::MessageTexts());
}

// A folder that is not there (mistyped, quoted, a property that named another folder): nothing
// is looked up and nothing changes.
TEST(QuietRun, FolderThatDoesNotExistExitsThree) {
  for (const char* folder : {"C:\\Missing", "\"C:\\Dic\"", "C:\\Dic\\VezDim97.dic"}) {
    Fresh([] {
      Dictionaries({"VezDim97.dic"});
      FullIme97List();
    });
    const invariants::Snapshot before = invariants::Take();
    EXPECT_EQ(3, simrun::RunTool(std::string("/quiet /log=") + kLog + " " + folder)) << folder;
    EXPECT_EQ(std::vector<std::string>{},
              invariants::Differences(before, WithoutLog(invariants::Take())));
    for (const sim::Call& call : sim::Journal()) {
      const bool allowed =
          call.op == sim::Op::GetWindowsDirectoryA || call.target.find(kLog) != std::string::npos ||
          call.target == sim::HostPath(kLog) ||
          (call.op == sim::Op::GetFileAttributesA && call.target == InstallDir.c_str());
      EXPECT_TRUE(allowed) << folder << ": " << sim::OpName(call.op) << " " << call.target;
    }
    EXPECT_TRUE(Contains(ReadLog(), "the folder does not exist: ")) << folder;
    EXPECT_TRUE(Contains(ReadLog(), "exit code 3: ")) << folder;
  }
  // Without /quiet every handler looks, finds nothing, and the exit code stays 0.
  Fresh([] {});
  EXPECT_EQ(0, simrun::RunTool(std::string("/log=") + kLog + " C:\\Missing"));
  EXPECT_EQ(1u + 9u, sim::CallCount(sim::Op::GetFileAttributesA));  // the folder, each dictionary
}

// A folder the system will not look at (access denied, a network error) may well be there: the
// run goes on and each dictionary's own lookup tells, instead of a "no such folder" that would
// send the installer's author looking for a mistake in the installer.
TEST(QuietRun, FolderLookRefusedGoesOn) {
  const auto seed = [] {
    Dictionaries({"VezDim97.dic"});
    sim::CreateKey(simrun::kIme97Key);
  };
  const std::string command = std::string("/quiet /log=") + kLog + " C:\\Dic";
  Fresh(seed);
  simrun::RunTool(command);
  size_t folder_check = 0;
  while (folder_check < sim::Journal().size() &&
         !(sim::Journal()[folder_check].op == sim::Op::GetFileAttributesA &&
           sim::Journal()[folder_check].target == "C:\\Dic\\"))
    ++folder_check;
  ASSERT_LT(folder_check, sim::Journal().size());

  Fresh(seed);
  sim::FailCall(folder_check + 1, false, ERROR_ACCESS_DENIED);  // places count from 1
  EXPECT_EQ(0, simrun::RunTool(command));
  EXPECT_EQ(1u, sim::FaultsFired());
  const std::vector<sim::Value> list = sim::Values(simrun::kIme97Key);
  ASSERT_EQ(1u, list.size());
  EXPECT_STREQ("C:\\Dic\\VezDim97.dic,1", list[0].data.c_str());
  const std::string log = ReadLog();
  EXPECT_TRUE(Contains(log, "the folder could not be looked at, going on: C:\\Dic\\ (error 5)\r\n"))
      << log;
  EXPECT_FALSE(Contains(log, "does not exist")) << log;

  // A drive or network share that is not there is no refusal: the folder does not exist.
  for (const DWORD error : {15u, 53u, 67u}) {
    Fresh(seed);
    sim::FailCall(folder_check + 1, false, error);
    EXPECT_EQ(3, simrun::RunTool(command)) << error;
    EXPECT_TRUE(Contains(ReadLog(), "the folder does not exist: C:\\Dic\\ (error " +
                                        std::to_string(error) + ")\r\n"))
        << ReadLog();
  }
}

// A system that does not know the flag asking for a link's own name (Windows 95 to Me, NT 4.0)
// rejects it as a wrong parameter: the log is opened again without it, and written.
TEST(Log, OpenedAgainWhereTheSystemRejectsTheLinkFlag) {
  Fresh([] {});
  simrun::RunTool(std::string("/quiet /log=") + kLog + " C:\\Dic");
  size_t first_open = 0;
  while (first_open < sim::Journal().size() &&
         sim::Journal()[first_open].op != sim::Op::CreateFileA)
    ++first_open;
  ASSERT_LT(first_open, sim::Journal().size());
  for (const DWORD error :
       {static_cast<DWORD>(ERROR_INVALID_PARAMETER), 1u /* invalid function */}) {
    Fresh([] {});
    sim::FailCall(first_open + 1, false, error);  // places count from 1
    EXPECT_EQ(3, simrun::RunTool(std::string("/quiet /log=") + kLog + " C:\\Dic"));
    EXPECT_EQ(error == ERROR_INVALID_PARAMETER, Contains(ReadLog(), "\r\nexit code 3: "))
        << error << "\n"
        << ReadLog();
    EXPECT_EQ(0u, sim::OpenFileCount());
  }
}

// ---- The log ----------------------------------------------------------------------------------

// The whole log of one run, byte for byte: a header, a line for each version, each warning's
// text as the box shows it, and the exit code; CRLF line ends. A second run appends.
TEST(Log, HoldsTheRunLineByLineAndIsAppendedTo) {
  Fresh([] {
    Dictionaries({"VezDim97.dic", "VezDim98.dic", "VezDat11.dic"});
    FullIme97List();
    sim::WriteFile("C:\\WINDOWS\\atok11w.ini", Lines({"[辞書・学習]"}));
    sim::SetLocalTime(SYSTEMTIME{2027, 1, 5, 8, 23, 59, 58, 4});
  });
  sim::WriteFile(kLog, "earlier\r\n");
  EXPECT_EQ(1, simrun::RunTool(std::string("/quiet /log=") + kLog + " C:\\Dic"));
  const std::string header =
      std::string("==== 2027-01-08 23:59:58 dicsetup.exe ") + DICSETUP_VERSION +
      "\r\ncommand line: dicsetup.exe /quiet /log=" + kLog +
      " C:\\Dic\r\nfolder: C:\\Dic\\\r\nWindows directory: C:\\WINDOWS\\\r\n";
  const std::string run =
      header + "IME97: warning, not shown (/quiet):\r\n" +
      AsLogged(expected::ImeListFullWarning("IME97")) +
      "\r\nIME97: removed from the folder: VezDim97.dic\r\n"
      "IME98: not installed: no key HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\"
      "CurrentVersion\\Ime\\Japan\\IME98\\Dictionaries (error 2)\r\n"
      "IME98: removed from the folder: VezDim98.dic\r\n"
      "IME2000: VezDim20.dic is not in the folder: nothing to do\r\n"
      "IME2002: VezDim22.dic is not in the folder: nothing to do\r\n"
      "ATOK10: VezDat10.dic is not in the folder: nothing to do\r\n"
      "ATOK11: removed from the folder: VezDat11.dic\r\n"
      "ATOK11: warning, not shown (/quiet):\r\n" +
      AsLogged(expected::AtokEditFailedWarning("C:\\WINDOWS\\atok11w.ini", "ATOK11")) +
      "\r\nATOK12: VezDat12.dic is not in the folder: nothing to do\r\n"
      "ATOK13: VezDat13.dic is not in the folder: nothing to do\r\n"
      "ATOK14: VezDat14.dic is not in the folder: nothing to do\r\n"
      "exit code 1: something needs attention (see above)\r\n";
  EXPECT_EQ("earlier\r\n" + run, ReadLog());

  // Without /quiet the same run shows its boxes; the log says so and keeps what it had.
  simrun::Dictionary("C:\\Dic\\VezDim97.dic");
  EXPECT_EQ(0, simrun::RunTool(std::string("/log=") + kLog + " C:\\Dic"));
  const std::string second = ReadLog().substr(9 + run.size());
  EXPECT_EQ(0u, second.find("==== 2027-01-08 23:59:58 dicsetup.exe ")) << second;
  EXPECT_TRUE(Contains(second, "IME97: warning shown:\r\n")) << second;
  EXPECT_TRUE(Contains(second, "\r\nexit code 0: always 0 without /quiet\r\n")) << second;
}

// Bytes below 0x20 in the command line or the folder would break the log's lines: they are
// written as <XX>.
TEST(Log, ControlBytesInTheFolderKeepEveryLineOneLine) {
  Fresh([] {});
  simrun::RunTool(std::string("/log=") + kLog +
                  " C:\\Di\tc\x1b"
                  "d");
  EXPECT_TRUE(Contains(ReadLog(), "\r\nfolder: C:\\Di<09>c<1B>d\\\r\n")) << ReadLog();
  EXPECT_TRUE(Contains(ReadLog(), " C:\\Di<09>c<1B>d\r\n")) << ReadLog();
}

// A log that cannot be opened or written changes nothing else: the same registrations, the same
// boxes, the same exit code as without it.
TEST(Log, ALogThatCannotBeWrittenChangesNothingElse) {
  auto seed = [] {
    Dictionaries({"VezDim97.dic", "VezDat10.dic"});
    FullIme97List();
    Atok10Profile({"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]"});
  };
  struct Case {
    const char* name;
    std::string log;
    std::function<void()> spoil;
  } cases[] = {
      {"FolderMissing", "C:\\NoSuchFolder\\dic.log", [] {}},
      {"IsAFolder", "C:\\Logs", [] {}},
      {"ReadOnly", kLog,
       [] {
         sim::WriteFile(kLog, "");
         sim::SetReadOnly(kLog, true);
       }},
      {"HeldOpenElsewhere", kLog,
       [] {
         sim::WriteFile(kLog, "");
         sim::LockFile(kLog, true);
       }},
      {"OpenRefused", kLog, [] { sim::FailOperation(sim::Op::CreateFileA, kLog); }},
      {"WriteRefused", kLog, [] { sim::FailOperation(sim::Op::WriteFile); }},
      {"SeekRefused", kLog, [] { sim::FailOperation(sim::Op::SetFilePointer); }},
      {"CloseRefused", kLog, [] { sim::FailOperation(sim::Op::CloseHandle); }},
      {"WhatItIsRefused", kLog, [] { sim::FailOperation(sim::Op::GetFileInformationByHandle); }},
      {"NameTooLong", "C:\\" + std::string(40000, 'x'), [] {}},
  };
  for (bool quiet : {false, true}) {
    const std::string switches = quiet ? "/quiet " : "";
    Fresh(seed);
    const int expected_code = simrun::RunTool(switches + "C:\\Dic");
    const std::vector<std::string> boxes = simrun::MessageTexts();
    const invariants::Snapshot expected_state = invariants::Take();
    for (const Case& c : cases) {
      Fresh(seed);
      c.spoil();
      EXPECT_EQ(expected_code, simrun::RunTool(switches + "/log=\"" + c.log + "\" C:\\Dic"))
          << c.name;
      EXPECT_EQ(boxes, simrun::MessageTexts()) << c.name;
      sim::ClearFaults();
      sim::LockFile(kLog, false);
      EXPECT_EQ(std::vector<std::string>{},
                invariants::Differences(expected_state, WithoutLog(invariants::Take())))
          << c.name;
      EXPECT_EQ(0u, sim::OpenFileCount()) << c.name;
    }
  }
}

// The tool runs with administrator rights, its log often in a folder everyone may write: a log
// name planted there as a second name of another file, or as a link to it, must not make the
// tool write into that file. Such a log is not written; the run is the same as without a log.
TEST(Log, ALogPlantedAsALinkToAnotherFileIsNotWritten) {
  const char kOther[] = "C:\\WINDOWS\\system.ini";
  const std::string kOtherBytes = "[boot]\r\nshell=Explorer.exe\r\n";
  auto seed = [&] {
    Dictionaries({"VezDim97.dic"});
    FullIme97List();
    sim::WriteFile(kOther, kOtherBytes);
  };
  Fresh(seed);
  const int expected_code = simrun::RunTool("/quiet C:\\Dic");
  const invariants::Snapshot expected_state = invariants::Take();
  for (const bool hard_link : {true, false}) {
    Fresh(seed);
    if (hard_link)
      sim::HardLink(kOther, kLog);
    else
      sim::SymbolicLink(kOther, kLog);
    EXPECT_EQ(expected_code, simrun::RunTool(std::string("/quiet /log=") + kLog + " C:\\Dic"))
        << hard_link;
    std::string other;
    EXPECT_TRUE(sim::ReadFile(kOther, &other));
    EXPECT_EQ(kOtherBytes, other) << hard_link;
    EXPECT_EQ(std::vector<std::string>{},
              invariants::Differences(expected_state, WithoutLog(invariants::Take())))
        << hard_link;
    EXPECT_EQ(0u, sim::OpenFileCount());
  }
  // The same name as a file of its own is written; so it is where the system has no way to tell
  // what a file is (Windows 95: the lookup is not there). Where it has one and refuses to say,
  // the log is not written.
  struct Case {
    const char* name;
    DWORD info_error;  // 0: the file's information is read
    bool written;
  } cases[] = {{"OwnFile", 0, true},
               {"NoWayToTell", ERROR_CALL_NOT_IMPLEMENTED, true},
               {"RefusedToTell", ERROR_ACCESS_DENIED, false}};
  for (const Case& c : cases) {
    Fresh(seed);
    sim::WriteFile(kLog, "");
    if (c.info_error != 0)
      sim::FailOperation(sim::Op::GetFileInformationByHandle, "", c.info_error);
    simrun::RunTool(std::string("/quiet /log=") + kLog + " C:\\Dic");
    EXPECT_EQ(c.written, Contains(ReadLog(), "\r\nexit code 1: ")) << c.name << "\n" << ReadLog();
    EXPECT_EQ(0u, sim::OpenFileCount()) << c.name;
  }
  // Without a log no file is opened at all.
  Fresh(seed);
  simrun::RunTool("/quiet C:\\Dic");
  EXPECT_EQ(0u, sim::CallCount(sim::Op::CreateFileA));
}

// A line longer than the tool composes (a folder of tabs, each written as four bytes) is cut, and
// still ends with its own line break: the next line starts a line of its own.
TEST(Log, ALineCutForLengthKeepsItsLineBreak) {
  Fresh([] {});
  simrun::RunTool(std::string("/log=") + kLog + " C:\\" + std::string(20000, '\t'));
  const std::string log = ReadLog();
  EXPECT_TRUE(Contains(log, "<09>\r\nfolder: C:\\<09>")) << log.substr(0, 200);
  EXPECT_TRUE(Contains(log, "<09>\r\nWindows directory: C:\\WINDOWS\\\r\n"));
  EXPECT_TRUE(Contains(log, "\r\nexit code 0: "));
}

// ---- No box where nobody could answer it ------------------------------------------------------

TEST(WindowStation, NoBoxWhereItsSurfacesAreNotVisible) {
  struct Case {
    const char* name;
    sim::Station station;
    sim::Op failing;  // sim::Op::Count: none
    bool box;
  } cases[] = {
      {"Visible", sim::Station::kVisible, sim::Op::Count, true},
      {"ServiceStation", sim::Station::kInvisible, sim::Op::Count, false},
      // Windows 95, 98 and Me have no window stations: boxes as always.
      {"NoWindowStations", sim::Station::kNone, sim::Op::Count, true},
      {"StationUnknown", sim::Station::kInvisible, sim::Op::GetProcessWindowStation, true},
      {"FlagsUnknown", sim::Station::kInvisible, sim::Op::GetUserObjectInformationA, true},
  };
  for (const Case& c : cases) {
    Fresh([] {
      Dictionaries({"VezDim97.dic", "VezDat10.dic"});
      FullIme97List();
      Atok10Profile({"[辞書・学習]"});
    });
    sim::SetWindowStation(c.station);
    if (c.failing != sim::Op::Count)
      sim::FailOperation(c.failing);
    EXPECT_EQ(0, simrun::RunTool(std::string("/log=") + kLog + " C:\\Dic")) << c.name;
    const std::vector<std::string> warnings = {
        expected::ImeListFullWarning("IME97"),
        expected::AtokEditFailedWarning("C:\\WINDOWS\\atok10w.ini", "ATOK10")};
    EXPECT_EQ(c.box ? warnings : std::vector<std::string>{}, simrun::MessageTexts()) << c.name;
    // The station is asked about once, at the first warning.
    EXPECT_EQ(1u, sim::CallCount(sim::Op::GetProcessWindowStation)) << c.name;
    const std::string how =
        c.box ? "warning shown:\r\n"
              : "warning, not shown (no one could see it: no visible display):\r\n";
    EXPECT_TRUE(Contains(ReadLog(), "IME97: " + how + AsLogged(warnings[0]) + "\r\n")) << c.name;
    EXPECT_TRUE(Contains(ReadLog(), "ATOK10: " + how + AsLogged(warnings[1]) + "\r\n")) << c.name;
  }
  // With /quiet in a service's station the exit code says what was left.
  Fresh([] {
    Dictionaries({"VezDim97.dic"});
    FullIme97List();
  });
  sim::SetWindowStation(sim::Station::kInvisible);
  EXPECT_EQ(1, simrun::RunTool("/quiet C:\\Dic"));
  EXPECT_EQ(0u, sim::CallCount(sim::Op::MessageBoxA));
}

// A run with no warning never asks about the window station.
TEST(WindowStation, NotAskedWithoutAWarning) {
  Fresh([] {
    Dictionaries({"VezDim97.dic"});
    sim::CreateKey(simrun::kIme97Key);
  });
  EXPECT_EQ(0, simrun::RunTool("C:\\Dic"));
  EXPECT_EQ(0u, sim::CallCount(sim::Op::GetProcessWindowStation) +
                    sim::CallCount(sim::Op::GetUserObjectInformationA));
}

// ---- The remover with switches ----------------------------------------------------------------

TEST(RemoverSwitches, QuietChangesNothingAndTheLogNamesWhatWasTakenBack) {
  auto seed = [] {
    sim::CreateKey(simrun::kIme97Key);
    simrun::PutSz(simrun::kIme97Key, "DIC0", "C:\\Dic\\VezDim97.dic,1");
    simrun::PutSz(simrun::kIme97Key, "DIC1", "C:\\A\\a.dic,1");
    simrun::PutSz(simrun::kIme97Key, "DIC2", "C:\\Dic\\VezDim97.dic,1");
    Atok10Profile({"[辞書セット３]", "補助辞書２=C:\\Dic\\VezDat10.dic"});
  };
  Fresh(seed);
  EXPECT_EQ(0, simrun::RunRemover("C:\\Dic"));
  const invariants::Snapshot plain = invariants::Take();
  Fresh(seed);
  EXPECT_EQ(0, simrun::RunRemover(std::string("/quiet /log=\"") + kLog + "\" C:\\Dic"));
  EXPECT_EQ(std::vector<std::string>{},
            invariants::Differences(plain, WithoutLog(invariants::Take())));
  const std::string log = ReadLog();
  const std::string list = "HKEY_CURRENT_USER\\Software\\Microsoft\\Ime\\msime97\\Dictionaries";
  for (const std::string& line :
       {"IME97: deleted DIC2 of " + list, "IME97: emptied DIC0 of " + list,
        std::string("ATOK10: emptied 補助辞書２ of [辞書セット３] in C:\\WINDOWS\\atok10w.ini"),
        std::string("IME97: nothing of the folder's is registered"),
        std::string("exit code 0: no list or profile names a dictionary of the folder")}) {
    EXPECT_TRUE(Contains(log, line + "\r\n")) << line << "\n" << log;
  }

  // What remains is named, and the exit codes are the remover's own.
  Fresh(seed);
  sim::FailOperation(sim::Op::RegDeleteValueA);
  EXPECT_EQ(1, simrun::RunRemover(std::string("/log=") + kLog + " C:\\Dic"));
  EXPECT_TRUE(Contains(ReadLog(), "IME97: could not delete DIC2 of " + list + " (error 5)\r\n"));
  EXPECT_TRUE(Contains(ReadLog(), "IME97: still names the dictionary: DIC2 of " + list + "\r\n"));
  EXPECT_TRUE(Contains(ReadLog(), "exit code 1: ")) << ReadLog();
  Fresh(seed);
  sim::FailOperation(sim::Op::RegOpenKeyExA, "msime97");
  EXPECT_EQ(1, simrun::RunRemover(std::string("/log=") + kLog + " C:\\Dic"));
  EXPECT_TRUE(Contains(ReadLog(), "IME97: could not open " + list + " (error 5)\r\n")) << ReadLog();
  Fresh(seed);
  sim::FailOperation(sim::Op::WritePrivateProfileStringA);
  sim::CreateKey("HKLM\\Software\\Justsystem\\ATOK\\12.0\\Profile");
  sim::FailOperation(sim::Op::RegOpenKeyExA, "12.0");
  EXPECT_EQ(1, simrun::RunRemover(std::string("/log=") + kLog + " C:\\Dic"));
  for (const std::string& line :
       {std::string("ATOK10: could not empty 補助辞書２ of [辞書セット３] in "
                    "C:\\WINDOWS\\atok10w.ini (error 5)"),
        std::string("ATOK10: still names the dictionary: 補助辞書２ of [辞書セット３] in "
                    "C:\\WINDOWS\\atok10w.ini"),
        std::string("ATOK12: could not open "
                    "HKEY_LOCAL_MACHINE\\Software\\Justsystem\\ATOK\\12.0\\Profile (error 5)")}) {
    EXPECT_TRUE(Contains(ReadLog(), line + "\r\n")) << line << "\n" << ReadLog();
  }
  Fresh(seed);
  sim::FailOperation(sim::Op::GetWindowsDirectoryA);
  EXPECT_EQ(1, simrun::RunRemover(std::string("/log=") + kLog + " C:\\Dic"));
  EXPECT_TRUE(Contains(ReadLog(),
                       "\r\nWindows directory (not named by the system): \\\r\n"
                       "the Windows directory could not be named: the ATOK 10 and 11 "
                       "profiles are not seen\r\n"))
      << ReadLog();
  Fresh(seed);
  EXPECT_EQ(2, simrun::RunRemover("/quiet"));
  EXPECT_EQ(2, simrun::RunRemover(std::string("/log=") + kLog + " \t"));
  EXPECT_TRUE(Contains(ReadLog(), "exit code 2: ")) << ReadLog();
  EXPECT_EQ(3u, sim::Values(simrun::kIme97Key).size());
}

}  // namespace
