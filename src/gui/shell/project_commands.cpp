// The project commands of the main window (New, Open, Save, Save As), the questions the
// project file asks through it, the file dialogs and their folders, and leaving the
// project: the close request and the end of the session.
#include "shell/main_window.h"
#include "shell/main_window_parts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <filesystem>

#include "files/dialog_files.h"
#include "files/recovery.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/log.h"
#include "shell/help.h"
#include "windows/dialogs.h"
#include "windows/entry_field.h"

namespace fs = std::filesystem;

namespace zvr {

void THydraulicsForm::SetMainCaption(const std::string& projectFileName) {
  if (IsPlainExistingFile(projectFileName))
    setWindowTitle(QStringLiteral("BRAVENTOR HYDRAULICS (") +
                   Q(fs::path(projectFileName).filename().string()) + QStringLiteral(")"));
  else
    setWindowTitle(QStringLiteral("BRAVENTOR HYDRAULICS"));
}

void THydraulicsForm::NewProjectClick() {
  if (!CommitEntry()) return;
  Guarded("NewProject1Click", "New Project", [this] { NewProject(program_, ProjectCallbacks()); });
}

void THydraulicsForm::OpenProjectClick() {
  if (!CommitEntry()) return;
  Guarded("OpenProject1Click", "Open Project",
          [this] { OpenProject(program_, ProjectCallbacks()); });
}

void THydraulicsForm::SaveProjectClick() {
  if (!CommitEntry()) return;
  Guarded("SaveProject1Click", "Save Project",
          [this] { SaveProject(program_, ProjectCallbacks()); });
}

void THydraulicsForm::SaveProjectAsClick() {
  if (!CommitEntry()) return;
  Guarded("SaveProjectAs1Click", "Save Project As",
          [this] { SaveProjectAs(program_, ProjectCallbacks()); });
}

TProjectCallbacks THydraulicsForm::ProjectCallbacks() {
  TProjectCallbacks cb;
  cb.AskFileName = [this](const TFileDialogRequest& request) {
    TFileDialogRequest asked = request;
    asked.Folder = DialogFolder(TFileKind::Project);
    auto chosen = AskFileName(asked);
    if (chosen) FolderChosen(TFileKind::Project, *chosen);
    return chosen;
  };
  cb.ResetData = [this] {
    if (TStructureForm* form = ActiveForm()) form->ResetData();
  };
  cb.ReadProjectData = [this](const std::string& path) {
    if (TStructureForm* form = ActiveForm()) form->ReadProjectData(path);
  };
  cb.WriteProjectData = [this](const std::string& path) {
    if (TStructureForm* form = ActiveForm()) form->WriteProjectData(path);
  };
  cb.SetMainCaption = [this] { SetMainCaption(program_.ProjectFileName); };
  cb.SetBusy = host_.SetBusy;  // the one the children are given
  cb.AskSaveChanges = [this](const std::string& name) {
    return AskSaveDiscardCancel(QStringLiteral("Save changes to %1?").arg(Q(name)));
  };
  cb.AskChangedOnDisk = [this](const std::string& name) {
    return AskSaveDiscardCancel(
        QStringLiteral("%1 was changed on disk since it was read here, by another ZVR or "
                       "another program.\n\nSave the changes made here into it?")
            .arg(Q(name)));
  };
  cb.AskSaveFailed = [this](const std::string& name, const std::string& reason) {
    return AskSaveDiscardCancel(QStringLiteral("%1 cannot be saved:\n%2\n\n"
                                               "Save the project under another name?")
                                    .arg(Q(name), Q(reason)));
  };
  cb.ShowStructure = [this](TStructureKind kind) { ChangeForm(kind); };
  return cb;
}

TSaveAnswer THydraulicsForm::AskSaveDiscardCancel(const QString& text) {
  if (!Dialogs().Question) return TSaveAnswer::Cancel;
  const auto answer = Dialogs().Question(this, QStringLiteral("ZVR"), text,
                                         QMessageBox::Save | QMessageBox::Discard |
                                             QMessageBox::Cancel);
  if (answer == QMessageBox::Save) return TSaveAnswer::Save;
  return answer == QMessageBox::Discard ? TSaveAnswer::Discard : TSaveAnswer::Cancel;
}

void THydraulicsForm::closeEvent(QCloseEvent* event) {
  CloseQuery(event);
  // The help window goes with the program; left open, it would keep the program running.
  if (event->isAccepted()) QuitHelp();
}

void THydraulicsForm::CloseQuery(QCloseEvent* event) {
  TProgramSettings& s = program_;
  // The session is ending: EndSession has kept the work, nothing is asked.
  if (ending_) {
    event->accept();
    return;
  }
  // A print job hands control to the event loop after every line: the program may only
  // end once the job has. The viewer asks whether to cancel it.
  for (const TTakenOver& t : takeOvers_) {
    auto* viewer = qobject_cast<TViewerForm*>(t.child);
    if (viewer == nullptr || !viewer->Printing()) continue;
    viewer->close();
    exitAfterPrint_ = session_->CancelRequested;
    event->ignore();
    return;
  }
  CommitEntry();  // a text in error is dropped: it cannot reach the record
  // An open graph's options belong to what is saved or asked about now.
  if (!graph_.isNull()) graph_->WriteOptions();
  if (!s.AutoSave) {
    // Only what the user chose to save reaches the project file.
    bool close = false;
    Guarded("FormCloseQuery", "Save Project",
            [&] { close = SaveChangesFirst(program_, ProjectCallbacks()); });
    if (ending_) return;  // the session ended while a question was open
    discardProject_ = close;
    event->setAccepted(close);
    return;
  }
  if (!IsPlainExistingFile(s.ProjectFileName)) {
    if (!Dialogs().Question) {
      event->ignore();
      return;
    }
    const auto answer = Dialogs().Question(
        this, QStringLiteral("ZVR"),
        QStringLiteral("Project file does not exist. \nDo you want to create one?\n\n"
                       "ZVR uses the project file to store the current program configuration."),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No) {
      RemoveFile(s.WorkingProjectFile, false);
      discardProject_ = true;
      event->accept();
      return;
    }
    if (answer != QMessageBox::Yes) {
      event->ignore();
      return;
    }
  }
  // The file is written now, not after the window is gone, so that a failure can be told
  // and answered.
  TCloseSave saved = TCloseSave::Stay;
  Guarded("FormCloseQuery", "Save Project",
          [&] { saved = SaveBeforeLeaving(program_, ProjectCallbacks()); });
  if (ending_) return;
  discardProject_ = saved != TCloseSave::Stay;
  event->setAccepted(saved != TCloseSave::Stay);
}

void THydraulicsForm::EndSession() {
  if (ending_) return;
  ending_ = true;
  TProgramSettings& s = program_;
  session_->CancelRequested = true;
  // Nothing may wait for an answer now: boxes reach the message log only, questions
  // count as Cancel, and a dialog open now gives up.
  dialogsBeforeEnd_ = Dialogs();
  Dialogs().Message = {};
  Dialogs().Question = {};
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isVisible())
      dialog->done(QDialog::Rejected);
  // A value being typed is taken when it is acceptable.
  if (auto* field = qobject_cast<TEntryField*>(focusWidget());
      field != nullptr && field->IsValid() && ActiveForm() != nullptr &&
      ActiveForm()->isAncestorOf(field))
    field->Commit();
  if (!graph_.isNull()) graph_->WriteOptions();
  try {
    if (TStructureForm* form = ActiveForm()) form->WriteProjectData(s.WorkingProjectFile);
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "EndSession", "Write Project File", false);
  }
  // Saved as at any exit, where that needs no question; else kept for the next start.
  bool saved = false;
  if (s.AutoSave && IsPlainExistingFile(s.ProjectFileName)) {
    const TProjectWriteResult result = WriteProjectChanges(program_, false, false);
    saved = result.Outcome == TProjectWrite::Written || result.Outcome == TProjectWrite::Unchanged;
    if (result.Outcome == TProjectWrite::Failed)
      ReportError(result.Failure, TMsgType::Error, "EndSession", "Copy File", false);
  }
  try {
    if (!saved && UnsavedChanges(program_)) {
      const std::string kept = WriteRecoveryFile(program_);
      WriteLogLine("  Unsaved inputs kept in " + kept);
    }
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "EndSession", "Recovery File", false);
  }
  discardProject_ = true;
  QuitHelp();
  close();
}

