// What the desktop benchmarks share: folders of their own for everything the program
// reads and writes, a main window started and activated, and fields typed into and left
// as a person does it.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/settings.h"
#include "shell/main_window.h"
#include "windows/dialogs.h"
#include "windows/entry_field.h"

namespace zvr::bench {

// Runtime, recovery and settings folders under root, so that no run reads the settings
// (the structure shown at start among them) that another program left in the user's
// own; the offscreen platform unless the caller chose another. Before the QApplication.
inline void UsePrivateFolders(const QString& root) {
  qputenv("XDG_RUNTIME_DIR", root.toLocal8Bit());
  qputenv("XDG_STATE_HOME", (root + "/state").toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Message boxes go to the log instead of waiting for a click.
inline void LogMessageBoxes() {
  Dialogs().Message = [](QWidget*, TBoxKind, const QString&, const QString& text) {
    qWarning("%s", qPrintable(text));
  };
}

// The main window started with default settings and shown. home holds the program path
// the settings file belongs to.
inline std::unique_ptr<THydraulicsForm> StartMain(const QTemporaryDir& home) {
  LogSettings() = {};
  auto main = std::make_unique<THydraulicsForm>(std::vector<std::string>{},
                                                (home.path() + "/zvr").toStdString());
  main->resize(1100, 760);
  main->Start();
  main->show();
  QApplication::processEvents();
  return main;
}

// Makes the window active and waits for it: focus changes reach its fields only then.
inline bool Activate(THydraulicsForm& main) {
  main.activateWindow();
  const bool active = QTest::qWaitForWindowActive(&main);
  QApplication::processEvents();
  return active;
}

inline void StopMain(std::unique_ptr<THydraulicsForm>& main) {
  main->Program().AutoSave = false;
  main.reset();
}

// Puts the focus into the field, types text over what it shows and leaves it with Tab,
// which runs the window's field exit. False when the field did not take the focus or
// kept it (a refused value).
inline bool TypeAndTab(TEntryField& field, const QString& text) {
  field.setFocus(Qt::TabFocusReason);
  if (!QTest::qWaitFor([&field] { return field.hasFocus(); }, 1000)) return false;
  field.selectAll();
  QTest::keyClicks(&field, text);
  QTest::keyClick(&field, Qt::Key_Tab);
  QApplication::processEvents();
  return !field.hasFocus() && !field.isModified();
}

}  // namespace zvr::bench
