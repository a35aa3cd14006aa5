// The main window's start and end: the command line, settings and files, the structure
// windows made and destroyed, the first size, and the recovery offered at start-up.
#include "shell/main_window.h"
#include "shell/main_window_parts.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <filesystem>

#include "files/recovery.h"
#include "shell/about.h"
#include "shell/customize_dialog.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/log.h"
#include "foundation/ini.h"
#include "foundation/units.h"
#include "inputs/structure_kinds.h"
#include "shell/help.h"
#include "windows/channel_form.h"
#include "windows/culvert_form.h"
#include "windows/dialogs.h"
#include "windows/entry_field.h"
#include "windows/structure_window.h"

namespace fs = std::filesystem;

namespace zvr {

namespace {

constexpr int kResourcePanelWidth = 130;  // designed widths of the status panels
constexpr int kBusyLightWidth = 19;

// The structure windows in the order of their creation; they are destroyed in reverse.
constexpr std::array<TStructureKind, kStructureKinds> kCreationOrder{
    TStructureKind::Pipe, TStructureKind::Box, TStructureKind::Trapezoidal,
    TStructureKind::Circular};

}  // namespace

QRect FitIntoArea(const QRect& stored, const QRect& area) {
  const QSize size = stored.size().boundedTo(area.size());
  const int left =
      std::clamp(stored.left(), area.left(), area.left() + area.width() - size.width());
  const int top =
      std::clamp(stored.top(), area.top(), area.top() + area.height() - size.height());
  return {QPoint(left, top), size};
}

THydraulicsForm::THydraulicsForm(const std::vector<std::string>& args,
                                 const std::string& programPath)
    : args_(args) {
  setObjectName("HydraulicsForm");
  QApplication::setApplicationName(QString::fromLatin1(kProgramName.data(),
                                                       static_cast<qsizetype>(kProgramName.size())));
  AskFileName = [this](const TFileDialogRequest& request) { return RealFileDialog(request); };
  ExecCustomize = [](TCustomizeDlg& dialog) { return dialog.exec(); };

  MinTrackWidth = kResourcePanelWidth + kBusyLightWidth + 10;
  MinTrackHeight = 2 * MinTrackWidth;
  setMinimumSize(MinTrackWidth, MinTrackHeight);

  commandLine_ = ParseCommandLine(args_);

  const fs::path program = fs::absolute(fs::path(programPath));
  programFolder_ = program.parent_path().string() + "/";
  program_.ProgramFileName = program.filename().string();

  files_ = StartFiles(program_, args_);

  mdi_ = new QMdiArea(this);
  mdi_->setObjectName("MDIArea");
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, &THydraulicsForm::SubWindowActivated);
  // The panel's range is the session's, read whenever it is shown.
  status_ = new TBZStatus(*statusBar(),
                          [this] { return session_ ? Q(session_->RangeText) : QString(); });
  status_->OnLightClicked = [this] { AboutClick(); };
  BuildMenus();
  BuildToolBar();
  InstallHelpKey();
  // Leaving an entry field for anything else clears its range from the panel at once.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (qobject_cast<TEntryField*>(old) == nullptr || now == nullptr ||
        qobject_cast<TEntryField*>(now) != nullptr)
      return;
    if (session_) LeaveInput(*session_);
    status_->ShowResource();
  });

  TProgramSettings& s = program_;
  s.ProjectFileName = programFolder_ + "*" + ".ZVR";
  shell_ = TShellSettings{};
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  session_ = std::make_unique<TSession>();
  BuildHost();  // after the toolbar, printer and session; the windows of Start() copy it

  settingsPath_ = SettingsFilePath(program.string());
  s.SettingsFileName = settingsPath_;
  if (DebugFileOpen()) {
    WriteDebugLine("iniName=" + settingsPath_);
    WriteDebugLine("ProjectName=" + s.ProjectFileName);
  }
  ReadSettings(settingsPath_, program_, shell_);
  status_->SetResourceDisplay(shell_.Resource);
  if (shell_.Placement) {
    // The screens may have changed since: the rectangle goes onto the screen it is on, or
    // else the primary one, within what that screen leaves free.
    const TWindowPlacement& p = *shell_.Placement;
    const QRect stored(p.NormPosLeft, p.NormPosTop, p.NormPosRight - p.NormPosLeft,
                       p.NormPosBottom - p.NormPosTop);
    QScreen* screen = QGuiApplication::screenAt(stored.center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    setGeometry(screen != nullptr ? FitIntoArea(stored, screen->availableGeometry()) : stored);
    if (p.ShowCmd == 3) setWindowState(Qt::WindowMaximized);
  }
  // The project named on the command line takes the place of the last one.
  if (const std::string refusal = IniFileRefusal(commandLine_.ProjectSwitchValue);
      !refusal.empty()) {
    // A pipe or device would be read without end, and written into at exit.
    ReportError(refusal, TMsgType::Error, "ProjectSwitch", "Open Project", true);
  } else if (!commandLine_.ProjectSwitchValue.empty()) {
    s.ProjectFileName = commandLine_.ProjectSwitchValue;
    try {
      if (IsPlainExistingFile(s.ProjectFileName))
        FileCopy(s.ProjectFileName, s.WorkingProjectFile);
      else
        CreateTextFile(s.WorkingProjectFile);
    } catch (const ZvrError&) {
      // reported by the file helpers
    }
  }
  DropUnreadableProject(program_);
  // The project opens on a structure it holds, not on the one the last run showed: with
  // two instances, the settings' structure may be the other one's, of another project.
  if (IsPlainExistingFile(s.ProjectFileName))
    s.CurrentStructure = ProjectStructure(s.ProjectFileName, s.CurrentStructure);
  KeepWorkingCopyAsRead(program_);
  OfferRecovery();
  status_->StartResourceTimer();

  if (HasNoWildcard(s.ProjectFileName))
    s.ProjectFileName = fs::absolute(fs::path(s.ProjectFileName)).lexically_normal().string();
  SetMainCaption(s.ProjectFileName);
}

