// Shared test fixture: default program settings of its own, no presenter, a scratch
// folder per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "culverts/detail_table.h"
#include "foundation/errors.h"
#include "foundation/log.h"
#include "foundation/settings.h"
#include "foundation/units.h"

namespace zvr::test {

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CloseLogFile();
    CloseDebugFile();
    LogSettings() = {};
    DetailTableSetup() = {};
    SetErrorPresenter([this](TMsgType type, const std::string& message) {
      shown.emplace_back(type, message);
    });
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "zvr-test-" + std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/' || c == '*' || c == '?') c = '_';
    // A private folder per run: the same test may run in several builds at once.
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) FAIL() << "cannot create a scratch folder";
    dir = pattern;
  }
  void TearDown() override {
    // A box nobody expected is a fault the user would see.
    if (!expectBoxes)
      for (const auto& [type, message] : shown) ADD_FAILURE() << "unexpected error box: " << message;
    CloseLogFile();
    CloseDebugFile();
    SetErrorPresenter({});
    LogSettings() = {};
    DetailTableSetup() = {};
    std::filesystem::remove_all(dir);
  }

  // Opens the message log in the scratch folder and turns logging on.
  std::string StartLog() {
    const std::string path = (dir / "zvr.log").string();
    OpenLogFile(path);
    LogSettings().LogEnabled = true;
    return path;
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // Makes the file hold exactly text.
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  // The test expects error boxes and checks them itself.
  void ExpectBoxes() { expectBoxes = true; }

  TProgramSettings program;  // the options and files the routines under test are given
  std::vector<std::pair<TMsgType, std::string>> shown;
  bool expectBoxes = false;
  std::filesystem::path dir;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lines of a file without their line ends.
inline std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace zvr::test
