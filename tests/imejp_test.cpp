#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/expected_texts.h"
#include "tests/sim_run.h"

namespace {

const char kList2000[] =
    "HKU\\.DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IMEJP\\Dictionaries";
const char kList2002[] = "HKU\\.DEFAULT\\Software\\Microsoft\\IMEJP\\8.0\\Dictionaries";
const char kNonManage[] =
    "HKU\\.DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IMEJP\\NonManage";

std::string Z(const std::string& text) {
  return text + std::string(1, '\0');
}
std::string NonManageEntry(const std::string& path) {
  return std::string("\x01\x00\x00\x00", 4) + Z(path);
}

void Bin(const char* key, const std::string& name, const std::string& bytes) {
  sim::SetValue(key, name, REG_BINARY, bytes);
}
void Entries(const char* key, const std::vector<std::string>& texts) {
  for (size_t i = 0; i < texts.size(); ++i)
    Bin(key, "DIC" + std::to_string(i), Z(texts[i]));
}

void Seed2000(const std::vector<std::string>& list) {
  simrun::FreshHost();
  sim::CreateKey(kList2000);
  Entries(kList2000, list);
  simrun::Dictionary("C:\\Dic\\VezDim20.dic");
}

struct Outcome {
  std::string list_slot;  // slot holding the tool's entry afterwards, "" for none
  int list_values;
  std::string nonmanage_slot;
  bool warned;
  bool present;
};

Outcome Observe(const char* list_key, const char* file, const std::string& version) {
  Outcome o{"", static_cast<int>(sim::Values(list_key).size()), "", false, false};
  const std::string path = std::string("C:\\Dic\\") + file;
  for (const sim::Value& v : sim::Values(list_key)) {
    if (v.data == Z(path + ",1") && v.type == REG_BINARY)
      o.list_slot = v.name;
  }
  for (const sim::Value& v : sim::Values(kNonManage)) {
    if (v.data == NonManageEntry(path) && v.type == REG_BINARY)
      o.nonmanage_slot = v.name;
  }
  o.warned =
      simrun::MessageTexts() == std::vector<std::string>{expected::ImeJpTooManyWarning(version)};
  EXPECT_TRUE(o.warned || sim::Messages().empty());
  o.present = sim::Exists(path);
  EXPECT_EQ(0u, sim::OpenKeyCount());
  return o;
}

Outcome Run2000() {
  simrun::RunTool("C:\\Dic");
  return Observe(kList2000, "VezDim20.dic", "IME2000");
}

TEST(Ime2000, FreeSlotAfterThreeActiveAndOneInactive) {
  Seed2000({"C:\\A\\a.dic,1", "C:\\B\\b.dic,1", "C:\\C\\c.dic,1", "C:\\D\\d.dic,0"});
  Outcome o = Run2000();
  EXPECT_EQ("DIC4", o.list_slot);
  EXPECT_EQ("DIC0", o.nonmanage_slot);
  EXPECT_FALSE(o.warned);
  EXPECT_TRUE(o.present);
  EXPECT_EQ(1u, sim::Values(kNonManage).size());
}

TEST(Ime2000, SixActiveBeforeTheSlotWarnsAndKeepsTheFile) {
  Seed2000({"C:\\A\\a.dic,1", "C:\\B\\b.dic,1", "C:\\C\\c.dic,1", "C:\\D\\d.dic,1",
            "C:\\E\\e.dic,1", "C:\\F\\f.dic,1"});
  Outcome o = Run2000();
  EXPECT_EQ("DIC6", o.list_slot);
  EXPECT_EQ("DIC0", o.nonmanage_slot);
  EXPECT_TRUE(o.warned);
  EXPECT_TRUE(o.present);
}

TEST(Ime2000, ReRunRewritesItsOwnEntryInPlaceAndCountsIt) {
  Seed2000({"C:\\A\\a.dic,1", "C:\\B\\b.dic,1", "C:\\C\\c.dic,1", "C:\\D\\d.dic,1",
            "C:\\E\\e.dic,1", "D:\\Old\\VezDim20.dic,1", "C:\\G\\g.dic,1"});
  Outcome o = Run2000();
  EXPECT_EQ("DIC5", o.list_slot);
  EXPECT_EQ(7, o.list_values);
  EXPECT_TRUE(o.warned);  // 1 + 5 others + its own active entry
  // Five others and its own inactive entry: 1 + 5 = 6, no warning.
  Seed2000({"C:\\A\\a.dic,1", "C:\\B\\b.dic,1", "C:\\C\\c.dic,1", "C:\\D\\d.dic,1",
            "C:\\E\\e.dic,1", "D:\\Old\\VezDim20.dic,0", "C:\\G\\g.dic,1"});
  o = Run2000();
  EXPECT_EQ("DIC5", o.list_slot);
  EXPECT_FALSE(o.warned);
}

TEST(Ime2000, OnlyTheLastByteOfTheTextDecides) {
  // "11" counts; ",0", ",2", ",1 " and a comma-less path do not; an empty entry is passed over.
  Seed2000({"C:\\A\\a.dic,11", "C:\\B\\b.dic,0", "C:\\C\\c.dic,2", "C:\\D\\d.dic,1 ",
            "C:\\X\\x.dic", "", "C:\\E\\e.dic,1", "C:\\F\\f.dic,1", "C:\\G\\g.dic,1",
            "C:\\H\\h.dic,1"});
  Outcome o = Run2000();
  EXPECT_EQ("DIC10", o.list_slot);
  EXPECT_EQ(std::string(1, '\0'), simrun::ValueBytes(kList2000, "DIC5"));
  EXPECT_FALSE(o.warned);  // 1 + 5 = 6
  Bin(kList2000, "DIC10", Z("C:\\I\\i.dic,1"));
  sim::SetValue(kNonManage, "DIC0", REG_BINARY, NonManageEntry("X"));
  simrun::RunTool("C:\\Dic");
  o = Observe(kList2000, "VezDim20.dic", "IME2000");
  EXPECT_EQ("DIC11", o.list_slot);
  EXPECT_TRUE(o.warned);  // 1 + 6 = 7
}

TEST(Ime2000, StringAndBinaryEntriesReadAlikeAndAreRewrittenAsBinary) {
  Seed2000({});
  sim::SetValue(kList2000, "DIC0", REG_SZ, Z("C:\\A\\a.dic,1"));
  sim::SetValue(kList2000, "DIC1", REG_SZ, Z("D:\\Old\\VezDim20.dic,0"));
  Outcome o = Run2000();
  EXPECT_EQ("DIC1", o.list_slot);
  EXPECT_EQ(2, o.list_values);
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), sim::Values(kList2000)[0].type);
}

