// The report and log viewer.
#include "viewer/viewer_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/log.h"
#include "foundation/settings.h"
#include "results/text_lines.h"
#include "windows/dialogs.h"
#include "windows/qt_text.h"
#include "windows/structure_form.h"

namespace zvr {

namespace {

constexpr int kFileContext = 10;
constexpr int kViewContext = 30;
constexpr int kOptionsContext = 40;
constexpr int kEditContext = 60;
constexpr int kDisplayPoints = 9;
// Advances in pixels that differ by less than this are one width: hinting may round
// them apart by a fraction.
constexpr double kAdvanceTolerance = 0.01;

// Whether the printable ASCII characters, " " to "~", all advance by one width in font:
// what the columns of a report need. QFontInfo::fixedPitch() is false for some
// monospaced fonts, so the glyphs themselves are measured.
bool OneAdvanceWidth(const QFont& font) {
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(QLatin1Char(' '));
  if (width <= 0) return false;
  for (char c = '!'; c <= '~'; ++c)
    if (std::abs(metrics.horizontalAdvance(QLatin1Char(c)) - width) > kAdvanceTolerance)
      return false;
  return true;
}

// The viewer's 9-point font: DejaVu Sans Mono, which the package depends on; where the
// family resolves to something else, the first of "Courier New", the system's fixed font
// and the fixed-pitch families installed whose characters all have one width.
QFont DisplayFont() {
  auto font = [](const QString& family) {
    QFont f(family, kDisplayPoints);
    f.setStyleHint(QFont::TypeWriter);
    return f;
  };
  const QFont preferred = font(QStringLiteral("DejaVu Sans Mono"));
  if (OneAdvanceWidth(preferred)) return preferred;
  std::vector<QFont> others{font(QStringLiteral("Courier New"))};
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(kDisplayPoints);
  others.push_back(fixed);
  for (const QString& family : QFontDatabase::families())
    if (QFontDatabase::isFixedPitch(family)) others.push_back(font(family));
  for (const QFont& f : others)
    if (OneAdvanceWidth(f)) return f;
  return preferred;
}

// The font dialog offers fixed-pitch fonts with underline and strike-out; Qt's has no
// colour, so a colour list is added below it.
bool RealFontDialog(QWidget* parent, QFont& font, QColor& color) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Font"));
  auto* fonts = new QFontDialog(&dialog);
  fonts->setOptions(QFontDialog::MonospacedFonts | QFontDialog::NoButtons |
                    QFontDialog::DontUseNativeDialog);
  fonts->setCurrentFont(font);
  fonts->setWindowFlags(Qt::Widget);
  auto* colors = new QComboBox(&dialog);
  colors->setObjectName("FontColor");
  const std::pair<const char*, Qt::GlobalColor> kColors[] = {
      {"Black", Qt::black},      {"Maroon", Qt::darkRed},  {"Green", Qt::darkGreen},
      {"Olive", Qt::darkYellow}, {"Navy", Qt::darkBlue},   {"Purple", Qt::darkMagenta},
      {"Teal", Qt::darkCyan},    {"Gray", Qt::darkGray},   {"Silver", Qt::lightGray},
      {"Red", Qt::red},          {"Lime", Qt::green},      {"Yellow", Qt::yellow},
      {"Blue", Qt::blue},        {"Fuchsia", Qt::magenta}, {"Aqua", Qt::cyan},
      {"White", Qt::white}};
  for (const auto& [name, value] : kColors) {
    colors->addItem(QString::fromLatin1(name), QColor(value));
    if (QColor(value) == color) colors->setCurrentIndex(colors->count() - 1);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* colorRow = new QFormLayout;
  colorRow->addRow(QStringLiteral("&Color:"), colors);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(fonts);
  layout->addLayout(colorRow);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  font = fonts->currentFont();
  color = colors->currentData().value<QColor>();
  return true;
}

bool RealPrintDialog(QWidget* parent, QPrinter& printer, bool selectionOffered, bool& selection) {
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, selectionOffered);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  if (dialog.exec() != QDialog::Accepted) return false;
  selection = dialog.printRange() == QAbstractPrintDialog::Selection;
  return true;
}

std::optional<std::string> RealSaveDialog(QWidget* parent, const QString& title,
                                          const QString& path, const QString& filter,
                                          const QString& suffix) {
  const QFileInfo proposed(path);
  QFileDialog dialog(parent, title, proposed.path());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filter.split(QStringLiteral(";;")));
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(proposed.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace

TViewerForm::TViewerForm(const TWindowHost& host, const QString& caption,
                         const QStringList& reportNames, int reportFileCount)
    : host_(host), reportNames_(reportNames) {
  setObjectName("ViewerForm");
  setWindowTitle(caption);
  AskPrint = [this](QPrinter& printer, bool offered, bool& selection) {
    return RealPrintDialog(this, printer, offered, selection);
  };
  AskFileName = [this](const QString& title, const QString& fileName, const QString& filter,
                       const QString& suffix) {
    return RealSaveDialog(this, title, fileName, filter, suffix);
  };
  AskFont = [this](QFont& font, QColor& color) { return RealFontDialog(this, font, color); };
  PrinterInstalled = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };

  for (int i = 0; i < reportFileCount; ++i) reportFiles_.push_back(NewTempFileName(0));

  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName("ViewerToolBar");
  caption_ = new QLabel(caption, toolBar_);
  caption_->setObjectName("ViewerCaption");
  QFont bold = caption_->font();
  bold.setBold(true);
  caption_->setFont(bold);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName("ViewerText");
  text_->setReadOnly(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(DisplayFont());
  connect(text_, &QPlainTextEdit::cursorPositionChanged, this, [this] { ShowCaret(); });
  connect(text_, &QPlainTextEdit::selectionChanged, this, [this] { UpdateEditItems(); });

  BuildMenus(reportNames);
  toolBar_->addAction(printAction_);
  toolBar_->addAction(Action("Close1"));
  toolBar_->addSeparator();
  toolBar_->addWidget(caption_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  layout->addWidget(text_, 1);
  UpdateEditItems();
}

TViewerForm::~TViewerForm() {
  for (const std::string& file : reportFiles_) RemoveFile(file, LogSettings().DebugEnabled);
}

void TViewerForm::BuildMenus(const QStringList& reportNames) {
  auto add = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this,
            [this, slot, name] { Guarded(name, "Viewer", [this, slot] { (this->*slot)(); }); });
    return action;
  };
  auto menu = [this](const QString& title, int context) {
    auto* m = new QMenu(title, this);
    m->setProperty(kHelpContextProperty, context);
    m->menuAction()->setProperty(kHelpContextProperty, context);
    return m;
  };
  fileMenu_ = menu(QStringLiteral("&File"), kFileContext);
  add(fileMenu_, "SaveAs1", QStringLiteral("&Save As..."), &TViewerForm::SaveAs);
  fileMenu_->addSeparator();
  QAction* pageSetup = fileMenu_->addAction(QStringLiteral("Page Set&up..."));
  pageSetup->setObjectName("PageSetup1");
  connect(pageSetup, &QAction::triggered, this, [this] { host_.PageSetup().exec(); });
  QAction* printSetup = fileMenu_->addAction(QStringLiteral("P&rint Setup..."));
  printSetup->setObjectName("PrintSetup1");
  connect(printSetup, &QAction::triggered, this, [this] { host_.PrintSetup(); });
  printAction_ = add(fileMenu_, "Print1", QStringLiteral("&Print..."), &TViewerForm::Print);
  printAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  printAction_->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                         style()->standardIcon(QStyle::SP_FileDialogContentsView)));
  SetHint(printAction_, "Print|Print report");
  exportAction_ =
      add(fileMenu_, "ExportPdf1", QStringLiteral("Export PDF..."), &TViewerForm::ExportPdf);
  exportAction_->setStatusTip(QStringLiteral("Save the report as a PDF file"));
  fileMenu_->addSeparator();
  QAction* closeAction = fileMenu_->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                              QStringLiteral("&Close"));
  closeAction->setObjectName("Close1");
  SetHint(closeAction, "Close|Close report");
  connect(closeAction, &QAction::triggered, this, [this] {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
      frame->close();
    else
      close();
  });
  // The export writes the pages printing would: both need a line.
  connect(fileMenu_, &QMenu::aboutToShow, this, [this] {
    printAction_->setEnabled(LineCount() > 0);
    exportAction_->setEnabled(LineCount() > 0);
  });

  editMenu_ = menu(QStringLiteral("&Edit"), kEditContext);
  copyAction_ = add(editMenu_, "Copy1", QStringLiteral("&Copy"), &TViewerForm::Copy);
  copyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  selectAllAction_ =
      add(editMenu_, "SelectAll1", QStringLiteral("Select &All"), &TViewerForm::SelectAll);
  selectAllAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(editMenu_, &QMenu::aboutToShow, this, [this] { UpdateEditItems(); });

  viewMenu_ = menu(QStringLiteral("&View"), kViewContext);
  for (int i = 0; i < reportNames.size(); ++i) {
    QAction* item = viewMenu_->addAction(reportNames[i]);
    item->setObjectName(QStringLiteral("Report%1").arg(i));
    item->setCheckable(true);
    item->setData(i);
    item->setProperty(kHelpContextProperty, kViewContext);
    connect(item, &QAction::triggered, this,
            [this, i] { Guarded("ViewReportClick", "Viewer", [this, i] { SelectReport(i); }); });
    reportActions_.push_back(item);
  }
  viewMenu_->menuAction()->setVisible(!reportNames.isEmpty());
  connect(viewMenu_, &QMenu::aboutToShow, this, [this] {
    for (QAction* item : reportActions_) item->setEnabled(!item->isChecked());
  });

  optionsMenu_ = menu(QStringLiteral("&Options"), kOptionsContext);
  add(optionsMenu_, "Font1", QStringLiteral("&Font..."), &TViewerForm::ChooseFont);
  // The shortcuts act in the viewer that has the focus, never in another one behind it.
  for (QAction* action : {printAction_, copyAction_, selectAllAction_})
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addActions({printAction_, copyAction_, selectAllAction_});
}

