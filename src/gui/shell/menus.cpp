// The main window's menus and toolbar, and the commands behind them other than the
// project's own: copy and export of a table, compute, reset, options, report, graph,
// log and help.
#include "shell/main_window.h"
#include "shell/main_window_parts.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QStyle>
#include <cerrno>
#include <cstring>

#include "files/dialog_files.h"
#include "files/report_files.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/log.h"
#include "foundation/text.h"
#include "foundation/units.h"
#include "inputs/structure_kinds.h"
#include "results/table_text.h"
#include "shell/about.h"
#include "shell/customize_dialog.h"
#include "shell/help.h"
#include "windows/dialogs.h"
#include "windows/structure_window.h"

namespace zvr {

namespace {

// The status-line hint of a Structures item.
QString StructureHint(TStructureKind kind) {
  switch (kind) {
    case TStructureKind::Trapezoidal:
      return QStringLiteral("Trapezoidal channel: critical and normal depth, rating curve, "
                            "water surface profile");
    case TStructureKind::Circular:
      return QStringLiteral("Circular channel (pipe flowing partly full): critical and normal "
                            "depth, rating curve, water surface profile");
    case TStructureKind::Box: return QStringLiteral("Box culvert: culvert performance curve");
    case TStructureKind::Pipe: return QStringLiteral("Pipe culvert: culvert performance curve");
  }
  return {};
}

// The caption of the page the window shows, "Rating Curve".
std::string PageCaption(const TStructureForm& form) {
  const auto pages = StructureLayout(form.Kind()).pages;
  const auto page = static_cast<std::size_t>(form.CurrentPage());
  return page < pages.size() ? std::string(pages[page].caption) : std::string();
}

}  // namespace

void THydraulicsForm::BuildMenus() {
  auto add = [this](QMenu* menu, const char* name, const QString& text, const QString& hint,
                    auto slot) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) action->setStatusTip(hint);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
  add(fileMenu_, "NewProject", "&New Project", "Begins a new project",
      &THydraulicsForm::NewProjectClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  add(fileMenu_, "OpenProject", "&Open Project...", "Opens an existing project",
      &THydraulicsForm::OpenProjectClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  add(fileMenu_, "SaveProject", "&Save Project", "Saves current project",
      &THydraulicsForm::SaveProjectClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  add(fileMenu_, "SaveProjectAs", "Save Project &As...", "Saves current project to another file",
      &THydraulicsForm::SaveProjectAsClick);
  fileMenu_->addSeparator();
  add(fileMenu_, "Exit", "E&xit", "Exits the application", [this] {
    session_->CancelRequested = true;
    close();
  });

  BuildEditMenu();

  structuresMenu_ = menuBar()->addMenu(QStringLiteral("&Structures"));
  for (TStructureKind kind : {TStructureKind::Trapezoidal, TStructureKind::Circular,
                              TStructureKind::Box, TStructureKind::Pipe}) {
    const TStructureLayout& layout = StructureLayout(kind);
    QAction* action =
        structuresMenu_->addAction(QStringLiteral("&") + QString::fromLatin1(layout.name));
    action->setObjectName(QString::fromLatin1(layout.shortName));
    action->setCheckable(true);
    action->setData(static_cast<int>(kind));
    const TStructureKind k = kind;
    connect(action, &QAction::triggered, this, [this, k, action] {
      // A checkable item toggles itself; the switch decides the check mark.
      action->setChecked(!action->isChecked());
      if (CommitEntry()) ChangeForm(k);
    });
    structureActions_[IndexOf(kind)] = action;
  }
  connect(structuresMenu_, &QMenu::aboutToShow, this, [this] {
    for (QAction* action : structureActions_) action->setEnabled(!action->isChecked());
  });

  viewMenu_ = menuBar()->addMenu(QStringLiteral("&View"));
  viewMenu_->setProperty(kHelpContextProperty, 30);
  viewMenu_->menuAction()->setProperty(kHelpContextProperty, 30);
  add(viewMenu_, "Report1", "&Report", "View report of current computation",
      &THydraulicsForm::ReportClick);
  graphAction_ = add(viewMenu_, "Graph", "&Graph", "Display output data in graphics form",
                     &THydraulicsForm::GraphClick);
  add(viewMenu_, "LogFile1", "&Log File", "View log of computation messages",
      &THydraulicsForm::LogFileClick);

  // While a report or graph has taken over no structure window is current to report on.
  connect(viewMenu_, &QMenu::aboutToShow, this,
          [this] { Action("Report1")->setEnabled(ActiveForm() != nullptr); });

  optionsMenu_ = menuBar()->addMenu(QStringLiteral("&Options"));
  // One action for the menu item, the tool button and F9, so that the key is not taken twice.
  // Its letter is not the C of "&Customize...": a menu with two C items only moves between
  // them.
  computeAction_ =
      add(optionsMenu_, "ComputeButton", "Co&mpute", "", &THydraulicsForm::ComputeClick);
  computeAction_->setShortcut(QKeySequence(Qt::Key_F9));
  SetHint(computeAction_,
          "Refresh/Update output|Computes output data and refresh output table/fields");
  resetAction_ = add(optionsMenu_, "ResetData", "&Reset Data",
                     "Reset data for current hydraulics structure", &THydraulicsForm::ResetDataClick);
  add(optionsMenu_, "Customize1", "&Customize...", "Customize input and output data",
      &THydraulicsForm::Customize);
  logOnAction_ = add(optionsMenu_, "LogOn", "&Log on", "", [] {
    LogSettings().LogEnabled = !LogSettings().LogEnabled;
  });
  debugAction_ = add(optionsMenu_, "Debug", "Debug", "", [] {
    LogSettings().DebugEnabled = !LogSettings().DebugEnabled;
  });
  logOnAction_->setCheckable(true);
  debugAction_->setCheckable(true);
  logOnAction_->setVisible(LogSettings().DebugEnabled);
  debugAction_->setVisible(LogSettings().DebugEnabled);
  connect(optionsMenu_, &QMenu::aboutToShow, this, [this] {
    logOnAction_->setChecked(LogSettings().LogEnabled);
    debugAction_->setChecked(LogSettings().DebugEnabled);
  });

  helpMenu_ = menuBar()->addMenu(QStringLiteral("&Help"));
  add(helpMenu_, "Contents", "&Contents", "Shows the contents of the help",
      [] { ShowHelpContents(); });
  QAction* support = add(helpMenu_, "TechnicalSupport", "Technical Support",
                         "Opens the technical support web page", [this] { OpenSupportPage(); });
  // Without an address the item is off and its hint says why.
  connect(helpMenu_, &QMenu::aboutToShow, this, [this, support] {
    const bool known = !Trim(shell_.TechnicalSupport).empty();
    support->setEnabled(known);
    support->setStatusTip(known ? QStringLiteral("Opens the technical support web page")
                                : QStringLiteral("No technical support address is set (key "
                                                 "\"Technical Support\" of [Links] in the "
                                                 "settings file)"));
  });
  add(helpMenu_, "About1", "&About...", "Shows the program's version",
      &THydraulicsForm::AboutClick);
  for (QAction* item : structuresMenu_->actions())
    if (item->data().isValid())
      item->setStatusTip(StructureHint(TStructureKind(item->data().toInt())));

  // Help contexts of the menus; F1 on a highlighted item shows its menu's topic.
  SetHelpContext(fileMenu_, 10);
  SetHelpContext(structuresMenu_, 20);
  SetHelpContext(optionsMenu_, 40);
  SetHelpContext(Action("Customize1"), 41);
  SetHelpContext(helpMenu_, 50);
}

// The current page's results out to a spreadsheet: on the clipboard as tab-separated
// text, or into a CSV file as zvr-cli writes it; its sketch out as a picture. All show
// what the window shows, brought up to date first.
void THydraulicsForm::BuildEditMenu() {
  editMenu_ = menuBar()->addMenu(QStringLiteral("&Edit"));
  QAction* copy = editMenu_->addAction(QStringLiteral("Copy &Table"));
  copy->setObjectName("CopyTable");
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  copy->setStatusTip(QStringLiteral("Copies the results to the clipboard for a spreadsheet"));
  connect(copy, &QAction::triggered, this, [this] {
    Guarded("CopyTable", "Copy Table", [this] {
      if (const auto table = CurrentPageTable())
        QGuiApplication::clipboard()->setText(QString::fromStdString(PageTableTabbed(*table)));
    });
  });
  QAction* exportTable = editMenu_->addAction(QStringLiteral("&Export Table..."));
  exportTable->setObjectName("ExportTable");
  exportTable->setStatusTip(QStringLiteral("Writes the results to a CSV file"));
  connect(exportTable, &QAction::triggered, this, [this] {
    Guarded("ExportTable", "Export Table", [this] {
      const auto table = CurrentPageTable();
      if (!table) return;
      ExportTable(host_, *table,
                  ProposedFileName(program_.ProjectFileName,
                                   ActiveForm()->StructureName().toStdString(),
                                   PageCaption(*ActiveForm()), "csv"));
    });
  });
  editMenu_->addSeparator();
  QAction* copySketch = editMenu_->addAction(QStringLiteral("Copy &Sketch"));
  copySketch->setObjectName("CopySketch");
  copySketch->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
  copySketch->setStatusTip(QStringLiteral("Copies the page's sketch to the clipboard as a picture"));
  connect(copySketch, &QAction::triggered, this, [this] {
    Guarded("CopySketch", "Copy Sketch", [this] {
      if (TStructureWindow* window = UpToDateWindow()) window->CopySketch();
    });
  });
  QAction* exportSketch = editMenu_->addAction(QStringLiteral("Export S&ketch..."));
  exportSketch->setObjectName("ExportSketch");
  exportSketch->setStatusTip(QStringLiteral("Writes the page's sketch to a PNG image or an SVG drawing"));
  connect(exportSketch, &QAction::triggered, this, [this] {
    Guarded("ExportSketch", "Export Sketch", [this] {
      if (TStructureWindow* window = UpToDateWindow()) window->ExportSketch();
    });
  });
}

TStructureWindow* THydraulicsForm::UpToDateWindow() {
  auto* window = qobject_cast<TStructureWindow*>(ActiveForm());
  // While a viewer or graph is open no structure window is current.
  if (window == nullptr || takenOver_ != nullptr || !CommitEntry()) return nullptr;
  window->UpdateOutputData(false);
  return window;
}

std::optional<TPageTable> THydraulicsForm::CurrentPageTable() {
  if (UpToDateWindow() == nullptr) return std::nullopt;
  return Table(*session_);
}

void THydraulicsForm::BuildToolBar() {
  toolBar_ = addToolBar(QStringLiteral("Tools"));
  toolBar_->setObjectName("ToolBar");
  toolBar_->setMovable(false);
  auto button = [this](const char* name, QStyle::StandardPixmap icon, const QString& hint,
                       auto slot) {
    QAction* action = toolBar_->addAction(style()->standardIcon(icon), QString());
    action->setObjectName(QString::fromLatin1(name));
    SetHint(action, hint);
    connect(action, &QAction::triggered, this, slot);
  };
  button("OpenButton", QStyle::SP_DialogOpenButton, "Open project|Opens project file",
         &THydraulicsForm::OpenProjectClick);
  button("SaveButton", QStyle::SP_DialogSaveButton, "Save project|Saves current project file",
         &THydraulicsForm::SaveProjectClick);
  computeAction_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  toolBar_->addAction(computeAction_);
  button("ReportButton", QStyle::SP_FileDialogDetailedView,
         "Report|Displays report of current analysis", &THydraulicsForm::ReportClick);
  button("GraphButton", QStyle::SP_FileDialogContentsView, "Graph|Displays output in graphics form",
         &THydraulicsForm::GraphClick);
  graphButton_ = toolBar_->actions().back();
  button("ExitButton", QStyle::SP_DialogCloseButton, "Exit program|Exits the application", [this] {
    session_->CancelRequested = true;
    close();
  });
  toolBar_->addSeparator();
  speedPanel_ = new QLabel(toolBar_);
  speedPanel_->setObjectName("SpeedPanel");
  QFont bold = speedPanel_->font();
  bold.setBold(true);
  speedPanel_->setFont(bold);
  toolBar_->addWidget(speedPanel_);
}

void THydraulicsForm::ResetDataClick() {
  Guarded("ResetData1Click", "Reset Data", [this] {
    if (TStructureForm* form = ActiveForm()) form->ResetData();
  });
}

void THydraulicsForm::ComputeClick() {
  if (!CommitEntry()) return;
  Guarded("ComputeButtonClick", "Compute", [this] {
    if (TStructureForm* form = ActiveForm()) form->UpdateOutputData(true);
  });
}

void THydraulicsForm::Customize() {
  if (!CommitEntry()) return;
  TProgramSettings& s = program_;
  TCustomizeDlg dialog(this);
  SetHelpContext(&dialog, 41);
  dialog.SetOptions(s.IsMetric(), s.DecimalPlaces, s.AutoCompute, s.AutoSave);
  if (ExecCustomize(dialog) != QDialog::Accepted) return;
  try {
    TStructureForm* form = ActiveForm();
    TStructure& record = session_->Record;
    const bool metric = dialog.Metric();
    if (metric != s.IsMetric()) {
      record.RecomputeNeeded = false;
      s.MetricUnits = metric ? 1 : 0;
      OptionsToSession();
      if (form != nullptr) form->ChangeUnits();
      record.RecomputeNeeded = true;
    }
    const int dp = dialog.DecimalPlaces();
    if (dp != s.DecimalPlaces) {
      record.RecomputeNeeded = false;
      s.DecimalPlaces = dp;
      OptionsToSession();
      if (form != nullptr) form->UpdateDecimalPlaces();
      record.RecomputeNeeded = true;
    }
    s.AutoCompute = dialog.AutoCompute();
    OptionsToSession();
    s.AutoSave = dialog.AutoSave();
    if (form != nullptr) form->UpdateOutputData(false);
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "Customize1Click", "Customize", false);
  }
}

void THydraulicsForm::AboutClick() {
  status_->StopResourceTimer();
  {
    TAboutBox about(this, LogSettings().DebugEnabled);
    about.exec();
  }
  status_->StartResourceTimer();
}

void THydraulicsForm::ReportClick() {
  if (!CommitEntry()) return;
  TStructureForm* form = ActiveForm();
  if (form == nullptr) return;
  status_->StopResourceTimer();
  bool shown = false;
  Guarded("Report1Click", "Report", [&] { shown = UpdateReportFiles(*form); });
  // Without a viewer nothing would make the structure window current again.
  if (shown) {
    ChangeForm(std::nullopt);
    // The switch refreshed the resource panel: the viewer's caret read-out comes back.
    if (auto* viewer = qobject_cast<TViewerForm*>(takenOver_)) viewer->ShowCaret();
  } else
    status_->StartResourceTimer();
}

bool THydraulicsForm::UpdateReportFiles(TStructureForm& form) {
  const TStructureKind kind = form.Kind();
  QStringList pages;
  for (const TPageLayout& page : StructureLayout(kind).pages)
    pages.push_back(QString::fromLatin1(page.caption));
  const int page = form.CurrentPage();
  // A channel's reports are its pages; a culvert's one, of the page shown, has no name in
  // the viewer.
  const QStringList names = IsChannel(kind) ? pages : QStringList();
  TViewerForm* viewer = OpenReportViewer(host_, QStringLiteral(" Report "), names);
  if (viewer == nullptr) return false;
  viewer->SetDocumentNames(form.StructureName(), IsChannel(kind) ? pages : QStringList{pages[page]});
  // The viewer is open: a failure from here on is reported and the viewer shows what
  // was written.
  Guarded("UpdateReportFiles", "Report", [&] {
    if (!IsChannel(kind) && page == kDesignPage) {
      form.UpdateOutputData(false);  // the window shows what the report says
      WriteDesignReportFile(*session_, viewer->ReportFiles().front());
    } else {
      WriteReportFiles(session_->Record, kind, page, viewer->ReportFiles(),
                       [&form](int) { form.UpdateOutputData(true); });
    }
    viewer->SelectReport(IsChannel(kind) ? std::optional<int>(page) : std::nullopt);
  });
  return true;
}

void THydraulicsForm::LogFileClick() {
  Guarded("LogFile1Click", "Log File", [this] {
    TProjectCallbacks callbacks = ProjectCallbacks();
    callbacks.OpenViewer = [this](const std::string& caption, const std::string& path) {
      TViewerForm* viewer = OpenLogViewer(host_, Q(caption));
      if (viewer != nullptr) Guarded("CreateViewer", "Viewer", [&] { viewer->ShowFile(path); });
    };
    ViewLogFile(files_, callbacks);
  });
}

void THydraulicsForm::OpenSupportPage() {
  const std::string address = Trim(shell_.TechnicalSupport);
  const int result = address.empty() ? ENOENT : ShellOpen(address, "", "", false);
  if (result == 33) return;
  ShowMessage(this, TBoxKind::Warning, QStringLiteral("ZVR"),
              address.empty()
                  ? QStringLiteral("No technical support address is set.")
                  : QStringLiteral("The technical support page %1 cannot be opened: %2.")
                        .arg(Q(address), QString::fromLocal8Bit(std::strerror(result))));
}

std::optional<TGraphData> THydraulicsForm::GraphIt() const {
  TStructureForm* form = ActiveForm();
  if (form == nullptr) return std::nullopt;
  if (session_->Page != form->CurrentPage())  // not yet computed on the page shown
    return GraphDataFor(session_->Record, form->Kind(), form->CurrentPage());
  return GraphData(*session_);
}

void THydraulicsForm::UpdateGraphEnabled() {
  const bool offered = graph_.isNull() && GraphIt().has_value();
  graphAction_->setEnabled(offered);
  graphButton_->setEnabled(offered);
}

void THydraulicsForm::GraphClick() {
  if (!graph_.isNull() || !CommitEntry()) return;
  const std::optional<TGraphData> table = GraphIt();
  if (!table) return;
  status_->StopResourceTimer();
  try {
    graph_ = new TGraphForm(*table, host_);
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Warning, "GraphIt", "Graph", true);
    status_->StartResourceTimer();
    return;
  }
  connect(graph_, &QObject::destroyed, this, [this] { UpdateGraphEnabled(); });
  TakeOver(*graph_, {&graph_->FileMenu(), &graph_->OptionsMenu()}, TTakeOver{true});
  ChangeForm(std::nullopt);
  status_->SetResourceText(QString());
  graph_->Canvas().setFocus();
  graph_->Replot();
}

}  // namespace zvr
