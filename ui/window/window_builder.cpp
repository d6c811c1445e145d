// Builds the window's controls from the layout tables.
#include "contrast.h"
#include "tr.h"
#include "main_window.h"
#include "announcer.h"
#include "extra_keys.h"
#include "file_dialogs.h"
#include "guide_opener.h"
#include "harmonics_view.h"
#include "high_contrast.h"
#include "language_switch.h"
#include "lesson_notes.h"
#include "lessons.h"
#include "recording_analysis.h"
#include "save_actions.h"
#include "window_link.h"
#include "window_menu.h"
#include "focus_frame.h"
#include "plot_view.h"
#include "slider.h"
#include "widgets.h"
#include "window_texts.h"
#include "setup_file.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QLocale>
#include <QScrollBar>

namespace stemning::ui {
namespace {

// The caller gives only the top left corner: the label takes its size from its text, so a longer
// translation grows to the right. The parent owns it.
QLabel *MakeLabel(QWidget *parent, const char *name, QPoint at, const QString &text, bool grey) {
    auto *label = new SizedLabel(parent);
    label->setObjectName(name);
    label->move(at);
    if (grey) {
        PaintAs(label, Paint::QuietText);
    }
    SetLabelText(label, text);
    return label;
}

// The hint wraps on screen as a rich-text tooltip; a screen reader gets its plain words.
void GiveHint(QWidget *control, const char *hint) {
    const QString text = Tr(hint);
    control->setToolTip(WrappedHint(text));
    control->setAccessibleDescription(text);
}

Slider *MakeSlider(QWidget *parent, const char *name, Qt::Orientation orientation,
                   const QRect &geometry, int minimum, int maximum, int position) {
    auto *slider = new Slider(orientation, parent);
    slider->setObjectName(name);
    slider->setGeometry(geometry);
    // The range comes before the position, because Qt clamps a value to the range in force when it
    // is set. A new slider starts at 0 to 99, which would stop a negative position at 0.
    slider->setRange(minimum, maximum);
    slider->setSingleStep(1);
    // With a page step of 1, a click in the groove or Page Up moves the value as little as an
    // arrow does. On a scroll bar the page step also sets how long the thumb is against the range.
    slider->setPageStep(1);
    slider->setValue(position);
    // A scroll bar takes no keyboard focus by default; this lets Tab and a click give it.
    slider->setFocusPolicy(Qt::StrongFocus);
    return slider;
}

// Makes the widget for one table entry, with the settings its kind needs. Object name, visibility
// and enabled state are left to BuildControls, which uses the result without looking for null, so
// a new kind needs a case of its own here.
QWidget *MakeControl(QWidget *window, const ControlSpec &entry) {
    const QString text = Tr(entry.text);
    switch (entry.kind) {
    case ControlKind::Label:
        return MakeLabel(window, entry.name, Rect(entry.geometry).topLeft(), text, entry.grey);
    case ControlKind::HorizontalSlider:
        return MakeSlider(window, entry.name, Qt::Horizontal, Rect(entry.geometry), entry.minimum,
                          entry.maximum, entry.position);
    case ControlKind::CheckBox: {
        auto *box = new FocusFramed<QCheckBox>(text, window);
        GiveHint(box, WindowHint()); // it shows the window's own hint
        box->setAccessibleName(Tr("Vibrato")); // the caption without its quote marks
        return box;
    }
    case ControlKind::Edit: {
        auto *field = new FocusFramed<QLineEdit>(text, window);
        field->setAccessibleName(Tr("Vibrato, antal Hz"));
        field->setMaxLength(lesson::LongestVibratoText); // what a lesson may hold, whole
        return field;
    }
    case ControlKind::Button: {
        auto *button = new FocusFramed<QPushButton>(text, window);
        button->setAutoDefault(true); // Enter presses the button that has the focus
        if (entry.hint != nullptr) {
            GiveHint(button, entry.hint);
        }
        return button;
    }
    case ControlKind::Panel: {
        auto *panel = new QLabel(text, window);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setAutoFillBackground(true);
        PaintAs(panel, Paint::Panel);
        return panel;
    }
    case ControlKind::Bar: {
        // The bar is a child of its group box, so its geometry counts from the box's corner, not
        // the window's. The box is found by the object name it got in the first pass of
        // BuildControls, so frames have to be made before bars.
        auto *bar = new QFrame(window->findChild<QGroupBox *>(entry.frame));
        bar->setFrameStyle(QFrame::NoFrame);
        bar->setAutoFillBackground(true);
        PaintAs(bar, Paint::ZeroBar);
        return bar;
    }
    case ControlKind::Frame:
        return new QGroupBox(text, window);
    }
    return nullptr;
}

} // namespace

// Makes the table's controls in two passes, then fetches by name those the window keeps a member
// for. Runs before BuildAccessibleNames and ApplyTabOrder, which fetch controls by name too.
void TForm1::BuildControls() {
    // Frames first, so that the controls standing on them lie in front.
    for (bool frames : {true, false}) {
        for (const ControlSpec &entry : ControlTable()) {
            // The first pass takes only the frames and the second everything else, so each entry
            // is made once, in table order within its pass.
            if ((entry.kind == ControlKind::Frame) != frames) {
                continue;
            }
            QWidget *control = MakeControl(this, entry);
            control->setObjectName(entry.name);
            // A label has already sized itself to its translated text; the table's rectangle would
            // cut it off or stretch it.
            if (entry.kind != ControlKind::Label) {
                control->setGeometry(Rect(entry.geometry));
            }
            control->setVisible(entry.visible);
            control->setEnabled(entry.enabled);
        }
    }
    // These lookups need the object names given in the loop above. The members only borrow the
    // controls, which belong to their Qt parents.
    ScrollBar1 = Control<Slider>("ScrollBar1");
    ScrollBar2 = Control<Slider>("ScrollBar2");
    ScrollBar3 = Control<Slider>("ScrollBar3");
    FrequencyLbl = Control<QLabel>("FrequencyLbl");
    cbVibrato = Control<QCheckBox>("cbVibrato");
    edtFREK = Control<QLineEdit>("edtFREK");
    lblvib1 = Control<QLabel>("lblvib1");
    lblvib2 = Control<QLabel>("lblvib2");
    Label5 = Control<QLabel>("Label5");
    Panel4 = Control<QWidget>("Panel4");
    btnTegnStartKurve = Control<QPushButton>("btnTegnStartKurve");
    btnOpdaterWaveGraf = Control<QPushButton>("btnOpdaterWaveGraf");
    Button1 = Control<QPushButton>("Button1");
    btnSpilTone = Control<QPushButton>("btnSpilTone");
    btnReset = Control<QPushButton>("btnReset");
}

// Makes two sliders, their readouts and an amplitude label for each harmonic, and keeps them in
// columns_. At the start the first sine weight is 100 and the other weights are 0. Slider
// position, readout, amplitude text and spoken description are each set to that separately, so a
// new starting value has to be changed in all of them.
void TForm1::BuildHarmonicGrid() {
    for (int k = 0; k < HarmonicCount; ++k) {
        const HarmonicColumnSpec &entry = HarmonicColumns()[k];
        HarmonicColumn &column = columns_[k];
        // The names count from 0: for k = 3 they are sc3s and sc3c, and the amplitude label
        // further down is lb3.
        const QByteArray sineName = "sc" + QByteArray::number(k) + "s";
        const QByteArray cosineName = "sc" + QByteArray::number(k) + "c";
        // A vertical scroll bar has its minimum at the top, so HarmonicMinimum puts the first sine
        // thumb at the top, and the negated position reads as 100.
        Slider *sine = MakeSlider(this, sineName.constData(), Qt::Vertical,
                                 {entry.sliderLeft, SineSliderTop, entry.sliderWidth, SliderHeight},
                                 HarmonicMinimum, HarmonicMaximum, k == 0 ? HarmonicMinimum : 0);
        Slider *cosine = MakeSlider(this, cosineName.constData(), Qt::Vertical,
                                   {entry.sliderLeft, CosineSliderTop, entry.sliderWidth, SliderHeight},
                                   HarmonicMinimum, HarmonicMaximum, 0);
        // Named for a screen reader by part and harmonic; the readouts show the negated position.
        for (auto [slider, isSine] : {std::pair{sine, true}, std::pair{cosine, false}}) {
            slider->SetShowsNegated(true);
            slider->SetPlaysOnEnter(true);
            slider->setAccessibleName(QString::fromStdString(HarmonicSliderName(k, isSine)));
        }
        column.sine = sine;
        column.cosine = cosine;
        const QString start = k == 0 ? QStringLiteral("100") : QStringLiteral("0");
        column.sineValue = MakeLabel(this, entry.sineValueName, {entry.sineValueLeft, SineValueTop},
                                     start, false);
        column.cosineValue = MakeLabel(this, entry.cosineValueName,
                                       {entry.cosineValueLeft, CosineValueTop}, "0", false);
        const QByteArray amplitudeName = "lb" + QByteArray::number(k);
        column.amplitude = MakeLabel(this, amplitudeName.constData(), {entry.amplitudeLeft, AmplitudeTop},
                                     start, false);
        QFont bold = column.amplitude->font();
        bold.setBold(true);
        column.amplitude->setFont(bold);
        // MakeLabel measured the text in the plain font. The font change makes SizedLabel forget
        // that size, so this measures the wider bold text.
        column.amplitude->adjustSize();
        // A column whose numberName is null gets no number. The label's pointer is not kept, as
        // its text is set once here.
        if (entry.numberName != nullptr) {
            MakeLabel(this, entry.numberName, {entry.numberLeft, NumberTop},
                      Tr(entry.numberText), true);
        }
        // The value readouts show what the sliders' values say; the amplitude is told as the
        // description of the harmonic's sine slider (a label would replace the slider's name).
        sine->setAccessibleDescription(QString::fromStdString(AmplitudeDescription(k == 0 ? 100 : 0)));
    }
}

// Names three sliders after their captions, gives two of them a spoken unit, then makes the plot
// and the announcer. Runs after BuildControls, whose sliders and labels it fetches, and before
// BuildFeatures, which hands announcer_ on to several features.
void TForm1::BuildAccessibleNames() {
    struct Named {
        const char *slider, *label;
        Slider::ValueText spoken;
        double unitsPerStep = 1.0;
    };
    // An empty function leaves a slider's number to speak for itself. ScrollBar2 counts in steps
    // of 50 ms: position 25 gives 25 * 50 / 1000.0 = 1.25, said with the decimal sign of the
    // language in use. The 3 is the number of significant digits, not of decimals. The factor 50 /
    // 1000.0 must match the one in the text, or the spoken value and InUnits would disagree.
    const Named named[] = {
        {"ScrollBar1", "Label1", {}},
        {"ScrollBar2", "Label2",
         [](int shown) { return Tr("%1 sekunder").arg(LocaleInUse().toString(shown * 50 / 1000.0, 'g', 3)); },
         50 / 1000.0},
        {"ScrollBar3", "Label3", [](int shown) { return Tr("%1 Hz").arg(shown); }},
    };
    for (const Named &n : named) {
        auto *slider = Control<Slider>(n.slider);
        auto *label = Control<QLabel>(n.label);
        slider->setAccessibleName(label->text());
        slider->SetValueText(n.spoken, n.unitsPerStep);
        label->setBuddy(slider); // the caption is the name, so it may label the slider
    }
    plotView_ = new PlotView(this);
    plotView_->setGeometry(PlotPictureArea());
    // Qt puts a new child on top of its siblings, so the plot is lowered to keep it from covering
    // the controls made before it and taking their clicks.
    plotView_->lower();
    announcer_ = new Announcer(this);
}

void TForm1::ApplyTabOrder() {
    const auto &order = TabOrder();
    // Links each control to the next: three names A, B, C give the pairs A-B and B-C. Writing i +
    // 1 < size() also copes with an empty list, where the unsigned size() - 1 would wrap round to
    // a huge number.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(Control<QWidget>(order[i]), Control<QWidget>(order[i + 1]));
    }
}

