// Work kept when the session ends the program (SIGTERM, SIGHUP, SIGINT) and nobody can be
// asked: recovery files in the user's own state folder, offered again at the next start.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/settings.h"
#include "foundation/structure_kind.h"

namespace zvr {

// What a recovery file holds: the run's project name, the structure it showed, its
// working copy and the project as it had read it.
struct TRecovery {
  std::string Path;  // the recovery file
  std::string ProjectFileName;
  TStructureKind Structure = TStructureKind::Trapezoidal;
  std::string Working;
  std::optional<std::string> AsRead;  // none: there was no project file to read
};

// $XDG_STATE_HOME/zvr (an absolute XDG_STATE_HOME only; else $HOME/.local/state/zvr),
// made when asked (create) and readable by the user only (0700). Empty when it does not
// exist or cannot be made, is no folder of the user's own, or is a link: nothing is kept
// or read there then.
std::string RecoveryFolder(bool create = true);

// Keeps the present ProjectFileName, CurrentStructure, working copy and project as read
// in a new file of the recovery folder, named "recovery-" + random letters + ".zvr" and
// complete before it takes that name. Its path; throws ZvrError when it cannot be written.
std::string WriteRecoveryFile(const TProgramSettings& program);

// The recovery files of the folder that can be read, the newest first. Files that are
// not the user's own, links and unreadable ones are skipped; a file left half written by
// a killed process is removed an hour after.
std::vector<TRecovery> FindRecoveries();

// The run comes back where it ended: project name, structure, working copy and the
// project as read (the copy beside the working copy); the file is removed.
void RestoreRecovery(TProgramSettings& program, const TRecovery& recovery);
void RemoveRecovery(const TRecovery& recovery);

}  // namespace zvr
