// Shared fixture of the window tests: default settings, a scratch folder that holds the
// program's settings file, recorded message boxes and answered questions, and a main
// window started the way the program starts it.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "culverts/detail_table.h"
#include "foundation/errors.h"
#include "foundation/log.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "results/sketch.h"
#include "shell/customize_dialog.h"
#include "shell/main_window.h"
#include "windows/channel_form.h"
#include "windows/culvert_form.h"
#include "windows/dialogs.h"
#include "windows/entry_field.h"
#include "windows/result_table.h"

namespace zvr::test {

struct TShownMessage {
  TBoxKind kind;
  QString text;
};

class TUiFixture {
 public:
  TUiFixture()
      : stateHome_(qgetenv("XDG_STATE_HOME")), configHome_(qgetenv("XDG_CONFIG_HOME")) {
    // Recovery files of this test only, never the user's.
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(Path("state")));
    // Settings that do not lie beside the program go here, never into the user's own.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Path("config")));
    CloseLogFile();
    CloseDebugFile();
    LogSettings() = {};
    DetailTableSetup() = {};
    Dialogs().Message = [this](QWidget*, TBoxKind kind, const QString&, const QString& text) {
      messages.push_back({kind, text});
    };
    Dialogs().Question = [this](QWidget*, const QString&, const QString& text,
                                QMessageBox::StandardButtons) {
      questions.push_back(text);
      if (answers.empty()) return QMessageBox::Cancel;
      const auto answer = answers.front();
      answers.pop_front();
      return answer;
    };
    SetErrorPresenter([this](TMsgType, const std::string& message) {
      messages.push_back({TBoxKind::Error, QString::fromStdString(message)});
    });
  }
  ~TUiFixture() {
    main.reset();
    // A box nobody expected is a fault the user would see.
    if (!expectBoxes)
      for (const TShownMessage& m : messages)
        QTest::qFail(qPrintable(QStringLiteral("unexpected message box: ") + m.text), __FILE__,
                     __LINE__);
    Dialogs().Message = {};
    Dialogs().Question = {};
    SetErrorPresenter({});
    CloseLogFile();
    CloseDebugFile();
    LogSettings() = {};
    DetailTableSetup() = {};
    if (stateHome_.isNull())
      qunsetenv("XDG_STATE_HOME");
    else
      qputenv("XDG_STATE_HOME", stateHome_);
    if (configHome_.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", configHome_);
  }
  TUiFixture(const TUiFixture&) = delete;
  TUiFixture& operator=(const TUiFixture&) = delete;

  std::string Path(const std::string& name) const {
    return (std::filesystem::path(dir.path().toStdString()) / name).string();
  }
  std::string ProgramPath() const { return Path("zvr"); }
  // The started main window's program settings.
  TProgramSettings& Program() { return main->Program(); }

  // Creates and starts the main window, shows it and waits until it is active.
  THydraulicsForm& StartMain(const std::vector<std::string>& args = {}) {
    main = std::make_unique<THydraulicsForm>(args, ProgramPath());
    main->AskFileName = [this](const TFileDialogRequest& request) -> std::optional<std::string> {
      fileRequests.push_back(request);
      if (fileAnswers.empty()) return std::nullopt;
      auto answer = fileAnswers.front();
      fileAnswers.pop_front();
      return answer;
    };
    if (startSize) main->resize(*startSize);
    main->Start();
    main->show();
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main.get())) qWarning("main window not active");
    return *main;
  }
  // Closes the main window as the user does and destroys it when the close was accepted.
  bool CloseMain() {
    const bool closed = main->close();
    if (closed) main.reset();
    return closed;
  }

  // The test expects message boxes and checks them itself.
  void ExpectBoxes() { expectBoxes = true; }

  QByteArray stateHome_;   // XDG_STATE_HOME before the test
  QByteArray configHome_;  // XDG_CONFIG_HOME before the test
  QTemporaryDir dir;
  // The size StartMain gives the window before its start; none: the program chooses, as
  // at a first start.
  std::optional<QSize> startSize{QSize(1000, 760)};
  std::unique_ptr<THydraulicsForm> main;
  bool expectBoxes = false;
  std::vector<TShownMessage> messages;
  std::vector<QString> questions;
  std::deque<QMessageBox::StandardButton> answers;
  std::vector<TFileDialogRequest> fileRequests;
  std::deque<std::optional<std::string>> fileAnswers;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Puts the focus into the field, replaces its text and leaves it with Tab.
