// Where the file dialogs open and what they propose: each kind of file (project, table,
// text, PDF, image) starts in the folder last chosen for it, kept for the next run, and
// the name proposed is the project's with the page shown.
#include <QFileInfo>
#include <QTest>
#include <filesystem>

#include "graphs/graph_form.h"
#include "support/ui_fixture.h"
#include "viewer/viewer_form.h"

using namespace zvr;
using zvr::test::ChannelWindow;
using zvr::test::ShowPage;
using zvr::test::TUiFixture;
namespace fs = std::filesystem;

namespace {

constexpr int kRatingPage = 2;

TViewerForm& Viewer(THydraulicsForm& main) {
  auto* viewer = qobject_cast<TViewerForm*>(main.TakenOverBy());
  if (viewer == nullptr) qFatal("no viewer open");
  return *viewer;
}

// What the viewer's save dialog was opened on, answered with answer.
struct TAsked {
  QString path;
  std::string answer;
};
void AnswerViewer(TViewerForm& viewer, TAsked& asked) {
  viewer.AskFileName = [&asked](const QString&, const QString& path, const QString&,
                                const QString&) {
    asked.path = path;
    return std::optional<std::string>(asked.answer);
  };
}

QString In(const std::string& folder, const char* name) {
  return QString::fromStdString((fs::path(folder) / name).string());
}

// HOME and XDG_CONFIG_HOME inside the test's folder, so that the documents folder is
// the test's; restored at the end.
struct TPrivateHome {
  QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
  explicit TPrivateHome(const TUiFixture& f) {
    qputenv("HOME", QByteArray::fromStdString(f.Path("home")));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(f.Path("home/.config")));
    fs::create_directories(f.Path("home/Documents"));
  }
  ~TPrivateHome() {
    qputenv("HOME", home);
    if (config.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", config);
  }
};

}  // namespace

class FileDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void eachKindInItsLastFolderWithTheProjectsName() {
    TUiFixture f;
    const TPrivateHome home(f);
    for (const char* folder : {"projects", "texts", "pdfs", "images", "tables"})
      fs::create_directories(f.Path(folder));
    const std::string projects = f.Path("projects");
    THydraulicsForm& main = f.StartMain();
    f.fileAnswers.push_back(f.Path("projects/Bridge 12.ZVR"));
    main.SaveProjectAsClick();
    QCOMPARE(f.Program().ProjectFileName, f.Path("projects/Bridge 12.ZVR"));
    ShowPage(ChannelWindow(main, TStructureKind::Trapezoidal), kRatingPage);

    // The report viewer: each kind starts beside the project until a file of that kind
    // is chosen, then where it was chosen; the name follows the report shown.
    main.Action("ReportButton")->trigger();
    TViewerForm& viewer = Viewer(main);
    TAsked asked{{}, f.Path("texts/rating.TXT")};
    AnswerViewer(viewer, asked);
    viewer.SaveAs();
    QCOMPARE(asked.path, In(projects, "Bridge 12 - Rating Curve.TXT"));
    QVERIFY(fs::exists(f.Path("texts/rating.TXT")));
    asked.answer = f.Path("pdfs/rating.pdf");
    viewer.ExportPdf();
    QCOMPARE(asked.path, In(projects, "Bridge 12 - Rating Curve.pdf"));
    QVERIFY(fs::exists(f.Path("pdfs/rating.pdf")));
    viewer.Action("Report0")->trigger();
    asked.answer = f.Path("texts/critical.TXT");
    viewer.SaveAs();
    QCOMPARE(asked.path, In(f.Path("texts"), "Bridge 12 - Critical Depth.TXT"));
    asked.answer = f.Path("pdfs/critical.pdf");
    viewer.ExportPdf();
    QCOMPARE(asked.path, In(f.Path("pdfs"), "Bridge 12 - Critical Depth.pdf"));
    viewer.Action("Close1")->trigger();
    QTRY_VERIFY(main.ActiveForm() != nullptr);

    // The graph's image.
    main.Action("Graph")->trigger();
    QTRY_VERIFY(main.Graph() != nullptr);
    QString imagePath;
    main.Graph()->AskImageExport = [&](const QString& path) {
      imagePath = path;
      return std::optional<TImageExport>({QString::fromStdString(f.Path("images/g.png")),
                                          QSize(300, 200)});
    };
    main.Graph()->ExportImageClick();
    QCOMPARE(imagePath, In(projects, "Bridge 12 - Rating Curve.png"));
    QVERIFY(fs::exists(f.Path("images/g.png")));
    main.Graph()->ExportImageClick();
    QCOMPARE(imagePath, In(f.Path("images"), "Bridge 12 - Rating Curve.png"));
    main.Graph()->CloseClick();
    QTRY_VERIFY(main.Graph() == nullptr);
    QTRY_VERIFY(main.ActiveForm() != nullptr);

    // The table export, and the project dialogs, which none of the exports moved.
    f.fileAnswers.push_back(f.Path("tables/t.csv"));
    main.Action("ExportTable")->trigger();
    QCOMPARE(f.fileRequests.back().Title, std::string("Export Table"));
    QCOMPARE(f.fileRequests.back().Folder, projects);
    QCOMPARE(f.fileRequests.back().FileName, std::string("Bridge 12 - Rating Curve.csv"));
    main.Action("ExportTable")->trigger();
    QCOMPARE(f.fileRequests.back().Folder, f.Path("tables"));
    QCOMPARE(main.DialogFolder(TFileKind::Project), projects);

    // The log viewer is named after the log.
    main.Action("LogFile1")->trigger();
    TViewerForm& log = Viewer(main);
    AnswerViewer(log, asked);
    asked.answer = f.Path("texts/log.TXT");
    log.SaveAs();
    QCOMPARE(asked.path, In(f.Path("texts"), "Bridge 12 - Message Log.TXT"));
    log.Action("Close1")->trigger();
    QTRY_VERIFY(main.TakenOverBy() == nullptr);

    // The next run starts where this one left each kind; a folder since removed gives
    // the project's folder again.
    QVERIFY(f.CloseMain());
    fs::remove_all(f.Path("pdfs"));
    THydraulicsForm& again = f.StartMain();
    QCOMPARE(f.Program().ProjectFileName, f.Path("projects/Bridge 12.ZVR"));
    QCOMPARE(again.DialogFolder(TFileKind::Text), f.Path("texts"));
    QCOMPARE(again.DialogFolder(TFileKind::Image), f.Path("images"));
    QCOMPARE(again.DialogFolder(TFileKind::Table), f.Path("tables"));
    QCOMPARE(again.DialogFolder(TFileKind::Project), projects);
    QCOMPARE(again.DialogFolder(TFileKind::Pdf), projects);
    QVERIFY(f.messages.empty());
  }

  // Without a project the structure names the file, and the dialogs start in the
  // documents folder, not in the program's own.
  void noProjectNamesTheStructure() {
    TUiFixture f;
    const TPrivateHome home(f);
    THydraulicsForm& main = f.StartMain();
    main.ChangeForm(TStructureKind::Pipe);
    main.Action("Report1")->trigger();
    TViewerForm& viewer = Viewer(main);
    TAsked asked{{}, f.Path("p.pdf")};
    AnswerViewer(viewer, asked);
    viewer.ExportPdf();
    QCOMPARE(asked.path, In(f.Path("home/Documents"), "Pipe Culvert - Culvert Performance Curve.pdf"));
    QVERIFY(f.messages.empty());
  }
};

ZVR_UI_TEST_MAIN(FileDialogsTest)
#include "file_dialogs_ui_test.moc"
