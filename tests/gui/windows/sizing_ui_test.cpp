// The design page's Capacity and Size Culvert dialogs driven as a person drives them:
// the buttons, the limit fields, Size and "Use this size"; asserting on what the dialogs
// and the page show against the core's tables of a session of its own.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include "culverts/culvert_sizing.h"
#include "culverts/design_report.h"
#include "foundation/errors.h"
#include "foundation/input_slots.h"
#include "foundation/text.h"
#include "results/table_text.h"
#include "session/session.h"
#include "shell/customize_dialog.h"
#include "support/ui_fixture.h"
#include "windows/culvert_form.h"
#include "windows/sketch_pane.h"
#include "windows/sizing_dialogs.h"

using namespace zvr;
using zvr::test::DesignPage;
using zvr::test::Field;
using zvr::test::ReadAll;
using zvr::test::ShownTable;
using zvr::test::TypeAndTab;
using zvr::test::TUiFixture;

namespace {

void Click(QAbstractButton& button) {
  QTest::mouseClick(&button, Qt::LeftButton);
  QApplication::processEvents();
}

// The core's table as a person sees it: its texts, and its numbers at its decimals with
// thousands separators.
QString Expected(const TPageTable& t) {
  QStringList lines, cells;
  for (const TPageTable::TColumn& column : t.columns) cells << QString::fromStdString(column.heading);
  lines << cells.join('\t');
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    cells.clear();
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
      const std::string* text = CellText(t, r, c);
      cells << QString::fromStdString(text ? *text : FormatNumber(t.rows[r][c], t.columns[c].decimals));
    }
    lines << cells.join('\t');
  }
  return lines.join('\n') + '\n';
}

QString Notes(const std::vector<std::string>& notes) {
  QStringList lines;
  for (const std::string& note : notes) lines << QString::fromStdString(note);
  return lines.join('\n');
}

// A session of the core's own: the kind's defaults with the design inputs given as texts.
void CoreSession(TSession& s, TStructureKind kind,
                 const std::vector<std::pair<TDesignInput, std::string>>& inputs) {
  StartSession(s, kind, TUnitSystem::English, 2);
  for (const auto& [input, text] : inputs)
    if (SetDesignInput(s, input, text) != TInputOutcome::Stored) qFatal("a design input refused");
  Compute(s, kDesignPage);
}

// An allowable headwater margin above the one of the culvert as it stands at its largest
// flow: a standard size at or below it passes.
std::string AllowableOfDefaults(TStructureKind kind, double margin = 0.01) {
  TSession s;
  CoreSession(s, kind, {});
  return FormatFixed(s.DesignRows.back().HeadwaterElevation + margin, 2);
}

// The dialog shown and active, as it is when it opens in front of the window.
bool Active(QWidget* dialog) {
  if (dialog == nullptr || !QTest::qWaitForWindowExposed(dialog)) return false;
  QApplication::setActiveWindow(dialog);
  return QTest::qWaitForWindowActive(dialog);
}

}  // namespace

class SizingWindowTest : public QObject {
  Q_OBJECT

 private slots:

