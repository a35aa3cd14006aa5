// What one run changed in its project, and those changes merged into the project file as
// it is on disk now, so that a run never writes back what another run saved meanwhile.
#pragma once

#include <string>

#include "foundation/settings.h"
#include "foundation/structure_kind.h"

namespace zvr {

// The kind's inputs read from the two files are the same, compared in the program's unit
// system (values are written with seven decimals); a file or section that is missing holds
// the defaults. False when a value of either cannot be read.
bool SameStructureInputs(const TProgramSettings& program, TStructureKind kind, const std::string& a,
                         const std::string& b);

// A project as this run read it (base), as it stands in the working copy, and as the
// file is on disk now. A base or disk file that does not exist counts as empty.
struct TProjectMerge {
  // This run changed the design since it read the file: an input of a structure (compared
  // as values in the program's unit system), a coefficient choice, a graph option. The
  // page shown and the structure saved last are no design.
  bool OursChanged = false;
  // The file on disk changed the design since this run read it.
  bool TheirsChanged = false;
  // Something of this run's reaches the file: a design change, or the page or structure
  // shown where the file still has the value this run read. A page or structure shown
  // that the file as read did not hold at all goes only along with something else.
  bool Applied = false;
  // The file on disk with this run's changes in it, with the header when it had none.
  // A structure section on disk in the other unit system takes the working copy's
  // section whole, so that no section ever mixes the two.
  std::string Text;
};

// saving: the file is written in any case (Save Project), and what was shown goes with it.
TProjectMerge MergeProjectChanges(const TProgramSettings& program, const std::string& basePath,
                                  const std::string& workingPath, const std::string& diskPath,
                                  bool saving = false);

// The key of the project file that names the structure saved last: "[Project]",
// "Structure.SavedLast" (0 to 3, as the Structures menu numbers them).
inline constexpr const char* kProjectSection = "Project";
inline constexpr const char* kSavedLastKey = "Structure.SavedLast";

}  // namespace zvr