THydraulicsForm::~THydraulicsForm() {
  // Viewers and graphs close without making a structure window current again, and no
  // child window's activation reaches this window once its destruction has begun.
  closing_ = true;
  disconnect(mdi_, nullptr, this, nullptr);
  std::vector<QPointer<QWidget>> frames;
  for (const TTakenOver& t : takeOvers_) frames.push_back(t.frame);
  for (const auto& frame : frames) delete frame.data();
  // The structure windows go first; the current one writes its section on the way.
  for (auto kind = kCreationOrder.rbegin(); kind != kCreationOrder.rend(); ++kind) {
    delete subWindows_[IndexOf(*kind)];
    subWindows_[IndexOf(*kind)] = nullptr;
    forms_[IndexOf(*kind)] = nullptr;
  }
  delete pageSetup_;
  pageSetup_ = nullptr;
  session_.reset();
  if (discardProject_ || ending_) RemoveFile(program_.WorkingProjectFile, false);
  shell_.Resource = status_->ResourceDisplay();
  const QRect normal = normalGeometry();
  if (normal.isValid()) {
    TWindowPlacement p;
    p.ShowCmd = isMaximized() ? 3 : (isMinimized() ? 2 : 1);
    p.NormPosLeft = normal.left();
    p.NormPosTop = normal.top();
    p.NormPosRight = normal.left() + normal.width();
    p.NormPosBottom = normal.top() + normal.height();
    shell_.Placement = p;
  }
  try {
    ExitFiles(program_, files_, settingsPath_, shell_, args_);
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "FormDestroy", "Exit", false);
  }
  status_->StopResourceTimer();
  while (status_->BusyCount > 0) status_->SetBusy(false);
  QuitHelp();
  if (dialogsBeforeEnd_) Dialogs() = *dialogsBeforeEnd_;
}

