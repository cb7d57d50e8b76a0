// The remover on the simulated host: what it takes back from each list and profile, how, and
// its exit codes; every host call failing in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/sim_internal.h"
#include "tests/invariants.h"
#include "tests/sim_run.h"

namespace {

using simrun::kIme97Key;
using simrun::kIme98Key;
using simrun::Lines;

const char kList2000[] =
    "HKU\\.DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IMEJP\\Dictionaries";
const char kList2002[] = "HKU\\.DEFAULT\\Software\\Microsoft\\IMEJP\\8.0\\Dictionaries";
const char kNonManage[] =
    "HKU\\.DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IMEJP\\NonManage";
const char kAtok10Profile[] = "C:\\WINDOWS\\atok10w.ini";
const char kAtok12Key[] = "HKLM\\Software\\Justsystem\\ATOK\\12.0\\Profile";
const std::string kAtok14Folder =
    "C:\\Documents and Settings\\user\\Application Data\\Justsystem\\Atok14\\";

std::string Z(const std::string& text) {
  return text + std::string(1, '\0');
}
std::string NonManageEntry(const std::string& path) {
  return std::string("\x01\x00\x00\x00", 4) + Z(path);
}
sim::Value Sz(const std::string& name, const std::string& text) {
  return {name, REG_SZ, Z(text)};
}
sim::Value Bin(const std::string& name, const std::string& bytes) {
  return {name, REG_BINARY, bytes};
}

std::string Describe(const std::vector<sim::Value>& values) {
  std::string text;
  for (const sim::Value& v : values) {
    text += v.name + "(" + std::to_string(v.type) + ")=";
    for (char c : v.data)
      text += c == 0 ? std::string("\\0") : std::string(1, c);
    text += "; ";
  }
  return text;
}

// ---- Numbered lists ---------------------------------------------------------------------------

struct ListCase {
  const char* name;
  const char* key;
  std::vector<sim::Value> before;
  std::vector<sim::Value> after;  // the whole list afterwards
  const char* folder = "C:\\Dic";
};

void PrintTo(const ListCase& c, std::ostream* os) {
  *os << c.name;
}

class RemoverList : public ::testing::TestWithParam<ListCase> {};

TEST_P(RemoverList, TakesBackOwnEntriesOnly) {
  const ListCase& c = GetParam();
  simrun::FreshHost();
  sim::CreateKey(c.key);
  for (const sim::Value& v : c.before)
    sim::SetValue(c.key, v.name, v.type, v.data);
  EXPECT_EQ(0, simrun::RunRemover(c.folder));
  EXPECT_EQ(Describe(c.after), Describe(sim::Values(c.key)));
  EXPECT_TRUE(sim::Messages().empty());
  EXPECT_EQ(0u, sim::OpenKeyCount());
}

const std::string kOwn97 = "C:\\Dic\\VezDim97.dic";
const std::string kOwn20 = "C:\\Dic\\VezDim20.dic";
const std::string kOwn22 = "C:\\Dic\\VezDim22.dic";

INSTANTIATE_TEST_SUITE_P(
    Table, RemoverList,
    ::testing::Values(
        ListCase{"Ime97LastEntryDeleted",
                 kIme97Key,
                 {Sz("DIC0", "C:\\A\\a.dic,1"), Sz("DIC1", kOwn97 + ",1")},
                 {Sz("DIC0", "C:\\A\\a.dic,1")}},
        ListCase{"Ime97EntryBeforeAnotherEmptied",
                 kIme97Key,
                 {Sz("DIC0", kOwn97 + ",1"), Sz("DIC1", "C:\\A\\a.dic,1")},
                 {Sz("DIC0", ""), Sz("DIC1", "C:\\A\\a.dic,1")}},
        // Whatever the flag, any case of the ASCII letters, no comma at all; a hole before a
        // later entry keeps the entry before it.
        ListCase{"Ime97AnyFlagAnyCaseAndNoComma",
                 kIme97Key,
                 {Sz("DIC0", "c:\\dic\\VEZDIM97.DIC,0"), Sz("DIC1", kOwn97),
                  Sz("DIC3", "C:\\A\\a.dic,1"), Sz("DIC4", kOwn97 + ", 1 ")},
                 {Sz("DIC0", ""), Sz("DIC1", ""), Sz("DIC3", "C:\\A\\a.dic,1")}},
        // The same file in another folder, a longer name, a path inside a longer one, a binary
        // entry, a value that is not a list entry: not the tool's.
        ListCase{"Ime97OthersUntouched",
                 kIme97Key,
                 {Sz("DIC0", "D:\\Dic\\VezDim97.dic,1"), Sz("DIC1", kOwn97 + ".bak,1"),
                  Sz("DIC2", "X" + kOwn97 + ",1"), Bin("DIC3", Z(kOwn97 + ",1")),
                  Sz("Other", kOwn97 + ",1"), Sz("DIC255", kOwn97 + ",1")},
                 {Sz("DIC0", "D:\\Dic\\VezDim97.dic,1"), Sz("DIC1", kOwn97 + ".bak,1"),
                  Sz("DIC2", "X" + kOwn97 + ",1"), Bin("DIC3", Z(kOwn97 + ",1")),
                  Sz("Other", kOwn97 + ",1"), Sz("DIC255", kOwn97 + ",1")}},
        // Two at the end both go: the lower one is last once the higher one is deleted.
        ListCase{"Ime97TrailingEntriesAllDeleted",
                 kIme97Key,
                 {Sz("DIC0", "C:\\A\\a.dic,1"), Sz("DIC1", kOwn97 + ",1"), Sz("DIC2", kOwn97)},
                 {Sz("DIC0", "C:\\A\\a.dic,1")}},
        ListCase{"Ime97LastSlot",
                 kIme97Key,
                 {Sz("DIC0", "C:\\A\\a.dic,1"), Sz("DIC254", kOwn97 + ",1")},
                 {Sz("DIC0", "C:\\A\\a.dic,1")}},
        // A trail byte that looks like an ASCII letter is not folded: ア (83 41) is not ヂ (83 61).
        ListCase{"Ime97TrailBytesCompareExactly",
                 kIme97Key,
                 {Sz("DIC0", "C:\\ヂ\\VezDim97.dic,1"), Sz("DIC1", "C:\\ア\\VezDim97.dic,1")},
                 {Sz("DIC0", "C:\\ヂ\\VezDim97.dic,1")},
                 "C:\\ア"},
        // A folder ending in ソ (83 5C) gets its own backslash, as in the setup.
        ListCase{"Ime97FolderEndingIn5CTrailByte",
                 kIme97Key,
                 {Sz("DIC0", "C:\\ソ\\VezDim97.dic,1"), Sz("DIC1", "C:\\ソVezDim97.dic,1")},
                 {Sz("DIC0", ""), Sz("DIC1", "C:\\ソVezDim97.dic,1")},
                 "C:\\ソ"},
        ListCase{"Ime2000EntryOfAnyTypeEmptiedKeepingItsType",
                 kList2000,
                 {Sz("DIC0", kOwn20 + ",1"), Bin("DIC1", Z(kOwn20 + ",0")),
                  Bin("DIC2", Z("C:\\A\\a.dic,1"))},
                 {Sz("DIC0", ""), Bin("DIC1", Z("")), Bin("DIC2", Z("C:\\A\\a.dic,1"))}},
        // Only the text before the last comma and up to the first zero byte counts; an entry
        // with no comma is no registration.
        ListCase{"Ime2002OwnLastDeletedNoCommaKept",
                 kList2002,
                 {Bin("DIC0", Z(kOwn22)), Bin("DIC1", Z(kOwn20 + ",1")),
                  Bin("DIC2", kOwn22 + ",1" + std::string("\0junk", 5))},
                 {Bin("DIC0", Z(kOwn22)), Bin("DIC1", Z(kOwn20 + ",1"))}},
        ListCase{"Ime2002LastSlot",
                 kList2002,
                 {Bin("DIC98", Z(kOwn22 + ",1")), Bin("DIC99", Z(kOwn22 + ",1"))},
                 {Bin("DIC99", Z(kOwn22 + ",1"))}},
        // Both versions' entries leave the shared list from its end, whatever their order.
        ListCase{"NonManageBothVersionsAtTheEnd",
                 kNonManage,
                 {Bin("DIC0", NonManageEntry("C:\\A\\a.dic")), Bin("DIC1", NonManageEntry(kOwn20)),
                  Bin("DIC2", NonManageEntry(kOwn22))},
                 {Bin("DIC0", NonManageEntry("C:\\A\\a.dic"))}},
        // IME 2002's entry before IME 2000's (an earlier installation registered IME 2002, a
        // later one IME 2000): both leave from the end, neither is emptied for the other.
        ListCase{"NonManageIme2002BeforeIme2000",
                 kNonManage,
                 {Bin("DIC0", NonManageEntry("C:\\A\\a.dic")), Bin("DIC1", NonManageEntry(kOwn22)),
                  Bin("DIC2", NonManageEntry(kOwn20))},
                 {Bin("DIC0", NonManageEntry("C:\\A\\a.dic"))}},
        ListCase{"NonManageBeforeOthersEmptied",
                 kNonManage,
                 {Bin("DIC0", NonManageEntry(kOwn22)), Bin("DIC1", NonManageEntry(kOwn20)),
                  Bin("DIC2", NonManageEntry("D:\\Dic\\VezDim20.dic")),
                  Bin("DIC3", std::string("\x01\0\0", 3))},
                 {Bin("DIC0", Z("")), Bin("DIC1", Z("")),
                  Bin("DIC2", NonManageEntry("D:\\Dic\\VezDim20.dic")),
                  Bin("DIC3", std::string("\x01\0\0", 3))}},
        // The first four bytes may be anything; the path part is compared like a path.
        ListCase{"NonManageAnyHeaderAnyCase",
                 kNonManage,
                 {{"DIC0", REG_SZ, "\x07\x07\x07\x07" + Z("c:\\DIC\\vezdim20.DIC")}},
                 {}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// An entry longer than the lists' usual reads, written by the setup in a deep folder, is read
// whole and taken back.
TEST(RemoverList, DeepFolderEntryTakenBack) {
  simrun::FreshHost();
  const std::string folder = "C:\\" + std::string(300, 'd');
  sim::CreateKey(kIme97Key);
  simrun::PutSz(kIme97Key, "DIC0", folder + "\\VezDim97.dic,1");
  simrun::PutSz(kIme97Key, "DIC1", "C:\\A\\a.dic,1");
  sim::CreateKey(kNonManage);
  sim::SetValue(kNonManage, "DIC0", REG_BINARY, NonManageEntry(folder + "\\VezDim20.dic"));
  EXPECT_EQ(0, simrun::RunRemover(folder));
  EXPECT_EQ(Z(""), simrun::ValueBytes(kIme97Key, "DIC0"));
  EXPECT_EQ("<missing>", simrun::ValueBytes(kNonManage, "DIC0"));
}

// ---- Under faults: never 0 while something remains, never a list ending in an emptied entry ---

// The place in the journal of the first call of `op` whose target ends with `target_end` in a
// removal from the state `seed` makes, so that exactly that call can be made to fail.
size_t FirstCallOf(const std::function<void()>& seed, sim::Op op, const std::string& target_end) {
  seed();
  simrun::RunRemover("C:\\Dic");
  for (size_t i = 0; i < sim::Journal().size(); ++i) {
    const sim::Call& call = sim::Journal()[i];
    if (call.op == op && call.target.size() >= target_end.size() &&
        call.target.compare(call.target.size() - target_end.size(), target_end.size(),
                            target_end) == 0) {
      return i + 1;
    }
  }
  ADD_FAILURE() << "no call " << sim::OpName(op) << " " << target_end;
  return 0;
}

struct ListFault {
  const char* name;
  const char* key;
  std::vector<sim::Value> before;
  sim::Op op;
  const char* target_end;                // the call that fails: its op and the end of its target
  std::vector<sim::Value> after_once;    // the whole list when only that call failed (exit 0)
  std::vector<sim::Value> after_always;  // when every such call failed (exit 1)
};

void PrintTo(const ListFault& c, std::ostream* os) {
  *os << c.name;
}

class RemoverListFault : public ::testing::TestWithParam<ListFault> {};

// Each fault once: the run's last pass over the list's end takes back what the fault left, and
// the exit is 0. Each fault for good: what could not be decided is left as it was (exit 1), and
// a later run, on a host that fails nothing, takes it all back. No list ever ends in an entry
// the remover emptied.
TEST_P(RemoverListFault, OnceOrForGoodNoEmptiedEntryEndsTheList) {
  const ListFault& c = GetParam();
  auto seed = [&] {
    simrun::FreshHost();
    for (const sim::Value& v : c.before)
      sim::SetValue(c.key, v.name, v.type, v.data);
  };
  const size_t index = FirstCallOf(seed, c.op, c.target_end);
  seed();
  sim::FailCall(index);
  EXPECT_EQ(0, simrun::RunRemover("C:\\Dic"));
  EXPECT_EQ(1u, sim::FaultsFired());
  EXPECT_EQ(Describe(c.after_once), Describe(sim::Values(c.key)));

  seed();
  sim::FailOperation(c.op, c.target_end);
  EXPECT_EQ(1, simrun::RunRemover("C:\\Dic"));
  EXPECT_EQ(Describe(c.after_always), Describe(sim::Values(c.key)));
  sim::ClearFaults();
  EXPECT_EQ(0, simrun::RunRemover("C:\\Dic"));
  EXPECT_EQ(Describe(c.after_once), Describe(sim::Values(c.key)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RemoverListFault,
    ::testing::Values(
        // The read of the free slot after the tool's last entry fails: the entry cannot be
        // deleted (something may follow it) and must not be emptied (nothing may).
        ListFault{"FreeSlotAfterTheLastEntryUnreadable",
                  kIme97Key,
                  {Sz("DIC0", "C:\\A\\a.dic,1"), Sz("DIC1", kOwn97 + ",1")},
                  sim::Op::RegQueryValueExA,
                  "Dictionaries|DIC2",
                  {Sz("DIC0", "C:\\A\\a.dic,1")},
                  {Sz("DIC0", "C:\\A\\a.dic,1"), Sz("DIC1", kOwn97 + ",1")}},
        // The tool's only entry, last, cannot be deleted at first: the run's last pass tries
        // again.
        ListFault{"OnlyEntryDeletionRefused",
                  kIme98Key,
                  {Sz("DIC0", "C:\\A\\a.dic,1"), Sz("DIC1", "C:\\Dic\\VezDim98.dic,1")},
                  sim::Op::RegDeleteValueA,
                  "IME98\\Dictionaries|DIC1",
                  {Sz("DIC0", "C:\\A\\a.dic,1")},
                  {Sz("DIC0", "C:\\A\\a.dic,1"), Sz("DIC1", "C:\\Dic\\VezDim98.dic,1")}},
        // IME 2002's NonManage entry, last, cannot be deleted: IME 2000's before it is left as
        // it is rather than emptied.
        ListFault{"LastEntryDeletionRefused",
                  kNonManage,
                  {Bin("DIC0", NonManageEntry("C:\\A\\a.dic")), Bin("DIC1", NonManageEntry(kOwn20)),
                   Bin("DIC2", NonManageEntry(kOwn22))},
                  sim::Op::RegDeleteValueA,
                  "NonManage|DIC2",
                  {Bin("DIC0", NonManageEntry("C:\\A\\a.dic"))},
                  {Bin("DIC0", NonManageEntry("C:\\A\\a.dic")), Bin("DIC1", NonManageEntry(kOwn20)),
                   Bin("DIC2", NonManageEntry(kOwn22))}},
        // An entry of another program after the tool's that cannot be read: it may be anything,
        // so the tool's entry stays as it is.
        ListFault{"EntryAfterUnreadable",
                  kList2000,
                  {Bin("DIC0", Z(kOwn20 + ",1")), Bin("DIC1", Z("C:\\A\\a.dic,1"))},
                  sim::Op::RegQueryValueExA,
                  "Dictionaries|DIC1",
                  {Bin("DIC0", Z("")), Bin("DIC1", Z("C:\\A\\a.dic,1"))},
                  {Bin("DIC0", Z(kOwn20 + ",1")), Bin("DIC1", Z("C:\\A\\a.dic,1"))}}),
    [](const ::testing::TestParamInfo<ListFault>& info) { return std::string(info.param.name); });

// Profiles the remover cannot see or read are not clean: exit 1, nothing changed.
TEST(RemoverProfile, OutOfSightOrUnreadableIsNotClean) {
  const std::string own10 = Lines({"[辞書セット１]", "補助辞書１=C:\\Dic\\VezDat10.dic"});
  const std::string own14 = Lines({"[辞書セット１]", "システム辞書６=ON,0,C:\\Dic\\VezDat14.dic"});
  struct Case {
    const char* name;
    std::function<void()> spoil;
  } cases[] = {
      {"ApplicationDataFolderUnnamed", [] { sim::SetAppDataFolder(""); }},
      {"ApplicationDataItemRefused",
       [] { sim::FailOperation(sim::Op::SHGetSpecialFolderLocation); }},
      {"ApplicationDataPathRefused", [] { sim::FailOperation(sim::Op::SHGetPathFromIDListA); }},
      {"ProfileHeldOpenElsewhere", [] { sim::LockFile(kAtok10Profile, true); }},
      {"ProfileOpenRefused", [] { sim::FailOperation(sim::Op::CreateFileA, "atok10w.ini"); }},
      {"SectionNamesUnreadable",
       [] { sim::FailOperation(sim::Op::GetPrivateProfileSectionNamesA, "atok14w.ini"); }},
      {"SlotsUnreadable",
       [] { sim::FailOperation(sim::Op::GetPrivateProfileStringA, "user.ini"); }},
  };
  for (const Case& c : cases) {
    simrun::FreshHost();
    sim::WriteFile(kAtok10Profile, own10);
    sim::WriteFile(kAtok14Folder + "atok14w.ini", own14);
    sim::WriteFile(kAtok14Folder + "user.ini", own14);
    c.spoil();
    const invariants::Snapshot before = invariants::Take();
    EXPECT_EQ(1, simrun::RunRemover("C:\\Dic")) << c.name;
    const invariants::Snapshot after = invariants::Take();
    EXPECT_EQ(std::vector<std::string>{}, invariants::CheckRemoval(before, after, "C:\\Dic\\"))
        << c.name;
  }
  // An empty profile, or a folder of that name, holds nothing: clean.
  simrun::FreshHost();
  sim::WriteFile(kAtok10Profile, "");
  sim::MakeDirectory(kAtok14Folder + "atok14w.ini");
  EXPECT_EQ(0, simrun::RunRemover("C:\\Dic"));
}

// ---- Profiles ---------------------------------------------------------------------------------

std::string ReadBack(const std::string& path) {
  std::string bytes = "<missing>";
  sim::ReadFile(path, &bytes);
  return bytes;
}

const std::vector<std::string> kLearning2 = {"[辞書・学習]", "基本辞書セットNo=2"};

TEST(RemoverProfile, Atok10SlotsOfEverySetEmptied) {
  simrun::FreshHost();
  sim::WriteFile(
      kAtok10Profile,
      Lines({"[辞書・学習]", "基本辞書セットNo=2", "[辞書セット１]",
             "補助辞書１=C:\\DIC\\vezdat10.dic", "補助辞書２=D:\\Dic\\VezDat10.dic",
             "[辞書セット２]", "補助辞書１=C:\\A\\a.dic", "補助辞書４=C:\\Dic\\VezDat10.dic",
             "; 補助辞書３=C:\\Dic\\VezDat10.dic", "[辞書セット９]",
             "補助辞書３ = C:\\Dic\\VezDat10.dic", "補助辞書２=C:\\Dic\\VezDat11.dic", "[Other]",
             "補助辞書１=C:\\Dic\\VezDat10.dic"}));
  EXPECT_EQ(0, simrun::RunRemover("C:\\Dic"));
  EXPECT_EQ(Lines({"[辞書・学習]", "基本辞書セットNo=2", "[辞書セット１]",
                   "補助辞書１=", "補助辞書２=D:\\Dic\\VezDat10.dic", "[辞書セット２]",
                   "補助辞書１=C:\\A\\a.dic", "補助辞書４=", "; 補助辞書３=C:\\Dic\\VezDat10.dic",
                   "[辞書セット９]", "補助辞書３=", "補助辞書２=C:\\Dic\\VezDat11.dic", "[Other]",
                   "補助辞書１=C:\\Dic\\VezDat10.dic"}),
            ReadBack(kAtok10Profile));
  EXPECT_TRUE(sim::Messages().empty());
}

// Only the nine dictionary sets count: sections for a set ０ or a tenth set are not the tool's.
TEST(RemoverProfile, OnlyTheNineSetsAreRead) {
  simrun::FreshHost();
  const std::string profile = Lines({"[辞書セット\x82\x4F]", "補助辞書１=C:\\Dic\\VezDat10.dic",
                                     "[辞書セット\x82\x59]", "補助辞書１=C:\\Dic\\VezDat10.dic"});
  sim::WriteFile(kAtok10Profile, profile);
  EXPECT_EQ(0, simrun::RunRemover("C:\\Dic"));
  EXPECT_EQ(profile, ReadBack(kAtok10Profile));
}

TEST(RemoverProfile, Atok12ProfileNamedInTheRegistryOpenedForReading) {
  simrun::FreshHost();
  sim::CreateKey(kAtok12Key);
  sim::SetValue(kAtok12Key, "Active", REG_DWORD, std::string("\x02\0\0\0", 4));
  simrun::PutSz(kAtok12Key, "File2", "C:\\P\\atok12.ini");
  simrun::PutSz(kAtok12Key, "File1", "C:\\P\\old.ini");
  const std::string old = Lines({"[辞書セット１]", "補助辞書１=C:\\Dic\\VezDat12.dic"});
  sim::WriteFile("C:\\P\\atok12.ini", old);
  sim::WriteFile("C:\\P\\old.ini", old);
  const std::vector<sim::Value> key_before = sim::Values(kAtok12Key);
  EXPECT_EQ(0, simrun::RunRemover("C:\\Dic"));
  EXPECT_EQ(Lines({"[辞書セット１]", "補助辞書１="}), ReadBack("C:\\P\\atok12.ini"));
  EXPECT_EQ(old, ReadBack("C:\\P\\old.ini"));  // not the profile in use: the setup never wrote it
  EXPECT_EQ(Describe(key_before), Describe(sim::Values(kAtok12Key)));
}

TEST(RemoverProfile, Atok14BothProfilesWhateverTheFirstFields) {
  simrun::FreshHost();
  sim::WriteFile(
      kAtok14Folder + "atok14w.ini",
      Lines({"[辞書セット１]", "システム辞書６=ON,0,C:\\Dic\\VezDat14.dic",
             "システム辞書７=ON,0,D:\\Dic\\VezDat14.dic", "[辞書セット３]",
             "システム辞書０=OFF,3,c:\\dic\\VEZDAT14.DIC", "補助辞書１=C:\\Dic\\VezDat14.dic"}));
  // The user's profile alone, its main profile gone.
  sim::WriteFile(kAtok14Folder + "user.ini",
                 Lines({"[辞書セット５]", "システム辞書９=ON,0,C:\\Dic\\VezDat14.dic",
                        "システム辞書８=C:\\Dic\\VezDat14.dic"}));
  EXPECT_EQ(0, simrun::RunRemover("C:\\Dic\\"));
  EXPECT_EQ(Lines({"[辞書セット１]", "システム辞書６=", "システム辞書７=ON,0,D:\\Dic\\VezDat14.dic",
                   "[辞書セット３]", "システム辞書０=", "補助辞書１=C:\\Dic\\VezDat14.dic"}),
            ReadBack(kAtok14Folder + "atok14w.ini"));
  EXPECT_EQ(Lines({"[辞書セット５]", "システム辞書９=", "システム辞書８=C:\\Dic\\VezDat14.dic"}),
            ReadBack(kAtok14Folder + "user.ini"));
}

// A slot that cannot be emptied (the profile is read-only, which Windows refuses to write and
// Wine, run as root, writes all the same): the rest is taken back and the exit code says so.
TEST(RemoverProfile, ReadOnlyProfileLeftAsItIsExitOne) {
  simrun::FreshHost();
  sim::CreateKey(kIme97Key);
  simrun::PutSz(kIme97Key, "DIC0", "C:\\Dic\\VezDim97.dic,1");
  const std::string profile = Lines({"[辞書セット１]", "補助辞書１=C:\\Dic\\VezDat11.dic"});
  sim::WriteFile("C:\\WINDOWS\\atok11w.ini", profile);
  sim::SetReadOnly("C:\\WINDOWS\\atok11w.ini", true);
  EXPECT_EQ(1, simrun::RunRemover("C:\\Dic"));
  EXPECT_EQ(profile, ReadBack("C:\\WINDOWS\\atok11w.ini"));
  EXPECT_EQ("<missing>", simrun::ValueBytes(kIme97Key, "DIC0"));
  EXPECT_TRUE(sim::Messages().empty());
}

// ---- Calling, exit codes, what is never touched -----------------------------------------------

TEST(Remover, NoFolderChangesNothingAndExitsTwo) {
  for (const char* tail : {"", " ", " \t "}) {
    simrun::FreshHost();
    sim::CreateKey(kIme97Key);
    simrun::PutSz(kIme97Key, "DIC0", "\\VezDim97.dic,1");
    EXPECT_EQ(2, simrun::RunRemover(tail)) << "[" << tail << "]";
    EXPECT_EQ(0u,
              sim::CallCount(sim::Op::RegOpenKeyExA) + sim::CallCount(sim::Op::GetFileAttributesA));
    EXPECT_TRUE(sim::Messages().empty());
  }
}

// A folder of one byte is a folder, however short: the remover looks for it, finds nothing and
// exits 0. Only bytes up to 0x20 are blanks.
TEST(Remover, OneByteFolderIsAFolder) {
  for (const char* tail : {"X", "!", "\\"}) {
    simrun::FreshHost();
    EXPECT_EQ(0, simrun::RunRemover(tail)) << tail;
    EXPECT_NE(0u, sim::CallCount(sim::Op::RegOpenKeyExA)) << tail;
  }
}

TEST(Remover, NothingInstalledNothingCreated) {
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\VezDim97.dic");
  const invariants::Snapshot before = invariants::Take();
  EXPECT_EQ(0, simrun::RunRemover("C:\\Dic"));
  EXPECT_TRUE(invariants::Differences(before, invariants::Take()).empty());
  EXPECT_EQ(0u, sim::CallCount(sim::Op::RegCreateKeyExA) + sim::CallCount(sim::Op::DeleteFileA));
}

// The whole run on a machine where the setup registered every version: everything taken back,
// the dictionary files left, a second run changes nothing, and the setup afterwards registers
// again as on a fresh machine.
class RemoverRun : public ::testing::Test {
 protected:
  void SetUp() override {
    simrun::FreshHost();
    sim::CreateKey(kIme97Key);
    simrun::PutSz(kIme97Key, "DIC0", "C:\\A\\a.dic,1");
    // An empty entry before another program's: the setup reuses it, the remover empties it.
    simrun::PutSz(simrun::kIme98Key, "DIC0", "");
    simrun::PutSz(simrun::kIme98Key, "DIC1", "C:\\B\\b.dic,1");
    sim::CreateKey(kList2000);
    sim::CreateKey(kList2002);
    sim::SetValue(kList2002, "DIC0", REG_BINARY, Z("C:\\A\\a.dic,1"));
    const std::string set = Lines(
        {"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]", "補助辞書１=", "システム辞書６="});
    sim::WriteFile(kAtok10Profile, set);
    sim::WriteFile("C:\\WINDOWS\\atok11w.ini", set);
    sim::CreateKey(kAtok12Key);
    sim::SetValue(kAtok12Key, "Active", REG_DWORD, std::string(4, '\0'));
    simrun::PutSz(kAtok12Key, "File0", "C:\\P\\atok12.ini");
    sim::WriteFile("C:\\P\\atok12.ini", set);
    sim::WriteFile(kAtok14Folder + "atok14w.ini", set);
    sim::WriteFile(kAtok14Folder + "user.ini", set);
    for (const char* file : simrun::kDictionaries)
      simrun::Dictionary(std::string("C:\\ソフト\\Vez 辞書\\") + file);
    original_ = invariants::Take();
    ASSERT_EQ(0, simrun::RunTool(kFolder));
    setup_ = invariants::Take();
  }
  const char* kFolder = "C:\\ソフト\\Vez 辞書";
  invariants::Snapshot original_;
  invariants::Snapshot setup_;
};

TEST_F(RemoverRun, TakesBackEverythingAndIsIdempotent) {
  ASSERT_EQ(11u, invariants::Registrations("C:\\ソフト\\Vez 辞書\\").size());
  EXPECT_EQ(0, simrun::RunRemover(kFolder));
  EXPECT_TRUE(sim::Messages().empty());
  EXPECT_EQ(0u, sim::OpenKeyCount());
  EXPECT_EQ(std::vector<std::string>{}, invariants::Registrations("C:\\ソフト\\Vez 辞書\\"));
  const invariants::Snapshot removed = invariants::Take();
  EXPECT_EQ(std::vector<std::string>{},
            invariants::CheckRoundTrip(original_, setup_, removed, "C:\\ソフト\\Vez 辞書\\"));
  EXPECT_EQ(std::vector<std::string>{},
            invariants::CheckRemoval(setup_, removed, "C:\\ソフト\\Vez 辞書\\"));

  EXPECT_EQ(0, simrun::RunRemover(kFolder));
  EXPECT_EQ(std::vector<std::string>{}, invariants::Differences(removed, invariants::Take()));

  ASSERT_EQ(0, simrun::RunTool(kFolder));
  EXPECT_EQ(std::vector<std::string>{}, invariants::Differences(setup_, invariants::Take()));
}

// An IME 97/98 entry before another program's is emptied, and the setup reuses it.
TEST_F(RemoverRun, EmptiedEntryIsReusedByTheSetup) {
  const std::string own = "C:\\ソフト\\Vez 辞書\\VezDim97.dic,1";
  ASSERT_EQ(Z(own), simrun::ValueBytes(kIme97Key, "DIC1"));
  simrun::PutSz(kIme97Key, "DIC2", "C:\\B\\b.dic,1");
  EXPECT_EQ(0, simrun::RunRemover(kFolder));
  EXPECT_EQ(Z(""), simrun::ValueBytes(kIme97Key, "DIC1"));
  ASSERT_EQ(0, simrun::RunTool(kFolder));
  EXPECT_EQ(Z(own), simrun::ValueBytes(kIme97Key, "DIC1"));
  EXPECT_EQ(Z("C:\\B\\b.dic,1"), simrun::ValueBytes(kIme97Key, "DIC2"));
}

// One operation refused wherever the remover needs it: exit 1, and what it did take back is
// still only its own.
struct RemoverFault {
  const char* name;
  sim::Op op;
  const char* target;
  int exit_code;
};

void PrintTo(const RemoverFault& f, std::ostream* os) {
  *os << f.name;
}

class RemoverFaults : public RemoverRun, public ::testing::WithParamInterface<RemoverFault> {};

TEST_P(RemoverFaults, EndAsTheRowSays) {
  const RemoverFault& f = GetParam();
  sim::FailOperation(f.op, f.target);
  EXPECT_EQ(f.exit_code, simrun::RunRemover(kFolder));
  EXPECT_NE(0u, sim::FaultsFired());
  EXPECT_TRUE(sim::Messages().empty());
  EXPECT_EQ(0u, sim::OpenKeyCount());
  const invariants::Snapshot after = invariants::Take();
  EXPECT_EQ(std::vector<std::string>{},
            invariants::CheckRemoval(setup_, after, "C:\\ソフト\\Vez 辞書\\"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RemoverFaults,
    ::testing::Values(
        RemoverFault{"DeleteRefused", sim::Op::RegDeleteValueA, "msime97", 1},
        RemoverFault{"EmptyingRefused", sim::Op::RegSetValueExA, "", 1},
        RemoverFault{"SlotWriteRefused", sim::Op::WritePrivateProfileStringA, "atok12", 1},
        RemoverFault{"ListUnopenable", sim::Op::RegOpenKeyExA, "IMEJP\\NonManage", 1},
        // Another program's entry that cannot be read may be a registration.
        RemoverFault{"ForeignEntryUnreadable", sim::Op::RegQueryValueExA, "IMEJP\\8.0", 1},
        RemoverFault{"ProfileUnreachable", sim::Op::GetFileAttributesA, "user.ini", 1},
        RemoverFault{"ActiveUnreadable", sim::Op::RegQueryValueExA, "12.0\\Profile|Active", 1},
        RemoverFault{"ProfileNameUnreadable", sim::Op::RegQueryValueExA, "12.0\\Profile|File0", 1},
        RemoverFault{"ProfileKeyUnopenable", sim::Op::RegOpenKeyExA, "12.0\\Profile", 1},
        // A key that is absent is nothing to take back; one left open is no failure.
        RemoverFault{"ClosingRefused", sim::Op::RegCloseKey, "", 0}),
    [](const ::testing::TestParamInfo<RemoverFault>& info) {
      return std::string(info.param.name);
    });

// Every host call of the run failing in turn, once and from then on: exit 0 only when afterwards
// nothing names the folder's dictionaries, never anything touched but the tool's own, no list
// ending in an entry the remover emptied; and a later run, on a host that fails nothing, takes
// back whatever is left, with the same rules. The calls are chosen from the state before the
// removal: every call but the reads of list entries that do not exist, which differ only in
// their number; of those, the first of each list in each pass, and the one just after each list's
// last entry (the one that decides whether the tool's last entry is deleted or emptied).
TEST_F(RemoverRun, EachCallFailingInTurn) {
  const std::string install_dir = "C:\\ソフト\\Vez 辞書\\";
  const invariants::Snapshot setup = setup_;
  const size_t setup_calls = sim::Journal().size();
  EXPECT_EQ(0, simrun::RunRemover(kFolder));
  const std::vector<sim::Call> journal(sim::Journal().begin() + setup_calls, sim::Journal().end());

  // Which entries each list holds before the removal, by number.
  auto entry_number = [](const std::string& name) {
    const std::string folded = sim::FoldCase(name);
    return folded.compare(0, 3, "DIC") == 0 && folded.size() > 3 &&
                   folded.find_first_not_of("0123456789", 3) == std::string::npos
               ? atoi(folded.c_str() + 3)
               : -1;
  };
  auto holds = [&](const std::string& key, const std::string& name) {
    auto values = setup.values.find(key);
    if (values == setup.values.end())
      return false;
    for (const sim::Value& v : values->second) {
      if (sim::EqualNoCase(v.name, name))
        return true;
    }
    return false;
  };
  auto after_last = [&](const std::string& key) {
    int last = -1;
    auto values = setup.values.find(key);
    if (values != setup.values.end()) {
      for (const sim::Value& v : values->second)
        last = std::max(last, entry_number(v.name));
    }
    return "DIC" + std::to_string(last + 1);
  };
  std::set<std::string> seen_targets;
  std::set<std::string> first_absent;
  std::vector<size_t> chosen;
  size_t reads_of_own = 0;
  size_t reads_after_last = 0;
  for (size_t index = 1; index <= journal.size(); ++index) {
    const sim::Call& call = journal[index - 1];
    const bool second_pass = !seen_targets.insert(call.target).second;
    if (call.op == sim::Op::RegQueryValueExA) {
      const size_t bar = call.target.find('|');
      const std::string key = call.target.substr(0, bar);
      const std::string name = call.target.substr(bar + 1);
      if (holds(key, name)) {
        const invariants::Snapshot& s = setup;
        for (const sim::Value& v : s.values.at(key)) {
          if (sim::EqualNoCase(v.name, name) && v.data.find(install_dir) != std::string::npos)
            ++reads_of_own;
        }
      } else if (sim::EqualNoCase(name, after_last(key))) {
        ++reads_after_last;
      } else if (entry_number(name) >= 0 &&
                 !first_absent.insert(key + (second_pass ? "|2" : "|1")).second) {
        continue;
      }
    }
    chosen.push_back(index);
  }

  size_t runs = 0;
  size_t exit_one = 0;
  for (const size_t index : chosen) {
    const sim::Call& call = journal[index - 1];
    for (bool persistent : {false, true}) {
      SCOPED_TRACE("call " + std::to_string(index) + " (" + sim::OpName(call.op) + " " +
                   call.target + ")" + (persistent ? " and later ones" : ""));
      SetUp();
      sim::FailCall(setup_calls + index, persistent);
      const int rc = simrun::RunRemover(kFolder);
      ++runs;
      EXPECT_LE(1u, sim::FaultsFired());
      EXPECT_TRUE(sim::Messages().empty());
      for (const std::string& problem :
           invariants::CheckRemoval(setup, invariants::Take(), install_dir)) {
        ADD_FAILURE() << problem;
      }
      if (rc == 0) {
        EXPECT_EQ(std::vector<std::string>{}, invariants::Registrations(install_dir));
      } else {
        EXPECT_EQ(1, rc);
        ++exit_one;
      }
      // What is left is taken back by the next run, on a host that fails nothing.
      sim::ClearFaults();
      EXPECT_EQ(0, simrun::RunRemover(kFolder));
      EXPECT_EQ(std::vector<std::string>{}, invariants::Registrations(install_dir));
      for (const std::string& problem :
           invariants::CheckRemoval(setup, invariants::Take(), install_dir)) {
        ADD_FAILURE() << "after the next run: " << problem;
      }
    }
  }
  printf(
      "remover fault sweep: %zu of %zu calls failed in turn, once and from then on (%zu reads of "
      "the tool's entries, %zu of the slot after a list's last entry): %zu runs, %zu exited 1\n",
      chosen.size(), journal.size(), reads_of_own, reads_after_last, runs, exit_one);
  EXPECT_GT(reads_of_own, 0u);
  EXPECT_GT(reads_after_last, 0u);
  EXPECT_GT(exit_one, 0u);
}

}  // namespace
