// Project files and the program's temporary files.
#include "files/project_file.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "culverts/detail_table.h"
#include "files/project_changes.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/ini.h"
#include "foundation/log.h"
#include "foundation/project_sections.h"
#include "foundation/settings.h"
#include "foundation/text.h"
#include "inputs/activation.h"

namespace zvr {

namespace fs = std::filesystem;

namespace {

// Busy light on for the lifetime of the object, off again also on failure.
struct TBusy {
  explicit TBusy(const TProjectCallbacks& c) : callbacks(c) {
    if (callbacks.SetBusy) callbacks.SetBusy(true);
  }
  ~TBusy() {
    if (callbacks.SetBusy) callbacks.SetBusy(false);
  }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;
  const TProjectCallbacks& callbacks;
};

void Call(const std::function<void()>& f) {
  if (f) f();
}

std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

// The debug file: "Debug" in the folder of the debug-folder name.
std::string DebugFilePath(const TTempFiles& files) {
  return (fs::path(files[TTempFile::DebugFolder]).parent_path() / "Debug").string();
}

constexpr std::array<TStructureKind, 4> kKinds{TStructureKind::Trapezoidal,
                                               TStructureKind::Circular, TStructureKind::Box,
                                               TStructureKind::Pipe};

// Every key of the file but the header sections and the structures' own keys, by
// section and key in upper case (names match without regard to case). One pass over the
// file, however many sections it has.
std::map<std::pair<std::string, std::string>, std::string> OtherKeys(const std::string& path) {
  std::map<std::pair<std::string, std::string>, std::string> keys;
  if (!IsPlainExistingFile(path)) return keys;
  // The keys each structure's section holds of its own, in upper case.
  std::map<std::string, std::set<std::string>> ownKeys;
  for (TStructureKind kind : kKinds) {
    std::set<std::string>& own = ownKeys[UpperCase(std::string(ProjectSectionName(kind)))];
    own = {"COMPUTATION.METHOD", "OPTIONS.UNITSOFMEASUREMENT"};
    for (const auto& k : ProjectKeys(kind)) own.insert(UpperCase(std::string(k.Key)));
  }
  for (const TIniSection& section : ReadIniSections(LoadIniFile(path))) {
    const std::string name = UpperCase(section.Name);
    if (name == "COMPANY" || name == "PROGRAM") continue;
    const auto own = ownKeys.find(name);
    for (const auto& [key, value] : section.Keys) {
      const std::string upper = UpperCase(key);
      if (own == ownKeys.end() || !own->second.contains(upper))
        keys.emplace(std::make_pair(name, upper), value);
    }
  }
  return keys;
}

}  // namespace

std::string NotAProjectFile(const std::string& path) {
  TIniFile text;
  try {
    text = LoadIniFile(path);
  } catch (const ZvrError&) {
    return "";
  }
  return NotAProjectText(path, text);
}

std::string NotAProjectText(const std::string& path, const TIniFile& text) {
  const std::string why = IniTextRefusal(text);
  return why.empty() ? "" : "\"" + path + "\" is not a project file: " + why;
}

bool ProjectIsReadable(const std::string& path) {
  if (const std::string refusal = NotAProjectFile(path); !refusal.empty()) {
    ReportError(refusal, TMsgType::Error, "ReadProjectData", "Read Project File", true);
    return false;
  }
  for (TStructureKind kind : kKinds) {
    TStructure s;
    if (ReadProjectSection(s, kind, path, 0).Outcome == TSectionOutcome::Failed) return false;
  }
  return true;
}

void DropUnreadableProject(TProgramSettings& program) {
  if (!IsPlainExistingFile(program.ProjectFileName) || ProjectIsReadable(program.ProjectFileName))
    return;
  program.ProjectFileName = (fs::path(FolderOf(program.ProjectFileName)) / "*.ZVR").string();
  try {
    CreateTextFile(program.WorkingProjectFile);
  } catch (const ZvrError&) {
    // reported by CreateTextFile
  }
}

bool ProjectDiffers(const TProgramSettings& program, const std::string& working,
                    const std::string& project) {
  for (TStructureKind kind : kKinds)
    if (!SameStructureInputs(program, kind, working, project)) return true;
  auto a = OtherKeys(working), b = OtherKeys(project);
  // The structure shown at the last save is where the user looked, as the page is.
  const auto shown = std::make_pair(UpperCase(kProjectSection), UpperCase(kSavedLastKey));
  a.erase(shown);
  b.erase(shown);
  return a != b;
}

std::string ProjectDisplayName(const TProgramSettings& program) {
  const std::string& name = program.ProjectFileName;
  return HasNoWildcard(name) ? fs::path(name).filename().string() : "Untitled";
}

std::string ProjectAsReadPath(const TProgramSettings& program) {
  return program.WorkingProjectFile + ".read";
}

void KeepWorkingCopyAsRead(const TProgramSettings& program) {
  std::error_code ignored;
  if (IsPlainExistingFile(program.ProjectFileName) &&
      IsPlainExistingFile(program.WorkingProjectFile))
    fs::copy_file(program.WorkingProjectFile, ProjectAsReadPath(program),
                  fs::copy_options::overwrite_existing, ignored);
  else
    fs::remove(ProjectAsReadPath(program), ignored);
}

namespace {

// What this run's changes are measured against: the project as read, or the project
// file itself when there was none to read (a file that does not exist holds defaults).
std::string ReadBase(const TProgramSettings& program) {
  const std::string asRead = ProjectAsReadPath(program);
  const std::string& project = program.ProjectFileName;
  return IsPlainExistingFile(project) && IsPlainExistingFile(asRead) ? asRead : project;
}

// The working copy written whole to ProjectFileName, as a new project is: what the file
// held is replaced (the user chose the name). The working copy is then the project as read.
TProjectWriteResult WriteWhole(const TProgramSettings& program) {
  TProjectWriteResult result;
  if (!CopyProjectWithHeader(program.WorkingProjectFile, program.ProjectFileName, false,
                             &result.Failure)) {
    result.Outcome = TProjectWrite::Failed;
    return result;
  }
  // The project as written, header included, is what later changes are measured against.
  std::error_code ignored;
  fs::copy_file(program.ProjectFileName, ProjectAsReadPath(program),
                fs::copy_options::overwrite_existing, ignored);
  result.Outcome = TProjectWrite::Written;
  return result;
}

// After the Save step: the project file written, a changed file or a failure answered by
// the user until the project is saved, its changes discarded, or the user stays.
TCloseSave WriteAnswering(TProgramSettings& program, const TProjectCallbacks& callbacks,
                          bool whole) {
  while (true) {
    TProjectWriteResult result =
        whole ? WriteWhole(program) : WriteProjectChanges(program, false, false);
    if (result.Outcome == TProjectWrite::ChangedOnDisk) {
      const TSaveAnswer answer = callbacks.AskChangedOnDisk
                                     ? callbacks.AskChangedOnDisk(ProjectDisplayName(program))
                                     : TSaveAnswer::Cancel;
      if (answer == TSaveAnswer::Discard) return TCloseSave::Discarded;
      if (answer == TSaveAnswer::Cancel) return TCloseSave::Stay;
      result = WriteProjectChanges(program, true, false);
    }
    if (result.Outcome != TProjectWrite::Failed) {
      if (result.TookUpOthers && callbacks.ReadProjectData)
        callbacks.ReadProjectData(program.WorkingProjectFile);
      return TCloseSave::Saved;
    }
    ReportError(result.Failure, TMsgType::Error, "FileCopy", "Copy File", false);
    const TSaveAnswer answer =
        callbacks.AskSaveFailed
            ? callbacks.AskSaveFailed(ProjectDisplayName(program), result.Failure)
            : TSaveAnswer::Cancel;
    if (answer == TSaveAnswer::Discard) return TCloseSave::Discarded;
    if (answer == TSaveAnswer::Cancel) return TCloseSave::Stay;
    // Save under another name; a cancelled dialog asks again, the file being unwritten.
    std::string name = "*.ZVR";
    if (!SaveStep(program, name, callbacks)) continue;
    program.ProjectFileName = name;
    Call(callbacks.SetMainCaption);
    whole = true;
  }
}

}  // namespace

bool UnsavedChanges(const TProgramSettings& program) {
  return ProjectDiffers(program, program.WorkingProjectFile, ReadBase(program));
}

TProjectWriteResult WriteProjectChanges(const TProgramSettings& program, bool replaceChangedOnDisk,
                                        bool evenUnchanged) {
  const std::string& project = program.ProjectFileName;
  if (!IsPlainExistingFile(project)) return WriteWhole(program);
  TProjectWriteResult result;
  try {
    TProjectMerge merge = MergeProjectChanges(program, ReadBase(program),
                                              program.WorkingProjectFile, project, evenUnchanged);
    const auto conflict = [&] {
      return merge.OursChanged && merge.TheirsChanged && !replaceChangedOnDisk;
    };
    if (conflict()) {
      result.Outcome = TProjectWrite::ChangedOnDisk;
      return result;
    }
    if (!merge.Applied && !evenUnchanged) {
      result.Outcome = TProjectWrite::Unchanged;
      return result;
    }
    // Once more under the file's lock, so that a save of another run in between is kept.
    WithFileLock(project, [&] {
      merge = MergeProjectChanges(program, ReadBase(program), program.WorkingProjectFile, project,
                                  evenUnchanged);
      if (conflict()) return;
      if (const std::string kind = NonRegularKind(project); !kind.empty())
        throw ZvrError(project + " is " + kind + ", not a file");
      WriteFileAtomically(project, merge.Text);
      result.Outcome = TProjectWrite::Written;
    });
    if (result.Outcome != TProjectWrite::Written) {
      result.Outcome = TProjectWrite::ChangedOnDisk;
      return result;
    }
    // What others saved is taken up: both copies are the file as it is now.
    WriteFileAtomically(program.WorkingProjectFile, merge.Text);
    WriteFileAtomically(ProjectAsReadPath(program), merge.Text);
    result.TookUpOthers = merge.TheirsChanged;
  } catch (const std::exception& error) {
    result.Outcome = TProjectWrite::Failed;
    result.Failure = error.what();
  }
  return result;
}

bool SaveChangesFirst(TProgramSettings& program, const TProjectCallbacks& callbacks) {
  if (!callbacks.AskSaveChanges) return true;
  bool differs = true;  // a working copy that cannot be brought up to date is asked about
  try {
    if (callbacks.WriteProjectData) callbacks.WriteProjectData(program.WorkingProjectFile);
    differs = UnsavedChanges(program);
  } catch (const ZvrError& error) {
    ReportError(error, TMsgType::Error, "SaveChangesFirst", "Compare Project File", false);
  }
  if (!differs) return true;
  switch (callbacks.AskSaveChanges(ProjectDisplayName(program))) {
    case TSaveAnswer::Save: return SaveBeforeLeaving(program, callbacks) != TCloseSave::Stay;
    case TSaveAnswer::Discard: return true;
    case TSaveAnswer::Cancel: break;
  }
  return false;
}

TCloseSave SaveBeforeLeaving(TProgramSettings& program, const TProjectCallbacks& callbacks) {
  const bool named = !IsPlainExistingFile(program.ProjectFileName);
  if (!SaveStep(program, program.ProjectFileName, callbacks)) return TCloseSave::Stay;
  return WriteAnswering(program, callbacks, named);
}

TStructureKind ProjectStructure(const std::string& path, TStructureKind shown) {
  std::vector<TStructureKind> held;
  TIniFile ini;
  try {
    ini = LoadIniFile(path);
  } catch (const ZvrError&) {
    return shown;
  }
  for (TStructureKind kind : kKinds) {
    bool own = false;
    for (const auto& key : ProjectKeys(kind))
      own = own || FindIniValue(ini, ProjectSectionName(kind), key.Key).has_value();
    if (own) held.push_back(kind);
  }
  const auto holds = [&](TStructureKind kind) {
    return std::find(held.begin(), held.end(), kind) != held.end();
  };
  if (held.empty()) return shown;
  if (held.size() == 1) return held.front();
  const int saved = ReadIniInteger(ini, kProjectSection, kSavedLastKey, -1);
  if (saved >= 0 && saved < static_cast<int>(kStructureKinds) &&
      holds(static_cast<TStructureKind>(saved)))
    return static_cast<TStructureKind>(saved);
  return holds(shown) ? shown : held.front();
}

bool CopyProjectWithHeader(const std::string& source, const std::string& target,
                           bool showErrors, std::string* failure) {
  if (!IsPlainExistingFile(source)) return false;
  try {
    // "*" is a legal character here, but such a name only marks a missing project.
    if (!HasNoWildcard(target)) throw ZvrError("No project file name (" + target + ")");
    // A project written into a pipe would wait for a reader, into a device be lost.
    if (const std::string kind = NonRegularKind(target); !kind.empty())
      throw ZvrError(target + " is " + kind + ", not a file");
    const std::string text = [&] {
      TIniFile ini = LoadIniFile(source);
      bool header = false;
      for (const auto& line : ini.Lines) header = header || line.Text == "[Company]";
      if (header) return IniText(ini);
      const std::string& end = ini.LineEnd;
      return "[Company]" + end + "Name=" + Trim(kPublisherName) + end + "[Program]" + end +
             "Title=" + Trim(kProgramName) + end + "Version=" + std::string(kProgramVersion) +
             end + IniText(ini);
    }();
    WriteFileAtomically(target, text);
    return true;
  } catch (const std::exception& error) {
    ReportError(error, TMsgType::Error, "FileCopy", "Copy File", showErrors);
    if (failure != nullptr) *failure = error.what();
    return false;
  }
}

void NewProject(TProgramSettings& program, const TProjectCallbacks& callbacks) {
  if (!SaveChangesFirst(program, callbacks)) return;
  program.ProjectFileName = (fs::path(FolderOf(program.ProjectFileName)) / "*.ZVR").string();
  try {
    CreateTextFile(program.WorkingProjectFile);
  } catch (const ZvrError&) {
    return;  // reported by CreateTextFile
  }
  KeepWorkingCopyAsRead(program);
  TBusy busy(callbacks);
  Call(callbacks.ResetData);
  Call(callbacks.SetMainCaption);
}

void OpenProject(TProgramSettings& program, const TProjectCallbacks& callbacks) {
  if (!callbacks.AskFileName || !SaveChangesFirst(program, callbacks)) return;
  TFileDialogRequest request;
  request.Title = "Open Project";
  request.Folder = FolderOf(program.ProjectFileName);
  request.FileName = "*.ZVR";
  const auto chosen = callbacks.AskFileName(request);
  if (!chosen) return;
  if (const std::string refusal = IniFileRefusal(*chosen); !refusal.empty()) {
    ReportError(refusal, TMsgType::Error, "OpenProject", "Open Project", true);
    return;
  }
  std::error_code error;
  if (!fs::exists(*chosen, error)) {
    // Open takes an existing project only; New and Save As make one.
    ReportError(*chosen + " does not exist", TMsgType::Error, "OpenProject", "Open Project", true);
    return;
  }
  if (!ProjectIsReadable(*chosen)) return;
  const TStructureKind kind = ProjectStructure(*chosen, program.CurrentStructure);
  program.ProjectFileName = *chosen;
  {
    TBusy busy(callbacks);
    // The project's own structure is shown, not one it holds no data of.
    if (kind != program.CurrentStructure && callbacks.ShowStructure) callbacks.ShowStructure(kind);
    Call(callbacks.ResetData);
    if (callbacks.ReadProjectData) callbacks.ReadProjectData(*chosen);
  }
  Call(callbacks.SetMainCaption);
  FileCopy(*chosen, program.WorkingProjectFile);
  KeepWorkingCopyAsRead(program);
}

bool SaveStep(const TProgramSettings& program, std::string& name,
              const TProjectCallbacks& callbacks) {
  if (!IsPlainExistingFile(name)) {
    if (!callbacks.AskFileName) return false;
    TFileDialogRequest request;
    request.Save = true;
    request.Title = "Save Project As";
    request.Folder = FolderOf(name);
    request.FileName = fs::path(name).filename().string();
    const auto chosen = callbacks.AskFileName(request);
    if (!chosen) return false;
    name = *chosen;
  }
  if (!callbacks.WriteProjectData) return true;
  const std::string& working = program.WorkingProjectFile;
  try {
    callbacks.WriteProjectData(working);
    // The structure saved last is the one a later Open shows first.
    UpdateIniFile(working, [&](TIniFile& ini) {
      WriteIniInteger(ini, kProjectSection, kSavedLastKey,
                      static_cast<int>(program.CurrentStructure));
    });
  } catch (const ZvrError& error) {
    // The working copy is unchanged; the project file is not written from it.
    ReportError(error, TMsgType::Error, "WriteProjectData", "Write Project File", true);
    return false;
  }
  return true;
}

bool SaveProject(TProgramSettings& program, const TProjectCallbacks& callbacks) {
  const bool named = !IsPlainExistingFile(program.ProjectFileName);
  if (!SaveStep(program, program.ProjectFileName, callbacks)) return false;
  TProjectWriteResult result =
      named ? WriteWhole(program) : WriteProjectChanges(program, false, true);
  if (result.Outcome == TProjectWrite::ChangedOnDisk) {
    if (callbacks.AskChangedOnDisk &&
        callbacks.AskChangedOnDisk(ProjectDisplayName(program)) == TSaveAnswer::Save)
      result = WriteProjectChanges(program, true, true);
    else
      return false;
  }
  if (result.Outcome == TProjectWrite::Failed)
    ReportError(result.Failure, TMsgType::Error, "FileCopy", "Copy File", true);
  else if (result.TookUpOthers && callbacks.ReadProjectData)
    callbacks.ReadProjectData(program.WorkingProjectFile);
  Call(callbacks.SetMainCaption);
  return result.Outcome != TProjectWrite::Failed;
}

bool SaveProjectAs(TProgramSettings& program, const TProjectCallbacks& callbacks) {
  std::string name = "*.ZVR";
  if (!SaveStep(program, name, callbacks)) return false;
  program.ProjectFileName = name;
  const TProjectWriteResult result = WriteWhole(program);
  if (result.Outcome == TProjectWrite::Failed)
    ReportError(result.Failure, TMsgType::Error, "FileCopy", "Copy File", true);
  Call(callbacks.SetMainCaption);
  return result.Outcome != TProjectWrite::Failed;
}

void ViewLogFile(const TTempFiles& files, const TProjectCallbacks& callbacks) {
  TLogSettings& log = LogSettings();
  if (!log.LogEnabled) return;
  CloseLogFile();
  FileCopy(files[TTempFile::MessageLog], files[TTempFile::LogSnapshot]);
  log.LogEnabled = false;
  try {
    ReopenLogFile(files[TTempFile::MessageLog]);
  } catch (const ZvrError& error) {
    ReportError(error, TMsgType::Error, "OpenTextFile", "Open File", true);
    return;
  }
  log.LogEnabled = true;
  if (callbacks.OpenViewer) callbacks.OpenViewer(" Message Log ", files[TTempFile::LogSnapshot]);
}

TTempFiles StartFiles(TProgramSettings& program, const std::vector<std::string>& args) {
  TTempFiles files;
  TempFolder(program.ProgramFileName);  // the folder and the files' names begin with it
  // The snapshot's fixed name is the first a unique name would take: it is made first,
  // so that the working copy cannot get the same name.
  const auto snapshot = static_cast<std::size_t>(TTempFile::LogSnapshot);
  files.Names[snapshot] = NewTempFileName(1);
  CreateTextFile(files.Names[snapshot]);
  for (std::size_t i = 0; i < files.Names.size(); ++i)
    if (i != snapshot) files.Names[i] = NewTempFileName(0);
  DetailTableSetup().Args = args;
  program.WorkingProjectFile = files[TTempFile::WorkingCopy];
  // Neither file is needed to work: a failure leaves that output off, and the program
  // starts all the same.
  if (LogSettings().DebugEnabled) {
    try {
      OpenDebugFile(DebugFilePath(files));
    } catch (const ZvrError& error) {
      ReportError(error, TMsgType::Error, "FormCreate", "Debug File", false);
    }
  }
  try {
    OpenLogFile(files[TTempFile::MessageLog]);
    LogSettings().LogEnabled = !LogSettings().DebugEnabled;
  } catch (const ZvrError&) {
    LogSettings().LogEnabled = false;  // reported by OpenTextFile; off until the program ends
  }
  if (DetailTableOn()) {
    DetailTableSetup().HWFile = files[TTempFile::DetailHW];
    DetailTableSetup().HFile = files[TTempFile::DetailH];
  }
  return files;
}

void ExitFiles(const TProgramSettings& program, const TTempFiles& files,
               const std::string& settingsPath, const TShellSettings& shell,
               const std::vector<std::string>& args) {
  // Nobody can be asked now: a project changed on disk meanwhile is left as it is.
  if (IsPlainExistingFile(program.WorkingProjectFile)) {
    const TProjectWriteResult result = WriteProjectChanges(program, false, false);
    if (result.Outcome == TProjectWrite::Failed)
      ReportError(result.Failure, TMsgType::Error, "FileCopy", "Copy File", false);
    else if (result.Outcome == TProjectWrite::ChangedOnDisk)
      WriteLogLine("  Warning: " + program.ProjectFileName + " changed on disk; not written");
  }
  try {
    WriteSettings(settingsPath, program, shell);
  } catch (const ZvrError& error) {
    ReportError(error, TMsgType::Error, "WriteSettings", "Write Settings File", true);
  }
  CloseDebugFile();
  DetailTableSetup().Args = args;
  JoinDetailTableFiles();
  CloseLogFile();
  LogSettings().LogEnabled = false;
  if (LogSettings().DebugEnabled) KeepTempFolder();  // what debug mode keeps, no later start removes
  if (LogSettings().DebugEnabled && LogSettings().DebugLevel >= 1) return;
  for (const auto& name : files.Names) RemoveFile(name, false);
  // The debug file is none of the six: in debug mode it stays for whoever asked for it,
  // and so does the folder that holds it.
  if (LogSettings().DebugEnabled) return;
  RemoveFile(DebugFilePath(files), false);
  RemoveTempFolder();
}

}  // namespace zvr