void THydraulicsForm::Start() {
  auto splash = std::make_unique<TSplashForm>(*status_, program_.CurrentStructure);
  // A margin field being edited has its range where an input's is kept.
  pageSetup_ = new TPageSetup(this, settingsPath_, [this](const std::string& range) {
    session_->RangeText = range;
    ShowDataRange();
  });
  // The structure windows exist, hidden, from here on.
  for (TStructureKind kind : kCreationOrder) {
    TStructureForm* form = nullptr;
    switch (kind) {
      case TStructureKind::Pipe: form = new TMDIPipeForm(*session_, host_); break;
      case TStructureKind::Box: form = new TMDIBoxForm(*session_, host_); break;
      case TStructureKind::Trapezoidal: form = new TMDITrapForm(*session_, host_); break;
      case TStructureKind::Circular: form = new TMDICircForm(*session_, host_); break;
    }
    ApplyHelpContexts(*form, StructureLayout(kind));
    QMdiSubWindow* sub = mdi_->addSubWindow(form, Qt::SubWindow | Qt::FramelessWindowHint);
    sub->setObjectName(form->objectName() + "Frame");
    sub->hide();
    forms_[IndexOf(kind)] = form;
    subWindows_[IndexOf(kind)] = sub;
    if (auto* window = qobject_cast<TStructureWindow*>(form))
      connect(&window->TabSet(), &QTabBar::currentChanged, this, [this] { UpdateGraphEnabled(); });
  }
  status_->SetBusy(true);
  splash->show();
  QApplication::processEvents();
  ChangeForm(program_.CurrentStructure);
  // No size stored and none given: the first start.
  if (!testAttribute(Qt::WA_Resized)) SizeForContent();
  splash.reset();
  status_->SetBusy(false);
}

// The first start: every input and ten table rows of every structure, where the screen
// has room for them and a window frame, in the middle of the screen.
void THydraulicsForm::SizeForContent() {
  QSize content(0, 0);
  for (TStructureForm* form : forms_)
    if (auto* window = qobject_cast<TStructureWindow*>(form)) {
      window->ensurePolished();  // a window not shown yet has the style's sizes too
      content = content.expandedTo(window->ContentSize());
    }
  // Menus, tool bar and status bar around the multiple-document area.
  const QSize bars = (sizeHint() - mdi_->sizeHint()).expandedTo(QSize(0, 0));
  const int frame = 2 * mdi_->frameWidth();
  // Never smaller than the toolkit's own first size (two thirds of the screen).
  const QSize wanted = (content + bars + QSize(frame, frame)).expandedTo(sizeHint());
  const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    resize(wanted);
    return;
  }
  const QRect area = screen->availableGeometry();
  const int border = 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
  const QSize room = area.size() -
                     QSize(border, border + style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
  const QSize size = wanted.boundedTo(room);
  resize(size);
  move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void THydraulicsForm::OfferRecovery() {
  for (const TRecovery& recovery : FindRecoveries()) {
    if (!Dialogs().Question) return;
    const std::string& project = recovery.ProjectFileName;
    const QString name = HasNoWildcard(project) ? Q(fs::path(project).filename().string())
                                                : QStringLiteral("Untitled");
    const auto answer = Dialogs().Question(
        this, QStringLiteral("ZVR"),
        QStringLiteral("ZVR was ended by the system before the changes to %1 were saved.\n\n"
                       "Restore them? (No discards them; Cancel asks again at the next start.)")
            .arg(name),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No) {
      RemoveRecovery(recovery);
      continue;
    }
    if (answer != QMessageBox::Yes) return;
    try {
      RestoreRecovery(program_, recovery);
    } catch (const ZvrError& error) {
      ReportError(error, TMsgType::Error, "OfferRecovery", "Restore", true);
    }
    return;
  }
}

}  // namespace zvr
