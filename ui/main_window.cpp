#include "main_window.h"

#include "parse_vibrato_offset.h"
#include "plot.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <functional>

namespace stemning::ui {

MainState &Module() {
    static MainState state;
    return state;
}

namespace {

void SetPaletteColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// Labels size themselves to their text, growing to the right from their left edge.
void SetLabelText(QLabel *label, const QString &text) {
    label->setText(text);
    label->adjustSize();
}

QLabel *MakeLabel(QWidget *parent, const char *name, QPoint at, const QString &text, bool grey) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->move(at);
    if (grey) {
        SetPaletteColour(label, QPalette::WindowText, GrayColour);
    }
    SetLabelText(label, text);
    return label;
}

QScrollBar *MakeSlider(QWidget *parent, const char *name, Qt::Orientation orientation,
                       const QRect &geometry, int minimum, int maximum, int position) {
    auto *slider = new QScrollBar(orientation, parent);
    slider->setObjectName(name);
    slider->setGeometry(geometry);
    slider->setRange(minimum, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setValue(position);
    slider->setFocusPolicy(Qt::StrongFocus);
    return slider;
}

QWidget *MakeControl(QWidget *window, const ControlSpec &entry) {
    const QString text = QString::fromUtf8(entry.text);
    switch (entry.kind) {
    case ControlKind::Label:
        return MakeLabel(window, entry.name, entry.geometry.topLeft(), text, entry.grey);
    case ControlKind::HorizontalSlider:
        return MakeSlider(window, entry.name, Qt::Horizontal, entry.geometry, entry.minimum,
                          entry.maximum, entry.position);
    case ControlKind::CheckBox: {
        auto *box = new QCheckBox(text, window);
        box->setToolTip(QString::fromUtf8(WindowHint())); // it shows the window's own hint
        return box;
    }
    case ControlKind::Edit:
        return new QLineEdit(text, window);
    case ControlKind::Button: {
        auto *button = new QPushButton(text, window);
        button->setAutoDefault(true); // Enter presses the button that has the focus
        if (entry.hint != nullptr) {
            button->setToolTip(QString::fromUtf8(entry.hint));
        }
        return button;
    }
    case ControlKind::Panel: {
        auto *panel = new QLabel(text, window);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setAutoFillBackground(true);
        SetPaletteColour(panel, QPalette::Window, InactiveBorderColour);
        return panel;
    }
    case ControlKind::Bar: {
        auto *bar = new QFrame(window->findChild<QGroupBox *>(entry.frame));
        bar->setFrameStyle(QFrame::NoFrame);
        bar->setAutoFillBackground(true);
        SetPaletteColour(bar, QPalette::Window, GrayTextColour);
        return bar;
    }
    case ControlKind::Frame:
        return new QGroupBox(text, window);
    }
    return nullptr;
}

} // namespace

template <typename T> T *TForm1::Control(const char *name) const {
    return findChild<T *>(QString::fromLatin1(name));
}

TForm1::TForm1(std::unique_ptr<SoundPlayer> player, ShowMessage showMessage)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      player_(player ? std::move(player) : std::make_unique<PulseSoundPlayer>()),
      showMessage_(std::move(showMessage)),
      plotLayer_(ClientWidth, ClientHeight, QImage::Format_ARGB32_Premultiplied) {
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8(WindowCaption()));
    setFixedSize(ClientWidth, ClientHeight);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(FontPixelSize);
    setFont(font);
    setAutoFillBackground(true);
    SetPaletteColour(this, QPalette::Window, ActiveBorderColour);
    SetPaletteColour(this, QPalette::WindowText, Qt::black);
    plotLayer_.fill(Qt::transparent);
    if (!showMessage_) {
        showMessage_ = [this](const std::string &text) { ShowPlainMessage(text); };
    }

    BuildControls();
    BuildHarmonicGrid();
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
    FormCreate();
    btnSpilTone->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::ShowPlainMessage(const std::string &text) {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                    QString::fromStdString(text), QMessageBox::Ok, this);
    box.exec();
}