TEST(Ime2000, NotInstalledRemovesSilentlyAndCreatesNothing) {
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\VezDim20.dic");
  simrun::Dictionary("C:\\Dic\\VezDim22.dic");
  simrun::RunTool("C:\\Dic");
  EXPECT_FALSE(sim::Exists("C:\\Dic\\VezDim20.dic"));
  EXPECT_FALSE(sim::Exists("C:\\Dic\\VezDim22.dic"));
  EXPECT_FALSE(sim::KeyExists(kList2000));
  EXPECT_FALSE(sim::KeyExists(kNonManage));
  EXPECT_TRUE(sim::Messages().empty());
}

TEST(Ime2002, WritesItsNonManageEntryUnderTheIme2000KeyAfterIme2000s) {
  simrun::FreshHost();
  sim::CreateKey(kList2000);
  Entries(kList2002, {"C:\\A\\a.dic,1"});
  Bin(kNonManage, "DIC0", NonManageEntry("C:\\Other\\o.dic"));
  simrun::Dictionary("C:\\Dic\\VezDim20.dic");
  simrun::Dictionary("C:\\Dic\\VezDim22.dic");
  simrun::RunTool("C:\\Dic");
  Outcome o2000 = Observe(kList2000, "VezDim20.dic", "IME2000");
  Outcome o2002 = Observe(kList2002, "VezDim22.dic", "IME2002");
  EXPECT_EQ("DIC0", o2000.list_slot);
  EXPECT_EQ("DIC1", o2000.nonmanage_slot);
  EXPECT_EQ("DIC1", o2002.list_slot);
  EXPECT_EQ("DIC2", o2002.nonmanage_slot);
  EXPECT_FALSE(sim::KeyExists("HKU\\.DEFAULT\\Software\\Microsoft\\IMEJP\\8.0\\NonManage"));
  EXPECT_EQ(3u, sim::Values(kNonManage).size());
}

