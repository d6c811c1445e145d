#pragma once

#include "layout.h"
#include "main_state.h"
#include "presets.h"
#include "render_and_play.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

namespace stemning::ui {

// One column of the harmonic grid: the sine and cosine sliders of harmonic k + 1, their value
// readouts, the amplitude readout and the harmonic number under them.
struct HarmonicColumn {
    QScrollBar *sine = nullptr;
    QScrollBar *cosine = nullptr;
    QLabel *sineValue = nullptr;
    QLabel *cosineValue = nullptr;
    QLabel *amplitude = nullptr;
};

// The program's one window. Its controls carry the names of the layout table as object
// names; its handlers carry the names of the control and the event they serve.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `player` plays the sounds and `showMessage` shows the refusal of a frequency; without
    // them the window plays through the sound server and shows a plain message box.
    explicit TForm1(std::unique_ptr<SoundPlayer> player = nullptr, ShowMessage showMessage = {});
    ~TForm1() override;

    // Shows `text` in a plain message box with an OK button and waits for it to be closed.
    void ShowPlainMessage(const std::string &text);

    // The curve layer the window paints behind its controls.
    const QImage &PlotLayer() const { return plotLayer_; }

    void FormCreate();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void ScrollBar3Change();

    void btnTegnStartKurveClick();  // draws the plain sine as the start curve
    void btnOpdaterWaveGrafClick(); // erases the curve, reads the sliders, redraws
    void Button1Click();            // wipes the plot area
    void Timer1Timer();
    void Timer2Timer();

    // The change handler every harmonic slider shares (sc0sChange ... sc13cChange).
    void HarmonicSliderChange();
    void btnSpilToneClick();
    void btnSpilRenTreklangClick();
    void btnSpilTempereretTreklangClick();
    void btnSavtakClick();
    void btnFirkantClick();
    void btnTrekantClick();
    void btnResetClick();
    void Button2Click();
    void cbVibratoClick();
    void edtFREKChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    void BuildHarmonicGrid();
    void ApplyTabOrder();
    void ConnectHandlers();
    // The three slider handlers, then a cleared FirstGraphDrawn and the standard plot box.
    void RefreshSlidersAndPlotBox();
    void DrawCurve(const QColor &colour, const HarmonicTable *table);
    void ApplyHarmonicPreset(const SinePositions &positions);
    void Play(std::string_view mode, const char *button);
    using TimerHandler = void (TForm1::*)();
    void OnTick(TimerHandler handler);
    void CatchUpAfterSound();

    template <typename T> T *Control(const char *name) const {
        return findChild<T *>(QString::fromLatin1(name));
    }

    std::unique_ptr<SoundPlayer> player_;
    bool soundPlaying_ = false;
    bool closeAfterSound_ = false;
    std::vector<TimerHandler> pendingTicks_;
    ShowMessage showMessage_;
    QImage plotLayer_;
    std::array<HarmonicColumn, HarmonicCount> columns_{};
    QScrollBar *ScrollBar1 = nullptr;
    QScrollBar *ScrollBar2 = nullptr;
    QScrollBar *ScrollBar3 = nullptr;
    QLabel *FrequencyLbl = nullptr;
    QCheckBox *cbVibrato = nullptr;
    QLineEdit *edtFREK = nullptr;
    QLabel *lblvib1 = nullptr;
    QLabel *lblvib2 = nullptr;
    QLabel *Label5 = nullptr;
    QWidget *Panel4 = nullptr;
    QPushButton *btnTegnStartKurve = nullptr;
    QPushButton *btnOpdaterWaveGraf = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *btnSpilTone = nullptr;
    QPushButton *btnReset = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
};

} // namespace stemning::ui
