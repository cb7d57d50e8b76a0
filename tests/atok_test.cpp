#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/expected_texts.h"
#include "tests/sim_run.h"

namespace {

using simrun::Lines;

const char kAtok10Profile[] = "C:\\WINDOWS\\atok10w.ini";
const char kAppData[] = "C:\\Documents and Settings\\user\\Application Data";
const std::string kAtok14Folder = std::string(kAppData) + "\\Justsystem\\Atok14\\";
const char kAtok12Key[] = "HKLM\\Software\\Justsystem\\ATOK\\12.0\\Profile";
const char kAtok13Key[] = "HKLM\\Software\\Justsystem\\ATOK\\13.0\\Profile";

const auto EditFailed = expected::AtokEditFailedWarning;
const auto SetFull = expected::AtokSetFullWarning;

std::string ReadBack(const std::string& path) {
  std::string bytes = "<missing>";
  sim::ReadFile(path, &bytes);
  return bytes;
}

enum AtokWarning { kNoWarning, kEditFailed, kSetFull };

struct AuxCase {
  const char* name;
  std::vector<std::string> before;  // atok10w.ini lines; empty for no file
  std::vector<std::string> after;   // lines after the run; empty: unchanged
  AtokWarning warning;
};

void PrintTo(const AuxCase& c, std::ostream* os) {
  *os << c.name;
}

class Atok10Profile : public ::testing::TestWithParam<AuxCase> {};

TEST_P(Atok10Profile, EditsTheBasicSetOrRemovesAndWarns) {
  const AuxCase& c = GetParam();
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\VezDat10.dic");
  if (!c.before.empty())
    sim::WriteFile(kAtok10Profile, Lines(c.before));
  EXPECT_EQ(0, simrun::RunTool("C:\\Dic"));
  const bool written = !c.after.empty();
  EXPECT_EQ(written            ? Lines(c.after)
            : c.before.empty() ? "<missing>"
                               : Lines(c.before),
            ReadBack(kAtok10Profile));
  EXPECT_EQ(written, sim::Exists("C:\\Dic\\VezDat10.dic"));
  std::vector<std::string> expected;
  if (c.warning == kEditFailed)
    expected.push_back(EditFailed(kAtok10Profile, "ATOK10"));
  if (c.warning == kSetFull)
    expected.push_back(SetFull("ATOK10"));
  EXPECT_EQ(expected, simrun::MessageTexts());
}

const std::vector<std::string> kLearning2 = {"[辞書・学習]", "基本辞書セットNo=2"};

std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Atok10Profile,
    ::testing::Values(
        AuxCase{"FirstEmptySlot",
                Plus(kLearning2, {"[辞書セット２]", "補助辞書１=C:\\A\\a.dic", "補助辞書２="}),
                Plus(kLearning2, {"[辞書セット２]", "補助辞書１=C:\\A\\a.dic",
                                  "補助辞書２=C:\\Dic\\VezDat10.dic"}),
                kNoWarning},
        AuxCase{"LaterSlotHoldingTheDictionaryWins",
                Plus(kLearning2, {"[辞書セット２]", "補助辞書１=C:\\A\\a.dic", "補助辞書２=",
                                  "補助辞書３=C:\\C\\c.dic", "補助辞書４=D:\\Old\\VezDat10.dic"}),
                Plus(kLearning2, {"[辞書セット２]", "補助辞書１=C:\\A\\a.dic", "補助辞書２=",
                                  "補助辞書３=C:\\C\\c.dic", "補助辞書４=C:\\Dic\\VezDat10.dic"}),
                kNoWarning},
        AuxCase{
            "AbsentKeyIsAFreeSlotAndIsCreated",
            Plus(kLearning2,
                 {"[辞書セット２]", "補助辞書１=C:\\A\\a.dic", "[辞書セット３]", "補助辞書１="}),
            Plus(kLearning2, {"[辞書セット２]", "補助辞書１=C:\\A\\a.dic",
                              "補助辞書２=C:\\Dic\\VezDat10.dic", "[辞書セット３]", "補助辞書１="}),
            kNoWarning},
        AuxCase{"OtherSetsAreNotLookedAt",
                {"[辞書・学習]", "基本辞書セットNo=9", "[辞書セット２]",
                 "補助辞書１=", "[辞書セット９]", "補助辞書１=C:\\A\\a.dic",
                 "補助辞書２=C:\\B\\b.dic", "補助辞書３=C:\\C\\c.dic", "補助辞書４=C:\\D\\d.dic"},
                {},
                kSetFull},
        AuxCase{"NoSetNumberMeansSetTen",
                {"[辞書・学習]", "[辞書セット１]", "補助辞書１="},
                {},
                kEditFailed},
        AuxCase{"SetNumberZero",
                {"[辞書・学習]", "基本辞書セットNo=0", "[辞書セット１]", "補助辞書１="},
                {},
                kEditFailed},
        AuxCase{"HalfWidthDigitSectionIsNotTheSet",
                {"[辞書・学習]", "基本辞書セットNo=3", "[辞書セット3]", "補助辞書１="},
                {},
                kEditFailed},
        AuxCase{"AllFourSlotsTaken",
                Plus(kLearning2,
                     {"[辞書セット２]", "補助辞書１=C:\\A\\a.dic", "補助辞書２=C:\\B\\b.dic",
                      "補助辞書３=C:\\C\\c.dic", "補助辞書４=C:\\D\\d.dic"}),
                {},
                kSetFull},
        // The match is a byte search anywhere in the value, case-sensitive.
        AuxCase{"LowerCaseNameIsAnotherDictionary",
                Plus(kLearning2,
                     {"[辞書セット２]", "補助辞書１=C:\\A\\vezdat10.dic", "補助辞書２=C:\\B\\b.dic",
                      "補助辞書３=C:\\C\\c.dic", "補助辞書４=C:\\D\\d.dic"}),
                {},
                kSetFull},
        AuxCase{"NoProfileRemovesSilently", {}, {}, kNoWarning},
        // Two slots holding the dictionary: the first is rewritten, the later one stays.
        AuxCase{
            "FirstOfTwoSlotsHoldingTheDictionaryWins",
            Plus(kLearning2, {"[辞書セット２]", "補助辞書１=", "補助辞書２=D:\\A\\VezDat10.dic",
                              "補助辞書３=D:\\B\\VezDat10.dic"}),
            Plus(kLearning2, {"[辞書セット２]", "補助辞書１=", "補助辞書２=C:\\Dic\\VezDat10.dic",
                              "補助辞書３=D:\\B\\VezDat10.dic"}),
            kNoWarning},
        // A value that is just the bare file name holds the dictionary.
        AuxCase{
            "BareFileNameAtTheStartOfASlot",
            Plus(kLearning2, {"[辞書セット２]", "補助辞書１=", "補助辞書２=VezDat10.dic"}),
            Plus(kLearning2, {"[辞書セット２]", "補助辞書１=", "補助辞書２=C:\\Dic\\VezDat10.dic"}),
            kNoWarning},
        // The set's section may come first in the file.
        AuxCase{"SetSectionFirstInTheFile",
                {"[辞書セット２]", "補助辞書１=", "[辞書・学習]", "基本辞書セットNo=2"},
                {"[辞書セット２]", "補助辞書１=C:\\Dic\\VezDat10.dic", "[辞書・学習]",
                 "基本辞書セットNo=2"},
                kNoWarning},
        // An empty section name ends the name list: a set section after it is not seen.
        AuxCase{"EmptySectionNameEndsTheList",
                Plus(kLearning2, {"[]", "[辞書セット２]", "補助辞書１="}),
                {},
                kEditFailed},
        // Set number 0 is unusable even with a section for the digit ０; no number means 10,
        // unusable even with a section for ９.
        AuxCase{"SetNumberZeroWithASectionForZero",
                {"[辞書・学習]", "基本辞書セットNo=0", "[辞書セット０]", "補助辞書１="},
                {},
                kEditFailed},
        // Set 10 is out of range even where a section for the code after ９ (82 59) exists.
        AuxCase{"SetTenWithASectionForTheNextCode",
                {"[辞書・学習]", "基本辞書セットNo=10", "[辞書セット\x82\x59]", "補助辞書１="},
                {},
                kEditFailed},
        AuxCase{"NoSetNumberWithASectionForNine",
                {"[辞書・学習]", "[辞書セット９]", "補助辞書１="},
                {},
                kEditFailed}),
    [](const ::testing::TestParamInfo<AuxCase>& info) { return std::string(info.param.name); });

