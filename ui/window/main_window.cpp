// The window's construction, its wiring of controls to handlers, and its start-up state.
#include "main_window.h"
#include "tr.h"

#include "beside_window.h"
#include "announcer.h"
#include "curve_pixels.h"
#include "file_dialogs.h"
#include "guide_opener.h"
#include "lesson_notes.h"
#include "lessons.h"
#include "recording_analysis.h"
#include "window_menu.h"
#include "contrast.h"
#include "program_identity.h"
#include "audio.h"
#include "responsive_player.h"
#include "slider.h"
#include "typed_value.h"
#include "widgets.h"

#include <QCloseEvent>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QSignalBlocker>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace stemning::ui {

MainState &Module() {
    static MainState state;
    return state;
}

TForm1::TForm1(std::unique_ptr<SoundPlayer> player, ShowMessage showMessage)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      player_(std::make_unique<ResponsivePlayer>(
          player ? std::move(player) : audio::MakePlayer(ProgramIdentity()))),
      showMessage_(std::move(showMessage)),
      plotLayer_() {
    setObjectName("Form1");
    setWindowTitle(Tr(WindowCaption()));
    setFixedSize(ClientWidth, ClientHeight);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(FontPixelSize);
    setFont(font);
    setAutoFillBackground(true);
    PaintAs(this, Paint::Window);
    MatchPlotLayerToScreen();
    if (!showMessage_) {
        showMessage_ = [this](const std::string &text) { ShowPlainMessage(text); };
    }

    BuildControls();
    BuildHarmonicGrid();
    BuildAccessibleNames();
    ApplyTabOrder();
    ApplyTextSmoothing(this); // without grey strokes where high contrast is on from the start

    // Both timers run from the moment the layout stands; their ticks come once the event
    // loop runs.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(500);
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(100);
    Timer1->start();
    Timer2->start();

    // Connected only now, so that the values the layout sets fire no change handler.
    ConnectHandlers();
    BuildFeatures();
    BuildMenu();
    FormCreate();
    btnSpilTone->setFocus();
}

TForm1::~TForm1() {
    delete liveTone_; // faded out and closed before anything it could call back into is gone
    // The sliders lose the focus as the widgets go, after this window's own part is gone.
    for (const HarmonicColumn &column : columns_) {
        disconnect(column.sine, &Slider::pointed, this, nullptr);
        disconnect(column.cosine, &Slider::pointed, this, nullptr);
    }
}

bool TForm1::LiveToneOn() const { return liveTone_->On(); }

void TForm1::SetLiveToneOn(bool on) { liveTone_->SetOn(on); }

void TForm1::SetLiveToneMaker(MakeLiveTone make) { liveTone_->SetMaker(std::move(make)); }

void TForm1::SetExampleFolders(QStringList folders) { lessons_->SetExampleFolders(std::move(folders)); }

bool TForm1::OpenSetupFile(const QString &path) { return lessons_->OpenFile(path); }

bool TForm1::OpenSetupPath(const std::string &path) { return lessons_->OpenPath(path); }

GuideWindow *TForm1::ShowGuide() { return guide_->Show(); }

void TForm1::GiveKeyboardToPlayButton() { GiveKeyboardBack(btnSpilTone); }

