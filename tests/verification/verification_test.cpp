// The published examples: every case within its tolerance, the checker itself, and the
// committed document in step with the program.
#include <gtest/gtest.h>

#include "support/fixture.h"
#include "tools/verification_cases.h"

namespace zvr::test {
namespace {

using VerificationTest = CoreTest;

TEST_F(VerificationTest, EveryPublishedCaseIsWithinItsTolerance) {
  const auto cases = VerificationCases();
  ASSERT_GE(cases.size(), 19u);
  for (const TVerificationCase& c : cases) {
    SCOPED_TRACE(c.Source + ": " + c.Inputs + ": " + c.Quantity);
    EXPECT_TRUE(WithinTolerance(c)) << "published " << c.Published << ", computed " << c.Computed
                                    << ", difference " << Difference(c);
  }
}

TEST_F(VerificationTest, CheckerRejectsAValueBeyondItsTolerance) {
  struct Row {
    TTolerance tol;
    double published, computed;
    bool within;
  };
  const Row rows[] = {
      {{TTolerance::TKind::Absolute, 0.001}, 3.36, 3.3609, true},
      {{TTolerance::TKind::Absolute, 0.001}, 3.36, 3.3611, false},
      {{TTolerance::TKind::Absolute, 0.001}, 3.36, 3.3589, false},
      {{TTolerance::TKind::Relative, 0.05}, 8.0, 8.39, true},
      {{TTolerance::TKind::Relative, 0.05}, 8.0, 7.59, false},
      {{TTolerance::TKind::Relative, 0.02}, 8.45, 8.61, true},
      {{TTolerance::TKind::Relative, 0.02}, 8.45, 6.83, false},
  };
  for (const Row& r : rows) {
    TVerificationCase c;
    c.Published = r.published;
    c.Computed = r.computed;
    c.Tolerance = r.tol;
    EXPECT_EQ(WithinTolerance(c), r.within) << r.published << " against " << r.computed;
  }
  // A real case given a wrong published value fails, and the document says so.
  auto cases = VerificationCases();
  cases.front().Published += 0.01;
  EXPECT_FALSE(WithinTolerance(cases.front()));
  EXPECT_NE(VerificationDocument(cases).find("**FAIL**"), std::string::npos);
}

TEST_F(VerificationTest, CommittedDocumentIsUpToDate) {
  // Run `make verification` after a change to the computations and commit the result.
  EXPECT_EQ(ReadAll(ZVR_VERIFICATION_DOC), VerificationDocument(VerificationCases()));
}

}  // namespace
}  // namespace zvr::test
