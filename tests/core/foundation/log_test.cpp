#include "foundation/log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "foundation/text.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

class LogTest : public CoreTest {};

TEST_F(LogTest, SwitchesMatchByPrefixAndKeepTheValueCase) {
  const std::vector<std::string> args{"zvr", "-dbmodule:pipe_headwater", "/Project:My Plan.ZVR",
                                      "/:x", "/DEBUG"};
  std::string value;
  EXPECT_EQ(SwitchValue(args, "DBMODULE", value), 2);
  EXPECT_EQ(value, "pipe_headwater");
  EXPECT_EQ(SwitchValue(args, "project", value), 3);
  EXPECT_EQ(value, "My Plan.ZVR");
  EXPECT_EQ(SwitchValue(args, "DEB", value), 5);
  EXPECT_EQ(value, "");
  EXPECT_EQ(SwitchValue(args, "CHWTAB", value), -1);
  EXPECT_FALSE(HasSwitch({"/:x"}, "X"));
  EXPECT_TRUE(HasSwitch(args, "?") == false);
  EXPECT_TRUE(HasSwitch({"-?"}, "?"));
}

TEST_F(LogTest, DebugTestsAndIndentation) {
  DebugIndentBy(-1);
  EXPECT_EQ(DebugIndentText().size(), 0u);
  for (int i = 0; i < 101; ++i) DebugIndentBy(1);
  EXPECT_EQ(DebugIndentText().size(), 100u);

  EXPECT_FALSE(DebugOn(0));
  LogSettings().DebugEnabled = true;
  LogSettings().DebugLevel = 1;
  EXPECT_TRUE(DebugOn(1));
  EXPECT_FALSE(DebugOn(2));
  EXPECT_FALSE(DebugTraceOn(0));  // no trace file open

  OpenDebugFile(Path("zvr.dbg"));
  LogSettings().DebugModules = {"pipe_headwater"};  // as typed after /DBModule:
  EXPECT_TRUE(DebugTraceOn(1));
  EXPECT_FALSE(DebugModuleOn(2, "Pipe_HeadWater"));
  EXPECT_TRUE(DebugModuleOn(1, "Pipe_HeadWater"));
  LogSettings().DebugLevel = -1;
  EXPECT_TRUE(DebugModuleOn(5, "pipe_headwater"));
  EXPECT_FALSE(DebugModuleOn(5, "Box_HeadWater"));
  EXPECT_TRUE(DebugModuleOn(5, "*"));
  WriteDebugLine("traced");
  CloseDebugFile();
  EXPECT_FALSE(DebugFileOpen());
  const auto lines = ReadLines(Path("zvr.dbg"));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], CenterText(ProgramLine(), ' ', 80));
  EXPECT_EQ(lines[1], CenterText("BRAVENTOR", ' ', 80));
  EXPECT_EQ(Trim(lines[2]).rfind("Debug File (", 0), 0u);
  EXPECT_EQ(lines[3], std::string(80, '-'));
  EXPECT_EQ(lines[4], "traced");
}

TEST_F(LogTest, LogLinesOnlyWhenEnabled) {
  const std::string log = StartLog();
  WriteLogLine("one");
  LogSettings().LogEnabled = false;
  WriteLogLine("two");
  CloseLogFile();
  const auto lines = ReadLines(log);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], CenterText("BRAVENTOR Hydraulics for Windows, Version 2.0.1", ' ', 80));
  EXPECT_EQ(lines[1], CenterText("BRAVENTOR", ' ', 80));
  EXPECT_EQ(Trim(lines[2]).rfind("Log File (", 0), 0u);
  EXPECT_EQ(lines[3], "one");
  EXPECT_NE(ReadAll(log).find("one\r\n"), std::string::npos);
}

// A log that cannot be written ends nothing that logs, and says so once per opening.
TEST_F(LogTest, ALogThatCannotBeWrittenIsToldOnce) {
  std::vector<std::string> told;
  SetLogFailureHook([&](const std::string& message) { told.push_back(message); });
  const std::string log = StartLog();
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = static_cast<rlim_t>(ReadAll(log).size() + 100);  // a disk about to fill
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  for (int i = 0; i < 20; ++i)
    EXPECT_NO_THROW(ReportError("line " + std::to_string(i), TMsgType::Warning, "P", "A", false));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].starts_with("The message log cannot be written: File too large (" + log))
      << told[0];
  ReopenLogFile(log);  // a new opening may fail again, and is told again
  SetLogFailureHook({});
  CloseLogFile();
}

}  // namespace
}  // namespace zvr::test
