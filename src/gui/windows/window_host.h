// What a child window of the main window (structure window, viewer, graph) asks of the
// program around it: one struct of functions. THydraulicsForm::BuildHost
// (shell/mdi_host.cpp) fills it, a test fills it with recorders. Each child keeps a copy
// made at its creation; a result table's column fitting uses its structure window's.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "files/dialog_files.h"
#include "files/project_file.h"
#include "foundation/settings.h"

class QMenu;
class QPrinter;
class QWidget;

namespace zvr {

class TPageSetup;

// How a child window that takes over the main window's menus and toolbar is shown.
struct TTakeOver {
  bool HideView = false;  // the main window's "&View" is hidden too (the graph window)
};

// The main window fills every member. Who calls each is named beside it: structure
// windows (S), result-table fitting (R), viewer (V), graph (G). The graph skips the empty
// functions, so its tests leave out what they do not watch; the others call theirs unchecked.
struct TWindowHost {
  std::function<void(bool on)> SetBusy;  // S R V G; counted: every on has its off
  std::function<void(const QString& text)> SetStatusLine;    // S R V G
  std::function<void(const QString& text)> SetResourceText;  // V G
  // S: shows the session's range text in the resource panel at once, whatever the
  // panel's display.
  std::function<void()> ShowDataRange;
  std::function<void(bool on)> EnableMainMenus;  // S
  // S: the structure and page shown, in the toolbar's panel.
  std::function<void(const QString& text)> SetTitlePanel;
  // G: the status bar's progress meter, 0 to 100. It processes events, so its caller
  // may be entered again meanwhile.
  std::function<void(int percent)> SetMeter;
  std::function<void(bool on)> ShowMeter;  // G
  // S V G: the main window's options and files (the project, its working copy).
  const TProgramSettings* Program = nullptr;
  // V G: the printer chosen at start-up, shared by every print job, and its set-up dialog.
  QPrinter* Printer = nullptr;
  std::function<void()> PrintSetup;
  // V: the viewer's page-margins dialog.
  std::function<TPageSetup&()> PageSetup;
  // V G: where a file dialog for kind opens (empty: the current folder), and the file
  // chosen in one, whose folder the next dialog of that kind starts in.
  std::function<std::string(TFileKind kind)> DialogFolder;
  std::function<void(TFileKind kind, const std::string& file)> FolderChosen;
  // S: the main window's file dialog (which tests answer): the file chosen, or none.
  std::function<std::optional<std::string>(const TFileDialogRequest& request)> AskFileName;
  // V (OpenReportViewer, OpenLogViewer): shows child maximised as a child window; while
  // it is active its menus take the place of the main window's (see
  // THydraulicsForm::TakeOver, which the main window calls itself for the graph).
  std::function<void(QWidget& child, const QList<QMenu*>& menus, TTakeOver mode)> TakeOver;
  QString ToolBarCaption;  // G: the main toolbar's, for its own toolbar
  // R V: the session's cancel flag: Esc or Exit asks a print job or a column fitting to
  // stop at its next step. Read and set through Cancel(): a host given none (a test's)
  // has a flag of its own.
  bool* CancelRequested = nullptr;
  bool& Cancel() const { return CancelRequested != nullptr ? *CancelRequested : ownCancel_; }

 private:
  mutable bool ownCancel_ = false;
};

}  // namespace zvr