std::string THydraulicsForm::DialogFolder(TFileKind kind) const {
  std::error_code error;
  const auto found = lastFolders_.find(kind);
  const std::string last =
      found != lastFolders_.end() ? found->second : ReadLastFolder(settingsPath_, kind);
  if (!last.empty() && fs::is_directory(last, error)) return last;
  const std::string folder = fs::path(program_.ProjectFileName).parent_path().string();
  if (!folder.empty() && fs::is_directory(folder, error) &&
      !fs::equivalent(folder, programFolder_, error))
    return folder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return (QDir(documents).exists() ? documents : QDir::homePath()).toStdString();
}

void THydraulicsForm::FolderChosen(TFileKind kind, const std::string& file) {
  const std::string folder = fs::absolute(fs::path(file)).parent_path().string();
  lastFolders_[kind] = folder;
  // Kept for the next run; a settings file that cannot be written is reported at exit.
  try {
    WriteLastFolder(settingsPath_, kind, folder);
  } catch (const ZvrError& error) {
    WriteLogLine(std::string("  Warning: ") + error.what());
  }
}

std::optional<std::string> THydraulicsForm::RealFileDialog(const TFileDialogRequest& request) {
  QFileDialog dialog(this, Q(request.Title), Q(request.Folder));
  const QString filter = Q(request.Filter);
  dialog.setNameFilter(filter.left(filter.indexOf(QLatin1Char('|'))));
  dialog.setDefaultSuffix(Q(request.DefaultExt));
  dialog.selectFile(Q(request.FileName));
  dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Open takes existing files only; a new project begins with New or Save As.
  dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return ConfirmChosenFile(this, request, dialog.selectedFiles().first().toStdString());
}

std::optional<std::string> ConfirmChosenFile(QWidget* parent, const TFileDialogRequest& request,
                                             const std::string& path) {
  const fs::path chosen(path);
  std::error_code error;
  if (!fs::is_directory(chosen.parent_path(), error)) {
    ShowMessage(parent, TBoxKind::Warning, Q(request.Title),
                Q(chosen.parent_path().string()) + QStringLiteral("\nPath does not exist."));
    return std::nullopt;
  }
  const bool exists = fs::exists(chosen, error);
  if (!request.Save && !exists) {
    ShowMessage(parent, TBoxKind::Warning, Q(request.Title),
                Q(chosen.filename().string()) + QStringLiteral("\nThis file does not exist."));
    return std::nullopt;
  }
  const auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if (request.Save && exists &&
      (fs::status(chosen, error).permissions() & writeBits) == fs::perms::none) {
    ShowMessage(parent, TBoxKind::Warning, Q(request.Title),
                Q(chosen.filename().string()) + QStringLiteral("\nThis file is read-only."));
    return std::nullopt;
  }
  return path;
}

}  // namespace zvr
