// The main window: the multiple-document frame that hosts one structure window at a time,
// its menus, toolbar and status bar. Its parts live in startup.cpp (start and end),
// menus.cpp (menus, toolbar, commands), project_commands.cpp (the project and leaving it)
// and mdi_host.cpp (the services for its children, the structure switch, the take-over).
#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QToolBar>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/project_file.h"
#include "files/settings_file.h"
#include "foundation/command_line.h"
#include "foundation/settings.h"
#include "foundation/structure.h"
#include "session/session.h"
#include "graphs/graph_form.h"
#include "results/table_text.h"
#include "shell/status_bar.h"
#include "viewer/page_setup.h"
#include "viewer/viewer_form.h"
#include "windows/dialogs.h"
#include "windows/structure_form.h"

namespace zvr {

class TCustomizeDlg;
class TStructureWindow;

// What the file dialog checks once a name was chosen: the folder must exist; Open takes
// existing files only; Save refuses a read-only file. The name, or nothing when refused
// (with a box that says why).
std::optional<std::string> ConfirmChosenFile(QWidget* parent, const TFileDialogRequest& request,
                                             const std::string& path);

// A stored window rectangle moved into the area, its size kept when it fits and cut to
// the area's where it does not.
QRect FitIntoArea(const QRect& stored, const QRect& area);

class THydraulicsForm : public QMainWindow {
  Q_OBJECT
 public:
  // startup.cpp
  // The main-window start-up: command line, temporary files, log, settings, the record.
  // programPath names the program file; the settings file lives beside it.
  THydraulicsForm(const std::vector<std::string>& args, const std::string& programPath);
  ~THydraulicsForm() override;
  // The rest of the program start: the splash and the structure windows, then the
  // structure that was active at the last exit.
  void Start();

  // project_commands.cpp
  void NewProjectClick();
  void OpenProjectClick();
  void SaveProjectClick();
  void SaveProjectAsClick();
  void SetMainCaption(const std::string& projectFileName);
  // Where a file dialog for kind opens: the folder last chosen for that kind (in this
  // run, else as the settings file keeps it); before that the project's folder, unless
  // there is none or it is the program's own (a system folder once installed), which
  // gives the user's documents folder.
  std::string DialogFolder(TFileKind kind) const;
  void FolderChosen(TFileKind kind, const std::string& file);
  // The session ends the program (SIGTERM, SIGHUP, SIGINT): nothing is asked and nothing
  // waits.
  // Open dialogs give up; with AutoSave on the project is saved as at any exit when
  // that needs no question, otherwise unsaved inputs go to a recovery file that the next
  // start offers to restore; the help window closes, then the main window.
  void EndSession();

  // menus.cpp: the other menu commands.
  void ResetDataClick();
  void ComputeClick();
  void Customize();
  void AboutClick();
  void ReportClick();
  // View > Graph: the active window's graph in a window of its own; the structure window
  // stops being current until the graph closes.
  void GraphClick();
  void LogFileClick();

  // mdi_host.cpp
  // The structure switch; no kind: only deactivates the current window.
  void ChangeForm(std::optional<TStructureKind> kind);
  // The window whose Structures item is checked, or nullptr.
  TStructureForm* ActiveForm() const;
  TStructureForm* Form(TStructureKind kind) const;
  // The active take-over child, or nullptr.
  QWidget* TakenOverBy() const { return takenOver_; }

  // Dialogs a test may answer instead of a person. AskFileName returns the chosen file;
  // ExecCustomize runs the options dialog and returns its result code.
  std::function<std::optional<std::string>(const TFileDialogRequest&)> AskFileName;
  std::function<int(TCustomizeDlg&)> ExecCustomize;

  TBZStatus& Status() { return *status_; }
  TStructure& Structure() { return session_->Record; }
  TSession& Session() { return *session_; }
  // The program's options, files and current structure, this window's own.
  TProgramSettings& Program() { return program_; }
  QAction* StructureAction(TStructureKind kind) const;
  QMenu& FileMenu() { return *fileMenu_; }
  QMenu& StructuresMenu() { return *structuresMenu_; }
  QMenu& OptionsMenu() { return *optionsMenu_; }
  QMenu& ViewMenu() { return *viewMenu_; }
  TGraphForm* Graph() const { return graph_; }
  QAction* Action(const QString& objectName) const;
  QString TitlePanel() const { return speedPanel_->text(); }
  QPrinter& Printer() { return *printer_; }
  TPageSetup& PageSetup() { return *pageSetup_; }
  const TTempFiles& TempFiles() const { return files_; }
  const TCommandLine& CommandLine() const { return commandLine_; }
  const std::string& SettingsPath() const { return settingsPath_; }
  int MinTrackWidth = 0;
  int MinTrackHeight = 0;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // main_window.cpp
  // Takes a changed value still being typed in the active window's focused field, so that
  // a command that does not move the focus (shortcut, tool button, menu) sees it. False
  // when that text is in error; the error is shown and the command should not run.
  bool CommitEntry();
  void EnableMainMenus(bool on);
  // Shows the session's range text in the resource panel at once, whatever the panel's display.
  void ShowDataRange();
  // The options the session carries, from program_: units, decimal places, auto-compute.
  void OptionsToSession();