QAction* TViewerForm::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName);
}

void TViewerForm::SelectReport(std::optional<int> index) {
  const int i = index.value_or(0);
  if (i < 0 || i >= static_cast<int>(reportFiles_.size())) return;
  const std::string& file = reportFiles_[static_cast<std::size_t>(i)];
  if (index && shown_ == file) {
    // A checkable item unchecks itself when chosen; the report shown keeps its mark.
    if (i < reportActions_.size()) reportActions_[i]->setChecked(true);
    return;
  }
  for (int k = 0; k < reportActions_.size(); ++k) reportActions_[k]->setChecked(k == i);
  LoadFile(file);
}

void TViewerForm::ShowFile(const std::string& path) { LoadFile(path); }

void TViewerForm::LoadFile(const std::string& path) {
  lines_ = ReadTextLines(path);
  QStringList text;
  text.reserve(static_cast<qsizetype>(lines_.size()));
  for (const std::string& line : lines_) text.push_back(Q(line));
  text_->setPlainText(text.join(QLatin1Char('\n')));
  shown_ = path;
  text_->moveCursor(QTextCursor::Start);
  UpdateEditItems();
  ShowCaret();
}

void TViewerForm::UpdateEditItems() {
  printAction_->setEnabled(LineCount() > 0);
  exportAction_->setEnabled(LineCount() > 0);
  selectAllAction_->setEnabled(!text_->document()->isEmpty());
  copyAction_->setEnabled(text_->textCursor().hasSelection());
}