TEST(Ime2002, SevenActiveShowsItsOwnWarning) {
  simrun::FreshHost();
  Entries(kList2002, {"a,1", "b,1", "c,1", "d,1", "e,1", "f,1"});
  simrun::Dictionary("C:\\Dic\\VezDim22.dic");
  simrun::RunTool("C:\\Dic");
  Outcome o = Observe(kList2002, "VezDim22.dic", "IME2002");
  EXPECT_TRUE(o.warned);
  EXPECT_TRUE(o.present);
  EXPECT_EQ("DIC6", o.list_slot);
}

TEST(ImeJpNonManage, EntriesMatchByThePathFromOffsetFour) {
  Seed2000({});
  Bin(kNonManage, "DIC0", std::string("\x01\x00", 2));  // too short to hold a path: kept
  Bin(kNonManage, "DIC1", NonManageEntry("C:\\X\\x.dic"));
  Bin(kNonManage, "DIC2", std::string("\x00\x00\x00\x00", 4) + "D:\\Old\\VezDim20.dic");  // no zero
  Outcome o = Run2000();
  EXPECT_EQ("DIC2", o.nonmanage_slot);
  EXPECT_EQ(std::string("\x01\x00", 2), simrun::ValueBytes(kNonManage, "DIC0"));
  EXPECT_EQ(3u, sim::Values(kNonManage).size());
}

// What this tool chose where the procedure leaves a choice.
// An entry too large to read is another program's, never chosen or counted, unless read whole
// it names the dictionary: then it is the tool's own entry from a deep folder, rewritten in place.
TEST(ImeJpChoices, EntryTooLargeToReadIsAnotherProgramsUnlessItNamesTheDictionary) {
  Seed2000({});
  const std::string foreign_list = Z("C:\\" + std::string(1100, 'x') + "other.dic,1");
  const std::string foreign_nonmanage = NonManageEntry("C:\\" + std::string(1100, 'y') + "o.dic");
  Bin(kList2000, "DIC0", foreign_list);
  Bin(kList2000, "DIC1", Z("C:\\" + std::string(1100, 'x') + "VezDim20.dic,1"));
  Bin(kNonManage, "DIC0", foreign_nonmanage);
  Bin(kNonManage, "DIC1", NonManageEntry("C:\\" + std::string(1100, 'y') + "VezDim20.dic"));
  Outcome o = Run2000();
  EXPECT_EQ("DIC1", o.list_slot);
  EXPECT_EQ("DIC1", o.nonmanage_slot);
  EXPECT_EQ(foreign_list, simrun::ValueBytes(kList2000, "DIC0"));
  EXPECT_EQ(foreign_nonmanage, simrun::ValueBytes(kNonManage, "DIC0"));
  EXPECT_EQ(2, o.list_values);
  EXPECT_FALSE(o.warned);
}

// The own entry read whole counts when active, as it does when it fits the read: with five
// active entries before it the count is 1 + 5 + 1 = 7, and the warning is shown.
TEST(ImeJpChoices, OwnEntryReadWholeCountsWhenActive) {
  Seed2000({});
  for (int i = 0; i < 5; ++i)
    Bin(kList2000, "DIC" + std::to_string(i), Z("C:\\A\\" + std::to_string(i) + ".dic,1"));
  Bin(kList2000, "DIC5", Z("C:\\" + std::string(1100, 'x') + "VezDim20.dic,1"));
  Outcome o = Run2000();
  EXPECT_EQ("DIC5", o.list_slot);
  EXPECT_TRUE(o.warned);
}