  // The capacity dialog shows the core's capacity table and notes; where the core
  // cannot compute one (no limit, a crest under the invert), its sentence and no table.
  void capacityShowsTheCoresTable_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("crest");  // the road crest typed, empty: none
    QTest::addColumn<bool>("computed");
    QTest::newRow("pipe, road crest") << int(TStructureKind::Pipe) << "14" << true;
    QTest::newRow("box, road crest") << int(TStructureKind::Box) << "12" << true;
    QTest::newRow("pipe, crest under the invert") << int(TStructureKind::Pipe) << "1" << false;
    QTest::newRow("pipe, no limit") << int(TStructureKind::Pipe) << "" << false;
  }
  void capacityShowsTheCoresTable() {
    QFETCH(int, kind);
    QFETCH(QString, crest);
    QFETCH(bool, computed);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = DesignPage(main, TStructureKind(kind));
    if (!crest.isEmpty()) TypeAndTab(Field(form, TDesignInput::RoadCrestElevation), crest);
    Click(form.CapacityButton());
    QVERIFY(Active(form.CapacityDialog()));
    TCapacityDialog& dialog = *form.CapacityDialog();
    QVERIFY(dialog.isModal());
    TSession core;
    CoreSession(core, TStructureKind(kind), crest.isEmpty()
                    ? std::vector<std::pair<TDesignInput, std::string>>{}
                    : std::vector<std::pair<TDesignInput, std::string>>{
                          {TDesignInput::RoadCrestElevation, crest.toStdString()}});
    std::optional<TPageTable> expected;
    QString sentence;
    try {
      expected = CapacityTable(core.Record, SessionCapacity(core));
    } catch (const ZvrError& error) {
      sentence = QStringLiteral("The capacity cannot be computed: %1.").arg(error.what());
    }
    QCOMPARE(expected.has_value(), computed);
    const TCoreTablePane& pane = dialog.Pane();
    if (!expected) {
      QVERIFY(pane.Message().isVisibleTo(&dialog));
      QCOMPARE(pane.Message().text(), sentence);
      QCOMPARE(pane.Cells().rowCount(), 0);
    } else {
      QVERIFY(!pane.Message().isVisibleTo(&dialog));
      QCOMPARE(ShownTable(pane.Cells()), Expected(*expected));
      QCOMPARE(pane.Cells().index(0, 1).data().toString(), QStringLiteral("road crest"));
      QCOMPARE(pane.Notes().text(), Notes(expected->notes));
    }
    dialog.reject();
    QTRY_VERIFY(form.CapacityDialog() == nullptr);
  }

  // Size lists the core's candidates of the limits typed, the chosen one marked in the
  // Result column; "Use this size" is on only with a size chosen. A rise out of the
  // fields' bounds is refused as a field refuses it, and nothing is sized.
  void sizingListsTheCoresCandidates_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("rise");
    QTest::addColumn<QString>("barrels");
    QTest::addColumn<double>("below");  // the allowable headwater lowered by, ft
    QTest::addColumn<bool>("chosen");
    QTest::newRow("pipe, no limits") << int(TStructureKind::Pipe) << "" << "" << 0.0 << true;
    QTest::newRow("pipe, 3 barrels") << int(TStructureKind::Pipe) << "" << "3" << 0.0 << true;
    QTest::newRow("box, rise and barrels") << int(TStructureKind::Box) << "4" << "2" << 0.0 << true;
    // Far below the headwater of the largest size allowed: none passes.
    QTest::newRow("pipe, none passes") << int(TStructureKind::Pipe) << "1.5" << "" << 20.0 << false;
  }
  void sizingListsTheCoresCandidates() {
    QFETCH(int, kind);
    QFETCH(QString, rise);
    QFETCH(QString, barrels);
    QFETCH(double, below);
    QFETCH(bool, chosen);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = DesignPage(main, TStructureKind(kind));
    const std::string allowable =
        FormatFixed(std::stod(AllowableOfDefaults(TStructureKind(kind))) - below, 2);
    TypeAndTab(Field(form, TDesignInput::AllowableHeadwater), QString::fromStdString(allowable));
    Click(form.SizeButton());
    QVERIFY(Active(form.SizingDialog()));
    TSizingDialog& dialog = *form.SizingDialog();
    QVERIFY(!dialog.UseButton().isEnabled());
    QVERIFY(dialog.SizeButton().isDefault());
    TypeAndTab(&dialog.MaxRise(), rise);
    TypeAndTab(&dialog.MaxBarrels(), barrels);
    Click(dialog.SizeButton());

    TSession core;
    CoreSession(core, TStructureKind(kind), {{TDesignInput::AllowableHeadwater, allowable}});
    TSizingLimits limits;
    if (!rise.isEmpty()) limits.MaxRise = rise.toDouble();
    if (!barrels.isEmpty()) limits.MaxBarrels = barrels.toInt();
    const TCulvertSizing& sizing = SizeSessionCulvert(core, limits);
    QCOMPARE(sizing.Chosen.has_value(), chosen);
    const TPageTable expected = SizingTable(core.Record, core.Kind, sizing);
    const TCoreTablePane& pane = dialog.Pane();
    QCOMPARE(ShownTable(pane.Cells()), Expected(expected));
    QCOMPARE(pane.Notes().text(), Notes(expected.notes));
    const int result = pane.Cells().columnCount() - 1;
    for (int r = 0; r < pane.Cells().rowCount(); ++r)
      QCOMPARE(pane.Cells().index(r, result).data().toString() == QStringLiteral("Chosen"),
               sizing.Chosen == std::size_t(r));
    QCOMPARE(dialog.UseButton().isEnabled(), sizing.Chosen.has_value());
    // The report of the page now carries the sizing the dialog shows.
    const TSizingRun* run = ValidSizing(main.Session());
    QVERIFY(run != nullptr);
    QCOMPARE(run->Limits.MaxRise, limits.MaxRise);
    QCOMPARE(run->Limits.MaxBarrels, limits.MaxBarrels);
    QCOMPARE(Expected(SizingTable(main.Structure(), TStructureKind(kind), run->Sizing)),
             Expected(expected));
    // Copy and Export give the table as Copy Table and Export Table give the page's.
    Click(*dialog.findChild<QPushButton*>(QStringLiteral("CopyButton")));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(PageTableTabbed(expected)));
    const std::string csv = f.Path("sizing.csv");
    f.fileAnswers.push_back(csv);
    Click(*dialog.findChild<QPushButton*>(QStringLiteral("ExportButton")));
    QCOMPARE(f.fileRequests.back().Title, std::string("Export Table"));
    QVERIFY(f.fileRequests.back().FileName.find("Size Culvert") != std::string::npos);
    QCOMPARE(ReadAll(csv), PageTableCsv(expected));

    // Out of the rise's bounds: the field's own message, the table as it was.
    f.ExpectBoxes();
    const std::size_t boxes = f.messages.size();
    dialog.MaxRise().setText(QString::fromStdString(FormatFixed(dialog.MaxRise().UpperLimit() * 2, 2)));
    dialog.MaxRise().setModified(true);
    Click(dialog.SizeButton());
    QCOMPARE(f.messages.size(), boxes + 1);
    QCOMPARE(f.messages.back().text, EntryErrorMessage(dialog.MaxRise(), TEntryError::OutOfRange));
    QCOMPARE(ShownTable(pane.Cells()), Expected(expected));
  }

  // A limit typed after a sizing turns "Use this size" off until Size runs again: the size
  // it would put in was chosen within the limits that were, not those the fields show.
  void aLimitTypedAfterSizingTurnsUseOff_data() {
    QTest::addColumn<QString>("barrels");  // sized with this largest number of barrels
    QTest::addColumn<QString>("field");    // then this field's text replaced
    QTest::addColumn<QString>("text");
    QTest::newRow("fewer barrels") << "3" << "MaxBarrels" << "1";
    QTest::newRow("a largest diameter") << "3" << "MaxRise" << "4";
    QTest::newRow("the barrels emptied") << "3" << "MaxBarrels" << "";
  }
  void aLimitTypedAfterSizingTurnsUseOff() {
    QFETCH(QString, barrels);
    QFETCH(QString, field);
    QFETCH(QString, text);
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = DesignPage(main, TStructureKind::Pipe);
    const std::string allowable = AllowableOfDefaults(TStructureKind::Pipe, -1.0);
    TypeAndTab(Field(form, TDesignInput::AllowableHeadwater), QString::fromStdString(allowable));
    Click(form.SizeButton());
    QVERIFY(Active(form.SizingDialog()));
    TSizingDialog& dialog = *form.SizingDialog();
    TypeAndTab(&dialog.MaxBarrels(), barrels);
    Click(dialog.SizeButton());
    QVERIFY(dialog.UseButton().isEnabled());
    const TStructure before = main.Structure();

    auto* typed = dialog.findChild<TEntryField*>(field);
    QVERIFY(typed != nullptr);
    if (text.isEmpty()) {  // the text selected and deleted, as a person empties a field
      typed->setFocus(Qt::TabFocusReason);
      typed->selectAll();
      QTest::keyClick(typed, Qt::Key_Delete);
    }
    TypeAndTab(typed, text);
    QVERIFY(!dialog.UseButton().isEnabled());
    Click(dialog.UseButton());
    QVERIFY(form.SizingDialog() == &dialog);
    QCOMPARE(main.Structure().Inputs[pipe::kDiameter].Value, before.Inputs[pipe::kDiameter].Value);

    // Size again: the size of the limits shown, and Use on for it.
    Click(dialog.SizeButton());
    TSession core;
    CoreSession(core, TStructureKind::Pipe, {{TDesignInput::AllowableHeadwater, allowable}});
    TSizingLimits limits;
    if (!dialog.MaxRise().IsEmpty()) limits.MaxRise = dialog.MaxRise().text().toDouble();
    if (!dialog.MaxBarrels().IsEmpty()) limits.MaxBarrels = dialog.MaxBarrels().text().toInt();
    const TCulvertSizing& sizing = SizeSessionCulvert(core, limits);
    QCOMPARE(ShownTable(dialog.Pane().Cells()), Expected(SizingTable(core.Record, core.Kind, sizing)));
    QCOMPARE(dialog.UseButton().isEnabled(), sizing.Chosen.has_value());
  }

  // Opened again, the dialog's largest diameter is the one the sizing was made with, to
  // the sizes' decimals: Size again gives the same sizes, here a standard size in metres
  // finer than the two decimals of the other fields.
  void aLimitOpensAsItWasSized() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    main.ExecCustomize = [](TCustomizeDlg& dialog) {
      dialog.MetricButton()->click();
      return int(QDialog::Accepted);
    };
    main.Customize();
    TCulvertForm& form = DesignPage(main, TStructureKind::Pipe);
    // Below the invert no size passes: every size up to the largest diameter is listed.
    const double invert = main.Structure().Inputs[pipe::kUpstreamInvert].Value;
    TypeAndTab(Field(form, TDesignInput::AllowableHeadwater),
               QString::fromStdString(FormatFixed(invert - 1, 2)));
    const QString largest = QStringLiteral("0.9144");  // 36 in
    Click(form.SizeButton());
    QVERIFY(Active(form.SizingDialog()));
    TypeAndTab(&form.SizingDialog()->MaxRise(), largest);
    Click(form.SizingDialog()->SizeButton());
    form.SizingDialog()->reject();
    QTRY_VERIFY(form.SizingDialog() == nullptr);

    Click(form.SizeButton());
    QVERIFY(Active(form.SizingDialog()));
    TSizingDialog& again = *form.SizingDialog();
    Click(again.SizeButton());
    TSession core = main.Session();
    core.OnChange = nullptr;
    const TCulvertSizing& sizing = SizeSessionCulvert(core, {largest.toDouble(), std::nullopt});
    QCOMPARE(sizing.Candidates.back().Rise, largest.toDouble());
    QCOMPARE(ShownTable(again.Pane().Cells()), Expected(SizingTable(core.Record, core.Kind, sizing)));
  }

  // "Use this size" puts the chosen size and barrels into the inputs through the session:
  // the dialog closes, the design page shows the core's table of that size, the
  // performance page's fields show it, and the project saves it.
  void useThisSizePutsItIntoTheInputs_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("pipe") << int(TStructureKind::Pipe);
    QTest::newRow("box") << int(TStructureKind::Box);
  }
  void useThisSizePutsItIntoTheInputs() {
    QFETCH(int, kind);
    const bool box = TStructureKind(kind) == TStructureKind::Box;
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = DesignPage(main, TStructureKind(kind));
    // Below the defaults' headwater: another size than theirs is chosen.
    const std::string allowable = AllowableOfDefaults(TStructureKind(kind), -1.0);
    TypeAndTab(Field(form, TDesignInput::AllowableHeadwater), QString::fromStdString(allowable));
    const TSketch before = form.SketchPane(kDesignPage)->Sketch();
    Click(form.SizeButton());
    QVERIFY(Active(form.SizingDialog()));
    TSizingDialog& dialog = *form.SizingDialog();
    TypeAndTab(&dialog.MaxBarrels(), QStringLiteral("3"));
    Click(dialog.SizeButton());
    QVERIFY(dialog.UseButton().isEnabled());
    Click(dialog.UseButton());
    QTRY_VERIFY(form.SizingDialog() == nullptr);

    TSession core;
    CoreSession(core, TStructureKind(kind), {{TDesignInput::AllowableHeadwater, allowable}});
    const TCulvertSizing sizing = SizeSessionCulvert(core, {std::nullopt, 3});
    QVERIFY(sizing.Chosen.has_value());
    const TSizeCandidate& chosen = sizing.Candidates[*sizing.Chosen];
    const int riseSlot = box ? box::kRise : pipe::kDiameter;
    QVERIFY(chosen.Rise != core.Record.Inputs[riseSlot].Value || chosen.Barrels != 1);
    UseSize(core, chosen);
    const TStructure& s = main.Structure();
    QCOMPARE(s.Inputs[box ? box::kRise : pipe::kDiameter].Value, chosen.Rise);
    if (box) QCOMPARE(s.Inputs[box::kSpan].Value, chosen.Span);
    QCOMPARE(main.Session().Design.Barrels, chosen.Barrels);
    QCOMPARE(Field(form, TDesignInput::Barrels)->text(), QString::number(chosen.Barrels));
    QCOMPARE(ShownTable(*form.DesignTable().model()), Expected(Table(core)));
    QVERIFY(!s.RecomputeNeeded);
    // The sketch draws the size used, with the water of the design row selected.
    std::vector<TDesignRow> computed;
    for (const TDesignRow& row : core.DesignRows)
      if (row.Computed) computed.push_back(row);
    const QModelIndex current = form.DesignTable().currentIndex();
    const std::size_t row = current.isValid() ? std::size_t(current.row()) : 0;
    QVERIFY(row < computed.size());
    const TSketch sketch = form.SketchPane(kDesignPage)->Sketch();
    QVERIFY(sketch == CulvertSketch(core.Record, core.Kind, DesignRowWater(computed[row]),
                                    {core.Design.RoadCrestElevation, core.Design.AllowableHeadwater}));
    QVERIFY(!(sketch == before));
    // The design report ends with the sizing the size came from.
    const std::vector<std::string> report = Report(main.Session(), kDesignPage).Lines;
    QCOMPARE(report, Report(core, kDesignPage).Lines);
    QVERIFY(std::find(report.begin(), report.end(), CenterText("CULVERT SIZING", ' ', 80)) !=
            report.end());

    // Opened again, the dialog shows the sizing the report shows, its limit in its field.
    Click(form.SizeButton());
    QVERIFY(Active(form.SizingDialog()));
    TSizingDialog& again = *form.SizingDialog();
    QCOMPARE(again.MaxBarrels().text(), QStringLiteral("3"));
    QVERIFY(again.MaxRise().IsEmpty());
    QCOMPARE(ShownTable(again.Pane().Cells()), Expected(SizingTable(core.Record, core.Kind, sizing)));
    QVERIFY(again.UseButton().isEnabled());
    again.reject();
    QTRY_VERIFY(form.SizingDialog() == nullptr);

    QTest::mouseClick(&form.TabSet(), Qt::LeftButton, {},
                      form.TabSet().tabRect(kPerformancePage).center());
    QApplication::processEvents();
    const TEntryField* riseField = form.Field(kPerformancePage, riseSlot);
    QCOMPARE(riseField->text(), QString::fromStdString(FormatFixed(chosen.Rise, riseField->Decimals())));

    const std::string project = f.Path("sized.ZVR");
    f.fileAnswers.push_back(project);
    main.SaveProjectAsClick();
    TSession saved;
    StartSession(saved, TStructureKind(kind), TUnitSystem::English, 2);
    ActivateSession(saved, project);
    QCOMPARE(saved.Record.Inputs[riseSlot].Value, chosen.Rise);
    QCOMPARE(saved.Design.Barrels, chosen.Barrels);
  }

  // Without an allowable headwater the core cannot size: its sentence, no table, and
  // nothing to use; the dialog stays open.
  void aSizingThatCannotBeMadeShowsTheCoresSentence() {
    TUiFixture f;
    THydraulicsForm& main = f.StartMain();
    TCulvertForm& form = DesignPage(main, TStructureKind::Pipe);
    Click(form.SizeButton());
    QVERIFY(Active(form.SizingDialog()));
    TSizingDialog& dialog = *form.SizingDialog();
    // Enter in the dialog is its default button's: Size.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QApplication::processEvents();
    TSession core;
    CoreSession(core, TStructureKind::Pipe, {});
    QString sentence;
    try {
      SizeSessionCulvert(core, {});
      QFAIL("the core sized without an allowable headwater");
    } catch (const ZvrError& error) {
      sentence = QStringLiteral("The culvert cannot be sized: %1.").arg(error.what());
    }
    QVERIFY(dialog.Pane().Message().isVisibleTo(&dialog));
    QCOMPARE(dialog.Pane().Message().text(), sentence);
    QCOMPARE(dialog.Pane().Cells().rowCount(), 0);
    QVERIFY(!dialog.UseButton().isEnabled());
    QVERIFY(ValidSizing(main.Session()) == nullptr);
    QVERIFY(dialog.isVisible());
  }
};

ZVR_UI_TEST_MAIN(SizingWindowTest)
#include "sizing_ui_test.moc"
