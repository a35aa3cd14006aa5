// The report and log viewer in the running program: the Report and Log File commands,
// the take-over of the main window, the reports and their menu, selection and copying,
// printing through QPrinter to PDF (read back with pdftotext), margins, PDF export,
// closing during a print job and the page-setup dialog.
#include <QClipboard>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "files/settings_file.h"
#include "foundation/files.h"
#include "foundation/log.h"
#include "inputs/activation.h"
#include "results/text_lines.h"
#include "support/ui_fixture.h"
#include "viewer/viewer_form.h"
#include "windows/channel_form.h"

using namespace zvr;
using zvr::test::ReadAll;
using zvr::test::TUiFixture;
namespace fs = std::filesystem;

namespace {

constexpr int kRatingPage = 2;

TChannelForm& Trap(THydraulicsForm& main) {
  return *static_cast<TChannelForm*>(main.Form(TStructureKind::Trapezoidal));
}

TViewerForm* Viewer(THydraulicsForm& main) {
  return qobject_cast<TViewerForm*>(main.TakenOverBy());
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool InMenuBar(THydraulicsForm& main, QMenu& menu) {
  return main.menuBar()->actions().contains(menu.menuAction()) && menu.menuAction()->isVisible();
}

// Lines "L001 ABCDEFGHIJ KLMNOP" to "Lnnn ...", numbered from 1.
std::string NumberedText(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "L%03d ABCDEFGHIJ KLMNOP\r\n", i);
    text += line;
  }
  return text;
}

// Lines of 80 columns, "L001 ABCDEFGHIJ ... 012345678", numbered from 1.
std::string ColumnsText(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "L%03d", i);
    text += number;
    for (int k = 0; k < 6; ++k) text += " ABCDEFGHIJ";
    text += " 012345678\r\n";
  }
  return text;
}

// Where pdftotext finds each word: page, left edge, top edge, right edge, in points.
struct TWord {
  int page;
  double x, y;
  QString text;
  double right;
};

std::vector<TWord> PdfWords(const std::string& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-bbox"), QString::fromStdString(pdf), QStringLiteral("-")});
  p.waitForFinished(60000);
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  std::vector<TWord> words;
  int page = 0;
  static const QRegularExpression token(QString::fromLatin1(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)"[^>]*>([^<]*)</word>)re"));
  auto it = token.globalMatch(html);
  while (it.hasNext()) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      ++page;
      continue;
    }
    words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(4),
                     m.captured(3).toDouble()});
  }
  return words;
}

// Whether the characters " " to "~" all advance by one width in font, as measured.
bool OneAdvanceWidth(const QFont& font) {
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(QLatin1Char(' '));
  for (char c = '!'; c <= '~'; ++c)
    if (std::abs(metrics.horizontalAdvance(QLatin1Char(c)) - width) > 0.01) return false;
  return width > 0;
}

int PdfPageCount(const std::string& pdf) {
  int pages = 0;
  for (const TWord& w : PdfWords(pdf)) pages = std::max(pages, w.page);
  return pages;
}

const TWord* Find(const std::vector<TWord>& words, const QString& text) {
  for (const TWord& w : words)
    if (w.text == text) return &w;
  return nullptr;
}

QString PdfText(const std::string& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Prints through the print dialog's place: the shared printer writes a PDF file.
void PrintToPdf(TViewerForm& viewer, const std::string& pdf, bool selection = false,
                bool* offered = nullptr) {
  viewer.PrinterInstalled = [] { return true; };
  viewer.AskPrint = [pdf, selection, offered](QPrinter& printer, bool selectionOffered,
                                              bool& chosen) {
    if (offered != nullptr) *offered = selectionOffered;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    chosen = selection;
    return true;
  };
  viewer.Print();
}

// Types the margins into the page-setup dialog and closes it with OK or Cancel.
void SetMargins(TPageSetup& dialog, const QString& top, const QString& left, bool ok = true) {
  QTimer::singleShot(0, &dialog, [&dialog, top, left, ok] {
    for (auto [field, text] : {std::pair{&dialog.TopMargin(), top}, {&dialog.LeftMargin(), left}}) {
      field->Edit()->selectAll();
      QTest::keyClick(field->Edit(), Qt::Key_Backspace);
      QTest::keyClicks(field->Edit(), text);
    }
    (ok ? dialog.OkButton() : dialog.CancelButton()).click();
  });
  dialog.exec();
}

}  // namespace

class ViewerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { qputenv("SOURCE_DATE_EPOCH", "1766361600"); }

  // A channel's report: four pages in the View menu, the current one shown, the same
  // bytes as zvr-cli; the structure window takes its page's results back and is current
  // again when the viewer closes, which deletes the report files.
  void channelReport() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TChannelForm& trap = Trap(main);
    trap.TabSet().setCurrentIndex(kRatingPage);
    QCOMPARE(trap.CurrentPage(), kRatingPage);
    main.Action("ReportButton")->trigger();

    TViewerForm* viewer = Viewer(main);
    QVERIFY(viewer != nullptr);
    QCOMPARE(viewer->Caption().text(), QStringLiteral(" Report "));
    QCOMPARE(main.Status().ResourceShown(), QStringLiteral("1:1"));  // the caret read-out
    QStringList tabs;
    for (int i = 0; i < trap.TabSet().count(); ++i) tabs << trap.TabSet().tabText(i);
    QCOMPARE(tabs.size(), 4);
    QCOMPARE(viewer->ReportNames(), tabs);
    for (int i = 0; i < 4; ++i)
      QCOMPARE(viewer->Action(QStringLiteral("Report%1").arg(i))->text(), tabs[i]);
    QCOMPARE(viewer->ShownFile(), viewer->ReportFiles()[kRatingPage]);
    QVERIFY(viewer->Action("Report2")->isChecked());
    QCOMPARE(viewer->Text().toPlainText().toStdString() + "\n", [&] {
      std::string text;
      for (const auto& line : ReadTextLines(viewer->ReportFiles()[kRatingPage]))
        text += line + "\n";
      return text;
    }());

    // The record holds the rating curve's results, not the profile written last.
    TStructure expected;
    InitStructureFields(expected, TStructureKind::Trapezoidal);
    ComputeStructurePage(expected, TStructureKind::Trapezoidal, kRatingPage);
    for (std::size_t c = 1; c <= kTableColumns; ++c)
      for (std::size_t r = 1; r <= kTableRows; ++r)
        QCOMPARE(main.Structure().Table[c][r], expected.Table[c][r]);

    // The take-over: no structure current, Structures, Options and toolbar hidden, the
    // viewer's menus in the bar, the resource timer stopped.
    QVERIFY(!main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
    QVERIFY(main.ActiveForm() == nullptr);
    QVERIFY(!main.StructuresMenu().menuAction()->isVisible());
    QVERIFY(!main.OptionsMenu().menuAction()->isVisible());
    QVERIFY(!main.findChild<QToolBar*>("ToolBar")->isVisible());
    QVERIFY(InMenuBar(main, viewer->FileMenu()));
    QVERIFY(InMenuBar(main, viewer->EditMenu()));
    QVERIFY(InMenuBar(main, viewer->ViewMenu()));
    QVERIFY(!main.FileMenu().menuAction()->isVisible());  // the viewer's "&File" stands there
    QVERIFY(!main.Status().TimerActive());
    QCOMPARE(viewer->FileMenu().property(kHelpContextProperty).toInt(), 10);
    QCOMPARE(viewer->EditMenu().property(kHelpContextProperty).toInt(), 60);
    QCOMPARE(viewer->ViewMenu().property(kHelpContextProperty).toInt(), 30);
    QCOMPARE(viewer->Action("Report0")->property(kHelpContextProperty).toInt(), 30);

    // zvr-cli shows the same bytes, from the section the deactivation wrote.
    QProcess cli;
    cli.start(QStringLiteral(ZVR_CLI),
              {QStringLiteral("report"), QString::fromStdString(f.Program().WorkingProjectFile),
               QStringLiteral("-s"), QStringLiteral("trapezoidal"), QStringLiteral("--page"),
               QStringLiteral("all")});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    std::string reports;
    for (const std::string& file : viewer->ReportFiles()) reports += ReadAll(file);
    QCOMPARE(cli.readAllStandardOutput().toStdString(), reports);

    // The View menu: the report shown is disabled on opening; choosing it changes nothing.
    emit viewer->ViewMenu().aboutToShow();
    QVERIFY(!viewer->Action("Report2")->isEnabled());
    QVERIFY(viewer->Action("Report0")->isEnabled());
    viewer->Action("Report0")->trigger();
    QCOMPARE(viewer->ShownFile(), viewer->ReportFiles()[0]);
    QVERIFY(viewer->Text().toPlainText().contains(QStringLiteral("CRITICAL DEPTH COMPUTATION")));
    viewer->Text().moveCursor(QTextCursor::End);
    viewer->Action("Report0")->trigger();
    QVERIFY(viewer->Action("Report0")->isChecked());
    QVERIFY(!viewer->Action("Report2")->isChecked());
    QVERIFY(viewer->Text().textCursor().atEnd());  // not reloaded

    const std::vector<std::string> files = viewer->ReportFiles();
    QPointer<TViewerForm> alive(viewer);
    viewer->Action("Close1")->trigger();
    QTRY_VERIFY(alive.isNull());
    for (const std::string& file : files) QVERIFY(!fs::exists(file));
    QTRY_VERIFY(main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
    QCOMPARE(main.ActiveForm(), &trap);
    QCOMPARE(trap.CurrentPage(), kRatingPage);
    QVERIFY(main.StructuresMenu().menuAction()->isVisible());
    QVERIFY(main.OptionsMenu().menuAction()->isVisible());
    QVERIFY(main.FileMenu().menuAction()->isVisible());
    QVERIFY(main.findChild<QToolBar*>("ToolBar")->isVisible());
    QVERIFY(main.Status().TimerActive());
    QVERIFY(main.TakenOverBy() == nullptr);
    QVERIFY(f.messages.empty());
  }

  // A culvert's report: one file, no View menu, the bytes of zvr-cli; closing makes the
  // culvert window current again.
  void culvertReport_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("pipe") << int(TStructureKind::Pipe) << "pipe";
    QTest::newRow("box") << int(TStructureKind::Box) << "box";
  }
  void culvertReport() {
    QFETCH(int, kind);
    QFETCH(QString, name);
    const auto culvert = static_cast<TStructureKind>(kind);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.ChangeForm(culvert);
    QCOMPARE(main.ActiveForm(), main.Form(culvert));
    main.Action("Report1")->trigger();
    TViewerForm* viewer = Viewer(main);
    QVERIFY(viewer != nullptr);
    QCOMPARE(viewer->ReportFiles().size(), size_t(1));
    QCOMPARE(main.Status().ResourceShown(), QStringLiteral("1:1"));
    QCOMPARE(viewer->ShownFile(), viewer->ReportFiles()[0]);
    QVERIFY(!InMenuBar(main, viewer->ViewMenu()));
    QVERIFY(InMenuBar(main, main.ViewMenu()));  // the main "&View" stays
    // ... but with no structure window current there is no report to make.
    emit main.ViewMenu().aboutToShow();
    QVERIFY(!main.Action("Report1")->isEnabled());
    QVERIFY(main.Action("LogFile1")->isEnabled());
    QVERIFY(viewer->Text().toPlainText().contains(QStringLiteral("CULVERT")));
    QVERIFY(!main.StructureAction(culvert)->isChecked());
    QProcess cli;
    cli.start(QStringLiteral(ZVR_CLI),
              {QStringLiteral("report"), QString::fromStdString(f.Program().WorkingProjectFile),
               QStringLiteral("-s"), name});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(cli.readAllStandardOutput().toStdString(), ReadAll(viewer->ReportFiles()[0]));
    const std::string file = viewer->ReportFiles()[0];
    QPointer<TViewerForm> alive(viewer);
    viewer->Action("Close1")->trigger();
    QTRY_VERIFY(alive.isNull());
    QVERIFY(!fs::exists(file));
    QTRY_VERIFY(main.StructureAction(culvert)->isChecked());
    QCOMPARE(main.ActiveForm(), main.Form(culvert));
    emit main.ViewMenu().aboutToShow();
    QVERIFY(main.Action("Report1")->isEnabled());
    QVERIFY(f.messages.empty());
  }

  // A viewer that cannot be made is reported; the structure window stays current, since
  // no viewer would ever make it current again.
  void reportViewerNotCreated() {
    TUiFixture f;
    f.ExpectBoxes();
    THydraulicsForm& main = f.StartMain();
    f.Program().AutoSave = false;
    CloseLogFile();
    const fs::path folder = TempFolder();
    fs::remove_all(folder);
    WriteText(folder.string(), "not a folder");  // no temporary file can be made
    main.Action("Report1")->trigger();
    fs::remove(folder);
    fs::create_directory(folder);
    QVERIFY(main.TakenOverBy() == nullptr);
    QCOMPARE(f.messages.size(), size_t(1));
    QVERIFY2(
        f.messages[0].text.startsWith(QStringLiteral("Viewer:Unable to create temporary file")),
        qPrintable(f.messages[0].text));
    QVERIFY(main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
    QVERIFY(main.Status().TimerActive());
    QVERIFY(main.StructuresMenu().menuAction()->isVisible());
  }

  // Ending the program with a report open deletes its files.
  void exitWithReportOpen() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    f.Program().AutoSave = false;
    main.Action("ReportButton")->trigger();
    const std::vector<std::string> files = Viewer(main)->ReportFiles();
    QVERIFY(fs::exists(files[0]));
    QVERIFY(f.CloseMain());
    for (const std::string& file : files) QVERIFY(!fs::exists(file));
  }

  // The log: a snapshot, no View menu, the structure stays current; "&View" stays.
  void logViewer() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.Action("LogFile1")->trigger();
    TViewerForm* viewer = Viewer(main);
    QVERIFY(viewer != nullptr);
    QCOMPARE(viewer->Caption().text(), QStringLiteral(" Message Log "));
    QCOMPARE(main.Status().ResourceShown(), QStringLiteral("1:1"));
    QVERIFY(viewer->ReportFiles().empty());
    QVERIFY(!InMenuBar(main, viewer->ViewMenu()));
    QVERIFY(InMenuBar(main, main.ViewMenu()));
    QVERIFY(!main.StructuresMenu().menuAction()->isVisible());
    QVERIFY(viewer->Text().toPlainText().contains(QStringLiteral("TRAPEZOIDAL CHANNEL ANALYSIS")));
    QVERIFY(main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
    emit main.ViewMenu().aboutToShow();
    QVERIFY(main.Action("Report1")->isEnabled());  // the structure is still current
    const std::string snapshot = viewer->ShownFile();
    QPointer<TViewerForm> alive(viewer);
    viewer->Action("Close1")->trigger();
    QTRY_VERIFY(alive.isNull());
    QVERIFY(fs::exists(snapshot));  // a program temporary file, deleted at exit
    QVERIFY(main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
    QTRY_VERIFY(main.StructuresMenu().menuAction()->isVisible());
    QVERIFY(f.messages.empty());
  }

  // The log opened over a report: closing the log brings the report back, not the
  // structure window, which becomes current again only when the report closes.
  void logOverReport() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.ChangeForm(TStructureKind::Pipe);
    main.Action("Report1")->trigger();
    QPointer<TViewerForm> report(Viewer(main));
    QVERIFY(!report.isNull());
    QTextCursor cursor = report->Text().textCursor();
    cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 5);
    cursor.movePosition(QTextCursor::EndOfLine);
    report->Text().setTextCursor(cursor);
    const QString caret = main.Status().ResourceShown();
    QVERIFY(caret.startsWith(QStringLiteral("6:")) && caret != QStringLiteral("6:1"));
    main.Action("LogFile1")->trigger();
    QPointer<TViewerForm> log(Viewer(main));
    QVERIFY(!log.isNull() && log != report);
    log->Action("Close1")->trigger();
    QTRY_VERIFY(log.isNull());
    QTRY_COMPARE(Viewer(main), report.data());
    QVERIFY(main.ActiveForm() == nullptr);
    QVERIFY(!main.StructuresMenu().menuAction()->isVisible());
    QVERIFY(InMenuBar(main, report->FileMenu()));
    QVERIFY(!main.Status().TimerActive());
    QCOMPARE(main.Status().ResourceShown(), caret);  // its own caret again
    const std::string file = report->ReportFiles()[0];
    report->Action("Close1")->trigger();
    QTRY_VERIFY(report.isNull());
    QVERIFY(!fs::exists(file));
    QTRY_COMPARE(main.ActiveForm(), main.Form(TStructureKind::Pipe));
    QVERIFY(main.StructuresMenu().menuAction()->isVisible());
    QVERIFY(main.Status().TimerActive());
    QVERIFY(f.messages.empty());
  }

  // In debug mode with the log on, a report file that cannot be deleted is logged.
  void failedDeletionLogged() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.Action("ReportButton")->trigger();
    TViewerForm* viewer = Viewer(main);
    const std::string gone = viewer->ReportFiles()[1];
    fs::remove(gone);
    LogSettings().DebugEnabled = true;
    LogSettings().LogEnabled = true;
    QPointer<TViewerForm> alive(viewer);
    viewer->Action("Close1")->trigger();
    QTRY_VERIFY(alive.isNull());
    LogSettings().DebugEnabled = false;
    const std::string log = ReadAll(main.TempFiles()[TTempFile::MessageLog]);
    QVERIFY(log.find("  Warning: Unable to delete file(" + gone + ")") != std::string::npos);
    QCOMPARE(log.find("Unable to delete file("), log.rfind("Unable to delete file("));  // only it
  }

  // Copy and Select All follow the selection; Print needs a line; the caret read-out.
  void editingAndCaret() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.Action("LogFile1")->trigger();
    TViewerForm& viewer = *Viewer(main);
    int printDialogs = 0;
    viewer.PrinterInstalled = [] { return true; };
    viewer.AskPrint = [&](QPrinter&, bool, bool&) { return ++printDialogs, false; };
    viewer.Text().setFocus();
    QTest::keyClick(&viewer.Text(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(printDialogs, 1);
    emit viewer.EditMenu().aboutToShow();
    QVERIFY(!viewer.Action("Copy1")->isEnabled());
    QVERIFY(viewer.Action("SelectAll1")->isEnabled());
    QTextCursor cursor = viewer.Text().textCursor();
    cursor.setPosition(viewer.Text().document()->findBlockByNumber(2).position() + 4);
    viewer.Text().setTextCursor(cursor);
    QCOMPARE(main.Status().ResourceShown(), QStringLiteral("3:5"));
    viewer.Action("SelectAll1")->trigger();
    emit viewer.EditMenu().aboutToShow();
    QVERIFY(viewer.Action("Copy1")->isEnabled());
    viewer.Action("Copy1")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), viewer.Text().toPlainText());

    WriteText(f.Path("empty.txt"), "");
    viewer.ShowFile(f.Path("empty.txt"));
    emit viewer.FileMenu().aboutToShow();
    QVERIFY(!viewer.Action("Print1")->isEnabled());
    QVERIFY(!viewer.Action("ExportPdf1")->isEnabled());  // it writes what printing would
    emit viewer.EditMenu().aboutToShow();
    QVERIFY(!viewer.Action("SelectAll1")->isEnabled());
    WriteText(f.Path("one.txt"), "x");
    viewer.ShowFile(f.Path("one.txt"));
    emit viewer.FileMenu().aboutToShow();
    QVERIFY(viewer.Action("Print1")->isEnabled());
    QVERIFY(viewer.Action("ExportPdf1")->isEnabled());
  }

  // Top margins of 0 and 50: blank lines before the first line of every page, the left
  // margin in spaces before every line.
  void printedMargins_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::newRow("no margins") << 0 << 0;
    QTest::newRow("50 lines, 5 spaces") << 50 << 5;
  }
  void printedMargins() {
    QFETCH(int, top);
    QFETCH(int, left);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.Action("LogFile1")->trigger();
    TViewerForm& viewer = *Viewer(main);
    constexpr int kLines = 200;
    WriteText(f.Path("lines.txt"), NumberedText(kLines));
    viewer.ShowFile(f.Path("lines.txt"));

    SetMargins(main.PageSetup(), QStringLiteral("0"), QStringLiteral("0"));
    PrintToPdf(viewer, f.Path("plain.pdf"));
    const auto plain = PdfWords(f.Path("plain.pdf"));
    const TWord* first = Find(plain, QStringLiteral("L001"));
    const TWord* second = Find(plain, QStringLiteral("L002"));
    QVERIFY(first != nullptr && second != nullptr);
    const double lineHeight = second->y - first->y;
    const double charWidth = (Find(plain, QStringLiteral("ABCDEFGHIJ"))->x - first->x) / 5;
    // pdftotext measures in points: 9-point text on lines of about 10.5 points, as on the
    // screen, not scaled again by the printer's resolution.
    QVERIFY2(lineHeight > 9 && lineHeight < 13, qPrintable(QString::number(lineHeight)));
    QVERIFY2(charWidth > 4.5 && charWidth < 6.5, qPrintable(QString::number(charWidth)));
    int perPage = 0;  // lines on a page without margin
    for (const TWord& w : plain)
      if (w.page == 1 && w.text.startsWith(QLatin1Char('L'))) ++perPage;
    QVERIFY(perPage > 51 && perPage < kLines);

    SetMargins(main.PageSetup(), QString::number(top), QString::number(left));
    PrintToPdf(viewer, f.Path("margins.pdf"));
    const auto words = PdfWords(f.Path("margins.pdf"));
    const int textPerPage = perPage - top;
    QCOMPARE(PdfPageCount(f.Path("margins.pdf")), (kLines + textPerPage - 1) / textPerPage);
    const TWord* w1 = Find(words, QStringLiteral("L001"));
    QCOMPARE(std::lround((w1->y - first->y) / lineHeight), long(top));
    QCOMPARE(std::lround((w1->x - first->x) / charWidth), long(left));
    // Every page starts the same way: the top margin, then the line that no longer
    // fitted on the page before, then the next.
    for (int page = 2; page <= PdfPageCount(f.Path("margins.pdf")); ++page) {
      const int startLine = (page - 1) * textPerPage + 1;
      const TWord* start = Find(words, QStringLiteral("L%1").arg(startLine, 3, 10, QLatin1Char('0')));
      QVERIFY(start != nullptr);
      QCOMPARE(start->page, page);
      QCOMPARE(std::lround((start->y - first->y) / lineHeight), long(top));
      if (startLine < kLines) {
        const TWord* next =
            Find(words, QStringLiteral("L%1").arg(startLine + 1, 3, 10, QLatin1Char('0')));
        QCOMPARE(std::lround((next->y - start->y) / lineHeight), 1L);
      }
    }
    QCOMPARE(main.Status().BusyCount, 0);
    QVERIFY(main.Status().StatusLine().isEmpty());
    QVERIFY(f.messages.empty());
  }

  // A top margin taller than the page less one line gives way: every page still
  // prints a line, the margin filling the rest above it.
  void topMarginLeavesALinePerPage() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.Action("LogFile1")->trigger();
    TViewerForm& viewer = *Viewer(main);
    constexpr int kLines = 6;
    WriteText(f.Path("lines.txt"), NumberedText(kLines));
    viewer.ShowFile(f.Path("lines.txt"));
    QFont big = viewer.TextFont();
    big.setPointSize(30);  // at most 28 lines of 30 points on any paper up to Legal
    viewer.SetTextFont(big, Qt::black);
    SetMargins(main.PageSetup(), QStringLiteral("50"), QStringLiteral("0"));
    PrintToPdf(viewer, f.Path("tall.pdf"));
    QVERIFY(f.questions.empty());  // the short lines fit at 30 points
    const auto words = PdfWords(f.Path("tall.pdf"));
    QCOMPARE(PdfPageCount(f.Path("tall.pdf")), kLines);
    double y = -1;
    for (int i = 1; i <= kLines; ++i) {
      const TWord* w = Find(words, QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')));
      QVERIFY(w != nullptr);
      QCOMPARE(w->page, i);
      if (y < 0) y = w->y;
      QCOMPARE(w->y, y);  // the same place on every page
    }
    const QRectF printable = main.Printer().pageLayout().paintRect(QPageLayout::Point);
    QVERIFY(y > printable.top() + printable.height() / 2);  // below the margin's lines
    QVERIFY(f.messages.empty());
  }

  // A font sized in pixels prints at its size on the screen, not in printer pixels.
  void pixelSizedFontPrintsAtItsScreenSize() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.Action("LogFile1")->trigger();
    TViewerForm& viewer = *Viewer(main);
    WriteText(f.Path("lines.txt"), NumberedText(3));
    viewer.ShowFile(f.Path("lines.txt"));
    QFont pixels = viewer.TextFont();
    pixels.setPixelSize(24);
    viewer.SetTextFont(pixels, Qt::black);
    const double points = QFontInfo(viewer.TextFont()).pointSizeF();
    SetMargins(main.PageSetup(), QStringLiteral("0"), QStringLiteral("0"));
    PrintToPdf(viewer, f.Path("pixels.pdf"));
    const auto words = PdfWords(f.Path("pixels.pdf"));
    const TWord* first = Find(words, QStringLiteral("L001"));
    const TWord* second = Find(words, QStringLiteral("L002"));
    QVERIFY(first != nullptr && second != nullptr);
    const double lineHeight = second->y - first->y;
    // Lines about 1.2 times the size apart, as at 9 points above.
    QVERIFY2(lineHeight > points && lineHeight < 1.5 * points,
             qPrintable(QStringLiteral("%1 for %2 points").arg(lineHeight).arg(points)));
  }

  // A selection from the middle of a line prints each character in its column; the
  // print dialog offers the selection only when there is one.
  void printedSelection() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.Action("LogFile1")->trigger();
    TViewerForm& viewer = *Viewer(main);
    WriteText(f.Path("lines.txt"), NumberedText(10));
    viewer.ShowFile(f.Path("lines.txt"));
    SetMargins(main.PageSetup(), QStringLiteral("0"), QStringLiteral("3"));
    bool offered = true;
    PrintToPdf(viewer, f.Path("all.pdf"), false, &offered);
    QVERIFY(!offered);
    const auto all = PdfWords(f.Path("all.pdf"));

    QTextCursor cursor = viewer.Text().textCursor();
    const QTextDocument& doc = *viewer.Text().document();
    cursor.setPosition(doc.findBlockByNumber(2).position() + 7);  // "L003 AB|CDEFGHIJ"
    cursor.setPosition(doc.findBlockByNumber(4).position() + 9, QTextCursor::KeepAnchor);
    viewer.Text().setTextCursor(cursor);
    PrintToPdf(viewer, f.Path("selection.pdf"), true, &offered);
    QVERIFY(offered);
    const auto selected = PdfWords(f.Path("selection.pdf"));
    QStringList texts;
    for (const TWord& w : selected) texts << w.text;
    QCOMPARE(texts,
             (QStringList{"CDEFGHIJ", "KLMNOP", "L004", "ABCDEFGHIJ", "KLMNOP", "L005", "ABCD"}));
    const double charWidth = (Find(all, "ABCDEFGHIJ")->x - Find(all, "L001")->x) / 5;
    QCOMPARE(std::lround((Find(selected, "CDEFGHIJ")->x - Find(all, "ABCDEFGHIJ")->x) / charWidth),
             2L);
    QCOMPARE(std::lround(Find(selected, "L004")->x - Find(all, "L001")->x), 0L);
    QCOMPARE(std::lround(Find(selected, "CDEFGHIJ")->y - Find(all, "L001")->y), 0L);
  }

  // A font too large for 80 columns: before printing, the size at which every line fits
  // is offered. Yes prints at it, every line inside the printable width and every page
  // starting at the top margin; No prints at the size chosen; Cancel prints nothing.
  void largeFontFitsThePage_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes: scaled down") << int(QMessageBox::Yes);
    QTest::newRow("No: as chosen") << int(QMessageBox::No);
    QTest::newRow("Cancel") << int(QMessageBox::Cancel);
  }
  void largeFontFitsThePage() {
    QFETCH(int, answer);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.Action("ReportButton")->trigger();
    TViewerForm& viewer = *Viewer(main);
    constexpr int kLines = 150;
    WriteText(viewer.ReportFiles()[0], ColumnsText(kLines));
    viewer.ShowFile(viewer.ReportFiles()[0]);
    QFont big = viewer.TextFont();
    big.setPointSize(20);  // 85 characters with the margin, wider than any sheet of paper
    viewer.SetTextFont(big, Qt::black);
    f.answers.push_back(static_cast<QMessageBox::StandardButton>(answer));
    const std::string pdf = f.Path("big.pdf");
    PrintToPdf(viewer, pdf);
    QCOMPARE(f.questions.size(), size_t(1));
    QVERIFY2(f.questions[0].startsWith(QStringLiteral(
                 "At 20 points the widest line (85 characters with the left margin) is wider "
                 "than the page and is cut off at the right edge.")),
             qPrintable(f.questions[0]));
    // Each button says what it does; "No prints at 20 points" once read as "nothing
    // prints", and Cancel went unexplained.
    static const QRegularExpression choices(QStringLiteral(
        "\\nPrint at ([\\d.]+) points, so that every line fits\\?\\nChoose Yes to print at \\1 "
        "points, No to print at 20 points with the long lines cut off, or Cancel to print "
        "nothing\\.$"));
    QVERIFY2(choices.match(f.questions[0]).hasMatch(), qPrintable(f.questions[0]));
    QCOMPARE(main.Status().BusyCount, 0);
    if (answer == QMessageBox::Cancel) {
      QVERIFY(!fs::exists(pdf));
      return;
    }
    const auto words = PdfWords(pdf);
    const QRectF printable = main.Printer().pageLayout().paintRect(QPageLayout::Point);
    const TWord* first = Find(words, QStringLiteral("L001"));
    const TWord* second = Find(words, QStringLiteral("L002"));
    QVERIFY(first != nullptr && second != nullptr);
    const double lineHeight = second->y - first->y;
    int lastWords = 0;
    double right = 0;
    for (const TWord& w : words) {
      right = std::max(right, w.right);
      if (w.text == QStringLiteral("012345678")) ++lastWords;
    }
    if (answer == QMessageBox::No) {
      QVERIFY2(lineHeight > 20, qPrintable(QString::number(lineHeight)));
      QVERIFY(lastWords < kLines || right > printable.right());  // cut off at the edge
      return;
    }
    QVERIFY2(lineHeight < 20, qPrintable(QString::number(lineHeight)));
    QCOMPARE(lastWords, kLines);  // the last column of every line is on the paper ...
    QVERIFY2(right <= printable.right() + 0.5,  // ... inside the printable width
             qPrintable(QStringLiteral("%1 > %2").arg(right).arg(printable.right())));
    // Every page starts with the top margin of 5 lines, as the first does.
    const int pages = PdfPageCount(pdf);
    QVERIFY(pages > 1);
    for (int page = 1; page <= pages; ++page) {
      const auto top = std::find_if(words.begin(), words.end(),
                                    [page](const TWord& w) { return w.page == page; });
      QVERIFY(top != words.end());
      QCOMPARE(std::lround((top->y - printable.top()) / lineHeight), 5L);
    }
    QVERIFY(f.messages.empty());
  }

  // A font already below the smallest size printing scales to: there is no smaller size
  // to offer, so the question offers none (it once offered 5 points for 4 as "smaller");
  // Yes prints as chosen, cut off.
  void fontBelowTheSmallestIsNotScaledUp() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.Action("LogFile1")->trigger();
    TViewerForm& viewer = *Viewer(main);
    WriteText(f.Path("wide.txt"), "L001 " + std::string(600, 'x') + "\r\nL002\r\n");
    viewer.ShowFile(f.Path("wide.txt"));
    QFont tiny = viewer.TextFont();
    tiny.setPointSizeF(4);
    viewer.SetTextFont(tiny, Qt::black);
    f.answers.push_back(QMessageBox::Yes);
    PrintToPdf(viewer, f.Path("tiny.pdf"));
    QCOMPARE(f.questions.size(), size_t(1));
    QCOMPARE(f.questions[0],
             QStringLiteral("At 4 points the widest line (610 characters with the left margin) is "
                            "wider than the page and is cut off at the right edge.\nThere is no "
                            "smaller size to offer.\nChoose Yes to print at 4 points with the long "
                            "lines cut off, or Cancel to print nothing."));
    const auto words = PdfWords(f.Path("tiny.pdf"));
    const TWord* first = Find(words, QStringLiteral("L001"));
    const TWord* second = Find(words, QStringLiteral("L002"));
    QVERIFY(first != nullptr && second != nullptr);
    const double lineHeight = second->y - first->y;
    QVERIFY2(lineHeight > 4 && lineHeight < 6, qPrintable(QString::number(lineHeight)));
    QVERIFY(f.messages.empty());
  }

  // The status line names the page and the device while printing; the export writes
  // the pages printing writes; without a printer Print offers the export.
  void exportAndNoPrinter() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.Action("ReportButton")->trigger();
    TViewerForm& viewer = *Viewer(main);
    QStringList statuses;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { statuses << main.Status().StatusLine(); });
    sampler.start(0);
    PrintToPdf(viewer, f.Path("printed.pdf"));
    sampler.stop();
    QVERIFY(statuses.contains(QStringLiteral("Printing page 1 to ") +
                              QString::fromStdString(f.Path("printed.pdf"))));
    QProcess info;  // the job title
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(f.Path("printed.pdf"))});
    QVERIFY(info.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                .contains(QRegularExpression(QStringLiteral("^Title: +ZVR$"),
                                             QRegularExpression::MultilineOption)));

    viewer.PrinterInstalled = [] { return false; };
    f.answers.push_back(QMessageBox::Yes);
    QString title;
    viewer.AskFileName = [&](const QString& t, const QString&, const QString&, const QString&) {
      title = t;
      return std::optional<std::string>(f.Path("exported.pdf"));
    };
    viewer.Print();
    QCOMPARE(f.questions.size(), size_t(1));
    QVERIFY(f.questions[0].startsWith(QStringLiteral("No printer is installed")));
    QCOMPARE(title, QStringLiteral("Export PDF"));
    QVERIFY(!PdfText(f.Path("exported.pdf")).isEmpty());
    QCOMPARE(PdfText(f.Path("exported.pdf")), PdfText(f.Path("printed.pdf")));
    QVERIFY(PdfText(f.Path("exported.pdf")).contains(QStringLiteral("CRITICAL DEPTH COMPUTATION")));

    // Save As copies the file shown.
    viewer.AskFileName = [&](const QString& t, const QString& name, const QString&,
                             const QString& suffix) {
      title = t + "|" + QFileInfo(name).fileName() + "|" + suffix;
      return std::optional<std::string>(f.Path("saved.TXT"));
    };
    viewer.Action("SaveAs1")->trigger();
    QCOMPARE(title, QStringLiteral("Save As|Trapezoidal Channel - Critical Depth.TXT|TXT"));
    QCOMPARE(ReadAll(f.Path("saved.TXT")), ReadAll(viewer.ShownFile()));
    QVERIFY(f.messages.empty());

    // A copy that cannot be written is shown, not only logged.
    f.ExpectBoxes();
    viewer.AskFileName = [&](const QString&, const QString&, const QString&, const QString&) {
      return std::optional<std::string>(f.Path("no-such-folder/saved.TXT"));
    };
    viewer.Action("SaveAs1")->trigger();
    QCOMPARE(f.messages.size(), size_t(1));
    QVERIFY2(f.messages[0].text.startsWith(QStringLiteral("Save As:")),
             qPrintable(f.messages[0].text));
    f.messages.clear();

    // A printer that cannot be opened: reported, the job ends, the busy light goes off.
    viewer.AskFileName = [&](const QString&, const QString&, const QString&, const QString&) {
      return std::optional<std::string>(f.Path("no-such-folder/x.pdf"));
    };
    viewer.ExportPdf();
    QCOMPARE(f.messages.size(), size_t(1));
    QCOMPARE(f.messages[0].text, QStringLiteral("Print:Unable to open the printer"));
    QCOMPARE(main.Status().BusyCount, 0);
    QVERIFY(!viewer.Printing());
  }

  // The viewer's font keeps the report's columns: every printable ASCII character has one
  // width (whatever fonts the machine has, and whatever QFontInfo::fixedPitch() says of
  // them). The font and colour chosen stay until the viewer closes.
  void fontUntilClosed() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.Action("LogFile1")->trigger();
    TViewerForm* viewer = Viewer(main);
    QVERIFY2(OneAdvanceWidth(viewer->TextFont()), qPrintable(QFontInfo(viewer->TextFont()).family()));
    QCOMPARE(viewer->TextFont().pointSize(), 9);
    viewer->AskFont = [](QFont& font, QColor& color) {
      font.setPointSize(14);
      font.setUnderline(true);
      color = Qt::red;
      return true;
    };
    viewer->Action("Font1")->trigger();
    QCOMPARE(viewer->TextFont().pointSize(), 14);
    QVERIFY(viewer->TextFont().underline());
    QCOMPARE(viewer->TextColor(), QColor(Qt::red));
    QPointer<TViewerForm> alive(viewer);
    viewer->Action("Close1")->trigger();
    QTRY_VERIFY(alive.isNull());
    main.Action("LogFile1")->trigger();
    QTRY_VERIFY(Viewer(main) != nullptr);
    QCOMPARE(Viewer(main)->TextFont().pointSize(), 9);
    QCOMPARE(Viewer(main)->TextColor(), QColor(Qt::black));
  }

  // Closing the viewer or the program while a report prints asks to cancel the job;
  // Yes aborts it and then closes, No lets it finish.
  void closingWhilePrinting_data() {
    QTest::addColumn<bool>("exitProgram");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("close viewer, cancel") << false << true;
    QTest::newRow("close viewer, go on") << false << false;
    QTest::newRow("exit, cancel") << true << true;
  }
  void closingWhilePrinting() {
    QFETCH(bool, exitProgram);
    QFETCH(bool, cancel);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    f.Program().AutoSave = false;
    main.Action("ReportButton")->trigger();
    TViewerForm* viewer = Viewer(main);
    const std::vector<std::string> files = viewer->ReportFiles();
    WriteText(files[0], NumberedText(1500));
    viewer->ShowFile(files[0]);
    QCOMPARE(viewer->LineCount(), 1500);
    f.answers.push_back(cancel ? QMessageBox::Yes : QMessageBox::No);
    QPointer<TViewerForm> alive(viewer);
    QTimer::singleShot(0, &main, [&] {
      if (exitProgram)
        main.Action("Exit")->trigger();
      else
        alive->Action("Close1")->trigger();
    });
    PrintToPdf(*viewer, f.Path("job.pdf"));
    QCOMPARE(f.questions.size(), size_t(1));
    QVERIFY(f.questions[0].contains(QStringLiteral("cancel the print job")));
    QCOMPARE(main.Status().BusyCount, 0);
    QVERIFY(!main.Session().CancelRequested);
    if (!cancel) {
      QVERIFY(!alive.isNull());
      QVERIFY(Find(PdfWords(f.Path("job.pdf")), QStringLiteral("L1500")) != nullptr);
      QVERIFY(PdfPageCount(f.Path("job.pdf")) > 10);
      return;
    }
    QTRY_VERIFY(alive.isNull());
    for (const std::string& file : files) QVERIFY(!fs::exists(file));
    QVERIFY(Find(PdfWords(f.Path("job.pdf")), QStringLiteral("L1500")) == nullptr);  // aborted
    if (exitProgram) {
      QTRY_VERIFY(!main.isVisible());
    } else {
      QTRY_VERIFY(main.StructureAction(TStructureKind::Trapezoidal)->isChecked());
      QVERIFY(main.isVisible());
    }
    QVERIFY(f.messages.empty());
  }

  // The page-setup dialog: read at start-up from the settings file whatever its version;
  // either button keeps the values shown, an invalid one or one above 50 becoming 5,
  // and writes them; the spin buttons wrap; the focused field's range is shown.
  void pageSetup_data() {
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("keptTop");
    QTest::addColumn<int>("keptLeft");
    QTest::newRow("OK") << "12"
                        << "0" << true << 12 << 0;
    QTest::newRow("Cancel keeps the values shown") << "7"
                                                   << "50" << false << 7 << 50;
    QTest::newRow("60 becomes 5") << "60"
                                  << "3" << true << 5 << 3;
    QTest::newRow("empty becomes 5") << ""
                                     << "999" << false << 5 << 5;
  }
  void pageSetup() {
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(bool, ok);
    QFETCH(int, keptTop);
    QFETCH(int, keptLeft);
    TUiFixture f;
    WriteText(f.Path("zvr.ini"),
              "[Program]\r\nVersion=0.9\r\n[Report]\r\nPage.TopMargin=9\r\nPage.LeftMargin=8\r\n");
    THydraulicsForm& main = f.StartMain();
    TPageSetup& dialog = main.PageSetup();
    QCOMPARE(dialog.Margins().Top, 9);
    QCOMPARE(dialog.Margins().Left, 8);
    SetMargins(dialog, top, left, ok);
    QCOMPARE(dialog.Margins().Top, keptTop);
    QCOMPARE(dialog.Margins().Left, keptLeft);
    QCOMPARE(dialog.TopMargin().value(), keptTop);
    const TPageMargins stored = ReadPageMargins(main.SettingsPath());
    QCOMPARE(stored.Top, keptTop);
    QCOMPARE(stored.Left, keptLeft);
  }
  // A field left without a number by Enter (the spin box's own clean-up runs first)
  // shows 5 and keeps 5, as when a button is clicked.
  void pageSetupEmptyFieldByEnter() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TPageSetup& dialog = main.PageSetup();
    SetMargins(dialog, QStringLiteral("12"), QStringLiteral("7"));
    QCOMPARE(dialog.Margins().Top, 12);
    QString shown;
    QTimer::singleShot(0, &dialog, [&dialog, &shown] {
      QLineEdit* edit = dialog.TopMargin().Edit();
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_Backspace);
      QTest::keyClick(edit, Qt::Key_Return);
      shown = edit->text();
      if (dialog.isVisible()) dialog.reject();
    });
    dialog.exec();
    QCOMPARE(shown, QStringLiteral("5"));
    QCOMPARE(dialog.Margins().Top, 5);
    QCOMPARE(dialog.Margins().Left, 7);
    QCOMPARE(ReadPageMargins(main.SettingsPath()).Top, 5);
  }
  // The dialog's hints have no short part: they show only in the main status line.
  void pageSetupHints() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TPageSetup& dialog = main.PageSetup();
    const std::pair<QWidget*, QString> hints[] = {
        {dialog.TopMargin().Edit(), "Enter the number of blank lines for top margin"},
        {dialog.LeftMargin().Edit(), "Enter the number of spaces for the left margin"},
        {&dialog.TopMargin(), "Click to change size of top margin"},
        {&dialog.LeftMargin(), "Click to change size of left margin"},
        {&dialog.OkButton(), "Press OK to accept"},
        {&dialog.CancelButton(), "Press Cancel to ignore changes"}};
    for (const auto& [widget, hint] : hints) {
      main.Status().SetStatusLine("before");
      QStatusTipEvent tip(widget->statusTip());  // what the toolkit sends on hovering
      QApplication::sendEvent(widget, &tip);
      QCOMPARE(main.Status().StatusLine(), hint);
      QVERIFY(widget->toolTip().isEmpty());
    }
  }
  void pageSetupSpinAndRange() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TPageSetup& dialog = main.PageSetup();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Page Setup"));
    QCOMPARE(dialog.Margins().Top, 5);
    QString rangeShown, dataRange;
    std::vector<int> values;
    int maxLength = 0;
    QTimer::singleShot(0, &dialog, [&] {
      if (!QTest::qWaitForWindowActive(&dialog)) qWarning("page setup not active");
      dialog.LeftMargin().setFocus();
      QApplication::processEvents();
      rangeShown = main.Status().ResourceShown();
      dataRange = main.Status().DataRange();
      dialog.TopMargin().setValue(50);
      dialog.TopMargin().stepBy(1);
      values.push_back(dialog.TopMargin().value());
      dialog.TopMargin().stepBy(-1);
      values.push_back(dialog.TopMargin().value());
      dialog.LeftMargin().setValue(0);
      dialog.LeftMargin().stepBy(-2);
      values.push_back(dialog.LeftMargin().value());
      maxLength = dialog.TopMargin().Edit()->maxLength();
      dialog.OkButton().click();
    });
    dialog.exec();
    QCOMPARE(rangeShown, QStringLiteral("0 to 50"));
    QCOMPARE(dataRange, QStringLiteral("0 to 50"));
    QCOMPARE(values, (std::vector<int>{0, 50, 49}));  // the buttons wrap
    QCOMPARE(maxLength, 3);
    QCOMPARE(dialog.Margins().Top, 50);
    QCOMPARE(dialog.Margins().Left, 49);
  }
};

ZVR_UI_TEST_MAIN(ViewerTest)
#include "viewer_ui_test.moc"