void TForm1::contextMenuEvent(QContextMenuEvent *event) {
    menu_->Show(event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
}

namespace {

// A message box beside the window, so that the plot and the controls stay in sight. It takes
// its final size only as it is shown, so it is placed then, before it appears.
class MessageBesideWindow : public QMessageBox {
public:
    MessageBesideWindow(const std::string &text, QWidget &owner)
        : QMessageBox(QMessageBox::NoIcon, QCoreApplication::applicationName(), QString::fromStdString(text),
                      QMessageBox::Ok, &owner),
          owner_(owner) {
        setTextFormat(Qt::PlainText); // a reason may quote a file: never markup, never an image to load
        ReturnKeyboardOnClose(*this, owner);
    }

protected:
    void showEvent(QShowEvent *event) override {
        QMessageBox::showEvent(event);
        // On a narrow screen the text is broken into lines, so that the whole of it fits in a
        // box beside the window (the box takes the size of the broken text); a screen reader
        // still reads it as one.
        const int widest = WidestBeside(*this, owner_);
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (width() > widest && label != nullptr && widest > 200) {
            const QString whole = text();
            setText(BrokenIntoLines(whole, label->fontMetrics(), label->width() - (width() - widest)));
            label->setAccessibleName(whole);
        }
        PlaceBeside(*this, owner_);
    }

    // `text` with its words moved to new lines wherever a line would be wider than `room`.
    static QString BrokenIntoLines(const QString &text, const QFontMetrics &metrics, int room) {
        QStringList lines;
        for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
            QString line;
            for (const QString &word : paragraph.split(QLatin1Char(' '))) {
                const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
                    lines.append(line);
                    line = word;
                } else {
                    line = longer;
                }
            }
            lines.append(line);
        }
        return lines.join(QLatin1Char('\n'));
    }

private:
    QWidget &owner_;
};

} // namespace

void TForm1::ShowPlainMessage(const std::string &text) {
    MessageBesideWindow box(text, *this);
    box.exec();
}

void TForm1::ConnectHandlers() {
    auto onClick = [this](const char *name, void (TForm1::*handler)()) {
        connect(Control<QPushButton>(name), &QPushButton::clicked, this, handler);
    };
    onClick("btnTegnStartKurve", &TForm1::btnTegnStartKurveClick);
    onClick("btnOpdaterWaveGraf", &TForm1::btnOpdaterWaveGrafClick);
    onClick("Button1", &TForm1::Button1Click);
    onClick("btnSpilTone", &TForm1::btnSpilToneClick);
    onClick("btnSpilRenTreklang", &TForm1::btnSpilRenTreklangClick);
    onClick("btnSpilTempereretTreklang", &TForm1::btnSpilTempereretTreklangClick);
    onClick("btnReset", &TForm1::btnResetClick);
    onClick("Button2", &TForm1::Button2Click);
    onClick("btnSavtak", &TForm1::btnSavtakClick);
    onClick("btnFirkant", &TForm1::btnFirkantClick);
    onClick("btnTrekant", &TForm1::btnTrekantClick);

    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &TForm1::ScrollBar2Change);
    connect(ScrollBar3, &QScrollBar::valueChanged, this, &TForm1::ScrollBar3Change);
    for (const HarmonicColumn &column : columns_) {
        for (Slider *slider : {column.sine, column.cosine}) {
            connect(slider, &QScrollBar::valueChanged, this, &TForm1::HarmonicSliderChange);
            connect(slider, &Slider::playRequested, btnSpilTone, &QPushButton::click);
        }
    }
    typedValue_ = new TypedValueField(this, announcer_);
    for (Slider *slider : findChildren<Slider *>()) {
        connect(slider, &Slider::typingStarted, typedValue_,
                [this, slider](const QString &typed) { typedValue_->Open(slider, typed); });
    }
    connect(cbVibrato, &QCheckBox::toggled, this, &TForm1::cbVibratoClick);
    connect(edtFREK, &QLineEdit::textChanged, this, &TForm1::edtFREKChange);
    connect(Timer1, &QTimer::timeout, this, [this] { OnTick(&TForm1::Timer1Timer); });
    connect(Timer2, &QTimer::timeout, this, [this] { OnTick(&TForm1::Timer2Timer); });

    // Every control the tone alone reads, after its own handler.
    for (const HarmonicColumn &column : columns_) {
        for (Slider *slider : {column.sine, column.cosine}) {
            connect(slider, &QScrollBar::valueChanged, this, &TForm1::ToneChanged);
        }
    }
    for (Slider *slider : {ScrollBar1, ScrollBar3}) {
        connect(slider, &QScrollBar::valueChanged, this, &TForm1::ToneChanged);
    }
    connect(cbVibrato, &QCheckBox::toggled, this, &TForm1::ToneChanged);
    connect(edtFREK, &QLineEdit::textChanged, this, &TForm1::ToneChanged);
}