TEST(ImeJpChoices, NinetyNineForeignEntriesMeanNoWriteAndRemoval) {
  Seed2000({});
  for (int i = 0; i < 99; ++i)
    Bin(kList2000, "DIC" + std::to_string(i), Z("C:\\A\\a.dic,0"));
  Outcome o = Run2000();
  EXPECT_EQ("", o.list_slot);
  EXPECT_EQ(99, o.list_values);
  EXPECT_FALSE(o.present);
  EXPECT_FALSE(o.warned);
  EXPECT_FALSE(sim::KeyExists(kNonManage));
}

TEST(ImeJpChoices, FullNonManageListKeepsTheRegisteredDictionary) {
  Seed2000({});
  for (int i = 0; i < 99; ++i)
    Bin(kNonManage, "DIC" + std::to_string(i), NonManageEntry("C:\\o"));
  Outcome o = Run2000();
  EXPECT_EQ("DIC0", o.list_slot);
  EXPECT_EQ("", o.nonmanage_slot);
  EXPECT_TRUE(o.present);
}

TEST(ImeJpChoices, InstallDirTooLongForTheEntryIsAFailedWrite) {
  // "<dir>\VezDim20.dic,1" and its zero must fit 1024 bytes: 1009 bytes of folder do not.
  for (size_t folder_length : {1008u, 1009u}) {
    simrun::FreshHost();
    sim::CreateKey(kList2000);
    std::string dir = "C:";
    while (dir.size() + 203 <= folder_length)
      dir += "\\" + std::string(200, 'd');
    dir += "\\" + std::string(folder_length - dir.size() - 1, 'e');
    sim::SetValue(kList2000, "DIC0", REG_BINARY, Z("C:\\A\\a.dic,1"));
    // The host accepts any length of path here; only the entry's buffer limits it.
    sim::WriteFile(dir + "\\VezDim20.dic", "dictionary");
    simrun::RunTool(dir);
    const bool fits = folder_length == 1008;
    EXPECT_EQ(fits ? 2u : 1u, sim::Values(kList2000).size()) << folder_length;
    EXPECT_EQ(fits, sim::Exists(dir + "\\VezDim20.dic")) << folder_length;
    if (fits) {
      EXPECT_EQ(1024u, simrun::ValueBytes(kList2000, "DIC1").size());
      EXPECT_EQ(4u + 1021 + 1, simrun::ValueBytes(kNonManage, "DIC0").size());
    }
  }
}

// One host call failing, and what IME 2000 must end with. The list holds six active entries and
// NonManage one foreign entry: a run without failures writes the list's DIC6 and NonManage's
// DIC1 and warns (seven active). Once the list names the file, a NonManage failure keeps the file
// and the warning still shows. Any other failure anywhere is left to the whole-run sweep's rules.
struct ImeJpFault {
  const char* name;
  sim::Op op;
  const char* target;  // a part of the failing call's target
  bool present;
  const char* list_slot;       // the slot holding the tool's entry afterwards, "" for none
  const char* nonmanage_slot;  // the same in NonManage
  bool warned;
};

void PrintTo(const ImeJpFault& f, std::ostream* os) {
  *os << f.name;
}

class ImeJpFaults : public ::testing::TestWithParam<ImeJpFault> {};

TEST_P(ImeJpFaults, EndAsTheRowSays) {
  const ImeJpFault& f = GetParam();
  Seed2000({"a,1", "b,1", "c,1", "d,1", "e,1", "f,1"});
  Bin(kNonManage, "DIC0", NonManageEntry("C:\\Other\\o.dic"));
  sim::FailOperation(f.op, f.target);
  ASSERT_EQ(0, simrun::RunTool("C:\\Dic"));
  EXPECT_GE(sim::FaultsFired(), 1u);
  Outcome o = Observe(kList2000, "VezDim20.dic", "IME2000");
  EXPECT_EQ(f.present, o.present);
  EXPECT_EQ(f.list_slot, o.list_slot);
  EXPECT_EQ(f.nonmanage_slot, o.nonmanage_slot);
  EXPECT_EQ(f.warned, o.warned);
  EXPECT_EQ(NonManageEntry("C:\\Other\\o.dic"), simrun::ValueBytes(kNonManage, "DIC0"));
}