TEST(AtokProfile, FolderAtTheProfilePathIsUnusable) {
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\VezDat10.dic");
  sim::MakeDirectory(kAtok10Profile);
  simrun::RunTool("C:\\Dic");
  EXPECT_EQ(std::vector<std::string>{EditFailed(kAtok10Profile, "ATOK10")}, simrun::MessageTexts());
  EXPECT_FALSE(sim::Exists("C:\\Dic\\VezDat10.dic"));
}

TEST(AtokProfile, OnlySectionNamesWithinTheBufferAreSeen) {
  // Padding sections fill the 1024-byte name list; the set's section comes after them.
  for (size_t padding : {900u, 1100u}) {
    simrun::FreshHost();
    simrun::Dictionary("C:\\Dic\\VezDat10.dic");
    std::vector<std::string> lines = kLearning2;
    for (size_t used = 11; used < padding; used += 11)
      lines.push_back("[Section" + std::to_string(1000 + used) + "]");
    lines.push_back("[辞書セット２]");
    lines.push_back("補助辞書１=");
    sim::WriteFile(kAtok10Profile, Lines(lines));
    simrun::RunTool("C:\\Dic");
    EXPECT_EQ(padding < 1000, sim::Exists("C:\\Dic\\VezDat10.dic")) << padding;
    EXPECT_EQ(padding < 1000 ? 0u : 1u, sim::Messages().size()) << padding;
  }
}

