// A sizing run in a culvert session: its section in the design report (after the results,
// 80 columns, the sizing's own values), and how long it stands as the inputs change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "culverts/culvert_sizing.h"
#include "foundation/errors.h"
#include "foundation/input_slots.h"
#include "foundation/text.h"
#include "results/table_text.h"
#include "session/session.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

const std::string kSizingTitle = CenterText("CULVERT SIZING", ' ', 80);

bool HasSizing(const std::vector<std::string>& lines) {
  return std::find(lines.begin(), lines.end(), kSizingTitle) != lines.end();
}

// The value of the report line that starts with description and its dots.
std::string ValueOf(const std::vector<std::string>& lines, const std::string& description) {
  for (const std::string& line : lines)
    if (line.starts_with(description + "."))
      return Trim(line.substr(line.find_first_not_of('.', description.size())));
  ADD_FAILURE() << "no line " << description;
  return "";
}

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> tokens;
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

class SizingReportTest : public CoreTest {
 protected:
  // A culvert session on its defaults in units, an allowable headwater rise above its
  // upstream invert, computed on the design page.
  static void Start(TSession& session, TStructureKind kind, TUnitSystem units, double rise) {
    StartSession(session, kind, units, 2);
    const int invert = kind == TStructureKind::Box ? box::kUpstreamInvert : pipe::kUpstreamInvert;
    const double allowable = session.Record.Inputs[invert].Value + rise;
    ASSERT_EQ(SetDesignInput(session, TDesignInput::AllowableHeadwater, FormatFixed(allowable, 2)),
              TInputOutcome::Stored);
    Compute(session, kDesignPage);
  }
};