  // startup.cpp
  // The first start's size: the structure windows' content where the screen has room.
  void SizeForContent();
  // At start-up: each recovery file left by a session's end, newest first, offered for
  // restoring (Yes), discarding (No) or keeping until the next start (Cancel).
  void OfferRecovery();

  // project_commands.cpp
  TProjectCallbacks ProjectCallbacks();
  // A question with Save, Discard and Cancel; Cancel without a presenter.
  TSaveAnswer AskSaveDiscardCancel(const QString& text);
  std::optional<std::string> RealFileDialog(const TFileDialogRequest& request);
  // The close request's answer; closeEvent closes the help window when it is accepted.
  void CloseQuery(QCloseEvent* event);

  // menus.cpp
  void BuildMenus();
  void BuildEditMenu();
  void BuildToolBar();
  // The active structure window after the typed value is taken and its page brought up
  // to date; none while a viewer or graph has taken over or a value is in error.
  TStructureWindow* UpToDateWindow();
  // The current page's results as UpToDateWindow shows them; nothing without it.
  std::optional<TPageTable> CurrentPageTable();
  // The active window's reports into a new viewer, the current page's results back in
  // the record; false when no viewer could be opened.
  bool UpdateReportFiles(TStructureForm& form);
  // The graph of the active window's page, or nothing when the page has none.
  std::optional<TGraphData> GraphIt() const;
  void UpdateGraphEnabled();
  // Help > Technical Support: the page in the desktop's browser, or a message saying why not.
  void OpenSupportPage();

  // mdi_host.cpp
  // host_ filled with this window's services. It reads printer_, toolBar_ and session_,
  // so runs after they are made, and before Start() creates the windows that copy host_.
  void BuildHost();
  void PrintSetup();
  // The take-over of a child window (viewer, graph): shown maximised; while it is the
  // active child, the "&Structures" and "&Options" menus (with mode.HideView "&View"
  // too) and the toolbar are hidden, the resource timer is stopped and the child's
  // visible menus take their place, a child menu replacing the main menu of the same
  // title. When another child becomes active they come back, that child is maximised
  // and the timer restarts. When the child is destroyed the same happens and the
  // Structures command of CurrentStructure runs, which makes a structure window that
  // a report or graph had deactivated current again.
  void TakeOver(QWidget& child, const QList<QMenu*>& menus, TTakeOver mode);
  void SubWindowActivated(QMdiSubWindow* window);
  void ReleaseMenus();
  void TakeOverEnded(QWidget* child);

  std::vector<std::string> args_;
  TCommandLine commandLine_;
  std::string programFolder_;
  std::string settingsPath_;
  std::map<TFileKind, std::string> lastFolders_;  // chosen in this run, by kind
  TTempFiles files_;
  TProgramSettings program_;
  TShellSettings shell_;
  std::unique_ptr<TSession> session_;  // the structure windows' one session
  // Nothing is written to the project file at exit: the user chose not to create one,
  // or, with AutoSave off, there was nothing to save, it was saved, or it was discarded.
  bool discardProject_ = false;

  TBZStatus* status_ = nullptr;
  QMdiArea* mdi_ = nullptr;
  QLabel* speedPanel_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* structuresMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QAction* graphAction_ = nullptr;
  QAction* graphButton_ = nullptr;
  QPointer<TGraphForm> graph_;  // the open graph window
  QMenu* optionsMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QAction* resetAction_ = nullptr;
  QAction* computeAction_ = nullptr;
  QAction* logOnAction_ = nullptr;
  QAction* debugAction_ = nullptr;
  // By TStructureKind.
  std::array<QAction*, kStructureKinds> structureActions_{};
  std::array<TStructureForm*, kStructureKinds> forms_{};
  std::array<QMdiSubWindow*, kStructureKinds> subWindows_{};

  TWindowHost host_;  // the main window's services, one copy in each child
  std::unique_ptr<QPrinter> printer_;  // the system's default printer, chosen at start-up
  TPageSetup* pageSetup_ = nullptr;
  struct TTakenOver {
    QWidget* child;
    // Held as a widget: the frame may be asked about while it is being destroyed, when
    // it is no longer a QMdiSubWindow.
    QPointer<QWidget> frame;
    QList<QMenu*> menus;
    TTakeOver mode;
  };
  std::vector<TTakenOver> takeOvers_;
  QWidget* takenOver_ = nullptr;     // the take-over child whose menus are shown
  QList<QAction*> hiddenByTakeOver_; // main menus and toolbar hidden for it
  bool exitAfterPrint_ = false;      // Exit waits for a cancelled print job to end
  bool closing_ = false;
  bool ending_ = false;              // EndSession ran: the close asks nothing
  std::optional<TDialogs> dialogsBeforeEnd_;  // given back when the window is destroyed
};

}  // namespace zvr