// A name cut by the 1024-byte list is not a name: padding leaves room for only the first bytes
// of a last section "辞書セット２x", whose cut part is exactly the set's name.
TEST(AtokProfile, ANameCutByTheBufferDoesNotMatchTheSet) {
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\VezDat10.dic");
  const std::string set = "辞書セット２";  // 12 bytes
  std::vector<std::string> lines = kLearning2;
  size_t used = std::string("辞書・学習").size() + 1;
  // Fill so that the last name starts at 1024 - 2 - 12: its first 12 bytes are in the list.
  const size_t start = 1024 - 2 - 12;
  while (used < start) {
    const size_t remaining = start - used;
    const std::string name = "S" + std::string((remaining > 30 ? 20 : remaining - 1) - 1, 'p');
    lines.push_back("[" + name + "]");
    used += name.size() + 1;
  }
  ASSERT_EQ(1024u - 2 - 12, used);
  lines.push_back("[" + set + "x]");
  lines.push_back("補助辞書１=");
  sim::WriteFile(kAtok10Profile, Lines(lines));
  simrun::RunTool("C:\\Dic");
  EXPECT_EQ(std::vector<std::string>{EditFailed(kAtok10Profile, "ATOK10")}, simrun::MessageTexts());
}

// A slot value is read into 1024 bytes: 1023 are seen. A value whose file name ends within them
// holds the dictionary; one where it ends a byte later is cut, and the next empty slot is taken.
TEST(AtokProfile, SlotValueSeenUpToItsFirst1023Bytes) {
  for (size_t length : {1023u, 1024u}) {
    simrun::FreshHost();
    simrun::Dictionary("C:\\Dic\\VezDat10.dic");
    const std::string value = "D:\\" + std::string(length - 3 - 13, 'v') + "\\VezDat10.dic";
    ASSERT_EQ(length, value.size());
    sim::WriteFile(
        kAtok10Profile,
        Lines(Plus(kLearning2, {"[辞書セット２]", "補助辞書１=" + value, "補助辞書２="})));
    simrun::RunTool("C:\\Dic");
    const std::string written =
        "補助辞書" + std::string(length == 1023 ? "１" : "２") + "=C:\\Dic\\VezDat10.dic";
    EXPECT_NE(std::string::npos, ReadBack(kAtok10Profile).find(written)) << length;
  }
}

