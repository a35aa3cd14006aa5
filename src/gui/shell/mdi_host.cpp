// How the main window hosts its children: the services it offers them, the structure
// switch among the structure windows, and the take-over by a viewer or graph window.
#include "shell/main_window.h"
#include "shell/main_window_parts.h"

#include <QApplication>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QTimer>
#include <algorithm>

#include "foundation/errors.h"
#include "foundation/log.h"
#include "foundation/scope_guard.h"
#include "foundation/text.h"

namespace zvr {

void THydraulicsForm::BuildHost() {
  host_.SetBusy = [this](bool on) { status_->SetBusy(on); };
  host_.SetStatusLine = [this](const QString& text) { status_->SetStatusLine(text); };
  host_.SetResourceText = [this](const QString& text) { status_->SetResourceText(text); };
  host_.ShowDataRange = [this] { ShowDataRange(); };
  host_.EnableMainMenus = [this](bool on) { EnableMainMenus(on); };
  host_.SetTitlePanel = [this](const QString& text) { speedPanel_->setText(text); };
  host_.SetMeter = [this](int percent) {
    status_->ProgressMeter().setValue(percent);
    QApplication::processEvents();
  };
  host_.ShowMeter = [this](bool on) { status_->ProgressMeter().setVisible(on); };
  host_.Program = &program_;
  host_.Printer = printer_.get();
  host_.PrintSetup = [this] { PrintSetup(); };
  host_.PageSetup = [this]() -> TPageSetup& { return *pageSetup_; };
  host_.DialogFolder = [this](TFileKind kind) { return DialogFolder(kind); };
  host_.FolderChosen = [this](TFileKind kind, const std::string& file) {
    FolderChosen(kind, file);
  };
  host_.AskFileName = [this](const TFileDialogRequest& request) { return AskFileName(request); };
  host_.TakeOver = [this](QWidget& child, const QList<QMenu*>& menus, TTakeOver mode) {
    TakeOver(child, menus, mode);
  };
  host_.ToolBarCaption = toolBar_->windowTitle();
  host_.CancelRequested = &session_->CancelRequested;
}

TStructureForm* THydraulicsForm::Form(TStructureKind kind) const {
  return forms_[IndexOf(kind)];
}

TStructureForm* THydraulicsForm::ActiveForm() const {
  const TStructureKind kind = program_.CurrentStructure;
  QAction* action = StructureAction(kind);
  return action != nullptr && action->isChecked() ? Form(kind) : nullptr;
}

void THydraulicsForm::ChangeForm(std::optional<TStructureKind> kind) {
  QAction* item = kind ? StructureAction(*kind) : nullptr;
  if (item != nullptr && (item->isChecked() || Form(*kind) == nullptr)) return;
  const QString name = kind && Form(*kind) != nullptr ? Form(*kind)->StructureName() : QString();
  {
    const auto debug = DebugScope(LogSettings().DebugEnabled, "ChangeForm", true);
    TProgramSettings& s = program_;
    LeaveInput(*session_);
    status_->ShowResource();
    status_->SetBusy(true);
    EnableMainMenus(false);
    const TScopeGuard restore([this] {
      EnableMainMenus(true);
      status_->SetBusy(false);
    });
    try {
      QAction* current = StructureAction(s.CurrentStructure);
      if (current != nullptr && current->isChecked()) {
        current->setChecked(false);
        const std::size_t i = IndexOf(s.CurrentStructure);
        forms_[i]->DeactivateForm();
        subWindows_[i]->hide();
      }
      if (DebugFileOpen()) WriteDebugLine(DebugIndentText() + name.toStdString() + ":");
      WriteLogLine(std::string(80, '-'));
      WriteLogLine(UpperCase(name.toStdString()) + " ANALYSIS");
      if (item != nullptr) {
        s.CurrentStructure = *kind;
        item->setChecked(true);
        // The window activated reads the project in the program's units and decimals.
        OptionsToSession();
        session_->Record.RecomputeNeeded = true;
        QMdiSubWindow* sub = subWindows_[IndexOf(*kind)];
        sub->showMaximized();
        Form(*kind)->ActivateForm();
      }
    } catch (const std::exception& e) {
      ReportError(e, TMsgType::Error, "ChangeForm", name.toStdString(), true);
    }
  }
  if (item != nullptr) {
    TStructureForm* form = Form(*kind);
    form->setEnabled(true);
    subWindows_[IndexOf(*kind)]->setEnabled(true);
    mdi_->setActiveSubWindow(subWindows_[IndexOf(*kind)]);
  }
  UpdateGraphEnabled();
}

void THydraulicsForm::PrintSetup() {
  QPageSetupDialog dialog(printer_.get(), this);
  dialog.exec();
}

void THydraulicsForm::TakeOver(QWidget& child, const QList<QMenu*>& menus, TTakeOver mode) {
  QMdiSubWindow* frame = mdi_->addSubWindow(&child, Qt::SubWindow | Qt::FramelessWindowHint);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setObjectName(child.objectName() + "Frame");
  takeOvers_.push_back({&child, frame, menus, mode});
  connect(&child, &QObject::destroyed, this, [this, c = &child] { TakeOverEnded(c); });
  frame->showMaximized();
  mdi_->setActiveSubWindow(frame);
  SubWindowActivated(frame);
}

// A window that is no child at all (the program lost the focus to a dialog) changes
// nothing: only another child, or the end of the take-over child, gives the menus back.
void THydraulicsForm::SubWindowActivated(QMdiSubWindow* window) {
  if (window == nullptr) return;
  if (takenOver_ != nullptr && window->widget() == takenOver_) return;
  if (takenOver_ != nullptr) {
    ReleaseMenus();
    status_->StartResourceTimer();
    window->showMaximized();
  }
  const auto t = std::find_if(takeOvers_.begin(), takeOvers_.end(),
                              [window](const TTakenOver& o) { return o.frame == window; });
  if (t == takeOvers_.end()) return;
  takenOver_ = t->child;
  status_->StopResourceTimer();
  std::vector<QMenu*> hide{structuresMenu_, optionsMenu_, editMenu_};
  if (t->mode.HideView) hide.push_back(viewMenu_);
  for (QMenu* menu : hide) {
    menu->menuAction()->setVisible(false);
    hiddenByTakeOver_.push_back(menu->menuAction());
  }
  toolBar_->hide();
  // Each child menu goes where the main menu of its title stands, the others after the
  // child menu placed before them.
  const QList<QAction*> main = menuBar()->actions();
  int anchor = 0;
  for (QMenu* menu : t->menus) {
    if (!menu->menuAction()->isVisible()) continue;
    const auto same = std::find_if(main.begin(), main.end(), [menu](QAction* a) {
      return a->text() == menu->title();
    });
    if (same != main.end()) {
      anchor = static_cast<int>(same - main.begin());
      if ((*same)->isVisible()) {
        (*same)->setVisible(false);
        hiddenByTakeOver_.push_back(*same);
      }
    }
    menuBar()->insertAction(anchor < main.size() ? main[anchor] : nullptr, menu->menuAction());
  }
  // A viewer taking over again shows its own caret, not that of the one closed before.
  if (auto* viewer = qobject_cast<TViewerForm*>(takenOver_)) viewer->ShowCaret();
}

void THydraulicsForm::ReleaseMenus() {
  const auto t = std::find_if(takeOvers_.begin(), takeOvers_.end(),
                              [this](const TTakenOver& o) { return o.child == takenOver_; });
  if (t != takeOvers_.end())
    for (QMenu* menu : t->menus) menuBar()->removeAction(menu->menuAction());
  for (QAction* action : hiddenByTakeOver_) action->setVisible(true);
  hiddenByTakeOver_.clear();
  toolBar_->show();
  takenOver_ = nullptr;
}

void THydraulicsForm::TakeOverEnded(QWidget* child) {
  // The child's menus went with it.
  const auto t = std::find_if(takeOvers_.begin(), takeOvers_.end(),
                              [child](const TTakenOver& o) { return o.child == child; });
  if (t == takeOvers_.end()) return;
  const QPointer<QWidget> frame = t->frame;
  t->menus.clear();
  if (takenOver_ == child) {
    ReleaseMenus();
    status_->StartResourceTimer();
  }
  takeOvers_.erase(t);
  if (frame) frame->deleteLater();
  if (closing_) return;
  // After the child's frame is gone, so that the structure window becomes the active child.
  QTimer::singleShot(0, this, [this] {
    if (!takeOvers_.empty()) {
      // Another viewer or graph is still open (the log shown over a report): it takes
      // over again, and the structure window becomes current once the last has closed.
      if (auto* next = qobject_cast<QMdiSubWindow*>(takeOvers_.back().frame.data())) {
        mdi_->setActiveSubWindow(next);
        SubWindowActivated(next);
      }
    } else {
      QMdiSubWindow* active = mdi_->activeSubWindow();
      if (active != nullptr && active->isVisible()) {
        active->showMaximized();
        SubWindowActivated(active);
      }
      ChangeForm(program_.CurrentStructure);
    }
    if (exitAfterPrint_) {
      exitAfterPrint_ = false;
      close();
    }
  });
}

}  // namespace zvr