// Makes the window's features and connects them. The order counts, as pointers are passed on by
// value and connected at once: announcer_ must exist beforehand, and liveTone_ and analysis_ must
// be made before the Escape connections that use them.
void TForm1::BuildFeatures() {
    // Qt's own dialogs, until a test hands in its own choosers; the features ask for them
    // only when they need one.
    chooseSaveFile_ = [this](const QString &caption, const QString &suggestedName, const QString &filter) {
        // A bare name is placed in the home folder; filePath leaves an absolute path as it is.
        return ChooseFileToSave(this, caption, QDir::home().filePath(suggestedName), filter);
    };
    chooseOpenFile_ = [this](const QString &caption, const QString &filter) {
        return ChooseFileToOpen(this, caption, QDir::homePath(), filter);
    };
    // Lets the features reach the window without knowing its members. Each function reads the
    // window when it is called, so a feature gets the setup of that moment, and a chooser or
    // message function put in later is used without making the link again.
    const WindowLink link{
        this,
        [this] { return CurrentSetup(); },
        [this](const std::string &text) { showMessage_(text); },
        [this](const QString &caption, const QString &name, const QString &filter) {
            return chooseSaveFile_(caption, name, filter);
        },
        [this](const QString &caption, const QString &filter) { return chooseOpenFile_(caption, filter); },
        [this] { return listening_; },
    };
    // The picture is taken when it is asked for, from the window rather than the plot, so it also
    // shows whatever lies over the plot's area.
    saves_ = new SaveActions(link, [this] { return grab(PlotPictureArea()).toImage(); });
    liveTone_ = new LiveToneSwitch(this, link.setup, link.listening, announcer_);
    connect(this, &TForm1::ToneChanged, liveTone_, &LiveToneSwitch::Follow);
    lessonNotes_ = new LessonNotes(this, announcer_);
    highContrast_ = new HighContrastSwitch(this);
    language_ = new LanguageSwitch(this);
    connect(language_, &LanguageSwitch::switched, this, &TForm1::LanguageSwitched);
    analysis_ = new RecordingAnalysis(this, announcer_);
    lessons_ = new Lessons(link);
    // The setup is applied first, so that the notes and the analysis hear of a lesson whose setup
    // the window has already taken over.
    connect(lessons_, &Lessons::opened, this, [this](const lesson::Setup &setup) {
        ApplySetup(setup);
        lessonNotes_->Opened({QString::fromStdString(setup.title), QString::fromStdString(setup.note)});
        analysis_->Opened(setup);
    });
    connect(lessons_, &Lessons::openedFromDialog, this, &TForm1::GiveKeyboardToPlayButton);
    keys_ = new ExtraKeys(this, announcer_, [this] { return plotView_->accessibleDescription(); });
    // Escape has three connections, which Qt runs in the order they were made: the live tone goes
    // off, the analysis gets Cancel, and harmonics_ gets HearAll once it is made below.
    connect(keys_, &ExtraKeys::escapePressed, liveTone_, [this] { liveTone_->SetOn(false); });
    connect(keys_, &ExtraKeys::escapePressed, analysis_, &RecordingAnalysis::Cancel);
    guide_ = new GuideOpener(this);
    // This view changes what is listened to and the setup as well as reading them, so it gets two
    // setters beside the link.
    harmonics_ = new HarmonicsView({link, link.listening, [this](Listening l) { SetListening(l); },
                                    [this](const lesson::Setup &setup) { ApplySetup(setup); }});
    connect(this, &TForm1::ToneChanged, harmonics_, &HarmonicsView::Refresh);
    connect(this, &TForm1::HarmonicPicked, harmonics_, &HarmonicsView::Pick);
    connect(keys_, &ExtraKeys::escapePressed, harmonics_, &HarmonicsView::HearAll);
    WatchHarmonicSliders();
}