// A profile laid out by hand: the tool writes its one entry and nothing else; every other
// entry reads as it did. (How the host lays out the line it writes is the host's affair.)
TEST(AtokProfile, HandMadeFileGetsOneWriteAndKeepsItsEntries) {
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\VezDat11.dic");
  const std::string before =
      "; settings\n[辞書・学習]\n  基本辞書セットNo = 2  \n\n[辞書セット２]\n補助辞書１ = "
      "C:\\A\\a.dic\n"
      "補助辞書２ =\n\n[表示]\nフォント=ＭＳ ゴシック\n";
  const char profile[] = "C:\\WINDOWS\\atok11w.ini";
  sim::WriteFile(profile, before);
  simrun::RunTool("C:\\Dic");
  EXPECT_EQ(1u, sim::CallCount(sim::Op::WritePrivateProfileStringA));
  struct {
    const char* section;
    const char* key;
    const char* value;
  } entries[] = {{"辞書・学習", "基本辞書セットNo", "2"},
                 {"辞書セット２", "補助辞書１", "C:\\A\\a.dic"},
                 {"辞書セット２", "補助辞書２", "C:\\Dic\\VezDat11.dic"},
                 {"表示", "フォント", "ＭＳ ゴシック"}};
  for (const auto& e : entries) {
    char value[256];
    GetPrivateProfileStringA(e.section, e.key, "<missing>", value, sizeof value, profile);
    EXPECT_STREQ(e.value, value) << e.key;
  }
  EXPECT_NE(std::string::npos, ReadBack(profile).find("; settings\n[辞書・学習]\n"));
  EXPECT_TRUE(sim::Messages().empty());
}

TEST(Atok11, UsesItsOwnProfileAndVersionName) {
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\VezDat11.dic");
  sim::WriteFile("C:\\WINDOWS\\atok11w.ini", Lines({"[辞書・学習]", "[辞書セット１]"}));
  simrun::Dictionary("C:\\Dic\\VezDat10.dic");  // ATOK 10 has no profile: silently removed
  simrun::RunTool("C:\\Dic");
  EXPECT_EQ(std::vector<std::string>{EditFailed("C:\\WINDOWS\\atok11w.ini", "ATOK11")},
            simrun::MessageTexts());
  EXPECT_FALSE(sim::Exists("C:\\Dic\\VezDat10.dic"));
  EXPECT_FALSE(sim::Exists("C:\\Dic\\VezDat11.dic"));
}

// ---- ATOK 12 and 13: the profile named in the registry -----------------------------------

const std::vector<std::string> kFreeSet1 = {"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]"};

TEST(Atok12, ActiveNumberNamesTheProfile) {
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\VezDat12.dic");
  sim::SetValue(kAtok12Key, "Active", REG_DWORD, std::string("\x02\x00\x00\x00", 4));
  sim::SetValue(kAtok12Key, "File2", REG_SZ, simrun::Sz("D:\\Profiles\\a12.ini"));
  sim::SetValue(kAtok12Key, "File1", REG_SZ, simrun::Sz("D:\\Profiles\\wrong.ini"));
  sim::WriteFile("D:\\Profiles\\a12.ini", Lines(kFreeSet1));
  sim::WriteFile("D:\\Profiles\\wrong.ini", Lines(kFreeSet1));
  simrun::RunTool("C:\\Dic");
  EXPECT_EQ(Lines(Plus(kFreeSet1, {"補助辞書１=C:\\Dic\\VezDat12.dic"})),
            ReadBack("D:\\Profiles\\a12.ini"));
  EXPECT_EQ(Lines(kFreeSet1), ReadBack("D:\\Profiles\\wrong.ini"));
  EXPECT_TRUE(sim::Exists("C:\\Dic\\VezDat12.dic"));
  EXPECT_EQ(0u, sim::OpenKeyCount());
}

TEST(Atok12, ActiveStoredAsTextReadsAsItsBytes) {
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\VezDat12.dic");
  sim::SetValue(kAtok12Key, "Active", REG_SZ, simrun::Sz("2"));  // 32 00: the number 50
  sim::SetValue(kAtok12Key, "File50", REG_SZ, simrun::Sz("D:\\Profiles\\fifty.ini"));
  sim::SetValue(kAtok12Key, "File2", REG_SZ, simrun::Sz("D:\\Profiles\\two.ini"));
  sim::WriteFile("D:\\Profiles\\fifty.ini", Lines(kFreeSet1));
  sim::WriteFile("D:\\Profiles\\two.ini", Lines(kFreeSet1));
  simrun::RunTool("C:\\Dic");
  EXPECT_EQ(Lines(Plus(kFreeSet1, {"補助辞書１=C:\\Dic\\VezDat12.dic"})),
            ReadBack("D:\\Profiles\\fifty.ini"));
  EXPECT_EQ(Lines(kFreeSet1), ReadBack("D:\\Profiles\\two.ini"));
}

