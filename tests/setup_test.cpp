#include <gtest/gtest.h>

#include "setup/setup.h"
#include "tests/expected_texts.h"
#include "tests/sim_run.h"

namespace {

using simrun::FreshHost;
using simrun::RunTool;
using simrun::RunToolWithCommandLine;

TEST(SetupRun, MissingInstallDirWarnsOnceAndTouchesNothing) {
  for (const char* command_line :
       {"dicsetup.exe", "\"C:\\Setup\\dicsetup.exe\"   ", "dicsetup.exe \t\x01\x1f "}) {
    FreshHost();
    simrun::Dictionary("C:\\WINDOWS\\VezDim97.dic");
    EXPECT_EQ(0, RunToolWithCommandLine(command_line));
    ASSERT_EQ(1u, sim::Messages().size()) << command_line;
    const sim::Message& m = sim::Messages()[0];
    EXPECT_FALSE(m.has_owner);
    EXPECT_EQ(expected::kMissingFolderWarning, m.text);
    EXPECT_EQ(expected::kCaption, m.caption);
    EXPECT_EQ(expected::kWarningStyle, m.style);
    // The Windows directory is read first, then whether anyone could see a box; nothing else
    // is asked of the host.
    std::vector<sim::Op> calls;
    for (const sim::Call& call : sim::Journal())
      calls.push_back(call.op);
    EXPECT_EQ((std::vector<sim::Op>{sim::Op::GetWindowsDirectoryA, sim::Op::GetProcessWindowStation,
                                    sim::Op::GetUserObjectInformationA, sim::Op::MessageBoxA}),
              calls);
  }
}

TEST(SetupRun, InstallDirIsTheVerbatimTailWithABackslash) {
  struct Case {
    const char* command_line;
    const char* install_dir;
  } cases[] = {
      {"dicsetup.exe C:\\Dic", "C:\\Dic\\"},
      {"dicsetup.exe C:\\Dic\\", "C:\\Dic\\"},
      {"\"C:\\Program Files\\x\\dicsetup.exe\" C:\\Dic", "C:\\Dic\\"},
      {"\"dicsetup.exe\"C:\\Dic", "C:\\Dic\\"},
      {"dicsetup.exe C:\\My Dic", "C:\\My Dic\\"},
      {"dicsetup.exe \"C:\\My Dic\"", "\"C:\\My Dic\"\\"},
      {"dicsetup.exe \t\x01 C:\\Dic  ", "C:\\Dic  \\"},
      {"dicsetup.exe C:\\ソ", "C:\\ソ\\"},
      {"dicsetup.exe C:\\ソ\\", "C:\\ソ\\"},
      // An unquoted name ends only at a byte up to 0x20; 0x21 is part of a name or a folder.
      {"dicsetup!x.exe C:\\Dic", "C:\\Dic\\"},
      {"dicsetup.exe !C:\\Dic", "!C:\\Dic\\"},
      // A trailing 0x5C counts as a backslash only as a character of its own: after a lead byte
      // (0x81 and 0xE0 to 0xFC) it is a trail byte, after 0x80, 0xA0 or 0xDF it is not.
      {"dicsetup.exe C:\\\xE0\\", "C:\\\xE0\\\\"},
      {"dicsetup.exe C:\\\xFC\\", "C:\\\xFC\\\\"},
      {"dicsetup.exe C:\\\x81\\", "C:\\\x81\\\\"},
      {"dicsetup.exe C:\\\x9F\\", "C:\\\x9F\\\\"},
      {"dicsetup.exe C:\\\xDF\\", "C:\\\xDF\\"},
      {"dicsetup.exe C:\\\x80\\", "C:\\\x80\\"},
      {"dicsetup.exe C:\\\xA0\\", "C:\\\xA0\\"},
      {"dicsetup.exe C:\\\xFD\\", "C:\\\xFD\\"},
      // The first character alone decides.
      {"dicsetup.exe \\", "\\"},
      {"dicsetup.exe ソ", "ソ\\"},
  };
  for (const Case& c : cases) {
    FreshHost();
    EXPECT_EQ(0, RunToolWithCommandLine(c.command_line));
    EXPECT_STREQ(c.install_dir, InstallDir.c_str()) << c.command_line;
    EXPECT_TRUE(sim::Messages().empty()) << c.command_line;
  }
}

TEST(SetupRun, WindowsDirGetsItsBackslashOrIsALoneOne) {
  // The buffer takes 260 bytes: a directory of 259 bytes and its terminator fit, one of 260 does
  // not, and the text stays empty.
  const std::string longest = "C:\\" + std::string(256, 'w');
  const std::string too_long = longest + "w";
  struct Case {
    std::string reported;
    bool fails;
    std::string windows_dir;
  } cases[] = {
      {"C:\\WINDOWS", false, "C:\\WINDOWS\\"}, {"C:\\WINDOWS\\", false, "C:\\WINDOWS\\"},
      {"D:\\ソ", false, "D:\\ソ\\"},           {"C:\\WINDOWS", true, "\\"},
      {longest, false, longest + "\\"},        {too_long, false, "\\"},
  };
  for (const Case& c : cases) {
    FreshHost();
    sim::SetWindowsDirectory(c.reported);
    if (c.fails)
      sim::FailOperation(sim::Op::GetWindowsDirectoryA);
    RunTool("C:\\Dic");
    EXPECT_EQ(c.windows_dir, WindowsDir.c_str()) << c.reported.size();
  }
}

TEST(SetupRun, FolderEndingInSoFindsAndRegistersItsDictionary) {
  FreshHost();
  sim::CreateKey(simrun::kIme97Key);
  simrun::Dictionary("C:\\ソ\\VezDim97.dic");
  EXPECT_EQ(0, RunTool("C:\\ソ"));
  EXPECT_EQ(simrun::Sz("C:\\ソ\\VezDim97.dic,1"), simrun::ValueBytes(simrun::kIme97Key, "DIC0"));
}

TEST(SetupRun, AbsentOrQuotedFolderFindsNothingAndChangesNothing) {
  for (const char* tail : {"\"C:\\My Dic\"", "C:\\Missing", "C:\\My Dic  "}) {
    FreshHost();
    sim::CreateKey(simrun::kIme97Key);
    sim::CreateKey(simrun::kIme98Key);
    simrun::Dictionary("C:\\My Dic\\VezDim97.dic");
    simrun::Dictionary("C:\\My Dic\\VezDim98.dic");
    EXPECT_EQ(0, RunTool(tail));
    EXPECT_TRUE(sim::Messages().empty());
    EXPECT_TRUE(sim::Values(simrun::kIme97Key).empty()) << tail;
    for (const sim::Call& call : sim::Journal()) {
      EXPECT_TRUE(call.op == sim::Op::GetWindowsDirectoryA ||
                  call.op == sim::Op::GetFileAttributesA)
          << tail << ": " << sim::OpName(call.op);
    }
    EXPECT_TRUE(sim::Exists("C:\\My Dic\\VezDim97.dic"));
  }
}

TEST(SetupRun, PresenceCountsAFolderOfThatName) {
  FreshHost();
  sim::MakeDirectory("C:\\Dic\\VezDim97.dic");
  RunTool("C:\\Dic");
  // IME 97 is not installed, so the handler tries to remove what it found; a folder stays.
  EXPECT_EQ(1u, sim::CallCount(sim::Op::DeleteFileA));
  EXPECT_TRUE(sim::Exists("C:\\Dic\\VezDim97.dic"));
}

TEST(SetupRun, AnInstallDirTooLongForAnyPathFindsNothing) {
  FreshHost();
  EXPECT_EQ(0, RunTool(std::string(40000, 'a')));
  EXPECT_EQ(0u, sim::CallCount(sim::Op::GetFileAttributesA));
  EXPECT_TRUE(sim::Messages().empty());
}

}  // namespace
