/*
 * Compares the window as it stands at start-up with its design: geometry, captions, ranges, tab
 * order, hints and the state behind them. A table of rows covers the single controls, with TextOf
 * and IsKind reading any widget through Qt's casts, while the harmonic grid is computed column by
 * column. Controls are looked up by object name, so renaming one breaks its test even if nothing
 * on the screen changes. The later tests also drive the window, by Tab keys, a tooltip and slider
 * moves, and check what follows.
 */
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTimer>

namespace stemning {
namespace {

using testing::WindowTest;

// The kind picks both the Qt class that IsKind accepts and the checks in EveryControlAsDesigned.
// Label and GreyLabel are the same class and differ in ink; Panel and Bar are both frames, but a
// Bar must sit inside a group box and not directly on the window.
enum class Kind { Label, GreyLabel, HSlider, CheckBox, Edit, Button, Panel, Bar, Frame };

// One designed control. Geometry is relative to the parent widget, so a Bar at (8, 72) in
// GroupBox1 at (24, 200) stands at (32, 272) in the window.
struct Row {
    const char *name;
    Kind kind;
    QRect geometry; // for labels only the top-left corner counts: they size to their text
    // UTF-8, compared with what TextOf returns; empty for sliders and bars, which carry no text.
    const char *text;
    // The widget's own hidden flag, so a hidden control is still expected to exist with its full
    // geometry and text.
    bool visible;
    bool enabled;
};

// The window's controls as designed, outside the harmonic grid.
const Row Rows[] = {
    {"Label1", Kind::Label, {18, 38, 41, 13}, "Volumen", true, true},
    {"ScrollBar1", Kind::HSlider, {16, 22, 150, 16}, "", true, true},
    {"Label2", Kind::Label, {18, 76, 40, 13}, "Længde", true, true},
    {"ScrollBar2", Kind::HSlider, {16, 60, 150, 16}, "", true, true},
    {"DurationLbl", Kind::Label, {176, 62, 3, 13}, "", true, true},
    {"Label3", Kind::Label, {18, 118, 44, 13}, "Frekvens", true, true},
    {"ScrollBar3", Kind::HSlider, {16, 102, 150, 16}, "", true, true},
    {"FrequencyLbl", Kind::Label, {176, 104, 32, 13}, "440 Hz", true, true},
    {"cbVibrato", Kind::CheckBox, {16, 136, 65, 17}, "\"Vibrato\"", true, true},
    {"edtFREK", Kind::Edit, {88, 134, 33, 21}, "4", true, false},
    {"lblvib1", Kind::GreyLabel, {16, 160, 147, 13}, "\"vibrato\" tilføjer en tone , der er", false, true},
    {"lblvib2", Kind::GreyLabel, {16, 176, 162, 13}, "forskudt med det angivne antal Hz", false, true},
    {"Label5", Kind::GreyLabel, {248, 176, 208, 13}, "Kurveformen inddrager ikke \"vibrato-tonen\".", false, true},
    {"btnTegnStartKurve", Kind::Button, {56, 192, 147, 17}, "Tegner første graf-USYNLIG", false, true},
    {"btnOpdaterWaveGraf", Kind::Button, {216, 192, 243, 17}, "USYNLIG:Opdaterer overtoneforhold", false, true},
    {"Button1", Kind::Button, {136, 160, 75, 17}, "Rens Vinduet", false, true},
    {"Panel4", Kind::Panel, {232, 16, 385, 145}, "Panel4", false, true},
    {"btnSpilTone", Kind::Button, {512, 184, 105, 25}, "Lyt til tonen alene", true, true},
    {"btnSpilRenTreklang", Kind::Button, {512, 248, 105, 25}, "Ren treklang", true, true},
    {"btnSpilTempereretTreklang", Kind::Button, {512, 280, 105, 25}, "Tempereret treklang", true, true},
    {"btnReset", Kind::Button, {512, 344, 105, 25}, "Reset værdierne", true, true},
    {"GroupBox3", Kind::Frame, {504, 408, 121, 121}, "Forudindstillede lyde", true, true},
    {"Button2", Kind::Button, {512, 432, 105, 17}, "Sinustone", true, true},
    {"btnSavtak", Kind::Button, {512, 456, 105, 17}, "Savtak", true, true},
    {"btnFirkant", Kind::Button, {512, 480, 105, 17}, "Firkant", true, true},
    {"btnTrekant", Kind::Button, {512, 504, 105, 17}, "Trekant", true, true},
    {"GroupBox1", Kind::Frame, {24, 200, 481, 153}, "sinus-delen", true, true},
    {"Panel1", Kind::Bar, {8, 72, 449, 9}, "", true, true},
    {"GroupBox2", Kind::Frame, {24, 376, 481, 153}, "cosinus-delen", true, true},
    {"Panel2", Kind::Bar, {8, 72, 449, 9}, "", true, true},
    {"Label15", Kind::Label, {512, 584, 101, 13}, "Grundtone- brimlere", true, true},
};

// Tries the classes that carry text one after another. QAbstractButton covers push buttons and the
// check box alike. A widget of no listed class gives a null string, which Qt holds equal to the
// empty text in the table.
QString TextOf(QWidget *w) {
    if (auto *label = qobject_cast<QLabel *>(w)) {
        return label->text();
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        return button->text();
    }
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        return edit->text();
    }
    if (auto *frame = qobject_cast<QGroupBox *>(w)) {
        return frame->title();
    }
    return {};
}

// The casts accept subclasses too. That matters for Panel4: QLabel derives from QFrame, so a label
// passes as a Panel while TextOf can still read its caption.
bool IsKind(QWidget *w, Kind kind) {
    switch (kind) {
    case Kind::Label:
    case Kind::GreyLabel:
        return qobject_cast<QLabel *>(w) != nullptr;
    case Kind::HSlider: {
        auto *s = qobject_cast<QScrollBar *>(w);
        return s != nullptr && s->orientation() == Qt::Horizontal;
    }
    case Kind::CheckBox:
        return qobject_cast<QCheckBox *>(w) != nullptr;
    case Kind::Edit:
        return qobject_cast<QLineEdit *>(w) != nullptr;
    case Kind::Button:
        return qobject_cast<QPushButton *>(w) != nullptr;
    case Kind::Panel:
    case Kind::Bar:
        return qobject_cast<QFrame *>(w) != nullptr;
    case Kind::Frame:
        return qobject_cast<QGroupBox *>(w) != nullptr;
    }
    // Reached only by a value outside the enumerators; each case above returns.
    return false;
}

class MainWindowLayout : public WindowTest {};

TEST_F(MainWindowLayout, WindowIsFixedCentredDialogWithItsCaption) {
    EXPECT_EQ(form_->objectName(), "Form1");
    EXPECT_EQ(form_->size(), QSize(631, 629));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_EQ(form_->windowTitle(),
              QString::fromUtf8("Ren og tempereret stemning") + QString(33, ' ') + "Quorvale");
    EXPECT_FALSE(form_->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form_->palette().color(QPalette::Window), QColor(0xB4, 0xB4, 0xB4));
    EXPECT_EQ(form_->font().pixelSize(), 11);
}

// Walks the table and checks class, text, visibility, enabling, place and parent of each row. A
// missing widget ends the test at once, since the checks after it would dereference null.
TEST_F(MainWindowLayout, EveryControlAsDesigned) {
    for (const Row &row : Rows) {
        SCOPED_TRACE(row.name);
        QWidget *w = Get(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(IsKind(w, row.kind)) << w->metaObject()->className();
        EXPECT_EQ(TextOf(w), QString::fromUtf8(row.text));
        // isHidden tells whether the widget itself was hidden, whereas isVisible would also depend
        // on its parents being shown.
        EXPECT_EQ(!w->isHidden(), row.visible);
        EXPECT_EQ(w->isEnabled(), row.enabled);
        // A label's size follows the font's metrics, so only its corner is held to the table, and
        // its size to its own hint.
        if (row.kind == Kind::Label || row.kind == Kind::GreyLabel) {
            EXPECT_EQ(w->pos(), row.geometry.topLeft());
            EXPECT_EQ(w->size(), w->sizeHint()); // sized to its text
            const QColor ink = w->palette().color(QPalette::WindowText);
            EXPECT_EQ(ink, row.kind == Kind::GreyLabel ? QColor(0x44, 0x44, 0x44) : QColor(Qt::black)); // 4.7:1 on the grey
        } else {
            EXPECT_EQ(w->geometry(), row.geometry);
        }
        const bool inFrame = row.kind == Kind::Bar;
        // Compares two truths: a Bar must not be a direct child of the window, and each other row
        // must be. This also fixes what the geometry above is relative to.
        EXPECT_EQ(w->parentWidget() == form_.get(), !inFrame);
    }
    EXPECT_EQ(Get("Panel1")->parentWidget()->objectName(), "GroupBox1");
    EXPECT_EQ(Get("Panel2")->parentWidget()->objectName(), "GroupBox2");
    EXPECT_EQ(Get("Panel1")->palette().color(QPalette::Window), QColor(0x6D, 0x6D, 0x6D));
    EXPECT_EQ(Get("Panel4")->palette().color(QPalette::Window), QColor(0xF4, 0xF7, 0xFC));
}

// Both steps are 1, so a click in the groove moves a slider no further than an arrow key does.
TEST_F(MainWindowLayout, HorizontalSlidersRangesAndSteps) {
    struct Slider {
        const char *name;
        int minimum, maximum, position;
    };
    const Slider sliders[] = {{"ScrollBar1", 0, 127, 60}, {"ScrollBar2", 0, 100, 50}, {"ScrollBar3", 55, 880, 440}};
    for (const Slider &s : sliders) {
        auto *bar = Get<QScrollBar>(s.name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->minimum(), s.minimum) << s.name;
        EXPECT_EQ(bar->maximum(), s.maximum) << s.name;
        EXPECT_EQ(bar->value(), s.position) << s.name;
        EXPECT_EQ(bar->singleStep(), 1) << s.name;
        EXPECT_EQ(bar->pageStep(), 1) << s.name;
        // Masked, because a policy such as StrongFocus holds the TabFocus bit along with others
        // and must pass as well.
        EXPECT_EQ(bar->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << s.name;
    }
}

// Checks the 14 columns of the grid, each with a sine and a cosine slider, three readouts and,
// from column 1 on, a number label. Positions come from a formula in k wherever the design is
// regular; the exceptions are spelled out.
TEST_F(MainWindowLayout, HarmonicGridColumns) {
    // Listed and not built from k, because the case of the names varies: LB11C stands beside
    // lb12c, and object names are case-sensitive.
    const char *sineNames[] = {"lb0s", "lb1s", "lb2s", "lb3s", "lb4s", "lb5s", "lb6s",
                               "lb7s", "lb8s", "lb9s", "lb10s", "LB11S", "LB12S", "LB13S"};
    const char *cosineNames[] = {"lb0c", "lb1c", "lb2c", "lb3c", "lb4c", "lb5c", "lb6c",
                                 "lb7c", "lb8c", "lb9c", "lb10c", "LB11C", "lb12c", "lb13c"};
    // Thirteen entries for columns 1 to 13, so column k reads index k - 1. Label5 and Label15 are
    // absent because they are other labels of the window, found in the table above.
    const char *numberNames[] = {"Label4", "Label6", "Label7", "Label8", "Label9", "Label10", "Label11",
                                 "Label12", "Label13", "Label14", "Label16", "Label17", "Label18"};
    const char *numberTexts[] = {"1,", "2.", "3,", "4.", "5.", "6.", "7.", "8.", "9.", "10.", "11.", "12.", "13."};
    // The spacing is not even: 32 pixels up to 348, then 29 to 377, and 31 at the end to 472. A
    // formula like the sliders' would miss these.
    const int numberLefts[] = {92, 124, 156, 188, 220, 252, 284, 316, 348, 377, 409, 441, 472};
    for (int k = 0; k < 14; ++k) {
        SCOPED_TRACE("k = " + std::to_string(k));
        // Columns stand 32 pixels apart: k = 1 gives 88 and k = 13 gives 472. Column 0 is wider
        // and starts at 44, off that grid.
        const int left = k == 0 ? 44 : 56 + 32 * k;
        const int width = k == 0 ? 25 : 17;
        // Only the sine slider of column 0 starts away from the middle. A vertical scroll bar has
        // its minimum at the top, so -100 is the thumb fully up, and the readout below shows it as
        // 100.
        for (auto [suffix, top, position] : {std::tuple{"s", 216, k == 0 ? -100 : 0}, std::tuple{"c", 392, 0}}) {
            const std::string name = "sc" + std::to_string(k) + suffix;
            auto *slider = Get<QScrollBar>(name.c_str());
            ASSERT_NE(slider, nullptr);
            EXPECT_EQ(slider->orientation(), Qt::Vertical);
            EXPECT_EQ(slider->geometry(), QRect(left, top, width, 121));
            EXPECT_EQ(slider->minimum(), -100);
            EXPECT_EQ(slider->maximum(), 100);
            EXPECT_EQ(slider->value(), position);
            EXPECT_EQ(slider->singleStep(), 1);
            EXPECT_EQ(slider->pageStep(), 1);
            EXPECT_TRUE(slider->focusPolicy() & Qt::TabFocus);
        }
        const QString start = k == 0 ? "100" : "0";
        struct Readout {
            const char *name;
            QPoint at;
            QString text;
            bool bold;
        };
        // Kept in a variable of its own because the readouts hold only a pointer into it, which
        // must stay valid through the loop below.
        const std::string amplitudeName = "lb" + std::to_string(k);
        // Sine, cosine and amplitude readouts, of which only the amplitude is bold. The sine
        // readout of column 10 stands at 380, one pixel left of the 381 that 61 + 32 * 10 would
        // give.
        const Readout readouts[] = {
            {sineNames[k], {k == 0 ? 47 : k == 10 ? 380 : 61 + 32 * k, 360}, start, false},
            {cosineNames[k], {k == 0 ? 53 : 61 + 32 * k, 536}, "0", false},
            {amplitudeName.c_str(), {k == 0 ? 45 : 60 + 32 * k, 584}, start, true},
        };
        for (const Readout &r : readouts) {
            auto *label = Get<QLabel>(r.name);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->pos(), r.at) << r.name;
            EXPECT_EQ(label->text(), r.text) << r.name;
            EXPECT_EQ(label->font().bold(), r.bold) << r.name;
        }
        if (k > 0) {
            auto *number = Get<QLabel>(numberNames[k - 1]);
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->pos(), QPoint(numberLefts[k - 1], 608));
            EXPECT_EQ(number->text(), numberTexts[k - 1]);
            EXPECT_EQ(number->palette().color(QPalette::WindowText), QColor(0x44, 0x44, 0x44));
        }
    }
}

// Measures captions with the fonts in use, so a changed font or style that would cut a text off
// fails here.
TEST_F(MainWindowLayout, EveryCaptionFitsItsControl) {
    for (auto *button : form_->findChildren<QPushButton *>()) {
        if (button->window() != form_.get()) {
            continue; // a companion window's, laid out by its own layout when it opens
        }
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.rect = button->rect();
        // The room the style leaves for the caption inside its border, which is narrower than the
        // button itself in a style that draws one.
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QRect ink = button->fontMetrics().boundingRect(button->text());
        EXPECT_LE(ink.width(), contents.width()) << button->objectName().toStdString();
        // The height is held to the whole button and not to the contents, since several buttons
        // are only 17 pixels high.
        EXPECT_LE(button->fontMetrics().ascent() + button->fontMetrics().descent(), button->height())
            << button->objectName().toStdString();
    }
    auto *box = Get<QCheckBox>("cbVibrato");
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    option.rect = box->rect();
    const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), contents.width());
    for (auto *frame : form_->findChildren<QGroupBox *>()) {
        // Asks for 8 pixels beyond the title: a frame 121 wide can carry a title of at most 113.
        EXPECT_LE(frame->fontMetrics().horizontalAdvance(frame->title()) + 8, frame->width())
            << frame->objectName().toStdString();
    }
}