// Gives the menu four groups of entries, in the order they are added here; the actions themselves
// come from the features. Runs after BuildFeatures, as it connects to keys_ at once and the groups
// use the other features' pointers.
void TForm1::BuildMenu() {
    menu_ = new WindowMenu(this);
    connect(keys_, &ExtraKeys::menuAsked, menu_, [this](const QPoint &at) { menu_->Show(at, true); });
    menu_->AddGroup([this](QMenu &menu) {
        menu.addAction(lessons_->OpenAction());
        menu.addAction(lessonNotes_->EditAction());
        menu.addAction(lessons_->SaveAction());
        lessons_->AddExamples(menu);
        menu.addAction(lessonNotes_->ShowAction());
        menu.addAction(analysis_->Action());
        menu.addAction(analysis_->RecordAction());
        menu.addAction(analysis_->PlayAction());
        menu.addAction(analysis_->OverTimeAction());
    });
    menu_->AddGroup([this](QMenu &menu) {
        menu.addAction(harmonics_->Action());
        menu.addAction(liveTone_->Action());
        menu.addAction(highContrast_->Action());
        menu.addMenu(language_->Menu());
    });
    menu_->AddGroup([this](QMenu &menu) {
        // The number of save entries and their order are up to saves_, so a new one needs no
        // change here.
        for (QAction *action : saves_->Actions()) {
            menu.addAction(action);
        }
    });
    menu_->AddGroup([this](QMenu &menu) { menu.addAction(guide_->Action()); });
}

} // namespace stemning::ui