void TForm1::BuildControls() {
    // Frames first, so that the controls standing on them lie in front.
    for (bool frames : {true, false}) {
        for (const ControlSpec &entry : ControlTable()) {
            if ((entry.kind == ControlKind::Frame) != frames) {
                continue;
            }
            QWidget *control = MakeControl(this, entry);
            control->setObjectName(entry.name);
            if (entry.kind != ControlKind::Label) {
                control->setGeometry(entry.geometry);
            }
            control->setVisible(entry.visible);
            control->setEnabled(entry.enabled);
        }
    }
    ScrollBar1 = Control<QScrollBar>("ScrollBar1");
    ScrollBar2 = Control<QScrollBar>("ScrollBar2");
    ScrollBar3 = Control<QScrollBar>("ScrollBar3");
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

void TForm1::BuildHarmonicGrid() {
    for (int k = 0; k < HarmonicCount; ++k) {
        const HarmonicColumnSpec &entry = HarmonicColumns()[k];
        HarmonicColumn &column = columns_[k];
        const QByteArray sineName = "sc" + QByteArray::number(k) + "s";
        const QByteArray cosineName = "sc" + QByteArray::number(k) + "c";
        column.sine = MakeSlider(this, sineName.constData(), Qt::Vertical,
                                 {entry.sliderLeft, SineSliderTop, entry.sliderWidth, SliderHeight},
                                 HarmonicMinimum, HarmonicMaximum, k == 0 ? HarmonicMinimum : 0);
        column.cosine = MakeSlider(this, cosineName.constData(), Qt::Vertical,
                                   {entry.sliderLeft, CosineSliderTop, entry.sliderWidth, SliderHeight},
                                   HarmonicMinimum, HarmonicMaximum, 0);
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
        column.amplitude->adjustSize();
        if (entry.numberName != nullptr) {
            MakeLabel(this, entry.numberName, {entry.numberLeft, NumberTop},
                      QString::fromUtf8(entry.numberText), true);
        }
    }
}

void TForm1::ApplyTabOrder() {
    const auto &order = TabOrder();
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(Control<QWidget>(order[i]), Control<QWidget>(order[i + 1]));
    }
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
        connect(column.sine, &QScrollBar::valueChanged, this, &TForm1::HarmonicSliderChange);
        connect(column.cosine, &QScrollBar::valueChanged, this, &TForm1::HarmonicSliderChange);
    }
    connect(cbVibrato, &QCheckBox::toggled, this, &TForm1::cbVibratoClick);
    connect(edtFREK, &QLineEdit::textChanged, this, &TForm1::edtFREKChange);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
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
    m.PlotLeft = 230;
    m.PlotRight = 560;
    m.PlotTop = 540;
    m.PlotBottom = 400;
}

void TForm1::ScrollBar1Change() {} // the volume has no readout

void TForm1::ScrollBar2Change() {} // nor has the duration

void TForm1::ScrollBar3Change() {
    SetLabelText(FrequencyLbl, QString::number(ScrollBar3->value()) + QStringLiteral(" Hz"));
}

void TForm1::DrawCurve(const QColor &colour, const HarmonicTable *table) {
    std::array<QPoint, PlotPointCount> points;
    for (int i = 0; i < PlotPointCount; ++i) {
        const double phase = PlotPhase(i);
        const double v = table != nullptr ? WaveValue(*table, phase) : std::sin(phase);
        points[i] = PlotPoint(Module(), i, v);
    }
    QPainter painter(&plotLayer_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 1));
    painter.drawPolyline(points.data(), PlotPointCount);
    update();
}

void TForm1::btnTegnStartKurveClick() { DrawCurve(Qt::black, nullptr); }

void TForm1::btnOpdaterWaveGrafClick() {
    MainState &m = Module();
    HarmonicTable &table = m.harmonicTable;
    DrawCurve(ActiveBorderColour, &table); // erases the curve the table drew last
    for (int k = 0; k < HarmonicCount; ++k) {
        table.SineCoefficients[k] = -columns_[k].sine->value();
        table.CosineCoefficients[k] = -columns_[k].cosine->value();
    }
    for (int k = 0; k < HarmonicCount; ++k) {
        SetLabelText(columns_[k].sineValue, QString::number(table.SineCoefficients[k]));
    }
    for (int k = 0; k < HarmonicCount; ++k) {
        SetLabelText(columns_[k].cosineValue, QString::number(table.CosineCoefficients[k]));
    }
    DeriveAmplitudes(table);
    for (int k = 0; k < HarmonicCount; ++k) {
        SetLabelText(columns_[k].amplitude, QString::number(table.Amplitudes[k]));
    }
    DrawCurve(Qt::black, &table);
    m.FirstGraphDrawn = true;
}