const char kListTarget[] = "IMEJP\\Dictionaries";

INSTANTIATE_TEST_SUITE_P(
    Table, ImeJpFaults,
    ::testing::Values(
        ImeJpFault{"PresenceTest", sim::Op::GetFileAttributesA, "VezDim20", true, "", "", false},
        // Not installed, or the list write failed: removal, no message.
        ImeJpFault{"OpeningTheList", sim::Op::RegOpenKeyExA, kListTarget, false, "", "", false},
        ImeJpFault{"WritingTheList", sim::Op::RegSetValueExA, kListTarget, false, "", "", false},
        // Registered in the list: the file stays and the warning shows.
        ImeJpFault{"OpeningNonManage", sim::Op::RegCreateKeyExA, "NonManage", true, "DIC6", "",
                   true},
        ImeJpFault{"WritingNonManage", sim::Op::RegSetValueExA, "NonManage", true, "DIC6", "",
                   true},
        // A refused read is passed over: not counted (six active, no warning), not overwritten.
        ImeJpFault{"ReadingAnActiveEntry", sim::Op::RegQueryValueExA, "Dictionaries|DIC0", true,
                   "DIC6", "DIC1", false},
        ImeJpFault{"ReadingTheFreeListSlot", sim::Op::RegQueryValueExA, "Dictionaries|DIC6", true,
                   "DIC7", "DIC1", true},
        ImeJpFault{"ReadingTheForeignNonManageEntry", sim::Op::RegQueryValueExA, "NonManage|DIC0",
                   true, "DIC6", "DIC1", true},
        ImeJpFault{"ReadingTheFreeNonManageSlot", sim::Op::RegQueryValueExA, "NonManage|DIC1", true,
                   "DIC6", "DIC2", true},
        ImeJpFault{"ClosingTheList", sim::Op::RegCloseKey, kListTarget, true, "DIC6", "DIC1",
                   true}),
    [](const ::testing::TestParamInfo<ImeJpFault>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A foreign entry of exactly `size` bytes (terminator included) whose text ends in "1", so it
// counts as active when it is read.
std::string ActiveListEntryOfSize(size_t size) {
  return Z("C:\\" + std::string(size - 1 - 3 - 8, 'x') + "\\o.dic,1");
}

// The size given to the host for a list entry is 1022 bytes: a foreign active entry of 1022
// counts, one of 1023 cannot be read and does not. With five other active entries, only the
// readable one brings the count to 7 and the warning.
TEST(ImeJpBuffers, ListEntryOf1022BytesIsReadAndOf1023IsNot) {
  for (size_t size : {1022u, 1023u}) {
    Seed2000({});
    Bin(kList2000, "DIC0", ActiveListEntryOfSize(size));
    for (int i = 1; i <= 5; ++i)
      Bin(kList2000, "DIC" + std::to_string(i), Z("C:\\A\\" + std::to_string(i) + ".dic,1"));
    Outcome o = Run2000();
    EXPECT_EQ("DIC6", o.list_slot) << size;
    EXPECT_EQ(size == 1022, o.warned) << size;
  }
}

// A NonManage entry is read with 1026 bytes given. An old entry of the dictionary is rewritten in
// place whether it fits that read (1026 bytes) or not (1027, read again whole); a foreign one of
// 1027 bytes stays, and the next slot is taken.
TEST(ImeJpBuffers, NonManageEntriesAroundTheRead) {
  for (size_t size : {1026u, 1027u}) {
    const std::string old_path =
        "D:\\" + std::string(size - 4 - 1 - 3 - 13, 'y') + "\\VezDim20.dic";
    ASSERT_EQ(size, NonManageEntry(old_path).size());
    Seed2000({});
    Bin(kNonManage, "DIC0", NonManageEntry(old_path));
    EXPECT_EQ("DIC0", Run2000().nonmanage_slot) << size;
  }
  const std::string foreign =
      NonManageEntry("D:\\" + std::string(1027 - 4 - 1 - 3 - 6, 'y') + "\\o.dic");
  ASSERT_EQ(1027u, foreign.size());
  Seed2000({});
  Bin(kNonManage, "DIC0", foreign);
  EXPECT_EQ("DIC1", Run2000().nonmanage_slot);
  EXPECT_EQ(foreign, simrun::ValueBytes(kNonManage, "DIC0"));
}

// Entries beyond the read: one that names the dictionary from its very first byte is the old
// one (read whole); one larger than anything the tool writes (40000 bytes) is another
// program's even when it names the dictionary, never overwritten.
TEST(ImeJpBuffers, OversizedEntriesNamingTheDictionary) {
  Seed2000({});
  Bin(kList2000, "DIC0", Z("VezDim20.dic" + std::string(1100, ' ') + ",1"));
  Bin(kNonManage, "DIC0", NonManageEntry("VezDim20.dic" + std::string(1100, ' ')));
  Outcome o = Run2000();
  EXPECT_EQ("DIC0", o.list_slot);
  EXPECT_EQ("DIC0", o.nonmanage_slot);

  const std::string huge_list = Z("C:\\" + std::string(40000, 'x') + "\\VezDim20.dic,1");
  const std::string huge_nonmanage =
      NonManageEntry("C:\\" + std::string(40000, 'x') + "\\VezDim20.dic");
  Seed2000({});
  Bin(kList2000, "DIC0", huge_list);
  Bin(kNonManage, "DIC0", huge_nonmanage);
  o = Run2000();
  EXPECT_EQ("DIC1", o.list_slot);
  EXPECT_EQ("DIC1", o.nonmanage_slot);
  EXPECT_EQ(huge_list, simrun::ValueBytes(kList2000, "DIC0"));
  EXPECT_EQ(huge_nonmanage, simrun::ValueBytes(kNonManage, "DIC0"));
}

// DIC98 is the last slot of both lists, and taken when it is the only free one.
TEST(ImeJpSlots, TheLastSlotIsTakenWhenItIsTheOnlyFreeOne) {
  Seed2000({});
  for (int i = 0; i < 98; ++i) {
    Bin(kList2000, "DIC" + std::to_string(i), Z("C:\\A\\a.dic,0"));
    Bin(kNonManage, "DIC" + std::to_string(i), NonManageEntry("C:\\A\\a.dic"));
  }
  Outcome o = Run2000();
  EXPECT_EQ("DIC98", o.list_slot);
  EXPECT_EQ("DIC98", o.nonmanage_slot);
}

// An entry that is just the bare file name names the dictionary, in either list.
TEST(ImeJpSlots, BareFileNameAtTheStartIsTheOldEntry) {
  Seed2000({"C:\\A\\a.dic,1", "VezDim20.dic,0"});
  Bin(kNonManage, "DIC0", NonManageEntry("C:\\A\\a.dic"));
  Bin(kNonManage, "DIC1", NonManageEntry("VezDim20.dic"));
  Outcome o = Run2000();
  EXPECT_EQ("DIC1", o.list_slot);
  EXPECT_EQ("DIC1", o.nonmanage_slot);
}

// Only the last byte decides: a one-byte text "1" is active. Five of them and the new one make
// six; a sixth makes seven, and the warning.
TEST(ImeJpSlots, OneByteEntryOneCountsAsActive) {
  Seed2000({"1", "1", "1", "1", "1"});
  EXPECT_FALSE(Run2000().warned);
  Seed2000({"1", "1", "1", "1", "1", "1"});
  EXPECT_TRUE(Run2000().warned);
}

}  // namespace
