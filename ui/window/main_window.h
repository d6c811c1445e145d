#pragma once

#include "layout.h"
#include "heard_harmonics.h"
#include "live_tone_switch.h"
#include "main_state.h"
#include "presets.h"
#include "render_and_play.h"
#include "setup.h"
#include "sound_export.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QTimer;

namespace stemning::ui {
class Announcer;
class ExtraKeys;
class GuideOpener;
class Lessons;
class SaveActions;
class WindowMenu;
class TypedValueField;
class HighContrastSwitch;
class LanguageSwitch;
class RecordingAnalysis;
class GuideWindow;
class HarmonicsView;
class LessonNotes;
class PlotView;
class Slider;
} // namespace stemning::ui

namespace stemning::ui {

// One column of the harmonic grid: the sine and cosine sliders of harmonic k + 1, their value
// readouts, the amplitude readout and the harmonic number under them.
struct HarmonicColumn {
    Slider *sine = nullptr;
    Slider *cosine = nullptr;
    QLabel *sineValue = nullptr;
    QLabel *cosineValue = nullptr;
    QLabel *amplitude = nullptr;
};

// The program's one window, as designed. Its controls carry the names of the layout table as
// object names; its handlers carry the names of the control and the event they serve. What
// the program offers beyond the design (the live tone, lessons, saving, the extra keys, the
// guide, the menu) lives in classes of its own, which see the window's state as one setup.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `player` plays the sounds and `showMessage` shows the refusal of a frequency; without
    // them the window plays through the sound server and shows a plain message box.
    explicit TForm1(std::unique_ptr<SoundPlayer> player = nullptr, ShowMessage showMessage = {});
    ~TForm1() override;

    // Tells the user `text` as the window tells its refusals (a message box, unless a test
    // hands in its own way), and waits for it to be read.
    void Tell(const std::string &text) { showMessage_(text); }
    // Plays a finished WAVE image as a play button plays its sound: the live tone paused
    // meanwhile, the window repainting; `title` names it in the mixer.
    void PlayImage(std::span<const std::uint8_t> image, const std::string &title);
    // After a dialog that changed the setup: the keyboard on "Lyt til tonen alene", where the
    // new setup is played from, as after a preset.
    void GiveKeyboardToPlayButton();
    // "Analysér optagelse…".
    RecordingAnalysis &Analysis() const { return *analysis_; }
    // "Vis deltonerne" (Ctrl+D).
    HarmonicsView &Harmonics() const { return *harmonics_; }
    // Which harmonics sound while the class listens to them one by one: every sound the window
    // makes (the play buttons, the live tone, a saved sound) leaves the silenced ones out. It
    // is never part of the setup.
    Listening CurrentListening() const { return listening_; }
    void SetListening(Listening listening);

    // Shows `text` in a plain message box with an OK button and waits for it to be closed.
    void ShowPlainMessage(const std::string &text);

    // Asks where to save a file: the dialog's caption, a suggested file name and the file
    // filter; returns the chosen path, or an empty text when the user cancels.
    using ChooseSaveFile =
        std::function<QString(const QString &caption, const QString &suggestedName, const QString &filter)>;
    // Replaces Qt's own file dialog (tests choose the path themselves).
    void SetSaveFileChooser(ChooseSaveFile chooser) { chooseSaveFile_ = std::move(chooser); }
    // Asks which file to open: the dialog's caption and the file filter; an empty text when
    // the user cancels.
    using ChooseOpenFile = std::function<QString(const QString &caption, const QString &filter)>;
    void SetOpenFileChooser(ChooseOpenFile chooser) { chooseOpenFile_ = std::move(chooser); }
    // Makes the live tone when it is first turned on (tests hand in their own).
    using MakeLiveTone = LiveToneSwitch::MakeLiveTone;
    void SetLiveToneMaker(MakeLiveTone make);
    // "Lyt vedvarende til tonen" (Ctrl+L; Escape turns it off).
    bool LiveToneOn() const;
    void SetLiveToneOn(bool on);
    // Where the example lessons of the "Eksempler" menu are looked for.
    void SetExampleFolders(QStringList folders);

    // The whole state of the controls, and the controls set to a setup as if by hand (the
    // curve redrawn once).
    lesson::Setup CurrentSetup() const;
    void ApplySetup(const lesson::Setup &setup);
    // Opens a setup file: applied, or a message that names the file and what is wrong, the
    // window left as it was.
    bool OpenSetupFile(const QString &path);
    // The same for a path as the file system's own bytes (a command-line argument), which
    // need not be valid UTF-8.
    bool OpenSetupPath(const std::string &path);
    // The lesson's title and note: "Titel og note…", "Om lektionen" and its window.
    LessonNotes &Notes() const { return *lessonNotes_; }
    // "Vejledning" (F1): the guide, one window beside this one, raised when it is open already;
    // with a screen reader, the installed guide in the desktop's browser (null is returned).
    GuideWindow *ShowGuide();