// Follows the focus with real Tab presses, once with the vibrato field disabled and once with it
// enabled. The order is not the visual one: columns 9 to 13 come last.
TEST_F(MainWindowLayout, TabWalksTheDesignedOrder) {
    const std::vector<std::string> order = {
        "btnSpilTone", "btnSpilRenTreklang", "btnSpilTempereretTreklang",
        "sc0s", "sc1s", "sc2s", "sc3s", "sc4s", "sc5s", "sc6s", "sc7s", "sc8s",
        "sc0c", "sc1c", "sc2c", "sc3c", "sc4c", "sc5c", "sc6c", "sc7c", "sc8c",
        "ScrollBar1", "ScrollBar2", "ScrollBar3",
        "btnReset", "btnSavtak", "btnFirkant", "btnTrekant", "Button2",
        "edtFREK", "cbVibrato",
        "sc9s", "sc10s", "sc9c", "sc10c", "sc11s", "sc12s", "sc13s", "sc11c", "sc12c", "sc13c",
    };
    // Notes the focused widget before each press and once more after the last, so n steps give n +
    // 1 names. Something must have the focus when it is called.
    auto walk = [&](std::size_t steps) {
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < steps; ++i) {
            seen.push_back(QApplication::focusWidget()->objectName().toStdString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        seen.push_back(QApplication::focusWidget()->objectName().toStdString());
        return seen;
    };
    ASSERT_EQ(QApplication::focusWidget(), Get("btnSpilTone")); // the focus at start

    std::vector<std::string> withoutField = order;
    // Qt passes over a disabled widget when Tab is pressed, so the field drops out of the expected
    // walk until the check box enables it.
    std::erase(withoutField, "edtFREK");
    std::vector<std::string> expected = withoutField;
    expected.push_back("btnSpilTone"); // round again
    EXPECT_EQ(walk(withoutField.size()), expected) << "field disabled";

    Get<QCheckBox>("cbVibrato")->setChecked(true);
    // Starts the second walk from a known place, wherever the first one ended.
    Get("btnSpilTone")->setFocus();
    expected = order;
    expected.push_back("btnSpilTone");
    EXPECT_EQ(walk(order.size()), expected) << "field enabled";
}

// Gathers the hints of all child widgets and compares whole maps, so a missing hint, an extra one
// and a changed one all fail.
TEST_F(MainWindowLayout, HintsOnTheFourButtonsAndTheCheckBoxOnly) {
    std::map<std::string, QString> hints;
    for (auto *w : form_->findChildren<QWidget *>()) {
        if (!w->toolTip().isEmpty()) {
            // Rich text, so that the tooltip wraps; the text it shows is the hint as it is.
            EXPECT_TRUE(Qt::mightBeRichText(w->toolTip())) << w->objectName().toStdString();
            // Strips the markup before comparing. HTML normally collapses runs of spaces, so the
            // double space in the first expected hint passes only if the markup preserves it.
            hints[w->objectName().toStdString()] = QTextDocumentFragment::fromHtml(w->toolTip()).toPlainText();
        }
    }
    // findChildren leaves out the window itself, so it is asked separately.
    EXPECT_TRUE(form_->toolTip().isEmpty());
    const std::map<std::string, QString> expected = {
        {"btnSpilTone", QString::fromUtf8("Du hører EN tone med de brimlere du har valgt  på skyderne.")},
        {"btnSpilRenTreklang", "Her hører du en treklang med en REN kvint og en REN stor terts. "},
        {"btnSpilTempereretTreklang",
         "Her hører du en treklang med en TEMERERET kvint og en TEMPERERET stor terts."},
        {"btnReset", QString::fromUtf8("Nulstille brimlerene, så vi igen har en sinustone.")},
        {"cbVibrato", QString::fromUtf8("Når dette felt er afkrydset tilføjes en tone der ligger så mange Hz "
                                        "over grundtonen som tekstfeltet angiver. Prøv at sætte værdien til fx "
                                        "3. Lyt til tonen og til en treklang.")},
    };
    EXPECT_EQ(hints, expected);
}

TEST_F(MainWindowLayout, TheLongestHintWrapsAtAReadableWidth) {
    auto *box = Get<QCheckBox>("cbVibrato");
    QToolTip::showText(box->mapToGlobal(QPoint(5, 5)), box->toolTip(), box);
    QWidget *tip = nullptr;
    // The tooltip is a top-level window of a class private to Qt, hence the search by class name.
    // The wait keeps events running for up to two seconds, and the assertion guards the use of the
    // pointer below.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->inherits("QTipLabel") && w->isVisible()) {
                tip = w;
            }
        }
        return tip != nullptr;
    }, 2000));
    EXPECT_LE(tip->width(), 520);
    EXPECT_GE(tip->height(), 3 * QFontMetrics(tip->font()).height()); // three lines or more
    // The tooltip belongs to the whole process, so it is taken down here and cannot linger into a
    // later test.
    QToolTip::hideText();
}