inline void TypeAndTab(TEntryField* field, const QString& text) {
  QVERIFY(field != nullptr);
  field->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(field->hasFocus());
  field->selectAll();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Tab);
  QApplication::processEvents();
}

// The structure's window made current, as the structure switch does it.
inline TStructureWindow& Window(THydraulicsForm& main, TStructureKind kind) {
  main.ChangeForm(kind);
  QApplication::processEvents();
  return *static_cast<TStructureWindow*>(main.Form(kind));
}

// Auto-update turned off in the options dialog.
inline void AutoComputeOff(THydraulicsForm& main) {
  main.ExecCustomize = [](TCustomizeDlg& dialog) {
    dialog.AutoComputeBox()->setChecked(false);
    return int(QDialog::Accepted);
  };
  main.Customize();
}

// A channel window of the main window.
inline TChannelForm& ChannelWindow(THydraulicsForm& main, TStructureKind kind) {
  return *static_cast<TChannelForm*>(main.Form(kind));
}

// Shows a page as a click on its tab does.
inline void ShowPage(TChannelForm& form, int page) {
  form.TabSet().setCurrentIndex(page);
  QApplication::processEvents();
  QCOMPARE(form.CurrentPage(), page);
}

// The culvert made current by its command.
inline TCulvertForm& Culvert(THydraulicsForm& main, TStructureKind kind) {
  main.StructureAction(kind)->trigger();
  QApplication::processEvents();
  return *static_cast<TCulvertForm*>(main.Form(kind));
}

// The culvert current and its design page shown, as a click on its tab does it.
inline TCulvertForm& DesignPage(THydraulicsForm& main, TStructureKind kind) {
  TCulvertForm& form = Culvert(main, kind);
  QTest::mouseClick(&form.TabSet(), Qt::LeftButton, {},
                    form.TabSet().tabRect(kDesignPage).center());
  QApplication::processEvents();
  return form;
}

inline TEntryField* Field(TCulvertForm& form, TDesignInput input) {
  return form.Design().Of(input).field;
}

// Selects row (1-based) of the table with a click on its first cell.
inline void ClickRow(TResultTable* table, int row) {
  QVERIFY(table != nullptr);
  const QModelIndex cell = table->model()->index(row - 1, 0);
  table->scrollTo(cell);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
  QApplication::processEvents();
  QCOMPARE(table->currentIndex().row(), row - 1);
}

// The sketch's level of the role whose label starts with prefix; none: nullptr.
inline const TSketchLevel* LevelOf(const TSketch& k, TSketchRole role, const std::string& prefix) {
  for (const TSketchLevel& l : k.Levels)
    if (l.Role == role && l.Label.starts_with(prefix)) return &l;
  return nullptr;
}

// What a table shows, tab-separated, heading row first: as Copy Table gives it.
inline QString ShownTable(const QAbstractItemModel& model) {
  QStringList lines, cells;
  for (int c = 0; c < model.columnCount(); ++c)
    cells << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  lines << cells.join('\t');
  for (int r = 0; r < model.rowCount(); ++r) {
    cells.clear();
    for (int c = 0; c < model.columnCount(); ++c) cells << model.index(r, c).data().toString();
    lines << cells.join('\t');
  }
  return lines.join('\n') + '\n';
}

// The test program's main: a private XDG_RUNTIME_DIR and the offscreen platform unless
// the caller chose another.
#define ZVR_UI_TEST_MAIN(TestClass)                                         \
  int main(int argc, char** argv) {                                         \
    QTemporaryDir runtime;                                                  \
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());               \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                     \
      qputenv("QT_QPA_PLATFORM", "offscreen");                              \
    QApplication app(argc, argv);                                           \
    TestClass test;                                                         \
    return QTest::qExec(&test, argc, argv);                                 \
  }

}  // namespace zvr::test
