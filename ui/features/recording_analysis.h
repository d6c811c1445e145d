#pragma once

#include "analysis_job.h"
#include "analysis_result_window.h"
#include "note_analysis.h"
#include "read_recording.h"
#include "setup.h"

#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace stemning::ui {

class Announcer;
class TForm1;

// "Analysér optagelse…": the steadiest stretch of a recording's note taken into the window,
// read and analysed on a thread of its own while the window shows how far it has come. The
// sliders, the frequency and the curve take its recipe through the window's one way of
// applying a setup, the keyboard goes to "Lyt til tonen alene", a screen reader hears what was
// found, and a small window beside the main one shows it with "Lyt til optagelsen", which
// plays the recording as it was recorded. A recording without a steady tone is said so in a
// message, and the window stays as it was.
class RecordingAnalysis : public QObject {
    Q_OBJECT

public:
    RecordingAnalysis(TForm1 *window, Announcer *announcer);
    QAction *Action() const { return action_; }
    // "Optag en tone…": three seconds from the desktop's default input, analysed the same way.
    QAction *RecordAction() const { return record_; }
    // "Lyt til optagelsen" from the menu and by Ctrl+Shift+L, while there is a recording to play.
    QAction *PlayAction() const { return play_; }
    // "Deltonerne over tid" from the menu and by Ctrl+Shift+T: the keyboard to the picture of
    // the note over time, where a stretch is picked with the arrow keys.
    QAction *OverTimeAction() const { return overTime_; }
    void GiveKeyboardToPicture();

    // Asks which recording to open; an empty text when the user cancels (tests hand in theirs).
    using ChooseRecording = std::function<QString()>;
    void SetChooser(ChooseRecording choose) { choose_ = std::move(choose); }

    // Starts analysing the recording at `path` into the window; false while another analysis
    // runs. `analysed` tells when it is done, and whether the window took a recipe.
    bool Analyse(const QString &path);
    bool Busy() const { return job_->Busy(); }
    // Stops the analysis under way (Escape in the window, or the result window's button): the
    // window stays as it was.
    void Cancel();
    // What was found, as it is shown and said: "tone.wav: grundtone 196,2 Hz, 14 deltoner
    // forklarer 97 %".
    QString Result() const { return result_; }
    AnalysisResultWindow *ResultWindow() const { return resultWindow_; }
    // "Lyt til optagelsen": the first minute of the recording, as it was recorded, or the
    // stretch the student picked on the note over time.
    void PlayRecording();
    // Analyses the stretch from `from` to `to` (seconds from the recording's start) that the
    // student picked; the sliders, the curve and the result follow.
    void ChooseStretch(double from, double to);

    // A lesson that an analysis made, opened: what the analysis found is shown beside the
    // window again (there is no recording to play then).
    void Opened(const lesson::Setup &setup);
    // What the analysis found, for a setup whose recipe and frequency are still the ones it
    // gave; nothing once the sliders have moved.
    std::optional<lesson::AnalysisNote> NoteFor(const lesson::Setup &setup) const;

signals:
    void analysed(bool taken);

private:
    void ChooseAndAnalyse();
    void RecordAndAnalyse();
    // Reads with `read` and analyses on the job; `name` gives the result and the lesson their
    // name, `shown` names the recording in a message.
    bool StartJob(AnalysisJob::Reader read, const QString &name, const QString &shown);
    bool StartStretchJob(double from, double to);
    void JobFinished(bool cancelled);
    // Takes the analysed note into the window, or says why it cannot.
    bool TakeIn(recording::Recording read, const NoteAnalysis &found);
    AnalysisResultWindow &ResultWindowMade();
    void ShowBusy(bool busy);
    void ShowResult();
    QString Describe(const QString &name, const lesson::AnalysisNote &note) const;

    TForm1 *window_;
    Announcer *announcer_;
    QAction *action_;
    QAction *record_;
    QAction *play_;
    QAction *overTime_;
    ChooseRecording choose_;
    recording::Recording recording_;
    std::optional<lesson::Setup> found_; // the setup the last analysis gave
    QString result_;
    NoteDoubt doubt_ = NoteDoubt::None;
    QPointer<AnalysisResultWindow> resultWindow_;
    AnalysisJob *job_ = nullptr;
    QString pendingName_, pendingShown_;
    QPointer<QWidget> focusBefore_; // where the keyboard goes back when no recipe is taken
    NoteOverTime noteOverTime_;
    bool stretchJob_ = false, stretchChosen_ = false;
    std::optional<std::pair<double, double>> nextStretch_; // picked while another was analysed
};

} // namespace stemning::ui
