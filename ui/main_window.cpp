// The window's construction, its wiring of controls to handlers, and its start-up state.
#include "main_window.h"
#include "announcer.h"
#include "contrast.h"
#include "program_identity.h"
#include "responsive_player.h"
#include "slider.h"
#include "typed_value.h"
#include "widgets.h"

#include <QCloseEvent>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace stemning::ui {

// Made on the first call and shared by every caller until the program ends, so a second window
// would work on the same state.
MainState &Module() {
    static MainState state;
    return state;
}

// A null player is replaced by a PulseSoundPlayer, and an empty showMessage by a message box. The
// controls must exist before ConnectHandlers looks them up, and the handlers must be connected
// before FormCreate, which clicks a button to draw the first curve.
TForm1::TForm1(std::unique_ptr<SoundPlayer> player, ShowMessage showMessage)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      player_(std::make_unique<ResponsivePlayer>(
          player ? std::move(player) : std::make_unique<PulseSoundPlayer>(ProgramIdentity()))),
      showMessage_(std::move(showMessage)),
      plotLayer_() {
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8(WindowCaption()));
    setFixedSize(ClientWidth, ClientHeight);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Given in pixels, not points, so that the text keeps its size relative to the fixed window
    // whatever the screen's dots per inch.
    font.setPixelSize(FontPixelSize);
    setFont(font);
    setAutoFillBackground(true);
    PaintAs(this, Paint::Window);
    MatchPlotLayerToScreen();
    if (!showMessage_) {
        // Captures this, so the function must not be called after the window is gone.
        showMessage_ = [this](const std::string &text) { ShowPlainMessage(text); };
    }

    BuildControls();
    BuildHarmonicGrid();
    BuildAccessibleNames();
    ApplyTabOrder();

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
    BuildSaveActions();
    BuildLiveToneSwitch();
    BuildSetupActions();
    BuildKeys();
    FormCreate();
    btnSpilTone->setFocus();
}

TForm1::~TForm1() {
    liveTone_.reset(); // faded out and closed before anything it could call back into is gone
}

void TForm1::ShowPlainMessage(const std::string &text) {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                    QString::fromStdString(text), QMessageBox::Ok, this);
    // Blocks in an event loop of its own until the box is closed, so timers can still tick
    // meanwhile.
    box.exec();
}

void TForm1::ConnectHandlers() {
    // Buttons are found by object name, so a name here must match the one given when the control
    // was built.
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
            // Goes through the button's click, so playing from a slider takes the same path as
            // pressing btnSpilTone and does nothing while that button is disabled.
            connect(slider, &Slider::playRequested, btnSpilTone, &QPushButton::click);
        }
    }
    // Made before the loop below, which uses it as the connections' context object. The loop
    // reaches only sliders that exist by now.
    typedValue_ = new TypedValueField(this, announcer_);
    for (Slider *slider : findChildren<Slider *>()) {
        connect(slider, &Slider::typingStarted, typedValue_,
                [this, slider](const QString &typed) { typedValue_->Open(slider, typed); });
    }
    connect(cbVibrato, &QCheckBox::toggled, this, &TForm1::cbVibratoClick);
    connect(edtFREK, &QLineEdit::textChanged, this, &TForm1::edtFREKChange);
    // Both timers pass through OnTick, which holds their handlers back while a sound plays.
    connect(Timer1, &QTimer::timeout, this, [this] { OnTick(&TForm1::Timer1Timer); });
    connect(Timer2, &QTimer::timeout, this, [this] { OnTick(&TForm1::Timer2Timer); });
}

// While a sound plays the window keeps repainting, but its handlers wait, as user input does:
// a timer tick that falls inside the sound is handled once it has ended, and so is a request
// to close the window.
void TForm1::OnTick(TimerHandler handler) {
    if (!soundPlaying_) {
        (this->*handler)();
    } else if (std::find(pendingTicks_.begin(), pendingTicks_.end(), handler) == pendingTicks_.end()) {
        // Each handler waits at most once: a two-second sound spans some twenty periods of Timer2
        // but leaves a single call to catch up on.
        pendingTicks_.push_back(handler);
    }
}

void TForm1::CatchUpAfterSound() {
    // The list is emptied before the handlers run, so a tick put off during one of them goes into
    // a fresh list and does not disturb this loop.
    const std::vector<TimerHandler> ticks = std::exchange(pendingTicks_, {});
    for (TimerHandler handler : ticks) {
        (this->*handler)();
    }
    // The flag is cleared before close(), which comes back through closeEvent; if a sound is
    // playing again by then, the request is put off anew.
    if (std::exchange(closeAfterSound_, false)) {
        close();
    }
}

// Ignoring the event keeps the window open; CatchUpAfterSound repeats the request later. Otherwise
// the live tone is switched off before the window closes.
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
    // Comes last, as the click runs the connected handler at once, on the state set above.
    btnTegnStartKurve->click();
}

void TForm1::RefreshSlidersAndPlotBox() {
    MainState &m = Module();
    // Called directly because valueChanged fires only when a value changes, and the sliders got
    // theirs before the handlers were connected.
    ScrollBar1Change();
    ScrollBar2Change();
    ScrollBar3Change();
    m.FirstGraphDrawn = false;
    // The box is 330 wide. PlotTop is the larger number, so bottom minus top gives -140, not a
    // positive height.
    m.PlotLeft = 230;
    m.PlotRight = 560;
    m.PlotTop = 540;
    m.PlotBottom = 400;
}

} // namespace stemning::ui