TEST_F(SizingReportTest, TheSectionFollowsTheResultsWithTheSizingsValues) {
  struct Case {
    const char* name;
    TStructureKind kind;
    TUnitSystem units;
    double rise;  // of the allowable headwater above the upstream invert, ft or m
    TSizingLimits limits;
    bool channel = false;  // the tailwater from the channel, not the series
  } cases[] = {
      {"pipe, up to 3 barrels", TStructureKind::Pipe, TUnitSystem::English, 4, {std::nullopt, 3}},
      {"pipe, its own barrels", TStructureKind::Pipe, TUnitSystem::English, 4, {}},
      {"box in metres, rise limited", TStructureKind::Box, TUnitSystem::Metric, 1.5, {1.0, 2}},
      // A largest diameter of a standard size in metres (36 in), finer than the decimals.
      {"pipe in metres, rise limited to a size", TStructureKind::Pipe, TUnitSystem::Metric, 1.5,
       {0.9144, 2}},
      {"pipe, channel tailwater", TStructureKind::Pipe, TUnitSystem::English, 4, {std::nullopt, 2},
       true},
      // Below the invert no size passes: every one is listed and none chosen.
      {"pipe, none passes", TStructureKind::Pipe, TUnitSystem::English, -1, {2.0, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool box = c.kind == TStructureKind::Box;
    TSession session;
    Start(session, c.kind, c.units, c.rise);
    if (c.channel) {
      ASSERT_EQ(SetDesignInput(session, TDesignInput::TailwaterSource, "Channel"),
                TInputOutcome::Stored);
    }
    const std::vector<std::string> before = Report(session, kDesignPage).Lines;
    EXPECT_FALSE(HasSizing(before));
    const TCulvertSizing sizing = SizeSessionCulvert(session, c.limits);
    const std::vector<std::string> after = Report(session, kDesignPage).Lines;

    // The report as it was, the section inserted before its closing rule and program line.
    ASSERT_GT(after.size(), before.size());
    const std::size_t tail = 3;  // a blank line, the rule, the program line
    const std::size_t added = after.size() - before.size();
    for (std::size_t i = 0; i < before.size(); ++i) {
      const std::size_t j = i < before.size() - tail ? i : i + added;
      ASSERT_EQ(after[j], before[i]) << "line " << j + 1;
    }
    const std::vector<std::string> section(after.begin() + static_cast<long>(before.size() - tail),
                                           after.end() - static_cast<long>(tail));
    ASSERT_TRUE(HasSizing(section));
    for (std::size_t i = 0; i < section.size(); ++i)
      EXPECT_LE(TextLength(section[i]), 80u) << "section line " << i + 1 << ": " << section[i];

    const bool metric = c.units == TUnitSystem::Metric;
    const std::string flow = metric ? " (cu m/s)" : " (cfs)";
    const std::string length = metric ? " (m)" : " (ft)";
    const int sizeDecimals = SizeDecimals(c.units, 2);
    EXPECT_EQ(ValueOf(section, "Design Flow" + flow), FormatNumber(sizing.Design.Flow, 2));
    // The tailwater the checks used: the series' at the design flow, or the channel's
    // normal depth there, which every candidate's check gives.
    const double tailwater = sizing.Candidates.front().Row.TailwaterDepth;
    if (c.channel) {
      EXPECT_NE(tailwater, sizing.Design.Tailwater);
    } else {
      EXPECT_EQ(tailwater, sizing.Design.Tailwater);
    }
    EXPECT_EQ(ValueOf(section, "Tailwater Depth" + length), FormatNumber(tailwater, 2));
    EXPECT_EQ(ValueOf(section, "Allowable Headwater Elevation" + length),
              FormatNumber(sizing.AllowableHeadwater, 2));
    EXPECT_EQ(ValueOf(section, (box ? "Largest Rise" : "Largest Diameter") + length),
              c.limits.MaxRise ? FormatNumber(*c.limits.MaxRise, sizeDecimals) : "none");
    EXPECT_EQ(ValueOf(section, "Barrels Tried"),
              c.limits.MaxBarrels ? "1 to " + std::to_string(*c.limits.MaxBarrels)
                                  : std::to_string(session.Design.Barrels));

    // Under the headings' rule, one line per candidate: its size first, its headwater, its
    // result last.
    const auto rule = std::find_if(section.begin(), section.end(), [](const std::string& line) {
      return !line.empty() && line.find_first_not_of('-') == std::string::npos;
    });
    ASSERT_NE(rule, section.end());
    ASSERT_GT(section.end() - rule, static_cast<long>(sizing.Candidates.size()));
    for (std::size_t i = 0; i < sizing.Candidates.size(); ++i) {
      const TSizeCandidate& candidate = sizing.Candidates[i];
      const std::vector<std::string> cells = Tokens(*(rule + 1 + static_cast<long>(i)));
      ASSERT_GE(cells.size(), 6u) << "candidate " << i + 1;
      EXPECT_EQ(cells[0], FormatNumber(box ? candidate.Span : candidate.Rise, sizeDecimals));
      EXPECT_NE(std::find(cells.begin(), cells.end(),
                          FormatNumber(candidate.Row.HeadwaterElevation, 2)),
                cells.end())
          << "candidate " << i + 1;
      EXPECT_EQ(cells.back(), sizing.Chosen == i ? "Chosen" : "Fails") << "candidate " << i + 1;
    }
    EXPECT_TRUE(Trim(*(rule + 1 + static_cast<long>(sizing.Candidates.size()))).empty());
    // Every note of the sizing, its first words at the start of a line.
    for (const std::string& note : sizing.Notes)
      EXPECT_TRUE(std::any_of(section.begin(), section.end(), [&](const std::string& line) {
        return line.starts_with(note.substr(0, 40));
      })) << note;

    if (!sizing.Chosen) {
      EXPECT_EQ(ValueOf(section, "Size Chosen"), "none");
      continue;
    }
    const TSizeCandidate& chosen = sizing.Candidates[*sizing.Chosen];
    if (box) {
      EXPECT_EQ(ValueOf(section, "Span Chosen" + length), FormatNumber(chosen.Span, sizeDecimals));
    }
    EXPECT_EQ(ValueOf(section, (box ? "Rise Chosen" : "Diameter Chosen") + length),
              FormatNumber(chosen.Rise, sizeDecimals));
    EXPECT_EQ(ValueOf(section, "Barrels Chosen"), std::to_string(chosen.Barrels));
  }
}

TEST_F(SizingReportTest, TheSizingStandsUntilAnInputChanges) {
  struct Case {
    const char* name;
    std::function<void(TSession&)> change;
    bool stands;
  } cases[] = {
      {"the chosen size used",
       [](TSession& s) { UseSize(s, s.Sizing->Sizing.Candidates[*s.Sizing->Sizing.Chosen]); },
       true},
      {"the page computed again", [](TSession& s) { Compute(s, kDesignPage); }, true},
      {"the allowable headwater typed as it is",
       [](TSession& s) {
         SetDesignInput(s, TDesignInput::AllowableHeadwater,
                        FormatFixed(*s.Design.AllowableHeadwater, 2));
       },
       true},
      {"another allowable headwater",
       [](TSession& s) {
         SetDesignInput(s, TDesignInput::AllowableHeadwater,
                        FormatFixed(*s.Design.AllowableHeadwater + 1, 2));
       },
       false},
      {"another length", [](TSession& s) { SetInput(s, pipe::kLength, "150"); }, false},
      {"another barrel count", [](TSession& s) { SetDesignInput(s, TDesignInput::Barrels, "2"); },
       false},
      {"other decimals", [](TSession& s) { SetUnitsAndDecimals(s, s.Record.Units, 3); }, false},
      {"metric units",
       [](TSession& s) { SetUnitsAndDecimals(s, TUnitSystem::Metric, s.Record.DecimalPlaces); },
       false},
      {"a reset", [](TSession& s) { ResetSession(s); }, false},
      // Another project, though its inputs are the same.
      {"the project read again",
       [this](TSession& s) {
         const std::string path = Path("same.ZVR");
         WriteSessionData(s, path);
         ActivateSession(s, path);
       },
       false},
      {"another tailwater channel",
       [](TSession& s) {
         TStructure channel = s.DesignChannel;
         channel.Inputs[trap::kBottomWidth].Value += 1;
         SetDesignChannel(s, channel);
       },
       false},
      {"a sizing that fails",
       [](TSession& s) {
         EXPECT_THROW(SizeSessionCulvert(s, {0.5, std::nullopt}), ZvrError);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSession session;
    Start(session, TStructureKind::Pipe, TUnitSystem::English, 4);
    const TCulvertSizing& sizing = SizeSessionCulvert(session, {std::nullopt, 3});
    ASSERT_TRUE(sizing.Chosen);
    ASSERT_EQ(ValidSizing(session), &*session.Sizing);
    c.change(session);
    EXPECT_EQ(ValidSizing(session) != nullptr, c.stands);
    EXPECT_EQ(HasSizing(Report(session, kDesignPage).Lines), c.stands);
  }
}

// The same search after "Use this size" gives the same sizes: what the report keeps
// showing is what a new sizing would show.
TEST_F(SizingReportTest, ASizingAfterUseThisSizeIsTheSame) {
  TSession session;
  Start(session, TStructureKind::Box, TUnitSystem::English, 5);
  const TSizingLimits limits{std::nullopt, 3};
  const TCulvertSizing first = SizeSessionCulvert(session, limits);
  ASSERT_TRUE(first.Chosen);
  const std::vector<std::string> kept = Report(session, kDesignPage).Lines;
  UseSize(session, first.Candidates[*first.Chosen]);
  const std::vector<std::string> used = Report(session, kDesignPage).Lines;
  SizeSessionCulvert(session, limits);
  EXPECT_EQ(Report(session, kDesignPage).Lines, used);
  EXPECT_NE(used, kept);  // the inputs block shows the size used
}

TEST(PageTableLines, HeadingsBreakAtBlanksOverColumnsAsWideAsTheirCells) {
  TPageTable t;
  t.columns = {{"Span (ft)", 2}, {"Total Width (ft)", 1}, {"Result", 0}};
  t.rows = {{3, 1234.5, 0}, {10, 7, 0}};
  t.texts = {{"", "", "Fails"}, {"", "", "Not computed"}};
  // Laid out by hand: widths 5 ("10.00"), 7 ("1,234.5"), 12 ("Not computed"), 2 blanks apart.
  const std::vector<std::string> expected = {
      "         Total              ",
      " Span    Width              ",
      " (ft)     (ft)        Result",
      "----------------------------",
      " 3.00  1,234.5         Fails",
      "10.00      7.0  Not computed",
  };
  EXPECT_EQ(PageTableLines(t), expected);
}

}  // namespace
}  // namespace zvr::test