// "Active" is four little-endian bytes, signed: every byte counts.
TEST(Atok12, ActiveWithHighBytesNamesItsFileValue) {
  struct Case {
    std::string active;
    const char* file_value;
  } cases[] = {
      {std::string("\x00\x01\x00\x00", 4), "File256"},
      {std::string("\x00\x00\x01\x00", 4), "File65536"},
      {std::string("\x00\x00\x00\x01", 4), "File16777216"},
      {std::string("\xFF\xFF\xFF\xFF", 4), "File-1"},
  };
  for (const Case& c : cases) {
    simrun::FreshHost();
    simrun::Dictionary("C:\\Dic\\VezDat12.dic");
    sim::SetValue(kAtok12Key, "Active", REG_BINARY, c.active);
    sim::SetValue(kAtok12Key, c.file_value, REG_SZ, simrun::Sz("D:\\P\\right.ini"));
    sim::SetValue(kAtok12Key, "File0", REG_SZ, simrun::Sz("D:\\P\\wrong.ini"));
    sim::SetValue(kAtok12Key, "File1", REG_SZ, simrun::Sz("D:\\P\\wrong.ini"));
    sim::WriteFile("D:\\P\\right.ini", Lines(kFreeSet1));
    sim::WriteFile("D:\\P\\wrong.ini", Lines(kFreeSet1));
    simrun::RunTool("C:\\Dic");
    EXPECT_EQ(Lines(Plus(kFreeSet1, {"補助辞書１=C:\\Dic\\VezDat12.dic"})),
              ReadBack("D:\\P\\right.ini"))
        << c.file_value;
    EXPECT_EQ(Lines(kFreeSet1), ReadBack("D:\\P\\wrong.ini")) << c.file_value;
  }
}

// The "File<n>" value is read with 1024 bytes given: a path of 1023 bytes and its terminator is
// read and its profile edited; one byte more cannot be read, and the dictionary goes silently.
TEST(Atok12, ProfilePathOf1024BytesIsReadAndOf1025IsNot) {
  for (size_t size : {1024u, 1025u}) {
    simrun::FreshHost();
    simrun::Dictionary("C:\\Dic\\VezDat12.dic");
    std::string path = "D:";
    while (path.size() + 201 < size - 1 - 6)
      path += "\\" + std::string(200, 'd');
    path += "\\" + std::string(size - 1 - 6 - path.size() - 1, 'e') + ".ini";
    path.insert(path.size() - 4, "12");
    ASSERT_EQ(size, path.size() + 1);
    sim::SetValue(kAtok12Key, "Active", REG_DWORD, std::string("\x01\0\0\0", 4));
    sim::SetValue(kAtok12Key, "File1", REG_SZ, simrun::Sz(path));
    sim::WriteFile(path, Lines(kFreeSet1));
    simrun::RunTool("C:\\Dic");
    EXPECT_EQ(size == 1024, sim::Exists("C:\\Dic\\VezDat12.dic")) << size;
    EXPECT_EQ(size == 1024 ? Lines(Plus(kFreeSet1, {"補助辞書１=C:\\Dic\\VezDat12.dic"}))
                           : Lines(kFreeSet1),
              ReadBack(path))
        << size;
    EXPECT_TRUE(sim::Messages().empty());
  }
}

TEST(Atok12, MissingActiveOrFileValueRemovesSilently) {
  for (bool has_active : {false, true}) {
    simrun::FreshHost();
    simrun::Dictionary("C:\\Dic\\VezDat12.dic");
    sim::CreateKey(kAtok12Key);
    if (has_active)
      sim::SetValue(kAtok12Key, "Active", REG_DWORD, std::string("\x03\0\0\0", 4));
    simrun::RunTool("C:\\Dic");
    EXPECT_FALSE(sim::Exists("C:\\Dic\\VezDat12.dic"));
    EXPECT_TRUE(sim::Messages().empty());
    EXPECT_EQ(0u, sim::OpenKeyCount());
  }
}

