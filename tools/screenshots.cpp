// Pictures of the structure windows for the README, taken from the program's own main
// window: each channel structure on each of its pages and both culverts, with the
// default inputs, one sketch of each structure as Export Sketch writes it, the
// coefficient dialog's three tables, the report viewer, the
// page-setup dialog, graphs of a rating curve, a profile and a culvert, the chart
// configuration dialog and the graph's print preview.
// Usage: zvr_screenshots <output folder>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>

#include "channels/channel_fields.h"
#include "windows/coefficient_form.h"
#include "foundation/errors.h"
#include "graphs/graph_form.h"
#include "graphs/options_form.h"
#include "shell/help.h"
#include "shell/main_window.h"
#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "culverts/culvert_layout.h"
#include "windows/channel_form.h"
#include "windows/culvert_form.h"
#include "windows/dialogs.h"
#include "windows/sizing_dialogs.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) {
    qCritical("usage: zvr_screenshots <output folder>");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  // A settings file of its own, so that the user's last run neither shows nor changes.
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  // Nor are the user's recovery files offered.
  qputenv("XDG_STATE_HOME", (home.path() + "/state").toLocal8Bit());
  zvr::SetErrorPresenter([](zvr::TMsgType, const std::string& message) {
    qWarning("%s", message.c_str());
  });
  zvr::Dialogs().Message = [](QWidget*, zvr::TBoxKind, const QString&, const QString& text) {
    qWarning("%s", qPrintable(text));
  };
  int failures = 0;
  {
    zvr::THydraulicsForm main({}, (home.path() + "/zvr").toStdString());
    main.Program().AutoSave = false;
    main.resize(1100, 760);
    main.Start();
    main.show();
    main.activateWindow();
    auto save = [&](const QString& file, QWidget* window = nullptr) {
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      if (!(window != nullptr ? window : &main)->grab().save(file)) {
        qCritical("cannot write %s", qPrintable(file));
        ++failures;
      } else {
        qInfo("%s", qPrintable(file));
      }
    };
    const struct {
      zvr::TStructureKind kind;
      const char* name;
    } structures[] = {{zvr::TStructureKind::Trapezoidal, "trapezoidal"},
                      {zvr::TStructureKind::Circular, "circular"}};
    const char* pages[] = {"critical-depth", "normal-depth", "rating-curve", "profile"};
    for (const auto& structure : structures) {
      main.ChangeForm(structure.kind);
      auto* form = static_cast<zvr::TChannelForm*>(main.Form(structure.kind));
      for (int page = 0; page < 4; ++page) {
        form->TabSet().setCurrentIndex(page);
        save(QStringLiteral("%1/%2-%3.png").arg(out, structure.name, pages[page]));
      }
      form->TabSet().setCurrentIndex(0);
    }
    // One sketch per structure: a depth page of each channel with both depths, and a row
    // of each culvert with its tailwater above the barrel's crown.
    const struct {
      zvr::TStructureKind kind;
      int page, row;
      const char* name;
    } sketches[] = {
        {zvr::TStructureKind::Trapezoidal, zvr::kNormalPage, 1, "sketch-trapezoidal"},
        {zvr::TStructureKind::Circular, zvr::kCriticalPage, 1, "sketch-circular"},
        {zvr::TStructureKind::Pipe, zvr::kCulvertPage, 8, "sketch-pipe-culvert"},
        {zvr::TStructureKind::Box, zvr::kCulvertPage, 9, "sketch-box-culvert"},
    };
    for (const auto& sketch : sketches) {
      main.ChangeForm(sketch.kind);
      auto* window = static_cast<zvr::TStructureWindow*>(main.Form(sketch.kind));
      window->TabSet().setCurrentIndex(sketch.page);
      if (zvr::TResultTable* table = window->Table(sketch.page))
        table->setCurrentIndex(table->model()->index(sketch.row - 1, 0));
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      const QString file = QStringLiteral("%1/%2.png").arg(out, sketch.name);
      if (!window->ExportSketchTo({file, QSize(640, 360)})) {
        qCritical("cannot write %s", qPrintable(file));
        ++failures;
      } else {
        qInfo("%s", qPrintable(file));
      }
      if (zvr::TResultTable* table = window->Table(sketch.page)) {
        table->clearSelection();
        table->setCurrentIndex(QModelIndex());
        table->scrollToTop();  // the window's own picture shows its first rows
      }
      window->TabSet().setCurrentIndex(0);
    }
    // A failed computation explains itself in the notes under the results.
    main.ChangeForm(zvr::TStructureKind::Circular);
    auto* circular = static_cast<zvr::TChannelForm*>(main.Form(zvr::TStructureKind::Circular));
    circular->TabSet().setCurrentIndex(zvr::kNormalPage);
    const std::pair<int, const char*> inputs[] = {{zvr::circ::kManningN, "0.013"},
                                                  {zvr::circ::kBottomSlope, "0.001"},
                                                  {zvr::circ::kDiameter, "3"},
                                                  {zvr::circ::kFlowRate, "30"}};
    for (const auto& [slot, text] : inputs) {
      zvr::TEntryField* field = circular->Field(zvr::kNormalPage, slot);
      field->setText(QString::fromLatin1(text));
      field->setModified(true);
      field->Commit();
    }
    save(QStringLiteral("%1/circular-notes.png").arg(out));
    circular->TabSet().setCurrentIndex(0);
    main.ChangeForm(zvr::TStructureKind::Pipe);
    save(QStringLiteral("%1/pipe-culvert.png").arg(out));
    main.ChangeForm(zvr::TStructureKind::Box);
    save(QStringLiteral("%1/box-culvert.png").arg(out));
    // The box's design check with a road crest the largest flows pass and an allowable
    // headwater they exceed, the last row's sketch beside it.
    {
      auto* box = static_cast<zvr::TCulvertForm*>(main.Form(zvr::TStructureKind::Box));
      box->TabSet().setCurrentIndex(zvr::kDesignPage);
      const std::pair<zvr::TDesignInput, const char*> design[] = {
          {zvr::TDesignInput::AllowableHeadwater, "12.5"},
          {zvr::TDesignInput::RoadCrestElevation, "12"},
          {zvr::TDesignInput::RoadCrestLength, "50"}};
      for (const auto& [input, text] : design) {
        zvr::TEntryField* field = box->Design().Of(input).field;
        field->setText(QString::fromLatin1(text));
        field->setModified(true);
        field->Commit();
      }
      zvr::TResultTable& table = box->DesignTable();
      table.setCurrentIndex(table.model()->index(table.model()->rowCount() - 1, 0));
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      save(QStringLiteral("%1/design-check.png").arg(out));
      // Its Size Culvert dialog: the sizes tried for the largest flow, the chosen marked.
      box->SizeButton().click();
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      if (zvr::TSizingDialog* sizing = box->SizingDialog()) {
        sizing->Size();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        save(QStringLiteral("%1/size-culvert.png").arg(out), sizing);
        sizing->reject();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
      } else {
        qCritical("no Size Culvert dialog");
        ++failures;
      }
      table.clearSelection();
      table.setCurrentIndex(QModelIndex());
      box->TabSet().setCurrentIndex(zvr::kCulvertPage);
    }
    // The coefficient dialog behind the Select buttons, one picture per table.
    const struct {
      zvr::TSelectKind request;
      zvr::TStructureKind caller;
      const char* name;
    } dialogs[] = {
        {zvr::TSelectKind::ManningN, zvr::TStructureKind::Pipe, "coefficients-manning"},
        {zvr::TSelectKind::ChartScale, zvr::TStructureKind::Box, "coefficients-chart"},
        {zvr::TSelectKind::EntranceLoss, zvr::TStructureKind::Pipe,
         "coefficients-entrance-loss"},
    };
    for (const auto& d : dialogs) {
      zvr::TCoefficientForm dialog(d.request, d.caller, main.Program().WorkingProjectFile, &main);
      dialog.show();
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      const QString file = QStringLiteral("%1/%2.png").arg(out, d.name);
      if (!dialog.grab().save(file)) {
        qCritical("cannot write %s", qPrintable(file));
        ++failures;
      } else {
        qInfo("%s", qPrintable(file));
      }
    }
    // The report viewer on the trapezoidal channel's normal-depth report, and the
    // page-setup dialog of printed reports.
    main.ChangeForm(zvr::TStructureKind::Trapezoidal);
    static_cast<zvr::TChannelForm*>(main.Form(zvr::TStructureKind::Trapezoidal))
        ->TabSet()
        .setCurrentIndex(1);
    main.ReportClick();
    save(QStringLiteral("%1/report-viewer.png").arg(out));
    zvr::TPageSetup& pageSetup = main.PageSetup();
    pageSetup.show();
    save(QStringLiteral("%1/page-setup.png").arg(out), &pageSetup);
    pageSetup.hide();
    delete main.TakenOverBy();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    auto graphOf = [&](zvr::TStructureKind kind, int page, const char* name) {
      main.ChangeForm(kind);
      if (auto* window = qobject_cast<zvr::TStructureWindow*>(main.Form(kind)))
        window->TabSet().setCurrentIndex(page);
      QApplication::processEvents();
      main.GraphClick();
      zvr::TGraphForm* graph = main.Graph();
      if (graph == nullptr) {
        qCritical("no graph for %s", name);
        ++failures;
        return;
      }
      // The working copy keeps the last graph's columns for every structure; each picture
      // shows its window's own.
      graph->Graph().Options.XAxisColumn = graph->Graph().Data.XAxisColumn;
      graph->Graph().Options.YAxisColumn = graph->Graph().Data.YAxisColumn;
      graph->ResetClick();
      save(QStringLiteral("%1/%2.png").arg(out, QString::fromLatin1(name)));
      if (page == zvr::kRatingPage && kind == zvr::TStructureKind::Trapezoidal) {
        graph->ExecConfigure = [&](zvr::TGOptionsForm& dialog) {
          dialog.show();
          save(QStringLiteral("%1/graph-configuration.png").arg(out), &dialog);
          return int(QDialog::Rejected);
        };
        graph->ConfigureClick();
        graph->PrintPreviewClick();
        save(QStringLiteral("%1/graph-preview.png").arg(out));
        graph->PrintPreviewClick();
      }
      graph->CloseClick();
      while (main.Graph() != nullptr) QApplication::processEvents();
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
    };
    graphOf(zvr::TStructureKind::Trapezoidal, zvr::kRatingPage, "graph-rating-curve");
    graphOf(zvr::TStructureKind::Trapezoidal, zvr::kProfilePage, "graph-profile");
    graphOf(zvr::TStructureKind::Pipe, 0, "graph-pipe-culvert");
    // The help window on two topics with their figures, the contents tree open beside them.
    const struct {
      int context;
      const char* name;
    } topics[] = {{106, "help-side-slope"}, {214, "help-tailwater"}};
    for (const auto& topic : topics) {
      if (!zvr::ShowHelpTopic(topic.context)) {
        ++failures;
        continue;
      }
      zvr::THelpWindow* help = zvr::HelpWindow();
      QHelpContentWidget* contents = help->Engine().contentWidget();
      QElapsedTimer waited;
      waited.start();
      while (help->Engine().contentModel()->rowCount() == 0 && waited.elapsed() < 5000) {
        QApplication::processEvents();
        QThread::msleep(20);
      }
      contents->expandToDepth(0);
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      const QString file = QStringLiteral("%1/%2.png").arg(out, topic.name);
      if (!help->grab().save(file)) {
        qCritical("cannot write %s", qPrintable(file));
        ++failures;
      } else {
        qInfo("%s", qPrintable(file));
      }
    }
    zvr::QuitHelp();
  }
  return failures == 0 ? 0 : 1;
}