// Checks the module state together with the controls that show it: a single sine coefficient of
// 100 must agree with the readouts of column 0 in the grid test.
TEST_F(MainWindowLayout, StartUpState) {
    const ui::MainState &m = ui::Module();
    EXPECT_EQ(m.SoundMode, "TONE");
    EXPECT_EQ(m.VibratoOffset, 0);
    EXPECT_EQ(m.VibratoReference, 440);
    EXPECT_EQ(m.harmonicTable.SineCoefficients[0], 100);
    EXPECT_EQ(m.harmonicTable.Amplitudes[0], 100);
    for (int k = 1; k < 14; ++k) {
        EXPECT_EQ(m.harmonicTable.SineCoefficients[k], 0);
        EXPECT_EQ(m.harmonicTable.Amplitudes[k], 0);
    }
    EXPECT_EQ(m.harmonicTable.CosineCoefficients, (std::array<std::int32_t, 14>{}));
    EXPECT_EQ(m.PlotLeft, 230);
    EXPECT_EQ(m.PlotRight, 560);
    // PlotTop is the larger of the two, so PlotBottom - PlotTop is -140; code that takes a height
    // from them must mind the sign.
    EXPECT_EQ(m.PlotTop, 540);
    EXPECT_EQ(m.PlotBottom, 400);
    EXPECT_EQ(Get<QLabel>("FrequencyLbl")->text(), "440 Hz");
    EXPECT_EQ(Get<QLabel>("DurationLbl")->text(), "");
    EXPECT_FALSE(Get<QCheckBox>("cbVibrato")->isChecked());
    EXPECT_FALSE(Get("edtFREK")->isEnabled());
    const auto timers = form_->findChildren<QTimer *>();
    // Counts timers at any depth under the window, so a new one owned by any child changes this
    // number.
    ASSERT_EQ(timers.size(), 2);
    EXPECT_EQ(Get<QTimer>("Timer1") ? form_->findChild<QTimer *>("Timer1")->interval() : 0, 500);
    EXPECT_TRUE(form_->findChild<QTimer *>("Timer1")->isActive());
    EXPECT_EQ(form_->findChild<QTimer *>("Timer2")->interval(), 100);
}

