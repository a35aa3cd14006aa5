// The Report command on the record: the files hold what each report writer writes, each
// page is computed once, and the record ends with the current page's results.
#include "files/report_files.h"

#include <gtest/gtest.h>

#include <map>

#include "channels/channel_reports.h"
#include "culverts/culvert_report.h"
#include "foundation/input_slots.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

class ReportFilesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    setenv("SOURCE_DATE_EPOCH", "1766361600", 1);  // reports of a fixed day
  }
  void TearDown() override {
    unsetenv("SOURCE_DATE_EPOCH");
    CoreTest::TearDown();
  }
  std::vector<std::string> Files(int count) {
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) files.push_back(Path("r" + std::to_string(i) + ".txt"));
    return files;
  }
  static TStructure Record(TStructureKind kind) {
    TStructure s;
    InitStructureFields(s, kind);
    // A short rating: 6 increments.
    if (kind == TStructureKind::Trapezoidal) s.Inputs[trap::kIncrements].Value = 6;
    return s;
  }
  // What the page shows: its table, output notes and computation notes, and on the
  // table pages the headings. Slots another page computed keep that page's values, as
  // after any page switch.
  static void ExpectSameResults(const TStructure& a, const TStructure& b, int page) {
    for (std::size_t c = 1; c <= kTableColumns; ++c) {
      if (page >= 2) {
        EXPECT_EQ(a.TableHeaders[c], b.TableHeaders[c]) << "heading " << c;
      }
      for (std::size_t r = 1; r <= kTableRows; ++r)
        ASSERT_EQ(a.Table[c][r], b.Table[c][r]) << "column " << c << " row " << r;
    }
    for (std::size_t k = 1; k <= 8; ++k) EXPECT_EQ(a.Outputs[k].Note, b.Outputs[k].Note) << k;
    if (page == 3) {
      for (std::size_t k = 9; k <= 10; ++k) EXPECT_EQ(a.Outputs[k].Value, b.Outputs[k].Value) << k;
    }
    EXPECT_EQ(a.ComputationNotes, b.ComputationNotes);
  }
};

using Writer = void (*)(TStructure&, TStructureKind, const std::string&);
constexpr Writer kPageWriters[] = {UpdateCritReportFile, UpdateNormReportFile, UpdateRateReportFile,
                                   UpdateProfReportFile};

TEST_F(ReportFilesTest, ChannelFilesAreTheWritersOwnAndTheCurrentPageIsRestored) {
  for (TStructureKind kind : {TStructureKind::Trapezoidal, TStructureKind::Circular}) {
    for (int page = 0; page < 4; ++page) {
      SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + " page " +
                   std::to_string(page));
      TStructure s = Record(kind);
      ComputeStructurePage(s, kind, page);
      const auto files = Files(4);
      int restored = 0;
      EXPECT_TRUE(WriteReportFiles(s, kind, page, files, [&](int p) {
        EXPECT_EQ(p, page);
        ++restored;
        ComputeStructurePage(s, kind, p);
      }));
      EXPECT_EQ(restored, 1);
      for (std::size_t p = 0; p < 4; ++p) {
        TStructure alone = Record(kind);
        kPageWriters[p](alone, kind, Path("alone.txt"));
        EXPECT_EQ(ReadAll(files[p]), ReadAll(Path("alone.txt"))) << "report " << p;
      }
      TStructure expected = Record(kind);
      ComputeStructurePage(expected, kind, page);
      ExpectSameResults(s, expected, page);
    }
  }
  EXPECT_TRUE(shown.empty());
}

// Each page once by its writer, then the current page once more to restore it.
TEST_F(ReportFilesTest, EachPageIsComputedOnce) {
  const std::string log = StartLog();
  TStructure s = Record(TStructureKind::Trapezoidal);
  WriteReportFiles(s, TStructureKind::Trapezoidal, 1, Files(4));
  CloseLogFile();
  std::map<std::string, int> starts;
  for (const std::string& line : ReadLines(log))
    for (const char* name :
         {"Critical Depth Computation (", "Normal Depth Computation (",
          "Rating Curve Computation (", "Standard Step Water Surface Profile Computation ("})
      if (line.starts_with(name)) ++starts[name];
  EXPECT_EQ(starts["Critical Depth Computation ("], 1);
  EXPECT_EQ(starts["Normal Depth Computation ("], 2);  // its page, and the restore
  EXPECT_EQ(starts["Standard Step Water Surface Profile Computation ("], 1);
}

TEST_F(ReportFilesTest, CulvertHasOneReportAndKeepsItsCurve) {
  for (TStructureKind kind : {TStructureKind::Pipe, TStructureKind::Box}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TStructure s = Record(kind);
    s.RecomputeNeeded = true;
    const auto files = Files(1);
    EXPECT_EQ(ReportCount(kind), 1);
    EXPECT_TRUE(WriteReportFiles(s, kind, 0, files));
    TStructure alone = Record(kind);
    alone.RecomputeNeeded = true;
    UpdateHWReportFile(alone, kind, Path("alone.txt"));
    EXPECT_EQ(ReadAll(files[0]), ReadAll(Path("alone.txt")));
    ExpectSameResults(s, alone, 3);
    EXPECT_THROW(WriteReportFiles(s, kind, 0, Files(4)), ZvrError);
  }
}

// A report that cannot be written is reported; the record still ends on the current page.
TEST_F(ReportFilesTest, AnUnwritableFileLeavesTheCurrentPageRestored) {
  ExpectBoxes();
  TStructure s = Record(TStructureKind::Trapezoidal);
  auto files = Files(4);
  files[3] = Path("missing-folder/profile.txt");
  EXPECT_THROW(WriteReportFiles(s, TStructureKind::Trapezoidal, 2, files), ZvrError);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].second.find("profile.txt"), std::string::npos);
  TStructure expected = Record(TStructureKind::Trapezoidal);
  ComputeStructurePage(expected, TStructureKind::Trapezoidal, 2);
  ExpectSameResults(s, expected, 2);
}

}  // namespace
}  // namespace zvr::test