void TViewerForm::ShowCaret() {
  const QTextCursor cursor = text_->textCursor();
  host_.SetResourceText(
      QStringLiteral("%1:%2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
}

void TViewerForm::SetTextFont(const QFont& font, const QColor& color) {
  text_->setFont(font);
  color_ = color;
  QPalette palette = text_->palette();
  palette.setColor(QPalette::Text, color);
  text_->setPalette(palette);
}

void TViewerForm::ChooseFont() {
  QFont font = text_->font();
  QColor color = color_;
  if (AskFont(font, color)) SetTextFont(font, color);
}

void TViewerForm::SetDocumentNames(const QString& structureName, const QStringList& pageNames) {
  structureName_ = structureName;
  pageNames_ = pageNames;
}

std::string TViewerForm::ProposedName(std::string_view extension) const {
  QString page = windowTitle().trimmed();  // " Message Log "
  for (std::size_t i = 0; i < reportFiles_.size(); ++i)
    if (reportFiles_[i] == shown_ && static_cast<qsizetype>(i) < pageNames_.size())
      page = pageNames_[static_cast<qsizetype>(i)];
  return ProposedFileName(host_.Program->ProjectFileName, structureName_.toStdString(),
                          page.toStdString(), extension);
}

std::optional<std::string> TViewerForm::AskSaveName(TFileKind kind, const QString& title,
                                                    const QString& filter, const QString& suffix) {
  const std::filesystem::path proposed =
      std::filesystem::path(host_.DialogFolder(kind)) / ProposedName(suffix.toStdString());
  auto name = AskFileName(title, Q(proposed.string()), filter, suffix);
  if (name) host_.FolderChosen(kind, *name);
  return name;
}

void TViewerForm::SaveAs() {
  if (shown_.empty()) return;
  const auto name = AskSaveName(TFileKind::Text, QStringLiteral("Save As"),
                                QStringLiteral("Text Files (*.TXT *.txt);;All Files (*)"),
                                QStringLiteral("TXT"));
  if (!name) return;
  // The copy replaces the file whole or not at all, and a failure is shown: the plain
  // file copy only logs it, and a report believed saved would be lost.
  try {
    std::ifstream in(shown_, std::ios::binary);
    if (!in) throw ZvrError("Unable to read file(" + shown_ + ")");
    const std::string text(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) throw ZvrError("Unable to read file(" + shown_ + ")");
    WriteFileAtomically(*name, text);
  } catch (const std::exception& error) {
    ReportError(error, TMsgType::Error, "SaveAs1Click", "Save As", true);
  }
}

void TViewerForm::Print() {
  if (printing_ || LineCount() == 0) return;
  if (!PrinterInstalled()) {
    const auto answer =
        Dialogs().Question
            ? Dialogs().Question(this, QStringLiteral("ZVR"),
                                 QStringLiteral("No printer is installed: the report can be "
                                                "exported as a PDF file instead. Export it now?"),
                                 QMessageBox::Yes | QMessageBox::No)
            : QMessageBox::No;
    if (answer == QMessageBox::Yes) ExportPdf();
    return;
  }
  QPrinter& printer = *host_.Printer;
  const QTextCursor cursor = text_->textCursor();
  bool selection = false;
  if (!AskPrint(printer, cursor.hasSelection(), selection)) return;
  std::vector<std::string> lines = lines_;
  if (selection && cursor.hasSelection()) {
    const QTextDocument& document = *text_->document();
    const QTextBlock start = document.findBlock(cursor.selectionStart());
    const QTextBlock end = document.findBlock(cursor.selectionEnd());
    TTextSelection range;
    range.StartLine = static_cast<std::size_t>(start.blockNumber());
    range.StartColumn = static_cast<std::size_t>(cursor.selectionStart() - start.position());
    range.EndLine = static_cast<std::size_t>(end.blockNumber());
    range.EndColumn = static_cast<std::size_t>(cursor.selectionEnd() - end.position());
    lines = SelectedLines(lines_, range);
  }
  TTextPrintJob job = PrintJob();
  if (!FitToPage(printer, lines, job)) return;
  PrintLines(printer, lines, job,
             printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName());
}

void TViewerForm::ExportPdf() {
  if (printing_ || LineCount() == 0) return;
  const auto name = AskSaveName(TFileKind::Pdf, QStringLiteral("Export PDF"),
                                QStringLiteral("PDF Files (*.pdf *.PDF);;All Files (*)"),
                                QStringLiteral("pdf"));
  if (!name) return;
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(Q(*name));
  pdf.setPageLayout(host_.Printer->pageLayout());
  TTextPrintJob job = PrintJob();
  if (!FitToPage(pdf, lines_, job)) return;
  PrintLines(pdf, lines_, job, Q(*name));
}

TTextPrintJob TViewerForm::PrintJob() const {
  TTextPrintJob job;
  job.Font = text_->font();
  // A font sized in pixels would print in the printer's far smaller pixels: it prints
  // at the size in points it has on the screen.
  if (job.Font.pointSizeF() <= 0) job.Font.setPointSizeF(QFontInfo(text_->font()).pointSizeF());
  job.Color = color_;
  job.TopMarginLines = host_.PageSetup().Margins().Top;
  job.LeftMarginSpaces = host_.PageSetup().Margins().Left;
  return job;
}

bool TViewerForm::FitToPage(const QPrinter& printer, const std::vector<std::string>& lines,
                            TTextPrintJob& job) {
  const TPrintedWidth width = MeasurePrintedLines(printer, lines, job);
  if (width.Fits()) return true;
  const double fitting = FittingPointSize(printer, lines, job);
  TTextPrintJob scaled = job;
  scaled.Font.setPointSizeF(fitting);
  const bool fits = MeasurePrintedLines(printer, lines, scaled).Fits();
  const QString points = QString::number(job.Font.pointSizeF());
  const QString smaller = QString::number(fitting);
  QString text = QStringLiteral("At %1 points the widest line (%2 characters with the left margin) "
                                "is wider than the page and is cut off at the right edge.\n")
                     .arg(points)
                     .arg(width.WidestCharacters);
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  if (fitting >= job.Font.pointSizeF()) {
    text += QStringLiteral("There is no smaller size to offer.\nChoose Yes to print at %1 points "
                           "with the long lines cut off, or Cancel to print nothing.")
                .arg(points);
    buttons = QMessageBox::Yes | QMessageBox::Cancel;
  } else {
    text += fits ? QStringLiteral("Print at %1 points, so that every line fits?").arg(smaller)
                 : QStringLiteral("Even at %1 points some lines are cut off. Print at %1 points?")
                       .arg(smaller);
    text += QStringLiteral("\nChoose Yes to print at %1 points, No to print at %2 points with "
                           "the long lines cut off, or Cancel to print nothing.")
                .arg(smaller, points);
  }
  const auto answer = Dialogs().Question
                          ? Dialogs().Question(this, QStringLiteral("ZVR"), text, buttons)
                          : QMessageBox::Cancel;
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) job = scaled;
  return true;
}

void TViewerForm::PrintLines(QPrinter& printer, const std::vector<std::string>& lines,
                             TTextPrintJob job, const QString& deviceName) {
  bool& cancel = host_.Cancel();
  printing_ = true;
  cancel = false;
  host_.SetBusy(true);
  job.PageStarted = [this, deviceName](int page) {
    host_.SetStatusLine(QStringLiteral("Printing page %1 to %2").arg(page).arg(deviceName));
  };
  job.StopRequested = [&cancel] {
    QApplication::processEvents();
    return cancel;
  };
  try {
    PrintTextLines(printer, lines, job);
  } catch (const std::exception& error) {
    ReportError(error, TMsgType::Error, "PrintReport", "Print", true);
  }
  printing_ = false;
  cancel = false;
  host_.SetStatusLine(QString());
  host_.SetBusy(false);
  if (closeAfterPrint_) QTimer::singleShot(0, this, [this] { Action("Close1")->trigger(); });
}

void TViewerForm::closeEvent(QCloseEvent* event) {
  if (!printing_) {
    event->accept();
    return;
  }
  event->ignore();
  const auto answer =
      Dialogs().Question
          ? Dialogs().Question(this, QStringLiteral("ZVR"),
                               QStringLiteral("The report is being printed.\n"
                                              "Do you want to cancel the print job?"),
                               QMessageBox::Yes | QMessageBox::No)
          : QMessageBox::No;
  closeAfterPrint_ = answer == QMessageBox::Yes;
  host_.Cancel() = closeAfterPrint_;
}

TViewerForm* OpenReportViewer(const TWindowHost& host, const QString& caption,
                              const QStringList& reportNames) {
  TViewerForm* viewer = nullptr;
  try {
    const int files = reportNames.isEmpty() ? 1 : static_cast<int>(reportNames.size());
    viewer = new TViewerForm(host, caption, reportNames, files);
    host.TakeOver(*viewer, viewer->Menus(), {});
  } catch (const std::exception& error) {
    delete viewer;
    ReportError(error, TMsgType::Error, "CreateReport", "Viewer", true);
    return nullptr;
  }
  return viewer;
}

TViewerForm* OpenLogViewer(const TWindowHost& host, const QString& caption) {
  TViewerForm* viewer = nullptr;
  try {
    viewer = new TViewerForm(host, caption, {}, 0);
    host.TakeOver(*viewer, viewer->Menus(), {});
  } catch (const std::exception& error) {
    delete viewer;
    ReportError(error, TMsgType::Error, "CreateViewer", "Viewer", true);
    return nullptr;
  }
  return viewer;
}

}  // namespace zvr
