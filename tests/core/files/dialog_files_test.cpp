// The file dialogs' remembered folders in the settings file and the names they propose.
#include "files/dialog_files.h"

#include <gtest/gtest.h>

#include "files/settings_file.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

class DialogFilesTest : public CoreTest {};

// Each kind keeps its own folder; writing one keeps the other keys and the rest of the
// file, and the settings written at exit keep the folders.
TEST_F(DialogFilesTest, EachKindKeepsItsFolder) {
  const std::string path = Path("zvr.ini");
  EXPECT_EQ(ReadLastFolder(path, TFileKind::Pdf), "");  // no file yet
  WritePageMargins(path, TPageMargins{7, 3});
  WriteLastFolder(path, TFileKind::Pdf, "/home/u/pdf files");
  WriteLastFolder(path, TFileKind::Image, "/home/u/pictures");
  WriteLastFolder(path, TFileKind::Pdf, "/home/u/reports");
  WriteSettings(path, program, TShellSettings{});
  EXPECT_EQ(ReadLastFolder(path, TFileKind::Pdf), "/home/u/reports");
  EXPECT_EQ(ReadLastFolder(path, TFileKind::Image), "/home/u/pictures");
  EXPECT_EQ(ReadLastFolder(path, TFileKind::Text), "");
  EXPECT_EQ(ReadLastFolder(path, TFileKind::Project), "");
  EXPECT_EQ(ReadPageMargins(path).Top, 7);
  EXPECT_EQ(ReadLastFolder("", TFileKind::Pdf), "");
}

TEST_F(DialogFilesTest, ProposedNames) {
  struct TCase {
    const char* name;
    std::string project, structure, page, extension, expected;
  } const cases[] = {
      {"project and page", "/home/u/Bridge 12.ZVR", "Trapezoidal Channel", "Rating Curve", "pdf",
       "Bridge 12 - Rating Curve.pdf"},
      {"no project: the structure", "/usr/bin/*.ZVR", "Pipe Culvert",
       "Culvert Performance Curve", "TXT", "Pipe Culvert - Culvert Performance Curve.TXT"},
      {"the log has no structure", "/home/u/a.ZVR", "", "Message Log", "TXT",
       "a - Message Log.TXT"},
      {"no project, no structure", "*.ZVR", "", "Message Log", "TXT", "Message Log.TXT"},
      {"no page", "/home/u/a.b.ZVR", "Box Culvert", "", "csv", "a.b.csv"},
      {"nothing", "", "", "", "png", "untitled.png"},
      {"patterns and slashes", "/home/u/x?y.ZVR", "", "Depth/Flow *", "png",
       "x-y - Depth-Flow -.png"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ProposedFileName(c.project, c.structure, c.page, c.extension), c.expected) << c.name;
}

}  // namespace
}  // namespace zvr::test