    // The part of the window that "Gem kurven som billede…" saves, in window pixels.
    static QRect PlotPictureArea() { return Rect(ui::PlotPictureArea); }

    // The curve layer the window paints behind its controls.
    const QImage &PlotLayer() const { return plotLayer_; }
    // The curve drawn again, alone, in the colours now in use.
    void RedrawCurveInCurrentColours();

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


signals:
    // A control of the tone alone has moved (a slider, the vibrato box or its field), or a
    // setup has been applied.
    void ToneChanged();
    // The harmonic k whose slider has the keyboard focus or the pointer (-1: none).
    void HarmonicPicked(int k);
    // "Sprog" switched the program's texts: the window is to be made again in the new language.
    void LanguageSwitched();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void BuildControls();
    void BuildHarmonicGrid();
    void ApplyTabOrder();
    void BuildAccessibleNames();
    void ConnectHandlers();
    // The features beyond the designed window, each in its own class, and the menu that
    // gathers their entries.
    void BuildFeatures();
    void BuildMenu();
    // Tells a screen reader which preset `button` set: its caption and how many harmonics sound.
    void AnnouncePreset(const char *button);
    // The three slider handlers, then a cleared FirstGraphDrawn and the standard plot box.
    void RefreshSlidersAndPlotBox();
    void DrawCurve(const QColor &colour, const HarmonicTable *table);
    void PaintCurve(const QColor &colour, const HarmonicTable *table);
    // A preset or a reset moves up to 28 sliders, each of which redraws the curve, and none of
    // the curves on the way is ever shown. Between these two, a drawing is held back, and
    // erasing it again cancels it, so that only the last one reaches the layer.
    void HoldBackCurves();
    void DrawHeldBackCurve();
    void PaintHeldCurve();
    // Ends the start-up's hold on what the screen shows of the curve layer.
    void ShowLayerAgain();
    // A curve layer at the screen's device pixel ratio, holding the curve last drawn.
    void MatchPlotLayerToScreen();
    void ApplyHarmonicPreset(const SinePositions &positions, const char *button);
    void Play(std::string_view mode, const char *button);
    // Runs `play` with the live tone paused, then handles what the user did meanwhile.
    void PlayAlone(const std::function<void()> &play);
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
    ChooseSaveFile chooseSaveFile_;
    ChooseOpenFile chooseOpenFile_;
    SaveActions *saves_ = nullptr;  // the sounds and the curve saved as files
    Lessons *lessons_ = nullptr;    // setups opened and saved
    ExtraKeys *keys_ = nullptr;     // Shift+F10, Ctrl+F1, Escape, Ctrl+K
    GuideOpener *guide_ = nullptr;  // "Vejledning" (F1)
    WindowMenu *menu_ = nullptr;
    LiveToneSwitch *liveTone_ = nullptr; // "Lyt vedvarende til tonen"
    LessonNotes *lessonNotes_ = nullptr; // the title and note of the setup
    HighContrastSwitch *highContrast_ = nullptr; // "Høj kontrast"
    LanguageSwitch *language_ = nullptr;         // "Sprog"
    RecordingAnalysis *analysis_ = nullptr;       // "Analysér optagelse…"
    HarmonicsView *harmonics_ = nullptr;          // "Vis deltonerne"
    Listening listening_{};
    int focusedHarmonic_ = -1, hoveredHarmonic_ = -1;
    // Follows the harmonic sliders' focus and pointer, for the harmonics view to pick out.
    void WatchHarmonicSliders();
    void HarmonicSliderPointed(int k, bool focus, bool on);
    QImage plotLayer_;
    QImage startupScreen_; // what the screen shows instead of the layer while the start-up wipes it
    QRect layerInk_; // where curves have been drawn on the layer since it was last cleared (at 100 %)
    std::array<HarmonicColumn, HarmonicCount> columns_{};
    Slider *ScrollBar1 = nullptr;
    Slider *ScrollBar2 = nullptr;
    Slider *ScrollBar3 = nullptr;
    QLabel *FrequencyLbl = nullptr;
    QCheckBox *cbVibrato = nullptr;
    QLineEdit *edtFREK = nullptr;
    QLabel *lblvib1 = nullptr;
    QLabel *lblvib2 = nullptr;
    QLabel *Label5 = nullptr;
    QWidget *Panel4 = nullptr;
    PlotView *plotView_ = nullptr;
    Announcer *announcer_ = nullptr;
    TypedValueField *typedValue_ = nullptr; // an exact value typed on a slider
    bool startCurveShown_ = true; // the curve on the layer is the plain start sine
    struct CurveDrawing {
        QColor colour;
        std::optional<HarmonicTable> table; // none: the start sine
    };
    bool holdingCurves_ = false;
    std::optional<CurveDrawing> heldCurve_;
    bool watchingScreen_ = false;
    QPushButton *btnTegnStartKurve = nullptr;
    QPushButton *btnOpdaterWaveGraf = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *btnSpilTone = nullptr;
    QPushButton *btnReset = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
};

} // namespace stemning::ui