// While a sound plays the window keeps repainting, but its handlers wait, as user input does:
// a timer tick that falls inside the sound is handled once it has ended, and so is a request
// to close the window.
void TForm1::OnTick(TimerHandler handler) {
    if (!soundPlaying_) {
        (this->*handler)();
    } else if (std::find(pendingTicks_.begin(), pendingTicks_.end(), handler) == pendingTicks_.end()) {
        pendingTicks_.push_back(handler);
    }
}

void TForm1::CatchUpAfterSound() {
    const std::vector<TimerHandler> ticks = std::exchange(pendingTicks_, {});
    for (TimerHandler handler : ticks) {
        (this->*handler)();
    }
    if (std::exchange(closeAfterSound_, false)) {
        close();
    }
}

void TForm1::closeEvent(QCloseEvent *event) {
    if (soundPlaying_) {
        closeAfterSound_ = true;
        event->ignore();
        return;
    }
    SetLiveToneOn(false);
    QWidget::closeEvent(event);
}

void TForm1::FormCreate() {
    MainState &m = Module();
    RefreshSlidersAndPlotBox();
    m.SoundMode = ModeTone;
    m.VibratoOffset = 0;
    m.VibratoReference = DefaultVibratoReference;
    m.harmonicTable = StartupHarmonicTable();
    btnTegnStartKurve->click();
}

void TForm1::RefreshSlidersAndPlotBox() {
    MainState &m = Module();
    ScrollBar1Change();
    ScrollBar2Change();
    ScrollBar3Change();
    m.FirstGraphDrawn = false;
    m.PlotLeft = WindowPlotBox.left;
    m.PlotRight = WindowPlotBox.right;
    m.PlotTop = WindowPlotBox.top;
    m.PlotBottom = WindowPlotBox.bottom;
}

// The window's state as one setup: read from the controls in one place, applied to them in
// one place.
lesson::Setup TForm1::CurrentSetup() const {
    lesson::Setup setup;
    for (int k = 0; k < HarmonicCount; ++k) {
        setup.sine[k] = columns_[k].sine->ShownValue();
        setup.cosine[k] = columns_[k].cosine->ShownValue();
    }
    setup.volume = ScrollBar1->value();
    setup.durationMs = ScrollBar2->value() * 50;
    setup.frequency = ScrollBar3->value();
    setup.vibrato = cbVibrato->isChecked();
    setup.vibratoText = edtFREK->text().toStdString();
    setup.title = lessonNotes_->Text().title.toStdString();
    setup.note = lessonNotes_->Text().note.toStdString();
    setup.analysis = analysis_->NoteFor(setup); // while the sliders hold what the analysis found
    return setup;
}

void TForm1::ApplySetup(const lesson::Setup &setup) {
    // The harmonic sliders are set quietly and the curve is redrawn once, not 28 times.
    for (int k = 0; k < HarmonicCount; ++k) {
        const QSignalBlocker sine(columns_[k].sine), cosine(columns_[k].cosine);
        columns_[k].sine->SetShownValue(setup.sine[k]);
        columns_[k].cosine->SetShownValue(setup.cosine[k]);
    }
    btnOpdaterWaveGraf->click();
    // The horizontal sliders through their own handlers (the frequency readout).
    ScrollBar1->setValue(setup.volume);
    ScrollBar2->setValue(setup.durationMs / 50);
    ScrollBar3->setValue(setup.frequency);
    // The field and the box as a user sets them: the box's handler then shows or hides the
    // vibrato labels and takes the partner from the field, or none.
    {
        const QSignalBlocker field(edtFREK), box(cbVibrato);
        edtFREK->setText(QString::fromStdString(setup.vibratoText));
        cbVibrato->setChecked(setup.vibrato);
    }
    cbVibratoClick();
    lessonNotes_->SetText({QString::fromStdString(setup.title), QString::fromStdString(setup.note)});
    emit ToneChanged(); // the quiet sliders told the live tone nothing
}

} // namespace stemning::ui
