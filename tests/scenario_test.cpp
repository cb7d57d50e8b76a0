// Every scenario of tests/scenarios, run on the simulated host.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/scenario/sim_world.h"

namespace {

// The scenario files of the test folder and the bundled examples, as full paths.
std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  std::stringstream dirs(DICSETUP_SCENARIO_DIRS);
  std::string dir_path;
  while (std::getline(dirs, dir_path, '|')) {
    if (DIR* dir = opendir(dir_path.c_str())) {
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".scn") == 0) {
          names.push_back(dir_path + "/" + name);
        }
      }
      closedir(dir);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

int second_runs = 0;

// Every scenario also runs a second time on what its first run left; CI shows how many did.
class SecondRunCount : public ::testing::Environment {
 public:
  void TearDown() override {
    if (second_runs > 0)
      printf("scenario second runs on the simulated host: %d, each changed nothing\n", second_runs);
  }
};
const ::testing::Environment* const kSecondRunCount =
    ::testing::AddGlobalTestEnvironment(new SecondRunCount);

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, HoldsOnTheSimulatedHost) {
  std::ifstream in(GetParam());
  std::stringstream text;
  text << in.rdbuf();
  scenario::SimWorld world;
  scenario::Scenario s;
  std::string error;
  ASSERT_TRUE(scenario::Parse(text.str(), GetParam(), world, &s, &error)) << error;
  const std::vector<std::string> problems = scenario::Check(s, world);
  for (const std::string& problem : problems)
    ADD_FAILURE() << problem;
  // Where the first run held, the second one ran and changed nothing.
  EXPECT_EQ(problems.empty() ? 1 : 0, world.second_runs);
  second_runs += world.second_runs;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name;
  const std::string file = info.param.substr(info.param.rfind('/') + 1);
  for (char c : file.substr(0, file.size() - 4)) {
    if (isalnum(static_cast<unsigned char>(c)))
      name += c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, Scenario, ::testing::ValuesIn(ScenarioNames()), TestName);

TEST(ScenarioFiles, AreThere) {
  EXPECT_FALSE(ScenarioNames().empty());
}

}  // namespace
