// What a child window of the main window (structure window, viewer, graph) asks of the
// program around it: one struct of functions that the main window fills and a test fills
// with recorders.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <string>

#include "files/dialog_files.h"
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

// The main window fills every member. A window calls those it uses; the graph window
// skips the empty ones, so its tests leave out what they do not watch.
struct TWindowHost {
  std::function<void(bool on)> SetBusy;  // counted: every on has its off
  std::function<void(const QString& text)> SetStatusLine;
  std::function<void(const QString& text)> SetResourceText;
  // Shows the session's range text in the resource panel at once, whatever the panel's display.
  std::function<void()> ShowDataRange;
  std::function<void(bool on)> EnableMainMenus;
  // The structure and page shown, in the toolbar's panel.
  std::function<void(const QString& text)> SetTitlePanel;
  std::function<void(int percent)> SetMeter;  // the status bar's progress meter, 0 to 100
  std::function<void(bool on)> ShowMeter;
  // The main window's options and files (the project, its working copy).
  const TProgramSettings* Program = nullptr;
  // The printer chosen at start-up, shared by every print job, and its set-up dialog.
  QPrinter* Printer = nullptr;
  std::function<void()> PrintSetup;
  std::function<TPageSetup&()> PageSetup;
  // Where a file dialog for kind opens (empty: the current folder), and the file chosen
  // in one, whose folder the next dialog of that kind starts in.
  std::function<std::string(TFileKind kind)> DialogFolder;
  std::function<void(TFileKind kind, const std::string& file)> FolderChosen;
  // Shows child maximised as a child window; while it is active its menus take the
  // place of the main window's (see THydraulicsForm::TakeOver).
  std::function<void(QWidget& child, const QList<QMenu*>& menus, TTakeOver mode)> TakeOver;
  QString ToolBarCaption;  // the main toolbar's, for a child's own toolbar
  // The session's cancel flag: Esc or Exit asks a print job or a column fitting to stop
  // at its next step. Read and set through Cancel(): a host given none (a test's) has a
  // flag of its own.
  bool* CancelRequested = nullptr;
  bool& Cancel() const { return CancelRequested != nullptr ? *CancelRequested : ownCancel_; }

 private:
  mutable bool ownCancel_ = false;
};

}  // namespace zvr