// Snapshots the text of every label, moves the volume and length sliders, and expects no label to
// differ. Both new values differ from the start values 60 and 50, so the sliders do report a
// change.
TEST_F(MainWindowLayout, FrequencySliderAloneWritesItsReadout) {
    auto labelTexts = [&] {
        std::map<std::string, QString> texts;
        for (auto *label : form_->findChildren<QLabel *>()) {
            texts[label->objectName().toStdString()] = label->text();
        }
        return texts;
    };
    const auto before = labelTexts();
    Get<QScrollBar>("ScrollBar1")->setValue(100);
    Get<QScrollBar>("ScrollBar2")->setValue(3);
    EXPECT_EQ(labelTexts(), before);
    // Both ends of the range, then one step above the start value. Each position differs from the
    // one before it, since a scroll bar signals only a real change.
    for (auto [position, text] : {std::pair{55, "55 Hz"}, std::pair{880, "880 Hz"}, std::pair{441, "441 Hz"}}) {
        auto *frequency = Get<QScrollBar>("ScrollBar3");
        frequency->setValue(position);
        EXPECT_EQ(Get<QLabel>("FrequencyLbl")->text(), text);
        // The label must be resized with its text, or the longer "880 Hz" would be cut off at the
        // width of "55 Hz".
        EXPECT_EQ(Get<QLabel>("FrequencyLbl")->size(), Get<QLabel>("FrequencyLbl")->sizeHint());
    }
}

} // namespace
} // namespace stemning
