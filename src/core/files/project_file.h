// Project files and the program's temporary files: the working copy and its header,
// the File menu's project commands with their dialogs supplied by the caller, the log
// snapshot, and the files opened at start-up and closed at exit. Each routine reads
// (and the commands change) the program settings it is given.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/settings_file.h"
#include "foundation/structure_kind.h"

namespace zvr {

// The six temporary files, by index.
enum class TTempFile : std::size_t {
  WorkingCopy = 0,  // WorkingProjectFile
  MessageLog = 1,
  LogSnapshot = 2,  // fixed name, made by ViewLogFile
  DebugFolder = 3,  // only its folder is used: the debug file is that folder + "/Debug"
  DetailHW = 4,     // first part of the culvert detail table (CHWTAB)
  DetailH = 5,      // second part
};

struct TTempFiles {
  std::array<std::string, 6> Names;
  const std::string& operator[](TTempFile file) const {
    return Names[static_cast<std::size_t>(file)];
  }
};

// What a file dialog is asked to show. Open: existing files only. Save: asks before
// overwriting, refuses read-only files.
struct TFileDialogRequest {
  bool Save = false;
  std::string Title;     // "Open Project" or "Save Project As"
  std::string Folder;    // where the dialog opens; empty: the current folder
  std::string FileName;  // "*.ZVR" or the file part of the present name
  std::string DefaultExt = "ZVR";
  std::string Filter = "Project files (*.ZVR)|*.ZVR";
};

// The answers to "Save changes to <name>?" and to the questions after a failed or
// contested write (Save: under another name, or over the other run's save).
enum class TSaveAnswer { Save, Discard, Cancel };

// The program around the project commands: the desktop supplies Qt dialogs and its
// active structure window; the command-line tool and tests supply their own. Empty
// callbacks are skipped, except AskFileName, whose absence counts as Cancel.
struct TProjectCallbacks {
  std::function<std::optional<std::string>(const TFileDialogRequest&)> AskFileName;
  std::function<void()> ResetData;                          // of the active structure window
  std::function<void(const std::string& path)> ReadProjectData;   // of the active window
  std::function<void(const std::string& path)> WriteProjectData;  // may throw ZvrError
  std::function<void()> SetMainCaption;
  std::function<void(bool busy)> SetBusy;
  std::function<void(const std::string& caption, const std::string& path)> OpenViewer;
  // "Save changes to <name>?" before unsaved work is left; empty: nothing is asked.
  std::function<TSaveAnswer(const std::string& name)> AskSaveChanges;
  // The file changed on disk since it was read here, and this run changed it too: Save
  // puts this run's changes into it, Discard leaves it as it is. Empty: Cancel.
  std::function<TSaveAnswer(const std::string& name)> AskChangedOnDisk;
  // The project file could not be written (reason): Save chooses another name, Discard
  // leaves the changes unsaved. Empty: Cancel.
  std::function<TSaveAnswer(const std::string& name, const std::string& reason)> AskSaveFailed;
  // Makes the kind's window the active one, as its Structures item does.
  std::function<void(TStructureKind kind)> ShowStructure;
};

// What writing this run's changes to the project file came to.
enum class TProjectWrite { Written, Unchanged, ChangedOnDisk, Failed };
struct TProjectWriteResult {
  TProjectWrite Outcome = TProjectWrite::Failed;
  std::string Failure;        // why it failed, naming the file
  bool TookUpOthers = false;  // the working copy now holds what another run saved
};

// Where leaving the project (closing, New, Open) got to.
enum class TCloseSave { Saved, Discarded, Stay };

// Writes source to target, preceded by the five header lines when source has no line
// that is exactly "[Company]". Nothing happens for a source with "*" or a missing one.
// The target is replaced whole or not at all; a failure (a target with "*" included) is
// reported with "FileCopy" and "Copy File", in a message box when showErrors; a target
// that is a pipe, a device or a folder is refused so. True when the target was written.
bool CopyProjectWithHeader(const std::string& source, const std::string& target,
                           bool showErrors, std::string* failure = nullptr);

// The project as this run last read or wrote it, beside the working copy: what the
// run's changes are measured against. KeepWorkingCopyAsRead makes it the working copy as
// it is now, when ProjectFileName names a file (just copied in), else removes it.
std::string ProjectAsReadPath(const TProgramSettings& program);
void KeepWorkingCopyAsRead(const TProgramSettings& program);
// The working copy differs from the project as read (ProjectDiffers).
bool UnsavedChanges(const TProgramSettings& program);
// This run's changes into ProjectFileName as it is on disk now (the merge of
// project_changes.h), under the file's lock and atomically; then the working copy and the
// copy as read are that file. Nothing is written when nothing changed, unless
// evenUnchanged; nor when another run changed the file too, unless replaceChangedOnDisk.
// A project file that does not exist yet gets the working copy whole.
TProjectWriteResult WriteProjectChanges(const TProgramSettings& program, bool replaceChangedOnDisk,
                                        bool evenUnchanged);

// The structure a project opens on: the one it holds data of; of several, the one saved
// last ("[Project]" "Structure.SavedLast"), else shown when it holds that, else the first.
// Shown when it holds none.
TStructureKind ProjectStructure(const std::string& path, TStructureKind shown);

// Why the file at path is no project: "\"<path>\" is not a project file: " and the
// reason of IniTextRefusal. Empty for a project text, an empty file, and a file that is
// missing or cannot be read (its reader says why).
std::string NotAProjectFile(const std::string& path);
// The same for the text of the file at path, already parsed.
std::string NotAProjectText(const std::string& path, const TIniFile& text);
// The file is a project (NotAProjectFile) and every structure section of it can be read.
// Else the first fault is reported in a box, which names the file and, for a value that
// cannot be read, the section and the key; false then.
bool ProjectIsReadable(const std::string& path);
// At start-up: a last or named project that is no project or cannot be read is not taken
// up (reported); there is then no project and the working copy is empty, so nothing is
// ever written to it.
void DropUnreadableProject(TProgramSettings& program);

// Whether saving would change the design: the structures' inputs read from the two files
// differ (compared in the program's unit system, a missing section being the defaults),
// or any other key does (the header sections and the page last shown aside). A project
// file that does not exist holds only defaults.
bool ProjectDiffers(const TProgramSettings& program, const std::string& working,
                    const std::string& project);
// The project's file name as the save question names it; "Untitled" without a project.
std::string ProjectDisplayName(const TProgramSettings& program);
// Before the working copy is left (New, Open, closing with AutoSave off): the active
// window's section goes to the working copy and, when that differs from the project as
// read, AskSaveChanges asks. True when the caller may go on: nothing to save, Discard, or
// Save done (SaveBeforeLeaving); false on Cancel or when the user stays.
bool SaveChangesFirst(TProgramSettings& program, const TProjectCallbacks& callbacks);
// Saving before the project is left (closing with AutoSave on, or the answer Save): the
// Save step, then the file written at once, so that a failure is told while the window is
// still there: AskSaveFailed says why, until the project is saved under another name,
// discarded, or the user stays. A file another run changed meanwhile is asked about first
// (AskChangedOnDisk).
TCloseSave SaveBeforeLeaving(TProgramSettings& program, const TProjectCallbacks& callbacks);

// "&New Project": no project, an empty working copy, the active window's defaults.
void NewProject(TProgramSettings& program, const TProjectCallbacks& callbacks);
// "&Open Project...". A file that does not exist or cannot be read is refused whole, in a
// box: the project and the working copy stay as they were.
void OpenProject(TProgramSettings& program, const TProjectCallbacks& callbacks);
// The Save step: asks for a name when name has "*" or names no file (name then becomes
// the chosen one), then writes the active window's section and the structure shown
// ("[Project]" "Structure.SavedLast") to the working copy. False when the dialog was
// cancelled or the write failed (reported in a message box).
bool SaveStep(const TProgramSettings& program, std::string& name,
              const TProjectCallbacks& callbacks);
// "&Save Project" and "Save Project &As...": the Save step, then this run's changes to
// ProjectFileName (asking when another run changed it meanwhile), or the working copy
// whole to a name just chosen. False when cancelled or not written (said in a box).
bool SaveProject(TProgramSettings& program, const TProjectCallbacks& callbacks);
bool SaveProjectAs(TProgramSettings& program, const TProjectCallbacks& callbacks);

// "&Log File": snapshot of the message log, opened in a viewer titled " Message Log ".
void ViewLogFile(const TTempFiles& files, const TProjectCallbacks& callbacks);

// Files at start-up: the program's arguments kept for the detail table, the six temporary names
// (WorkingProjectFile is set), the debug file in debug mode, the message log (LogEnabled
// unless in debug mode), and with the CHWTAB switch the two detail-table files
// (DetailTableSetup), which the pipe performance curve rewrites.
TTempFiles StartFiles(TProgramSettings& program, const std::vector<std::string>& args);
// Files at exit: this run's changes to the project file (no message box, nothing written
// over another run's changes), the settings
// file, the debug file closed, the detail tables joined into the CHWTAB file, the log
// closed, and the temporary files deleted unless in debug mode at level 1 or more.
void ExitFiles(const TProgramSettings& program, const TTempFiles& files,
               const std::string& settingsPath, const TShellSettings& shell,
               const std::vector<std::string>& args);

}  // namespace zvr