TEST(Atok13, NoProfileKeyRemovesTheDictionaryAndTouchesNothingElse) {
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\VezDat13.dic");
  sim::SetValue(kAtok12Key, "Active", REG_DWORD, std::string("\x01\0\0\0", 4));
  simrun::RunTool("C:\\Dic");
  EXPECT_FALSE(sim::Exists("C:\\Dic\\VezDat13.dic"));
  EXPECT_FALSE(sim::KeyExists(kAtok13Key));
  for (const sim::Call& call : sim::Journal()) {
    EXPECT_TRUE(call.op == sim::Op::GetWindowsDirectoryA ||
                call.op == sim::Op::GetFileAttributesA || call.op == sim::Op::RegOpenKeyExA ||
                call.op == sim::Op::DeleteFileA)
        << sim::OpName(call.op);
  }
}

// ---- ATOK 14: both profiles in the application-data folder ---------------------------------

struct Atok14Files {
  std::string main;
  std::string user;
};

Atok14Files RunAtok14(const std::string& main, const std::string& user) {
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\VezDat14.dic");
  if (!main.empty())
    sim::WriteFile(kAtok14Folder + "atok14w.ini", main);
  if (!user.empty())
    sim::WriteFile(kAtok14Folder + "user.ini", user);
  simrun::RunTool("C:\\Dic");
  EXPECT_TRUE(sim::Messages().empty());
  EXPECT_EQ(0u, sim::LiveShellItems());
  return {ReadBack(kAtok14Folder + "atok14w.ini"), ReadBack(kAtok14Folder + "user.ini")};
}

TEST(Atok14, BothProfilesGetTheFirstFreeSystemSlotOfTheirOwnSet) {
  const std::string main = Lines(
      {"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]", "システム辞書６=ON,0,C:\\A\\a.dic",
       "システム辞書７=ON,0,C:\\B\\b.dic", "システム辞書８=", "[辞書セット３]"});
  const std::string user =
      Lines({"[辞書・学習]", "基本辞書セットNo=3", "[辞書セット１]", "[辞書セット３]",
             "システム辞書６=ON,0,C:\\A\\a.dic", "システム辞書７=OFF,0,C:\\B\\b.dic"});
  Atok14Files after = RunAtok14(main, user);
  std::string main_after = main;
  main_after.replace(main_after.find("システム辞書８="), 15,
                     "システム辞書８=ON,0,C:\\Dic\\VezDat14.dic");
  EXPECT_EQ(main_after, after.main);
  EXPECT_EQ(user + "システム辞書８=ON,0,C:\\Dic\\VezDat14.dic\r\n", after.user);
  EXPECT_TRUE(sim::Exists("C:\\Dic\\VezDat14.dic"));
}

TEST(Atok14, SlotHoldingTheFileNameAnywhereIsRewritten) {
  const std::string main = Lines({"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]",
                                  "システム辞書６=", "システム辞書７=ON,0,D:\\Old\\VezDat14.dic"});
  Atok14Files after = RunAtok14(main, "");
  EXPECT_EQ(Lines({"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]",
                   "システム辞書６=", "システム辞書７=ON,0,C:\\Dic\\VezDat14.dic"}),
            after.main);
  EXPECT_EQ("<missing>", after.user);
}

TEST(Atok14, KeyEndingInZeroComesLast) {
  std::vector<std::string> lines = {"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]",
                                    "システム辞書０="};
  for (const char* digit : {"６", "７", "８", "９"}) {
    lines.push_back(std::string("システム辞書") + digit + "=ON,0,C:\\X" + digit + ".dic");
  }
  Atok14Files after = RunAtok14(Lines(lines), "");
  lines[3] = "システム辞書０=ON,0,C:\\Dic\\VezDat14.dic";
  EXPECT_EQ(Lines(lines), after.main);
}