void TForm1::Button1Click() {
    // Showing and hiding Panel4 leaves it hidden but has the area it covers painted anew
    // with the background, which wipes the curve there.
    Panel4->setVisible(!Panel4->isVisible());
    Panel4->setVisible(!Panel4->isVisible());
    QPainter painter(&plotLayer_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(Panel4->geometry(), Qt::transparent);
    update(Panel4->geometry());
}

void TForm1::Timer1Timer() {
    MainState &m = Module();
    if (!m.FirstGraphDrawn) {
        btnTegnStartKurve->click();
        m.FirstGraphDrawn = true;
    }
}

void TForm1::Timer2Timer() {
    MainState &m = Module();
    if (m.StartupTicks == 0) {
        Button1->click();
    }
    if (m.StartupTicks == 1) {
        btnOpdaterWaveGraf->click();
        Timer2->stop();
    }
    ++m.StartupTicks;
}

void TForm1::HarmonicSliderChange() {
    btnOpdaterWaveGraf->click();
    btnSpilTone->setFocus(); // so that Space or Enter plays the tone at once
}

void TForm1::Play(std::string_view mode) {
    MainState &m = Module();
    m.SoundMode = mode;
    const Voicing voicing{m.harmonicTable, m.SoundMode, m.VibratoOffset, m.VibratoReference};
    RenderAndPlay(ScrollBar2->value() * 50, static_cast<std::uint8_t>(ScrollBar1->value() & 0xFF),
                  static_cast<double>(ScrollBar3->value()), voicing, *player_, showMessage_);
}

void TForm1::btnSpilToneClick() { Play(ModeTone); }

void TForm1::btnSpilRenTreklangClick() { Play(ModePure); }

void TForm1::btnSpilTempereretTreklangClick() { Play(ModeTempered); }

void TForm1::ApplyHarmonicPreset(const SinePositions &positions) {
    // Every position that really changes redraws through its slider's handler.
    for (int k = 0; k < HarmonicCount; ++k) {
        columns_[k].sine->setValue(positions[k]);
    }
    for (int k = 0; k < HarmonicCount; ++k) {
        columns_[k].cosine->setValue(0);
    }
    btnOpdaterWaveGraf->click();
    btnSpilTone->setFocus();
}

void TForm1::btnSavtakClick() { ApplyHarmonicPreset(SawtoothPositions); }

void TForm1::btnFirkantClick() { ApplyHarmonicPreset(SquarePositions); }

void TForm1::btnTrekantClick() { ApplyHarmonicPreset(TrianglePositions); }

void TForm1::btnResetClick() {
    MainState &m = Module();
    RefreshSlidersAndPlotBox();
    // Each slider that really moves redraws; when none moves, Timer1 draws the start curve.
    for (int k = 0; k < HarmonicCount; ++k) {
        columns_[k].sine->setValue(PureSinePositions[k]);
    }
    for (int k = 0; k < HarmonicCount; ++k) {
        columns_[k].cosine->setValue(0);
    }
    m.harmonicTable.SineCoefficients = StartupHarmonicTable().SineCoefficients;
    btnSpilTone->setFocus();
}

void TForm1::Button2Click() { btnReset->click(); }

void TForm1::cbVibratoClick() {
    MainState &m = Module();
    if (!cbVibrato->isChecked()) {
        m.VibratoOffset = 0;
        edtFREK->setEnabled(false);
        Label5->hide();
        lblvib1->hide();
        lblvib2->hide();
    } else {
        lblvib1->show();
        lblvib2->show();
        edtFREK->setEnabled(true);
        m.VibratoOffset = ParseVibratoOffset(edtFREK->text().toStdString());
        Label5->show();
    }
}

void TForm1::edtFREKChange() { Module().VibratoOffset = ParseVibratoOffset(edtFREK->text().toStdString()); }

void TForm1::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawImage(0, 0, plotLayer_);
}

} // namespace stemning::ui
