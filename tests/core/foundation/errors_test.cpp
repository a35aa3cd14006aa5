#include "foundation/errors.h"
#include "foundation/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "support/fixture.h"

namespace zvr::test {
namespace {

class ErrorsTest : public CoreTest {};

TEST_F(ErrorsTest, ReportLinesShowThePlaceOnlyInDebugMode) {
  ExpectBoxes();
  const std::string log = StartLog();
  ReportError("Floating point division by zero", TMsgType::Error, "Trap_NormalDepth",
              "Normal Depth Computation", false);
  LogSettings().DebugEnabled = true;
  ReportError("Floating point division by zero", TMsgType::Error, "Trap_NormalDepth",
              "Normal Depth Computation", true);
  ReportError("  ", TMsgType::Warning, "", "Open File", false);
  CloseLogFile();
  const auto lines = ReadLines(log);
  ASSERT_GE(lines.size(), 3u);
  const std::string time = R"(  \(\d\d:\d\d:\d\d\) )";
  EXPECT_TRUE(std::regex_match(lines[lines.size() - 3],
                               std::regex(time + "Normal Depth Computation:Floating point division by zero")))
      << lines[lines.size() - 3];
  EXPECT_TRUE(std::regex_match(
      lines[lines.size() - 2],
      std::regex(time + R"(\(Trap_NormalDepth\) Normal Depth Computation:Floating point division by zero)")))
      << lines[lines.size() - 2];
  EXPECT_TRUE(std::regex_match(lines.back(), std::regex(time + "Open File:Unknown error")));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].second, "(Trap_NormalDepth) Normal Depth Computation:Floating point division by zero");
}

TEST_F(ErrorsTest, WithoutLoggingOnlyTheBoxIsShown) {
  ExpectBoxes();
  const std::string log = StartLog();
  LogSettings().LogEnabled = false;
  const auto before = ReadAll(log);
  ReportError("boom", TMsgType::Error, "X", "Y", true);
  CloseLogFile();
  EXPECT_EQ(ReadAll(log), before);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].second, "Y:boom");
}

TEST_F(ErrorsTest, FloatingPointFaultsBecomeErrors) {
  volatile double zero = 0, big = 1e308;
  ClearFloatingPointFaults();
  EXPECT_NO_THROW(CheckFloatingPoint());
  volatile double q = 1 / zero;
  (void)q;
  EXPECT_THROW(
      try { CheckFloatingPoint(); } catch (const ZvrError& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
        throw;
      },
      ZvrError);
  EXPECT_NO_THROW(CheckFloatingPoint());  // checking clears the flags
  volatile double r = std::sqrt(-big);
  (void)r;
  EXPECT_THROW(CheckFloatingPoint(), ZvrError);
  volatile double o = big * 10;
  (void)o;
  try {
    CheckFloatingPoint();
    ADD_FAILURE() << "overflow not detected";
  } catch (const ZvrError& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
  EXPECT_THROW(CheckedValue(std::numeric_limits<double>::quiet_NaN()), ZvrError);
  EXPECT_THROW(CheckedValue(-std::numeric_limits<double>::infinity()), ZvrError);
  EXPECT_EQ(CheckedValue(2.5), 2.5);
}

TEST_F(ErrorsTest, PowerWarnsOnNegativeBase) {
  const std::string log = StartLog();
  EXPECT_EQ(POWER(-8, 1.0 / 3), 0);
  EXPECT_EQ(POWER(0, 2), 0);
  EXPECT_NEAR(POWER(8, 1.0 / 3), 2, 1e-12);
  ClearFloatingPointFaults();
  EXPECT_EQ(POWER(0, -1), 0);
  EXPECT_NO_THROW(CheckFloatingPoint());
  CloseLogFile();
  const auto lines = ReadLines(log);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "    Warning : Function POWER : Base -8 to the 0.33333");
  EXPECT_EQ(lines.back(), "    Warning : Function POWER : Base 0 to the -1");
}

}  // namespace
}  // namespace zvr::test