TEST(Atok14, NoFreeSlotOrUnusableProfileChangesNothingAndKeepsTheFile) {
  std::vector<std::string> full = {"[辞書・学習]", "基本辞書セットNo=1", "[辞書セット１]"};
  for (const char* digit : {"６", "７", "８", "９", "０"}) {
    full.push_back(std::string("システム辞書") + digit + "=ON,0,C:\\X.dic");
  }
  const std::string unusable = Lines({"[辞書・学習]", "[辞書セット１]"});
  Atok14Files after = RunAtok14(Lines(full), unusable);
  EXPECT_EQ(Lines(full), after.main);
  EXPECT_EQ(unusable, after.user);
  EXPECT_TRUE(sim::Exists("C:\\Dic\\VezDat14.dic"));
}

TEST(Atok14, NoMainProfileRemovesTheDictionary) {
  Atok14Files after = RunAtok14("", Lines(kFreeSet1));
  EXPECT_FALSE(sim::Exists("C:\\Dic\\VezDat14.dic"));
  EXPECT_EQ(Lines(kFreeSet1), after.user);
}

TEST(Atok14, UnknownAppDataFolderMeansTheCurrentDirectory) {
  simrun::FreshHost();
  sim::SetAppDataFolder("");
  sim::SetCurrentDirectory("C:\\Setup");
  simrun::Dictionary("C:\\Dic\\VezDat14.dic");
  sim::WriteFile("C:\\Setup\\Justsystem\\Atok14\\atok14w.ini", Lines(kFreeSet1));
  simrun::RunTool("C:\\Dic");
  EXPECT_EQ(Lines(Plus(kFreeSet1, {"システム辞書６=ON,0,C:\\Dic\\VezDat14.dic"})),
            ReadBack("C:\\Setup\\Justsystem\\Atok14\\atok14w.ini"));
}

// ---- Every host call of an ATOK run failing in turn ----------------------------------------

// What one ATOK handler ends with.
enum AtokEnd {
  kRegistered,  // the profile names the dictionary, which stays
  kGone,        // nothing written, the dictionary removed without a message
  kWarned,      // nothing written, the dictionary removed after the edit-failed warning
  kKept,        // nothing written, the dictionary stays
};

// One host call failing, and what ATOK 10, 12 and 14 must end with. Each has a profile whose
// basic set 1 has a free slot: a run without failures registers all three. Any other failure
// anywhere is left to the whole-run sweep's rules.
struct AtokFault {
  const char* name;
  sim::Op op;
  const char* target;  // a part of the failing call's target
  AtokEnd atok10, atok12, atok14;
};

void PrintTo(const AtokFault& f, std::ostream* os) {
  *os << f.name;
}

class AtokFaults : public ::testing::TestWithParam<AtokFault> {};

TEST_P(AtokFaults, EndAsTheRowSays) {
  const AtokFault& f = GetParam();
  const std::string atok14 = kAtok14Folder + "atok14w.ini";
  simrun::FreshHost();
  simrun::Dictionary("C:\\Dic\\VezDat10.dic");
  simrun::Dictionary("C:\\Dic\\VezDat12.dic");
  simrun::Dictionary("C:\\Dic\\VezDat14.dic");
  sim::WriteFile(kAtok10Profile, Lines(kFreeSet1));
  sim::SetValue(kAtok12Key, "Active", REG_DWORD, std::string("\x01\0\0\0", 4));
  sim::SetValue(kAtok12Key, "File1", REG_SZ, simrun::Sz("C:\\P\\a12.ini"));
  sim::WriteFile("C:\\P\\a12.ini", Lines(kFreeSet1));
  sim::WriteFile(atok14, Lines(kFreeSet1));
  sim::FailOperation(f.op, f.target);
  ASSERT_EQ(0, simrun::RunTool("C:\\Dic"));
  EXPECT_GE(sim::FaultsFired(), 1u);
  EXPECT_EQ(0u, sim::OpenKeyCount());
  EXPECT_EQ(0u, sim::LiveShellItems());
  struct Handler {
    AtokEnd end;
    std::string profile, file, version;
  } handlers[] = {
      {f.atok10, kAtok10Profile, "VezDat10.dic", "ATOK10"},
      {f.atok12, "C:\\P\\a12.ini", "VezDat12.dic", "ATOK12"},
      {f.atok14, atok14, "VezDat14.dic", "ATOK14"},
  };
  std::vector<std::string> warnings;
  for (const Handler& h : handlers) {
    SCOPED_TRACE(h.version);
    const std::string registered =
        Lines(Plus(kFreeSet1, {h.file == "VezDat14.dic" ? "システム辞書６=ON,0,C:\\Dic\\" + h.file
                                                        : "補助辞書１=C:\\Dic\\" + h.file}));
    EXPECT_EQ(h.end == kRegistered ? registered : Lines(kFreeSet1), ReadBack(h.profile));
    EXPECT_EQ(h.end == kRegistered || h.end == kKept, sim::Exists("C:\\Dic\\" + h.file));
    if (h.end == kWarned)
      warnings.push_back(EditFailed(h.profile, h.version));
  }
  EXPECT_EQ(warnings, simrun::MessageTexts());
}

