#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/expected_texts.h"
#include "tests/sim_run.h"

namespace {

using simrun::kIme97Key;
using simrun::kIme98Key;
using simrun::Sz;

using expected::ImeListFullWarning;

TEST(ImeWarning, HasTheExactBytes) {
  // The line breaks, the ideographic space and the circled digits, byte for byte.
  const std::string text = ImeListFullWarning("IME97");
  EXPECT_NE(std::string::npos, text.find("\n\x81\x40\x82\x50"));  // "\n　１"
  EXPECT_EQ(0, text.compare(text.find("\x87\x40"), 7, "\x87\x40IME97"));
  EXPECT_NE(std::string::npos, text.find("\x87\x41IME97"));
  EXPECT_NE(std::string::npos, text.find("\x82\xE8 \x82\xB1"));  // "り こ": a single-byte blank
}

sim::Value Sz(const char* name, const std::string& text) {
  return {name, REG_SZ, Sz(text)};
}
sim::Value Bin(const char* name, const std::string& bytes) {
  return {name, REG_BINARY, bytes};
}

std::vector<sim::Value> ActiveEntries(int n, int first = 0) {
  std::vector<sim::Value> entries;
  for (int i = 0; i < n; ++i) {
    std::string name = "DIC" + std::to_string(first + i);
    entries.push_back(
        {name, REG_SZ, Sz("C:\\Other" + std::to_string(i) + "\\x.dic," + (i % 2 ? "2" : "1"))});
  }
  return entries;
}

// The data of a foreign active entry of exactly `size` bytes, its terminator included.
std::string ForeignEntryOfSize(size_t size) {
  return Sz("C:\\" + std::string(size - 1 - 3 - 8, 'x') + "\\o.dic,1");
}

std::vector<sim::Value> BinaryEntries(int n) {
  std::vector<sim::Value> entries;
  for (int i = 0; i < n; ++i)
    entries.push_back({"DIC" + std::to_string(i), REG_BINARY, "C:\\x.dic,1"});
  return entries;
}

template <typename... Parts>
std::vector<sim::Value> Join(Parts... parts) {
  std::vector<sim::Value> all;
  for (const std::vector<sim::Value>& part : {parts...})
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// How a run ends for the dictionary.
enum End {
  kRegistered,        // no warning, the file stays
  kWarnedAndRemoved,  // the list-full warning, the file deleted
};

struct ListCase {
  const char* name;
  std::vector<sim::Value> before;
  const char* written;  // the slot that must hold the tool's entry afterwards, or nullptr
  End end;
};

void PrintTo(const ListCase& c, std::ostream* os) {
  *os << c.name;
}

class Ime97List : public ::testing::TestWithParam<ListCase> {};

TEST_P(Ime97List, ChoosesTheSlotCountsAndWarns) {
  const ListCase& c = GetParam();
  simrun::FreshHost();
  sim::CreateKey(kIme97Key);
  for (const sim::Value& v : c.before)
    sim::SetValue(kIme97Key, v.name, v.type, v.data);
  simrun::Dictionary("C:\\Dic\\VezDim97.dic");

  EXPECT_EQ(0, simrun::RunTool("C:\\Dic"));

  std::vector<sim::Value> expected = c.before;
  if (c.written) {
    const sim::Value entry = Sz(c.written, "C:\\Dic\\VezDim97.dic,1");
    bool replaced = false;
    for (sim::Value& v : expected) {
      if (v.name == c.written) {
        v = entry;
        replaced = true;
      }
    }
    if (!replaced)
      expected.push_back(entry);
  }
  std::vector<sim::Value> after = sim::Values(kIme97Key);
  ASSERT_EQ(expected.size(), after.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].name, after[i].name);
    EXPECT_EQ(expected[i].type, after[i].type) << after[i].name;
    EXPECT_EQ(expected[i].data, after[i].data) << after[i].name;
  }
  if (c.end == kWarnedAndRemoved) {
    EXPECT_EQ(std::vector<std::string>{ImeListFullWarning("IME97")}, simrun::MessageTexts());
    EXPECT_FALSE(sim::Exists("C:\\Dic\\VezDim97.dic"));
  } else {
    EXPECT_TRUE(sim::Messages().empty());
    EXPECT_TRUE(sim::Exists("C:\\Dic\\VezDim97.dic"));
  }
  EXPECT_EQ(0u, sim::OpenKeyCount());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Ime97List,
    ::testing::Values(
        ListCase{"EmptyList", {}, "DIC0", kRegistered},
        ListCase{"AfterAnActiveAndAnInactiveEntry",
                 {Sz("DIC0", "C:\\A\\a.dic,1"), Sz("DIC1", "C:\\B\\b.dic,0")},
                 "DIC2",
                 kRegistered},
        ListCase{
            "EarlierEntryOfTheDictionaryIsReactivated",
            Join(ActiveEntries(3), std::vector<sim::Value>{Sz("DIC3", "D:\\Old\\VezDim97.dic,0")}),
            "DIC3", kRegistered},
        ListCase{"SixActiveBeforeTheFreeSlot", ActiveEntries(6), "DIC6", kRegistered},
        ListCase{"SevenActiveBeforeTheFreeSlot", ActiveEntries(7), nullptr, kWarnedAndRemoved},
        // The entry already naming the dictionary is chosen before its flag is looked at.
        ListCase{
            "OwnEntryAfterSixActiveIsNotCounted",
            Join(ActiveEntries(6), std::vector<sim::Value>{Sz("DIC6", "C:\\Dic\\VezDim97.dic,1")}),
            "DIC6", kRegistered},
        ListCase{"FlagsReadAfterTheFirstComma",
                 {Sz("DIC0", "C:\\X\\x.dic"), Sz("DIC1", "C:\\X\\x.dic, 2 "),
                  Sz("DIC2", "C:\\X\\x.dic\t,\r1\n"), Sz("DIC3", "C:\\X\\x.dic,1"),
                  Sz("DIC4", "C:\\X\\x.dic,2"), Sz("DIC5", "C:\\X\\x.dic,1"),
                  Sz("DIC6", "C:\\X\\x.dic,0"), Sz("DIC7", "C:\\A,B\\x.dic,1"),
                  Sz("DIC8", "C:\\X\\x.dic,12"), Sz("DIC9", "C:\\X\\y.dic,1")},
                 nullptr,
                 kWarnedAndRemoved},
        ListCase{"InactiveFlagsDoNotCount",
                 Join(ActiveEntries(6), std::vector<sim::Value>{Sz("DIC6", "C:\\X\\x.dic,0"),
                                                                Sz("DIC7", "C:\\A,B\\x.dic,1"),
                                                                Sz("DIC8", "C:\\X\\x.dic,1 1")}),
                 "DIC9", kRegistered},
        ListCase{"BinaryEntryIsSkippedNotReusedNotCounted",
                 Join(ActiveEntries(4), std::vector<sim::Value>{Bin("DIC4", "C:\\x.dic,1")},
                      ActiveEntries(2, 5)),
                 "DIC7", kRegistered},
        ListCase{"EmptyStringIsReusedBeforeTheOldEntry",
                 {Sz("DIC0", "C:\\A\\a.dic,1"), Sz("DIC1", ""), Sz("DIC2", "C:\\B\\b.dic,1"),
                  Sz("DIC5", "D:\\Old\\VezDim97.dic,1")},
                 "DIC1",
                 kRegistered},
        ListCase{"StringWithoutTerminatorIsReadToItsSize",
                 {{"DIC0", REG_SZ, "D:\\Old\\VezDim97.dic,0"}},
                 "DIC0",
                 kRegistered},
        ListCase{"NameInsideADoubleByteCharacterIsNotAMatch",
                 {Sz("DIC0", "D:\\\x83VezDim97.dic,0")},
                 "DIC1",
                 kRegistered},
        ListCase{"MatchIsCaseSensitive", {Sz("DIC0", "D:\\vezdim97.dic,0")}, "DIC1", kRegistered},
        // An entry too large to read is another program's: never overwritten, not counted...
        ListCase{"EntryLargerThanTheBufferIsKept",
                 {Sz("DIC0", "C:\\" + std::string(300, 'x') + "other.dic,1"),
                  Sz("DIC1", "C:\\A\\a.dic,1")},
                 "DIC2",
                 kRegistered},
        // ...unless, read whole, it names the dictionary: the tool's own from a deep folder.
        ListCase{"OwnEntryLargerThanTheBufferIsRewritten",
                 {Sz("DIC0", "C:\\A\\a.dic,1"),
                  Sz("DIC1", "C:\\" + std::string(300, 'x') + "VezDim97.dic,1"),
                  Sz("DIC2", "C:\\B\\b.dic,1")},
                 "DIC1",
                 kRegistered},
        // Read whole, an entry naming the dictionary from its very first byte is the old one.
        ListCase{"OwnEntryLargerThanTheBufferStartingWithTheName",
                 {Sz("DIC0", "VezDim97.dic" + std::string(300, ' ') + ",0")},
                 "DIC0",
                 kRegistered},
        // The longest entry the tool can write (its folder as long as a command line can make
        // it) is read whole; one byte more cannot be the tool's own.
        ListCase{"EntryAsLongAsTheLongestOwnIsReadWhole",
                 {{"DIC0", REG_SZ,
                   Sz("C:\\" + std::string(32791 - 3 - 14 - 1, 'x') + "VezDim97.dic,0")}},
                 "DIC0",
                 kRegistered},
        ListCase{"EntryOneByteLongerIsKept",
                 {{"DIC0", REG_SZ,
                   Sz("C:\\" + std::string(32792 - 3 - 14 - 1, 'x') + "VezDim97.dic,0")}},
                 "DIC1",
                 kRegistered},
        // Larger than anything the tool writes, it cannot be the tool's own.
        ListCase{"EntryLargerThanAnyOwnEntryIsKept",
                 {Sz("DIC0", "C:\\" + std::string(40000, 'x') + "VezDim97.dic,1")},
                 "DIC1",
                 kRegistered},
        // The read takes 260 bytes: a foreign active entry of 260 counts, one of 261 does not.
        ListCase{"ForeignEntryOf260BytesIsCounted",
                 Join(std::vector<sim::Value>{{"DIC0", REG_SZ, ForeignEntryOfSize(260)}},
                      ActiveEntries(6, 1)),
                 nullptr, kWarnedAndRemoved},
        ListCase{"ForeignEntryOf261BytesIsNotCounted",
                 Join(std::vector<sim::Value>{{"DIC0", REG_SZ, ForeignEntryOfSize(261)}},
                      ActiveEntries(6, 1)),
                 "DIC7", kRegistered},
        ListCase{"BareFileNameAtTheStartIsTheOldEntry",
                 {Sz("DIC0", "C:\\A\\a.dic,1"), Sz("DIC1", "VezDim97.dic,0")},
                 "DIC1",
                 kRegistered},
        // A comma first leaves the flag "0": inactive. Vertical tab and form feed are blanks.
        ListCase{"CommaFirstIsInactive",
                 Join(ActiveEntries(6), std::vector<sim::Value>{Sz("DIC6", ",0")}), "DIC7",
                 kRegistered},
        ListCase{"VerticalTabAndFormFeedAreBlanks",
                 Join(ActiveEntries(6), std::vector<sim::Value>{Sz("DIC6", "C:\\X\\x.dic,\v1\f")}),
                 nullptr, kWarnedAndRemoved},
        ListCase{"OnlyTheLastSlotIsFree", BinaryEntries(254), "DIC254", kRegistered},
        ListCase{"EntryOf260BytesIsRead",
                 {Sz("DIC0", "C:\\" + std::string(259 - 3 - 14, 'x') + "VezDim97.dic,0")},
                 "DIC0",
                 kRegistered}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(Ime97, AllSlotsTakenByOthersWarnsAndRemoves) {
  simrun::FreshHost();
  for (int i = 0; i < 255; ++i) {
    std::string name = "DIC" + std::to_string(i);
    if (i % 50 == 0) {
      sim::SetValue(kIme97Key, name, REG_SZ, Sz("C:\\A\\a.dic,1"));
    } else {
      sim::SetValue(kIme97Key, name, REG_SZ, Sz("C:\\A\\a.dic,0"));
    }
  }
  simrun::Dictionary("C:\\Dic\\VezDim97.dic");
  simrun::RunTool("C:\\Dic");
  EXPECT_EQ(std::vector<std::string>{ImeListFullWarning("IME97")}, simrun::MessageTexts());
  EXPECT_FALSE(sim::Exists("C:\\Dic\\VezDim97.dic"));
  EXPECT_EQ(255u, sim::Values(kIme97Key).size());
  EXPECT_EQ("<missing>", simrun::ValueBytes(kIme97Key, "DIC255"));
}

TEST(Ime98, UsesItsOwnKeyAndVersionName) {
  simrun::FreshHost();
  for (const sim::Value& v : ActiveEntries(7))
    sim::SetValue(kIme98Key, v.name, v.type, v.data);
  sim::CreateKey(kIme97Key);
  simrun::Dictionary("C:\\Dic\\VezDim97.dic");
  simrun::Dictionary("C:\\Dic\\VezDim98.dic");
  simrun::RunTool("C:\\Dic");
  EXPECT_EQ(std::vector<std::string>{ImeListFullWarning("IME98")}, simrun::MessageTexts());
  EXPECT_FALSE(sim::Exists("C:\\Dic\\VezDim98.dic"));
  EXPECT_TRUE(sim::Exists("C:\\Dic\\VezDim97.dic"));
  EXPECT_EQ(Sz("C:\\Dic\\VezDim97.dic,1"), simrun::ValueBytes(kIme97Key, "DIC0"));
  EXPECT_EQ(7u, sim::Values(kIme98Key).size());
}

TEST(Ime97, AbsentKeyRemovesTheDictionarySilently) {
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\VezDim97.dic");
  simrun::Dictionary("C:\\Dic\\VezDim98.dic");
  simrun::RunTool("C:\\Dic");
  EXPECT_FALSE(sim::Exists("C:\\Dic\\VezDim97.dic"));
  EXPECT_FALSE(sim::Exists("C:\\Dic\\VezDim98.dic"));
  EXPECT_TRUE(sim::Messages().empty());
  EXPECT_FALSE(sim::KeyExists(kIme97Key));
  EXPECT_EQ(0u, sim::CallCount(sim::Op::RegCreateKeyExA));
}

// Every host call of a run, made to fail in turn: the outcome the handler gives that failure.
// One host call failing, and what the IME 97 list and file must be afterwards. The list holds
// DIC0 = C:\\A\\a.dic,1; a run without failures writes DIC1. Any other failure anywhere is left
// to the whole-run sweep's rules.
struct Ime97Fault {
  const char* name;
  sim::Op op;
  const char* target;  // a part of the failing call's target
  bool present;        // the dictionary file afterwards
  const char* dic1;    // DIC1 afterwards: "entry" for the tool's entry, "" for none
  const char* dic2;
};

void PrintTo(const Ime97Fault& f, std::ostream* os) {
  *os << f.name;
}

class Ime97Faults : public ::testing::TestWithParam<Ime97Fault> {};

TEST_P(Ime97Faults, EndAsTheRowSays) {
  const Ime97Fault& f = GetParam();
  simrun::FreshHost();
  sim::SetValue(kIme97Key, "DIC0", REG_SZ, Sz("C:\\A\\a.dic,1"));
  simrun::Dictionary("C:\\Dic\\VezDim97.dic");
  sim::FailOperation(f.op, f.target);
  ASSERT_EQ(0, simrun::RunTool("C:\\Dic"));
  EXPECT_GE(sim::FaultsFired(), 1u);
  EXPECT_EQ(0u, sim::OpenKeyCount());
  EXPECT_TRUE(sim::Messages().empty());
  const std::string entry = Sz("C:\\Dic\\VezDim97.dic,1");
  auto expected = [&](const char* what) { return *what ? entry : std::string("<missing>"); };
  EXPECT_EQ(f.present, sim::Exists("C:\\Dic\\VezDim97.dic"));
  EXPECT_EQ(Sz("C:\\A\\a.dic,1"), simrun::ValueBytes(kIme97Key, "DIC0"));
  EXPECT_EQ(expected(f.dic1), simrun::ValueBytes(kIme97Key, "DIC1"));
  EXPECT_EQ(expected(f.dic2), simrun::ValueBytes(kIme97Key, "DIC2"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Ime97Faults,
    ::testing::Values(
        // The dictionary looks absent: nothing happens.
        Ime97Fault{"PresenceTest", sim::Op::GetFileAttributesA, "VezDim97.dic", true, "", ""},
        // The input method looks absent: silent removal.
        Ime97Fault{"OpeningTheList", sim::Op::RegOpenKeyExA, "msime97", false, "", ""},
        // A refused read is passed over like an unreadable entry: not chosen, not counted.
        Ime97Fault{"ReadingDIC0", sim::Op::RegQueryValueExA, "msime97\\Dictionaries|DIC0", true,
                   "entry", ""},
        Ime97Fault{"ReadingTheFreeSlot", sim::Op::RegQueryValueExA, "msime97\\Dictionaries|DIC1",
                   true, "", "entry"},
        // A failed write goes unnoticed: the file stays.
        Ime97Fault{"WritingTheEntry", sim::Op::RegSetValueExA, "msime97", true, "", ""},
        Ime97Fault{"ClosingTheList", sim::Op::RegCloseKey, "msime97", true, "entry", ""},
        Ime97Fault{"WindowsDirectory", sim::Op::GetWindowsDirectoryA, "", true, "entry", ""}),
    [](const ::testing::TestParamInfo<Ime97Fault>& info) { return std::string(info.param.name); });

}  // namespace
