/*
 * Turns a sound file or a fresh recording into a setup for the main window, and shows, plays and
 * re-analyses what was found. A source becomes a reader for the one analysis job; JobFinished
 * collects the outcome and TakeIn applies and stores it. A picked stretch goes through the same
 * job on a copy of the stored recording, marked by stretchJob_ so that JobFinished treats it
 * apart. The stored recording, setup and result text belong together: a note that is not steady
 * leaves them untouched, and an opened lesson replaces them with an empty recording.
 */
#include "recording_analysis.h"
#include "tr.h"

#include "analysis_lesson.h"

#include "analysis_result_window.h"
#include "announcer.h"
#include "note_timeline.h"
#include "audio.h"
#include "file_dialogs.h"
#include "main_window.h"
#include "note_analysis.h"
#include "record_dialog.h"
#include "recording_lesson.h"
#include "safe_file.h"
#include "system_reason.h"
#include "widgets.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QDir>
#include <QFile>
#include <QFileInfo>



namespace stemning::ui {
namespace {

QString RecordingFilter() { return Tr("Lydoptagelser (*.wav *.flac *.ogg *.oga);;Alle filer (*)"); }
constexpr double LongestPlayback = 60; // seconds of the recording "Lyt til optagelsen" plays
constexpr double RecordingSeconds = 3;

} // namespace

RecordingAnalysis::RecordingAnalysis(TForm1 *window, Announcer *announcer)
    : QObject(window), window_(window), announcer_(announcer),
      action_(new QAction(Tr("Analysér optagelse…"), this)),
      record_(new QAction(Tr("Optag en tone…"), this)),
      play_(new QAction(Tr("Lyt til optagelsen"), this)),
      overTime_(new QAction(Tr("Deltonerne over tid"), this)) {
    action_->setObjectName(QStringLiteral("actAnalyserOptagelse"));
    connect(action_, &QAction::triggered, this, &RecordingAnalysis::ChooseAndAnalyse);
    record_->setObjectName(QStringLiteral("actOptagTone"));
    connect(record_, &QAction::triggered, this, &RecordingAnalysis::RecordAndAnalyse);
    play_->setObjectName(QStringLiteral("actLytTilOptagelsen"));
    play_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    play_->setShortcutContext(Qt::WindowShortcut);
    // Disabled until ShowResult finds samples to play; a disabled action ignores its shortcut too.
    play_->setEnabled(false);
    connect(play_, &QAction::triggered, this, &RecordingAnalysis::PlayRecording);
    window->addAction(play_); // its key works from every control of the window
    overTime_->setObjectName(QStringLiteral("actDeltonerOverTid"));
    overTime_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    overTime_->setShortcutContext(Qt::WindowShortcut);
    overTime_->setEnabled(false);
    connect(overTime_, &QAction::triggered, this, &RecordingAnalysis::GiveKeyboardToPicture);
    window->addAction(overTime_);
    job_ = new AnalysisJob(this);
    connect(job_, &AnalysisJob::finished, this, &RecordingAnalysis::JobFinished);
    // The default way to ask for a file; SetChooser replaces it.
    choose_ = [window] {
        return ChooseFileToOpen(window, Tr("Analysér optagelse"), QDir::homePath(), RecordingFilter());
    };
}

void RecordingAnalysis::ChooseAndAnalyse() {
    // Noted before the file dialog opens, since the dialog takes the keyboard.
    QWidget *focused = window_->focusWidget();
    const QString path = choose_();
    if (path.isEmpty() || !Analyse(path)) {
        GiveKeyboardBack(focused);
        return;
    }
    // Must follow Analyse: StartJob clears focusBefore_, so that a call to Analyse from elsewhere
    // has no old widget to return to.
    focusBefore_ = focused;
}

bool RecordingAnalysis::Analyse(const QString &path) {
    // The reader captures these bytes by value because it runs after this method has returned. The
    // text in `shown` is for messages and never opens the file.
    const std::string bytes = QFile::encodeName(path).toStdString();
    const QString shown = QString::fromLocal8Bit(exporting::PathForMessage(bytes));
    return StartJob([bytes](const recording::ReadWatch &watch) { return audio::ReadRecording(bytes, watch); }, path, shown);
}

bool RecordingAnalysis::StartJob(AnalysisJob::Reader read, const QString &name, const QString &shown) {
    // The pending names change only once the job has accepted the work; a refused start must not
    // rename the analysis that is already running.
    if (!job_->Start(std::move(read))) {
        return false;
    }
    pendingName_ = name;
    pendingShown_ = shown;
    focusBefore_ = nullptr;
    ShowBusy(true);
    return true;
}

void RecordingAnalysis::Cancel() {
    if (job_->Busy()) {
        job_->Cancel();
    }
}

bool RecordingAnalysis::StartStretchJob(double from, double to) {
    // The job reads a copy, so recording_ stays usable by the window, for playback for example,
    // while the stretch is analysed. The shared pointer lets the reader be copied without copying
    // the samples again.
    auto copy = std::make_shared<recording::Recording>(recording_);
    const bool started = job_->Start([copy](const recording::ReadWatch &) { return *copy; },
                                     [from, to](const recording::Recording &read, std::string &error) {
                                         return recording::AnalyseChosenStretch(read, from, to, error);
                                     });
    stretchJob_ = started;
    return started;
}

// Does nothing without samples, as after a lesson has been opened. While the job is busy the
// newest pick replaces the one waiting: with 0.5 to 1.0 s under analysis, picks of 1.0 to 1.5 and
// then 1.2 to 1.8 leave 1.2 to 1.8 waiting.
void RecordingAnalysis::ChooseStretch(double from, double to) {
    if (recording_.samples.empty()) {
        return;
    }
    if (job_->Busy()) {
        nextStretch_ = {from, to};
        return;
    }
    StartStretchJob(from, to);
}

// Ends both kinds of job. A stretch job reports by announcements alone and keeps the keyboard
// where it is; a whole recording may raise a message and moves the keyboard to the play button, or
// back to where it was.
void RecordingAnalysis::JobFinished(bool cancelled) {
    AnalysisJob::Outcome outcome = job_->TakeOutcome();
    // The mark is cleared as it is read, so that StartStretchJob below can set it afresh for the
    // next job.
    if (std::exchange(stretchJob_, false)) {
        // A newer pick makes this outcome stale: it is dropped, and `analysed` is not emitted
        // until a stretch job ends with no pick waiting.
        if (nextStretch_) {
            const auto [from, to] = *std::exchange(nextStretch_, std::nullopt);
            StartStretchJob(from, to);
            return;
        }
        if (outcome.found.steady) {
            stretchChosen_ = true;
            // Remembered across TakeIn, which updates the window and shows the result. The
            // QPointer turns null if the widget is destroyed meanwhile.
            const QPointer<QWidget> picking = QApplication::focusWidget(); // the picture keeps the keyboard
            TakeIn(std::move(outcome.read), outcome.found);
            if (picking != nullptr) {
                picking->setFocus(Qt::OtherFocusReason);
            }
            announcer_->Announce(result_);
        } else {
            announcer_->Announce(Tr("Ingen stabil tone i den valgte del"));
        }
        emit analysed(outcome.found.steady);
        return;
    }
    // Comes before the outcome is judged, so after a failure or a cancel the result window is back
    // to the previous result, or hidden if there was none.
    ShowBusy(false);
    bool taken = false;
    if (cancelled) {
        announcer_->Announce(Tr("Analysen er afbrudt"));
    } else if (const std::string &error = outcome.read.error.empty() ? outcome.error : outcome.read.error; !error.empty()) {
        window_->Tell(Tr("Kunne ikke læse %1: %2")
                          .arg(pendingShown_, QString::fromStdString(lesson::DanishReasonText(error)))
                          .toStdString());
    } else {
        stretchChosen_ = false;
        taken = TakeIn(std::move(outcome.read), outcome.found);
    }
    if (taken) {
        window_->GiveKeyboardToPlayButton();
        announcer_->AnnounceWhenActive(result_); // once the keyboard is back from a dialog
    } else if (focusBefore_ != nullptr) {
        GiveKeyboardBack(focusBefore_);
    }
    emit analysed(taken);
}

// Refuses before any member changes, so an unsteady note keeps the earlier result whole.
bool RecordingAnalysis::TakeIn(recording::Recording read, const NoteAnalysis &found) {
    if (!found.steady) {
        window_->Tell(lesson::AnalysisProblem(found, pendingShown_.toStdString(), read.cutShort));
        return false;
    }
    // Needs read.startSeconds, so it must run before `read` is moved into recording_.
    found_ = recording::LessonFromAnalysis(found, pendingName_, read.startSeconds);
    window_->ApplySetup(*found_);
    recording_ = std::move(read);
    noteOverTime_ = found.overTime;
    // Set before Describe, which reads doubt_ for the summary.
    doubt_ = found.doubt;
    result_ = Describe(QFileInfo(pendingName_).fileName(), *found_->analysis);
    ShowResult();
    return true;
}

void RecordingAnalysis::RecordAndAnalyse() {
    QWidget *focused = window_->focusWidget();
    RecordDialog dialog(window_);
    sound::Recorded recorded = dialog.Record(RecordingSeconds);
    // A failure is told in a message, while a cancelled recording ends silently. The condition
    // below stops at either of them, before StartJob is called.
    if (!recorded.error.empty()) {
        window_->Tell(Tr("Kunne ikke optage en tone: %1")
                          .arg(QString::fromStdString(lesson::DanishReasonText(recorded.error)))
                          .toStdString());
    }
    // The reader moves the samples out of this shared object, so it can deliver them once.
    auto samples = std::make_shared<recording::Recording>(recording::Recording{recorded.samples, recorded.rate, {}});
    if (!recorded.error.empty() || recorded.cancelled ||
        !StartJob([samples](const recording::ReadWatch &) { return std::move(*samples); }, Tr("Optagelse"),
                  Tr("optagelsen"))) {
        GiveKeyboardBack(focused);
        return;
    }
    focusBefore_ = focused;
}

AnalysisResultWindow &RecordingAnalysis::ResultWindowMade() {
    // The window is built when first needed. Should it be destroyed, the QPointer reads as null
    // and the next call builds and connects a new one.
    if (resultWindow_ == nullptr) {
        resultWindow_ = new AnalysisResultWindow(window_);
        connect(resultWindow_, &AnalysisResultWindow::playAsked, this, &RecordingAnalysis::PlayRecording);
        connect(resultWindow_, &AnalysisResultWindow::cancelAsked, this, &RecordingAnalysis::Cancel);
        connect(resultWindow_->Timeline(), &NoteTimeline::stretchChosen, this, &RecordingAnalysis::ChooseStretch);
        connect(job_, &AnalysisJob::progressed, resultWindow_, &AnalysisResultWindow::SetProgress);
    }
    return *resultWindow_;
}

void RecordingAnalysis::ShowBusy(bool busy) {
    if (busy) {
        ResultWindowMade().ShowBusy(Tr("Analyserer %1 …").arg(pendingShown_));
    } else if (found_) {
        // Restores the last result from the stored members; without one the window is hidden, and
        // it is not created just to be hidden.
        ShowResult();
    } else if (resultWindow_ != nullptr) {
        resultWindow_->hide();
    }
}

void RecordingAnalysis::ShowResult() {
    play_->setEnabled(!recording_.samples.empty());
    overTime_->setEnabled(!recording_.samples.empty());
    AnalysisResultWindow &shown = ResultWindowMade();
    // The picture needs the samples' note over time as well as the stretch, so an opened lesson,
    // which has no samples, does not refresh it.
    if (!recording_.samples.empty() && found_ && found_->analysis) {
        shown.Timeline()->Show(noteOverTime_, recording_.startSeconds, found_->analysis->fromSeconds, found_->analysis->toSeconds);
    }
    shown.ShowResult(result_, !recording_.samples.empty());
}

QString RecordingAnalysis::Describe(const QString &name, const lesson::AnalysisNote &note) const {
    return QString::fromStdString(lesson::AnalysisSummary(name.toStdString(), note, doubt_));
}

// A setup without an analysis leaves the shown result alone. Otherwise the recording is emptied
// before ShowResult, which then turns off playback and the picture's action.
void RecordingAnalysis::Opened(const lesson::Setup &setup) {
    if (!setup.analysis) {
        return;
    }
    found_ = setup;
    recording_ = {};
    doubt_ = NoteDoubt::None;
    result_ = Describe(setup.title.empty() ? Tr("Lektionen") : Shortened(QString::fromStdString(setup.title), 160),
                       *setup.analysis);
    ShowResult();
}

std::optional<lesson::AnalysisNote> RecordingAnalysis::NoteFor(const lesson::Setup &setup) const {
    return found_ ? lesson::AnalysisStillHeld(setup, *found_) : std::nullopt;
}

void RecordingAnalysis::GiveKeyboardToPicture() {
    if (resultWindow_ != nullptr && resultWindow_->Timeline()->isVisible()) {
        // The picture lies in another top-level window, which has to be active before its widget
        // can receive keys.
        resultWindow_->raise();
        resultWindow_->activateWindow();
        resultWindow_->Timeline()->setFocus(Qt::ShortcutFocusReason);
    }
}

void RecordingAnalysis::PlayRecording() {
    if (!recording_.samples.empty()) {
        // The stretch is played only if the student picked it. After a fresh analysis the
        // recording plays from its start instead, so 90 seconds are cut to LongestPlayback, 60.
        const bool stretch = stretchChosen_ && found_ && found_->analysis;
        window_->PlayImage(stretch ? recording::WaveImageOfStretch(recording_, found_->analysis->fromSeconds,
                                                                   found_->analysis->toSeconds)
                                   : recording::WaveImageOf(recording_, LongestPlayback),
                           text::Tr("Lyt til optagelsen"));
    }
}

} // namespace stemning::ui
