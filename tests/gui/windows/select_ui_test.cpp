// The coefficient dialog and the Select buttons on a bench of entry fields: what each
// request shows first, the remembered choice across windows, the fallbacks, what OK and
// Cancel store, the highlight and Enter in the field, the recompute on leaving the button.
#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "support/ui_fixture.h"
#include "windows/coefficient_form.h"
#include "windows/select_button.h"
#include "foundation/errors.h"
#include "foundation/ini.h"
#include "foundation/log.h"
#include "inputs/structure_kinds.h"

using namespace zvr;
using K = TStructureKind;

namespace {

// A window with the Select buttons of the caller's first page as its description gives
// them, each beside its field(s), and a field after them.
struct TBench {
  QWidget window;
  TSession session;
  TStructure& s = session.Record;
  TEntryField* chart = nullptr;
  TEntryField* scale = nullptr;
  TEntryField* manning = nullptr;
  TEntryField* eloss = nullptr;
  TEntryField* next = nullptr;
  TSelectButton* chartButton = nullptr;
  TSelectButton* manningButton = nullptr;
  TSelectButton* elossButton = nullptr;
  int chartSlot = 0, scaleSlot = 0, manningSlot = 0, elossSlot = 0;
  int recomputed = 0;
  std::vector<int> stored;  // the slots whose exit rule the window ran, in order

  TBench(K caller, const std::string& workingCopy) {
    auto* layout = new QVBoxLayout(&window);
    auto field = [&](int slot, int decimals, double value) {
      auto* f = new TEntryField(slot, &window);
      f->SetDecimals(decimals);
      s.Inputs[static_cast<std::size_t>(slot)].Value = value;
      f->SetValue(value);
      layout->addWidget(f);
      return f;
    };
    const TSelectWindow host{[this](TEntryField& f) { stored.push_back(f.Tag()); },
                             [this] { ++recomputed; }, workingCopy};
    for (const TSelectLayout& def : StructureLayout(caller).selects) {
      if (def.page != 0) continue;
      TEntryField* f = nullptr;
      TEntryField* second = nullptr;
      switch (def.kind) {
        case TSelectKind::ChartScale:
          chartSlot = def.slot;
          scaleSlot = def.secondSlot;
          f = chart = field(def.slot, 0, def.chartBase);
          second = scale = field(def.secondSlot, 0, 1);
          break;
        case TSelectKind::ManningN:
          manningSlot = def.slot;
          f = manning = field(def.slot, 4, 0.012);
          break;
        case TSelectKind::EntranceLoss:
          elossSlot = def.slot;
          f = eloss = field(def.slot, 2, 0.5);
          break;
        case TSelectKind::None: continue;
      }
      auto* button = new TSelectButton(def, caller, session, *f, second, host, &window);
      layout->addWidget(button);
      (def.kind == TSelectKind::ChartScale ? chartButton
       : def.kind == TSelectKind::ManningN ? manningButton
                                           : elossButton) = button;
    }
    next = field(kInputSlots, 2, 100);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) qWarning("bench not active");
  }
  double Value(int slot) const { return s.Inputs[static_cast<std::size_t>(slot)].Value; }
};

// What the dialog showed when it was answered.
struct TShown {
  QString caption;
  std::vector<QString> lists;  // current text of each list of the panel
  std::vector<QString> buttons;  // caption of each value button, "-" when disabled
  int checked = -1;
};

}  // namespace

class SelectButtonTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::TUiFixture> fixture_;
  std::string workingCopy_;
  // The answer to the next dialog: works the controls, then OK or Cancel.
  std::function<int(TCoefficientForm&)> answer_;
  std::vector<TShown> shown_;

  static TShown Seen(TCoefficientForm& f) {
    TShown seen;
    seen.caption = f.windowTitle();
    switch (f.Request()) {
      case TSelectKind::ManningN:
        seen.lists = {f.TableList().currentText(), f.TypeList().currentText(),
                      f.DescriptionList().currentText()};
        for (int c = 0; c < 3; ++c) {
          seen.buttons.push_back(f.ValueButton(c).isEnabled() ? f.ValueButton(c).text() : "-");
          if (f.ValueButton(c).isChecked()) seen.checked = c;
        }
        break;
      case TSelectKind::ChartScale:
        seen.lists = {f.ChartNumberList().currentText(), f.ScaleNumberList().currentText()};
        break;
      case TSelectKind::EntranceLoss:
        seen.lists = {f.StructureList().currentText(), f.DesignList().currentText()};
        seen.buttons = {f.CoefficientButton().text()};
        seen.checked = f.CoefficientButton().isChecked() ? 0 : -1;
        break;
      case TSelectKind::None: break;
    }
    return seen;
  }

  // Opens the button's dialog as a click does; the dialog is answered by answer.
  void Click(TSelectButton* button, std::function<int(TCoefficientForm&)> answer) {
    answer_ = std::move(answer);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
  }
  static int Ok(TCoefficientForm&) { return QDialog::Accepted; }
  static int Cancel(TCoefficientForm&) { return QDialog::Rejected; }
  // Chooses list indexes as a person does: focus on the list, Home, then Down steps.
  static void Choose(QComboBox& list, int index) {
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(&list, Qt::Key_Down);
  }
  int Key(const char* section, const char* key) const {
    return ReadIniInteger(LoadIniFile(workingCopy_), section, key, -99);
  }

 private slots:
  void init() {
    fixture_ = std::make_unique<test::TUiFixture>();
    workingCopy_ = fixture_->Path("working.zvr");
    std::ofstream(workingCopy_) << "[PipeCulvert]\nInput.Diameter=3.0000000\n";
    shown_.clear();
    CoefficientFormRunner() = [this](TCoefficientForm& form) {
      shown_.push_back(Seen(form));
      const int result = answer_ ? answer_(form) : QDialog::Rejected;
      shown_.back().lists.push_back(QStringLiteral("answered"));
      return result;
    };
  }
  void cleanup() {
    CoefficientFormRunner() = [](TCoefficientForm& form) { return form.exec(); };
    answer_ = nullptr;
    fixture_.reset();
  }

  void thePipesFirstManningRequestShowsCorrugatedMetalPipe() {
    TBench b(K::Pipe, workingCopy_);
    Click(b.manningButton, Ok);
    QCOMPARE(shown_.size(), std::size_t{1});
    QCOMPARE(shown_[0].caption, QStringLiteral("Manning's Roughness Coefficients"));
    QCOMPARE(shown_[0].lists[0], QStringLiteral("Corrugated Metal Pipe"));
    QCOMPARE(shown_[0].lists[1], QStringLiteral("Annular 2.67 x 0.5 in. (all diameters)"));
    QCOMPARE(shown_[0].lists[2], QStringLiteral("Annular 2.67 x 0.5 in. (all Diameters)"));
    QCOMPARE(shown_[0].buttons, (std::vector<QString>{"0.024 (Unpaved)", "0.021 (20% Paved)",
                                                      "0.012 (Fully Paved)"}));
    QCOMPARE(shown_[0].checked, 1);
    // OK: the record, the field, the modified mark; the focus back on the field, and the
    // button losing it recomputes.
    QCOMPARE(b.Value(b.manningSlot), 0.021);
    QCOMPARE(b.manning->text(), QStringLiteral("0.0210"));
    QTRY_VERIFY(b.manning->hasFocus());
    QCOMPARE(b.recomputed, 1);
    QVERIFY(!b.manning->isModified());
    QCOMPARE(Key("Trapezoidal", "ManningN.Table"), 3);
    QCOMPARE(Key("Trapezoidal", "ManningN.Coefficient"), 1);
    QVERIFY(fixture_->messages.empty());
  }

  void aMissingValueGivesTheChoiceToTheFirstExistingOne() {
    TBench b(K::Trapezoidal, workingCopy_);
    // "Lined or Built-Up Channels", "Asphalt", "Vegetal Lining": no normal value.
    Click(b.manningButton, [](TCoefficientForm& f) {
      Choose(f.TableList(), 1);
      Choose(f.TypeList(), 9);
      Choose(f.DescriptionList(), 2);
      return QDialog::Accepted;
    });
    QCOMPARE(b.Value(b.manningSlot), 0.030);
    // Next time: the remembered choice, then "Concrete" with the maximum chosen, then
    // "On Good excavated rock", which has none: the minimum is chosen.
    Click(b.manningButton, [](TCoefficientForm& f) {
      Choose(f.TypeList(), 3);
      f.ValueButton(2).click();
      Choose(f.DescriptionList(), 6);
      return QDialog::Accepted;
    });
    QCOMPARE(shown_[1].lists, (std::vector<QString>{"Lined or Built-Up Channels", "Asphalt",
                                                    "Vegetal Lining", "answered"}));
    QCOMPARE(shown_[1].buttons,
             (std::vector<QString>{"0.030 (Minimum)", "-", "0.500 (Maximum)"}));
    QCOMPARE(shown_[1].checked, 0);
    QCOMPARE(b.Value(b.manningSlot), 0.017);
    QCOMPARE(Key("Trapezoidal", "ManningN.Type"), 3);
    QCOMPARE(Key("Trapezoidal", "ManningN.Description"), 6);
    QCOMPARE(Key("Trapezoidal", "ManningN.Coefficient"), 0);
  }

  void theChannelsLastTableIsShownFromThePipeWindow() {
    {
      TBench channel(K::Circular, workingCopy_);
      Click(channel.manningButton, [](TCoefficientForm& f) {
        Choose(f.TableList(), 2);  // "Closed Conduits Flowing Partly Full"
        Choose(f.TypeList(), 8);   // "Concrete"
        Choose(f.DescriptionList(), 1);
        return QDialog::Accepted;
      });
      QCOMPARE(channel.Value(channel.manningSlot), 0.013);
    }
    TBench pipe(K::Pipe, workingCopy_);
    Click(pipe.manningButton, Ok);
    QCOMPARE(shown_[1].lists[0], QStringLiteral("Closed Conduits Flowing Partly Full"));
    QCOMPARE(shown_[1].lists[2],
             QStringLiteral("Culvert with bends, connections, and some debris"));
    QCOMPARE(pipe.Value(pipe.manningSlot), 0.013);
  }

  void cancelStoresNothingButRemembers() {
    TBench b(K::Pipe, workingCopy_);
    b.manning->setFocus();
    QTRY_VERIFY(b.manning->hasFocus());
    Click(b.manningButton, [](TCoefficientForm& f) {
      Choose(f.TypeList(), 4);  // "Corrugations 6 x 2 in."
      return QDialog::Rejected;
    });
    QCOMPARE(b.Value(b.manningSlot), 0.012);
    QCOMPARE(b.manning->text(), QStringLiteral("0.0120"));
    QVERIFY(!b.manning->isModified());
    QTRY_VERIFY(b.manning->hasFocus());
    QCOMPARE(b.recomputed, 0);
    QCOMPARE(Key("Trapezoidal", "ManningN.Type"), 4);
    Click(b.chartButton, [](TCoefficientForm& f) {
      Choose(f.ChartNumberList(), 2);
      return QDialog::Rejected;
    });
    QCOMPARE(b.Value(b.chartSlot), 1.0);
    QCOMPARE(Key("PipeCulvert", "FHWA.ChartNumber"), 2);
  }

  void aTableTextThatIsNoNumberStoresNothing() {
    TBench b(K::Pipe, workingCopy_);
    LogSettings().DebugEnabled = true;
    Click(b.manningButton, [](TCoefficientForm& f) {
      f.ValueButton(1).setText(QStringLiteral("n/a (20% Paved)"));
      return QDialog::Accepted;
    });
    QCOMPARE(b.Value(b.manningSlot), 0.012);
    QCOMPARE(b.manning->text(), QStringLiteral("0.0120"));
    QCOMPARE(b.recomputed, 0);
    QVERIFY2(fixture_->messages.empty(), "the table's report has no box");
  }

  void aFailingClickIsReportedInABox_data() {
    QTest::addColumn<int>("request");
    QTest::addColumn<QString>("message");  // the action, then the error
    QTest::newRow("Manning") << int(TSelectKind::ManningN) << "ManningN:broken";
    QTest::newRow("chart") << int(TSelectKind::ChartScale) << "FHWA Chart/Scale:broken";
    QTest::newRow("entrance loss") << int(TSelectKind::EntranceLoss)
                                   << "Entrance Loss:broken";
  }
  void aFailingClickIsReportedInABox() {
    QFETCH(int, request);
    QFETCH(QString, message);
    fixture_->ExpectBoxes();
    TBench b(K::Box, workingCopy_);
    TSelectButton* buttons[] = {b.manningButton, b.chartButton, b.elossButton};
    TEntryField* targets[] = {b.manning, b.scale, b.eloss};
    Click(buttons[request], [](TCoefficientForm&) -> int { throw ZvrError("broken"); });
    QCOMPARE(fixture_->messages.size(), std::size_t{1});
    QCOMPARE(fixture_->messages[0].text, message);
    QTRY_VERIFY(targets[request]->hasFocus());
    QCOMPARE(b.Value(b.manningSlot), 0.012);
    QCOMPARE(b.Value(b.chartSlot), 8.0);  // the box's first chart, as the bench began
  }

  // Every entry a list can come to show fits its closed list whole, whichever chart,
  // table or structure brought it, in each request from each window.
  void everyListTextFitsItsList() {
    const struct {
      TSelectKind request;
      K caller;
    } cases[] = {{TSelectKind::ManningN, K::Trapezoidal}, {TSelectKind::ChartScale, K::Pipe},
                 {TSelectKind::ChartScale, K::Box},     {TSelectKind::EntranceLoss, K::Pipe},
                 {TSelectKind::EntranceLoss, K::Box}};
    for (const auto& c : cases) {
      TCoefficientForm form(c.request, c.caller, workingCopy_);
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      const int width = form.width();
      auto fits = [](QComboBox& list) {
        QStyleOptionComboBox option;
        option.initFrom(&list);
        option.frame = list.hasFrame();
        const QRect text = list.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, &list);
        const int needed = list.fontMetrics().horizontalAdvance(list.currentText());
        if (needed > text.width() - 2)
          qWarning("cut off (%d of %d pixels): %s", needed, text.width() - 2,
                   qPrintable(list.currentText()));
        return needed <= text.width() - 2;
      };
      // Each upper list through all its entries, each lower list through all of its own.
      auto walk = [&](QComboBox& upper, std::vector<QComboBox*> lower) {
        for (int i = 0; i < upper.count(); ++i) {
          upper.setCurrentIndex(i);
          QVERIFY(fits(upper));
          for (QComboBox* list : lower)
            for (int j = 0; j < list->count(); ++j) {
              list->setCurrentIndex(j);
              QVERIFY(fits(*list));
            }
        }
      };
      switch (c.request) {
        case TSelectKind::ManningN:
          for (int t = 0; t < form.TableList().count(); ++t) {
            form.TableList().setCurrentIndex(t);
            QVERIFY(fits(form.TableList()));
            walk(form.TypeList(), {&form.DescriptionList()});
          }
          break;
        case TSelectKind::ChartScale: walk(form.ChartNumberList(), {&form.ScaleNumberList()}); break;
        case TSelectKind::EntranceLoss: walk(form.StructureList(), {&form.DesignList()}); break;
        case TSelectKind::None: break;
      }
      QApplication::processEvents();
      QCOMPARE(form.width(), width);  // a refill does not resize the dialog
    }
  }

  void thePipesFirstChartRequestReturnsChart2Scale1() {
    TBench b(K::Pipe, workingCopy_);
    Click(b.chartButton, Ok);
    QCOMPARE(shown_[0].caption, QStringLiteral("FHWA Chart and Scale Numbers"));
    QCOMPARE(shown_[0].lists[0], QStringLiteral("(2) Corrugated Metal Pipe Culvert"));
    QCOMPARE(shown_[0].lists[1], QStringLiteral("(1) Headwall"));
    QCOMPARE(b.Value(b.chartSlot), 2.0);
    QCOMPARE(b.Value(b.scaleSlot), 1.0);
    QCOMPARE(b.chart->text(), QStringLiteral("2"));
    QCOMPARE(b.scale->text(), QStringLiteral("1"));
    // The window's exit rule ran for the chart before the scale was stored.
    QCOMPARE(b.stored, (std::vector<int>{b.chartSlot, b.scaleSlot}));
    QTRY_VERIFY(b.scale->hasFocus());
    QCOMPARE(b.recomputed, 1);
    QVERIFY(!b.chart->isModified() && !b.scale->isModified());
  }

  void chartsChosenInTheBoxWindow() {
    {
      TBench box(K::Box, workingCopy_);
      // Chart 11 with "(4) Headwall skewed 10 to 45 degrees; Inlet edges beveled".
      Click(box.chartButton, [](TCoefficientForm& f) {
        Choose(f.ChartNumberList(), 3);
        Choose(f.ScaleNumberList(), 3);
        return QDialog::Accepted;
      });
      QCOMPARE(shown_[0].lists[0], QStringLiteral("(8 ) Box Culvert w/ Flared Ringwalls"));
      QCOMPARE(box.Value(box.chartSlot), 11.0);
      QCOMPARE(box.Value(box.scaleSlot), 4.0);
      // Chart 12 has three scales: the fourth gives way to the first.
      Click(box.chartButton, [](TCoefficientForm& f) {
        Choose(f.ChartNumberList(), 4);
        return QDialog::Accepted;
      });
      QCOMPARE(shown_[1].lists[1],
               QStringLiteral("(4) Headwall skewed 10 to 45 degrees; Inlet edges beveled"));
      QCOMPARE(box.Value(box.chartSlot), 12.0);
      QCOMPARE(box.Value(box.scaleSlot), 1.0);
      // Chart 13, the sixth entry, with its third scale.
      Click(box.chartButton, [](TCoefficientForm& f) {
        Choose(f.ChartNumberList(), 5);
        Choose(f.ScaleNumberList(), 2);
        return QDialog::Accepted;
      });
      QCOMPARE(box.Value(box.chartSlot), 13.0);
      QCOMPARE(Key("PipeCulvert", "FHWA.ChartNumber"), 5);
    }
    TBench pipe(K::Pipe, workingCopy_);
    Click(pipe.chartButton, Ok);
    QCOMPARE(shown_[3].lists[0], QStringLiteral("(1) Concrete Pipe Culvert"));
    QCOMPARE(shown_[3].lists[1],
             QStringLiteral("(3) Groove end Entrance, pipe projecting from fill"));
    QCOMPARE(pipe.Value(pipe.chartSlot), 1.0);
    QCOMPARE(pipe.Value(pipe.scaleSlot), 3.0);
  }

  void anEntranceLossFromThePipeFallsBackInTheBox() {
    {
      TBench pipe(K::Pipe, workingCopy_);
      Click(pipe.elossButton, [](TCoefficientForm& f) {
        Choose(f.StructureList(), 2);  // "Corrugated Metal Pipe"
        return QDialog::Accepted;
      });
      QCOMPARE(shown_[0].caption, QStringLiteral("Entrance Loss Coefficients"));
      QCOMPARE(pipe.Value(pipe.elossSlot), 0.80);
      QCOMPARE(pipe.eloss->text(), QStringLiteral("0.80"));
      QTRY_VERIFY(pipe.eloss->hasFocus());
    }
    TBench box(K::Box, workingCopy_);
    box.s.Inputs[static_cast<std::size_t>(box.elossSlot)].Value = 0.7;
    box.eloss->SetValue(0.7);
    Click(box.elossButton, Ok);
    QCOMPARE(shown_[1].lists, (std::vector<QString>{"Headwall Parallel to embankment (no wingwalls)",
                                                    "Square edge of three edges", "answered"}));
    QCOMPARE(shown_[1].buttons, (std::vector<QString>{"0.50"}));
    QCOMPARE(shown_[1].checked, 0);
    QCOMPARE(box.Value(box.elossSlot), 0.50);
  }

  void theHighlightFollowsTheFieldsFocusAndChange() {
    TBench b(K::Pipe, workingCopy_);
    const QColor normal = b.manningButton->palette().color(QPalette::ButtonText);
    QVERIFY(!b.manningButton->isDefault());
    b.manning->setFocus();
    QTRY_VERIFY(b.manning->hasFocus());
    QVERIFY(b.manningButton->isDefault());
    QCOMPARE(b.manningButton->palette().color(QPalette::ButtonText), QColor(Qt::darkGreen));
    QTest::keyClick(b.manning, Qt::Key_5);
    QVERIFY(!b.manningButton->isDefault());
    QCOMPARE(b.manningButton->palette().color(QPalette::ButtonText), normal);
    // Either of the chart and scale fields highlights the chart button.
    b.scale->setFocus();
    QTRY_VERIFY(b.scale->hasFocus());
    QVERIFY(b.chartButton->isDefault());
    QVERIFY(!b.manningButton->isDefault());
    b.next->setFocus();
    QTRY_VERIFY(b.next->hasFocus());
    QVERIFY(!b.chartButton->isDefault());
    QCOMPARE(b.manningButton->toolTip(), QStringLiteral("Manning's N table"));
    QCOMPARE(b.manningButton->statusTip(),
             QStringLiteral("Click to select predefined Manning's roughness coefficient"));
    QCOMPARE(b.manningButton->property("helpContext").toInt(), 105);
    QCOMPARE(b.chartButton->property("helpContext").toInt(), 203);
    QCOMPARE(b.chartButton->toolTip(), QStringLiteral("FHWA chart/scale table"));
    QCOMPARE(b.elossButton->property("helpContext").toInt(), 209);
    QCOMPARE(b.elossButton->statusTip(),
             QStringLiteral("Click to select predefined Entrance Loss coefficient"));
  }

  void enterInAnUnchangedFieldOpensTheTable() {
    TBench b(K::Pipe, workingCopy_);
    b.manning->setFocus();
    QTRY_VERIFY(b.manning->hasFocus());
    answer_ = [](TCoefficientForm& f) {
      // The dialog itself, by keyboard alone: the lists, then Enter for OK.
      f.show();
      if (!QTest::qWaitForWindowActive(&f)) qWarning("dialog not active");
      // "Helical 2.67 x 0.5 in.", "36 inch diameter"; on the way "12 inch diameter", with
      // an unpaved value only, made that the chosen one.
      Choose(f.TypeList(), 2);
      Choose(f.DescriptionList(), 3);
      QTest::keyClick(&f.DescriptionList(), Qt::Key_Return);
      return f.result();
    };
    QTest::keyClick(b.manning, Qt::Key_Return);
    QCOMPARE(shown_.size(), std::size_t{1});
    QCOMPARE(b.Value(b.manningSlot), 0.019);
    QTRY_VERIFY(b.manning->hasFocus());
    // After a pick, Enter moves on to the next control, the Select button; the window's
    // exit handling takes the value from there.
    QTest::keyClick(b.manning, Qt::Key_Return);
    QTRY_VERIFY(b.manningButton->hasFocus());
    QCOMPARE(shown_.size(), std::size_t{1});
    // After a digit, Enter moves on as well.
    b.manning->setFocus();
    QTRY_VERIFY(b.manning->hasFocus());
    QVERIFY(b.manningButton->isDefault());
    QTest::keyClick(b.manning, Qt::Key_1);
    QTest::keyClick(b.manning, Qt::Key_Return);
    QTRY_VERIFY(b.manningButton->hasFocus());
    QCOMPARE(shown_.size(), std::size_t{1});
  }

  void leavingTheButtonMarksWithoutAutoCompute() {
    TBench b(K::Pipe, workingCopy_);
    b.session.AutoCompute = false;
    b.session.RangeText = "0.01 to 100";  // shown while the field had the focus
    Click(b.elossButton, Ok);  // "Socket end of pipe" projecting from fill
    QCOMPARE(b.Value(b.elossSlot), 0.20);
    QCOMPARE(b.recomputed, 0);
    QVERIFY(b.s.RecomputeNeeded);
    QVERIFY(b.session.RangeText.empty());
    QVERIFY(b.eloss->isModified());
  }
};

ZVR_UI_TEST_MAIN(SelectButtonTest)
#include "select_ui_test.moc"
