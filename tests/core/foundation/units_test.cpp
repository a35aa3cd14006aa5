#include "foundation/units.h"

#include <gtest/gtest.h>

#include <numbers>

#include "support/fixture.h"

namespace zvr::test {
namespace {

class UnitsTest : public CoreTest {};

TEST_F(UnitsTest, FactorsAndLabels) {
  EXPECT_EQ(UnitFactor(TUnitKind::Length, true), 0.3048);
  EXPECT_EQ(UnitFactor(TUnitKind::Length, false), 1 / 0.3048);
  EXPECT_EQ(UnitFactor(TUnitKind::None, true), 1.0);
  EXPECT_EQ(UnitFactor(static_cast<TUnitKind>(9), false), 1.0);
  EXPECT_EQ(UnitFactor(TUnitKind::Volume, true), 0.028316846);
  struct Case { const char* label; bool metric; const char* shown; };
  const Case cases[] = {
      {"CFS", true, "cu m/s"}, {"CFS", false, "CFS"}, {"n/a", true, "n/a"},
      {"Ft.", true, "ft."},    {"ft/ft", true, "m/m"}, {"in", true, "mm"},
      {"fps", true, "m/s"},    {"sq ft", true, "sq m"},
      {"abcdefghijklmnopqrstuvwxy", true, "abcdefghijklmnopqrst"},
      {"abcdefghijklmnopqrstuvwxy", false, "abcdefghijklmnopqrst"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertUnitLabel(c.label, c.metric), c.shown) << c.label;
}

TEST_F(UnitsTest, ConstantsFollowTheUnitSystem) {
  EXPECT_NEAR(Gravity(TUnitSystem::Metric), 9.8070000456, 1e-12);
  EXPECT_EQ(TwoG(TUnitSystem::Metric), 2 * Gravity(TUnitSystem::Metric));
  EXPECT_EQ(ManningK(TUnitSystem::Metric), 1.0);
  EXPECT_EQ(Gravity(TUnitSystem::English), 32.175197);
  EXPECT_EQ(TwoG(TUnitSystem::English), 2 * 32.175197);
  EXPECT_EQ(ManningK(TUnitSystem::English), 1.485918577);
}

TEST_F(UnitsTest, ArcCosineAndTolerantComparisons) {
  EXPECT_EQ(ArcCosine(1), 0.0);
  EXPECT_EQ(ArcCosine(-1), std::numbers::pi);
  EXPECT_DOUBLE_EQ(ArcCosine(0), std::numbers::pi / 2);
  EXPECT_NEAR(ArcCosine(0.5), std::numbers::pi / 3, 1e-15);
  EXPECT_TRUE(ApproxEqual(0, 0));
  EXPECT_FALSE(ApproxEqual(1e-9, 0));
  EXPECT_TRUE(ApproxEqual(100.000001, 100));
  EXPECT_TRUE(ApproxGE(99.999999, 100));
  EXPECT_FALSE(ApproxGT(100.000001, 100));
  EXPECT_TRUE(ApproxLT(99.9, 100));
  EXPECT_TRUE(ApproxLE(100.000001, 100));
  EXPECT_TRUE(ApproxNotEqual(100.1, 100));
  EXPECT_FALSE(ApproxPositive(1e-8));
  EXPECT_TRUE(ApproxNegative(-1e-6));
  EXPECT_FALSE(ApproxNonZero(-1e-8));
}

}  // namespace
}  // namespace zvr::test