INSTANTIATE_TEST_SUITE_P(
    Table, AtokFaults,
    ::testing::Values(
        AtokFault{"PresenceTest", sim::Op::GetFileAttributesA, "VezDat10.dic", kKept, kRegistered,
                  kRegistered},
        // No Windows directory: ATOK 10's profile becomes "\\atok10w.ini", which is not there.
        AtokFault{"WindowsDirectory", sim::Op::GetWindowsDirectoryA, "", kGone, kRegistered,
                  kRegistered},
        AtokFault{"FindingTheProfile", sim::Op::GetFileAttributesA, "atok10w.ini", kGone,
                  kRegistered, kRegistered},
        // The set number or the section names cannot be read: unusable, with the warning.
        AtokFault{"ReadingTheSetNumber", sim::Op::GetPrivateProfileIntA, "atok10w.ini", kWarned,
                  kRegistered, kRegistered},
        AtokFault{"ReadingTheSectionNames", sim::Op::GetPrivateProfileSectionNamesA, "atok10w.ini",
                  kWarned, kRegistered, kRegistered},
        // A refused slot read looks like an absent key: a free slot, written.
        AtokFault{"ReadingASlot", sim::Op::GetPrivateProfileStringA, "atok10w.ini", kRegistered,
                  kRegistered, kRegistered},
        // A failed write goes unnoticed: the dictionary stays.
        AtokFault{"WritingTheSlot", sim::Op::WritePrivateProfileStringA, "atok10w.ini", kKept,
                  kRegistered, kRegistered},
        // ATOK 12's key, Active or File1 unreadable, or its profile not found: silent removal.
        AtokFault{"OpeningTheProfileKey", sim::Op::RegOpenKeyExA, "12.0", kRegistered, kGone,
                  kRegistered},
        AtokFault{"ReadingActive", sim::Op::RegQueryValueExA, "12.0\\Profile|Active", kRegistered,
                  kGone, kRegistered},
        AtokFault{"ReadingTheFileValue", sim::Op::RegQueryValueExA, "12.0\\Profile|File1",
                  kRegistered, kGone, kRegistered},
        AtokFault{"FindingATOK12sProfile", sim::Op::GetFileAttributesA, "a12.ini", kRegistered,
                  kGone, kRegistered},
        AtokFault{"ClosingTheProfileKey", sim::Op::RegCloseKey, "12.0", kRegistered, kRegistered,
                  kRegistered},
        // No application-data folder: the relative folder holds no main profile.
        AtokFault{"ApplicationDataFolder", sim::Op::SHGetSpecialFolderLocation, "", kRegistered,
                  kRegistered, kGone},
        AtokFault{"ApplicationDataPath", sim::Op::SHGetPathFromIDListA, "", kRegistered,
                  kRegistered, kGone},
        AtokFault{"FindingTheMainProfile", sim::Op::GetFileAttributesA, "atok14w.ini", kRegistered,
                  kRegistered, kGone},
        // Once the main profile is found, ATOK 14's dictionary stays whatever the editor meets.
        AtokFault{"ReadingATOK14sSetNumber", sim::Op::GetPrivateProfileIntA, "atok14w.ini",
                  kRegistered, kRegistered, kKept},
        AtokFault{"WritingATOK14sSlot", sim::Op::WritePrivateProfileStringA, "atok14w.ini",
                  kRegistered, kRegistered, kKept}),
    [](const ::testing::TestParamInfo<AtokFault>& info) { return std::string(info.param.name); });

}  // namespace
