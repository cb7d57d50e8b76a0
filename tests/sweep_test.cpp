// The whole nine-handler run with each host call failing in turn: once alone, and once with
// every later call of the same operation failing too. After each run: exit code 0, every
// handler ran, and nothing of anyone else's was overwritten, dropped or deleted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/invariants.h"
#include "tests/sim_run.h"

namespace {

using simrun::Lines;

using simrun::kDictionaries;
const char kAppData[] = "C:\\Documents and Settings\\user\\Application Data";

std::string Z(const std::string& s) {
  return s + std::string(1, '\0');
}

// Every handler has work: registrations, a full list, an unusable profile, a full set.
void SeedBusyMachine() {
  simrun::FreshHost();
  for (const char* name : kDictionaries)
    simrun::Dictionary(std::string("C:\\Dic\\") + name);
  const std::string ime97 = simrun::kIme97Key;
  sim::SetValue(ime97, "DIC0", REG_SZ, Z("C:\\A\\a.dic,1"));
  sim::SetValue(ime97, "DIC1", REG_SZ, Z(""));
  sim::SetValue(ime97, "DIC2", REG_SZ, Z("D:\\Old\\VezDim97.dic,0"));
  for (int i = 0; i < 8; ++i) {
    sim::SetValue(simrun::kIme98Key, "DIC" + std::to_string(i), REG_SZ, Z("C:\\X\\x.dic,1"));
  }
  const std::string ime2000 =
      "HKU\\.DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IMEJP\\";
  for (int i = 0; i < 6; ++i) {
    sim::SetValue(ime2000 + "Dictionaries", "DIC" + std::to_string(i), REG_BINARY,
                  Z("C:\\Y\\y" + std::to_string(i) + ".dic,1"));
  }
  sim::SetValue(ime2000 + "NonManage", "DIC0", REG_BINARY,
                std::string("\x01\0\0\0", 4) + Z("C:\\Y\\y0.dic"));
  sim::SetValue("HKU\\.DEFAULT\\Software\\Microsoft\\IMEJP\\8.0\\Dictionaries", "DIC0", REG_BINARY,
                Z("C:\\Old\\VezDim22.dic,0"));
  sim::WriteFile(
      "C:\\WINDOWS\\atok10w.ini",
      "; mine\n[辞書・学習]\n基本辞書セットNo = 2\n\n[辞書セット２]\n補助辞書１=C:\\A\\a.dic\n");
  sim::WriteFile("C:\\WINDOWS\\atok11w.ini", Lines({"[辞書・学習]", "[辞書セット１]"}));
  const std::string atok = "HKLM\\Software\\Justsystem\\ATOK\\";
  sim::SetValue(atok + "12.0\\Profile", "Active", REG_DWORD, std::string("\x01\0\0\0", 4));
  sim::SetValue(atok + "12.0\\Profile", "File1", REG_SZ, Z("C:\\P\\a12.ini"));
  sim::WriteFile("C:\\P\\a12.ini", Lines({"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]",
                                          "補助辞書１=C:\\Old\\VezDat12.dic"}));
  sim::SetValue(atok + "13.0\\Profile", "Active", REG_DWORD, std::string("\x01\0\0\0", 4));
  sim::SetValue(atok + "13.0\\Profile", "File1", REG_SZ, Z("C:\\P\\a13.ini"));
  sim::WriteFile("C:\\P\\a13.ini",
                 Lines({"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]", "補助辞書１=a",
                        "補助辞書２=b", "補助辞書３=c", "補助辞書４=d"}));
  const std::string atok14 = std::string(kAppData) + "\\Justsystem\\Atok14\\";
  sim::WriteFile(atok14 + "atok14w.ini", Lines({"[辞書・学習]", "基本辞書セットNo=1",
                                                "[辞書セット１]", "システム辞書６=x"}));
  sim::WriteFile(atok14 + "user.ini",
                 Lines({"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]"}));
}

// A first install: lists empty or absent, fresh profiles.
void SeedFreshMachine() {
  simrun::FreshHost();
  for (const char* name : kDictionaries)
    simrun::Dictionary(std::string("C:\\ソ\\") + name);
  sim::CreateKey(simrun::kIme97Key);
  sim::CreateKey("HKU\\.DEFAULT\\Software\\Microsoft\\IMEJP\\8.0\\Dictionaries");
  sim::WriteFile("C:\\WINDOWS\\atok11w.ini",
                 Lines({"[辞書・学習]", "基本辞書セットNo=9", "[辞書セット９]"}));
  sim::CreateKey("HKLM\\Software\\Justsystem\\ATOK\\13.0\\Profile");
  sim::WriteFile(std::string(kAppData) + "\\Justsystem\\Atok14\\atok14w.ini",
                 Lines({"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]"}));
}

// Every handler looked for its dictionary, in table order.
void ExpectEveryHandlerRan(const std::string& install_dir) {
  size_t next = 0;
  for (const sim::Call& call : sim::Journal()) {
    if (next < 9 && call.op == sim::Op::GetFileAttributesA &&
        call.target == install_dir + kDictionaries[next]) {
      ++next;
    }
  }
  EXPECT_EQ(9u, next) << "handlers that ran, in order";
}

void Sweep(const char* name, const std::function<void()>& seed, const std::string& install_dir) {
  seed();
  simrun::RunTool(install_dir);
  const size_t calls = sim::Journal().size();
  size_t runs = 0;
  for (size_t k = 1; k <= calls; ++k) {
    for (bool persistent : {false, true}) {
      seed();
      invariants::Snapshot before = invariants::Take();
      sim::FailCall(k, persistent);
      SCOPED_TRACE(std::string(name) + ": call " + std::to_string(k) +
                   (persistent ? " and later ones" : ""));
      ASSERT_EQ(0, simrun::RunTool(install_dir));
      ++runs;
      EXPECT_GE(sim::FaultsFired(), 1u);
      ExpectEveryHandlerRan(install_dir);
      for (const std::string& problem :
           invariants::Check(before, invariants::Take(), install_dir)) {
        ADD_FAILURE() << problem;
      }
    }
  }
  printf("fault sweep %s: %zu calls swept, %zu runs\n", name, calls, runs);
  EXPECT_GT(calls, 0u);
}

// The same sweep with "/quiet /log=": the rules above hold, the exit code says what happened (0
// only when nothing is left undone and no warning was due; 1 only when something was, or the log
// names a call the system refused; never 3, the folder being there), and a failing call of the
// log itself changes nothing else: the same state and exit code as the run it failed in.
void QuietSweep(const char* name, const std::function<void()>& seed,
                const std::string& install_dir) {
  const std::string log = "C:\\Logs\\dic.log";
  const std::string tail = "/quiet /log=" + log + " " + install_dir;
  auto seed_with_log_folder = [&] {
    seed();
    sim::MakeDirectory("C:\\Logs");
  };
  auto without_log = [&](invariants::Snapshot s) {
    for (auto it = s.files.begin(); it != s.files.end();)
      it = sim::HostPath(it->first) == sim::HostPath(log) ? s.files.erase(it) : std::next(it);
    return s;
  };
  seed_with_log_folder();
  const int clean_exit_code = simrun::RunTool(tail);
  const invariants::Snapshot clean_state = without_log(invariants::Take());
  const std::vector<sim::Call> journal = sim::Journal();
  size_t runs = 0;
  size_t log_faults = 0;
  size_t exit_codes[4] = {};
  for (size_t k = 1; k <= journal.size(); ++k) {
    const sim::Call& failing = journal[k - 1];
    const bool log_call = failing.target == sim::HostPath(log) || failing.target == log;
    for (bool persistent : {false, true}) {
      seed_with_log_folder();
      std::vector<std::string> present;
      for (const char* file : kDictionaries) {
        if (sim::Exists(install_dir + file))
          present.push_back(install_dir + file);
      }
      const invariants::Snapshot before = invariants::Take();
      sim::FailCall(k, persistent);
      SCOPED_TRACE(std::string(name) + ", quiet: call " + std::to_string(k) + " (" +
                   sim::OpName(failing.op) + " " + failing.target + ")" +
                   (persistent ? " and later ones" : ""));
      const int rc = simrun::RunTool(tail);
      ++runs;
      const size_t fired = sim::FaultsFired();
      EXPECT_GE(fired, 1u);
      std::string logged;
      sim::ReadFile(log, &logged);
      const bool warned = logged.find("warning, not shown") != std::string::npos;
      const invariants::Snapshot after = without_log(invariants::Take());
      for (const std::string& problem : invariants::Check(before, after, install_dir))
        ADD_FAILURE() << problem;
      const std::vector<std::string> undone = invariants::LeftUndone(present, install_dir);
      ASSERT_TRUE(rc >= 0 && rc <= 3) << rc;
      ++exit_codes[rc];
      if (rc == 0) {
        EXPECT_EQ(std::vector<std::string>{}, undone);
        EXPECT_FALSE(warned);
      } else if (rc == 1) {
        // Where the log could be written, it says why: a registration left undone, a warning
        // nobody saw, or a call the system refused.
        const bool refusal_logged = logged.find("refused by the system: ") != std::string::npos ||
                                    logged.find(": not registered: ") != std::string::npos;
        EXPECT_TRUE(!undone.empty() || warned || refusal_logged || log_call) << logged;
      } else {
        // The folder is there: a look at it that the system refuses is no "no such folder".
        ADD_FAILURE() << "exit code " << rc << " with the folder in place";
      }
      if (log_call) {
        ++log_faults;
        EXPECT_EQ(clean_exit_code, rc);
        EXPECT_EQ(std::vector<std::string>{}, invariants::Differences(clean_state, after));
      }
    }
  }
  printf(
      "quiet fault sweep %s: %zu calls swept, %zu runs (%zu with the log failing); exit codes "
      "0: %zu, 1: %zu\n",
      name, journal.size(), runs, log_faults, exit_codes[0], exit_codes[1]);
  EXPECT_GT(log_faults, 0u);
  EXPECT_GT(exit_codes[1], 0u);
}

TEST(FaultSweep, BusyMachine) {
  Sweep("busy", SeedBusyMachine, "C:\\Dic\\");
}
TEST(FaultSweep, FreshMachine) {
  Sweep("fresh", SeedFreshMachine, "C:\\ソ\\");
}

TEST(FaultSweep, BusyMachineQuiet) {
  QuietSweep("busy", SeedBusyMachine, "C:\\Dic\\");
}
// A first install registers everything: every run in which no call mattered exits 0.
TEST(FaultSweep, FreshMachineQuiet) {
  QuietSweep("fresh", SeedFreshMachine, "C:\\ソ\\");
}

TEST(FaultSweep, CleanRunKeepsTheRules) {
  SeedBusyMachine();
  invariants::Snapshot before = invariants::Take();
  simrun::RunTool("C:\\Dic");
  EXPECT_EQ(std::vector<std::string>{}, invariants::Check(before, invariants::Take(), "C:\\Dic\\"));
  // The run did register: the checks above are not vacuous.
  EXPECT_EQ(Z("C:\\Dic\\VezDim97.dic,1"), simrun::ValueBytes(simrun::kIme97Key, "DIC1"));
  // IME 98 full, IME 2000 at seven active, ATOK 11 unusable, ATOK 13 full.
  EXPECT_EQ(4u, sim::Messages().size());
}

// The rules catch what they are for: a foreign entry overwritten, a foreign file deleted.
TEST(FaultSweep, RulesCatchForeignDamage) {
  SeedBusyMachine();
  invariants::Snapshot before = invariants::Take();
  sim::SetValue(simrun::kIme97Key, "DIC0", REG_SZ, Z("C:\\Dic\\VezDim97.dic,1"));
  sim::WriteFile("C:\\WINDOWS\\atok10w.ini", "[辞書・学習]\n");
  EXPECT_EQ(2u, invariants::Check(before, invariants::Take(), "C:\\Dic\\").size());
}

}  // namespace
