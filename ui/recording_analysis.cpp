/*
 * Takes a recording, from a chosen file or from the record dialog, into the window and shows what
 * was found in it. Both ways meet in TakeIn, which goes on only when the analysis finds a steady
 * note: it applies the resulting setup, keeps the samples for playback, then shows and announces
 * the text. found_, recording_ and result_ describe one analysis and are replaced together; Opened
 * fills them from a lesson instead, leaving the recording empty. ShowResult reads them to fill the
 * result window and to switch playback on or off.
 */
#include "recording_analysis.h"

#include "analysis_lesson.h"

#include "announcer.h"
#include "audio.h"
#include "beside_window.h"
#include "file_dialogs.h"
#include "main_window.h"
#include "note_analysis.h"
#include "record_dialog.h"
#include "recording_lesson.h"
#include "safe_file.h"
#include "system_reason.h"
#include "widgets.h"

#include <QAction>
#include <QKeySequence>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include <cmath>

namespace stemning::ui {
namespace {

const QString RecordingFilter = QStringLiteral("Lydoptagelser (*.wav *.flac *.ogg *.oga);;Alle filer (*)");
constexpr double LongestPlayback = 60; // seconds of the recording "Lyt til optagelsen" plays
constexpr double RecordingSeconds = 3;

} // namespace

// The window is the QObject parent and so deletes this object, which in turn is the parent of its
// three actions.
RecordingAnalysis::RecordingAnalysis(TForm1 *window, Announcer *announcer)
    : QObject(window), window_(window), announcer_(announcer),
      action_(new QAction(QStringLiteral("Analysér optagelse…"), this)),
      record_(new QAction(QStringLiteral("Optag en tone…"), this)),
      play_(new QAction(QStringLiteral("Lyt til optagelsen"), this)) {
    action_->setObjectName(QStringLiteral("actAnalyserOptagelse"));
    connect(action_, &QAction::triggered, this, &RecordingAnalysis::ChooseAndAnalyse);
    record_->setObjectName(QStringLiteral("actOptagTone"));
    connect(record_, &QAction::triggered, this, &RecordingAnalysis::RecordAndAnalyse);
    play_->setObjectName(QStringLiteral("actLytTilOptagelsen"));
    play_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    play_->setShortcutContext(Qt::WindowShortcut);
    // There are no samples yet; ShowResult enables it once recording_ holds some.
    play_->setEnabled(false);
    connect(play_, &QAction::triggered, this, &RecordingAnalysis::PlayRecording);
    window->addAction(play_); // its key works from every control of the window
    choose_ = [window] {
        return ChooseFileToOpen(window, QStringLiteral("Analysér optagelse"), QDir::homePath(), RecordingFilter);
    };
}

// The focused control is noted before the file dialog and any message can take the keyboard. A
// cancel gives an empty path, which skips Analyse, and ends like a failed analysis: the keyboard
// goes back to that control.
void RecordingAnalysis::ChooseAndAnalyse() {
    QWidget *focused = window_->focusWidget();
    const QString path = choose_();
    if (!path.isEmpty() && Analyse(path)) {
        window_->GiveKeyboardToPlayButton();
    } else {
        GiveKeyboardBack(focused);
    }
}

bool RecordingAnalysis::Analyse(const QString &path) {
    // The reader gets the path in the file system's encoding, while messages use a separate form
    // made by PathForMessage.
    const std::string bytes = QFile::encodeName(path).toStdString();
    const QString shown = QString::fromLocal8Bit(exporting::PathForMessage(bytes));
    recording::Recording read = audio::ReadRecording(bytes);
    if (!read.error.empty()) {
        window_->Tell(QStringLiteral("Kunne ikke læse %1: %2")
                          .arg(shown, QString::fromStdString(lesson::DanishReasonText(read.error)))
                          .toStdString());
        return false;
    }
    return TakeIn(std::move(read), path, shown);
}

// Nothing is changed before the steady check, so a refused recording leaves the sliders, the
// earlier result and its playback as they were.
bool RecordingAnalysis::TakeIn(recording::Recording read, const QString &name, const QString &shown) {
    const NoteAnalysis found = AnalyseNote(read.samples, read.rate);
    if (!found.steady) {
        window_->Tell(QStringLiteral("Kunne ikke finde en stabil tone i %1.").arg(shown).toStdString());
        return false;
    }
    found_ = recording::LessonFromAnalysis(found, name);
    window_->ApplySetup(*found_);
    // Moved only now, because the analysis above still needed the samples.
    recording_ = std::move(read);
    // Only the last part of a path is shown: "/music/tone.wav" becomes "tone.wav", and
    // "Optagelse", having no folder, stays whole.
    result_ = Describe(QFileInfo(name).fileName(), *found_->analysis);
    ShowResult();
    announcer_->AnnounceWhenActive(result_); // once the keyboard is back from the dialog
    return true;
}

// Three outcomes: an error is told in a message, a cancel is silent, and anything else goes to
// TakeIn with an empty error text. Only a recording that TakeIn accepts moves the keyboard to the
// play button.
void RecordingAnalysis::RecordAndAnalyse() {
    QWidget *focused = window_->focusWidget();
    RecordDialog dialog(window_);
    const sound::Recorded recorded = dialog.Record(RecordingSeconds);
    bool taken = false;
    if (!recorded.error.empty()) {
        window_->Tell(QStringLiteral("Kunne ikke optage en tone: %1")
                          .arg(QString::fromStdString(lesson::DanishReasonText(recorded.error)))
                          .toStdString());
    } else if (!recorded.cancelled) {
        taken = TakeIn({recorded.samples, recorded.rate, {}}, QStringLiteral("Optagelse"), QStringLiteral("optagelsen"));
    }
    if (taken) {
        window_->GiveKeyboardToPlayButton();
    } else {
        GiveKeyboardBack(focused);
    }
}

// The dialog is built on first use and then reused with new text. resultWindow_ is a QPointer, so
// it turns null if the dialog is deleted, and the next call builds the dialog and its label anew.
void RecordingAnalysis::ShowResult() {
    if (resultWindow_ == nullptr) {
        resultWindow_ = new QDialog(window_);
        ReturnKeyboardOnClose(*resultWindow_, *window_);
        resultWindow_->setObjectName(QStringLiteral("Analyse"));
        resultWindow_->setWindowTitle(QStringLiteral("Analyse af optagelsen"));
        auto *layout = new QVBoxLayout(resultWindow_);
        resultText_ = new QLabel(resultWindow_);
        resultText_->setObjectName(QStringLiteral("analyseResultat"));
        resultText_->setWordWrap(true);
        resultText_->setTextFormat(Qt::PlainText); // it names the file and the lesson's title
        auto *play = new QPushButton(QStringLiteral("Lyt til optagelsen"), resultWindow_);
        play->setObjectName(QStringLiteral("btnLytTilOptagelsen"));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then start
        // playback.
        play->setAutoDefault(false);
        connect(play, &QPushButton::clicked, this, &RecordingAnalysis::PlayRecording);
        layout->addWidget(resultText_);
        layout->addWidget(play);
        resultWindow_->setMinimumWidth(std::min(380, WidestBeside(*resultWindow_, *window_))); // beside, on a projector too
        resultWindow_->setAttribute(Qt::WA_ShowWithoutActivating); // the window keeps the keyboard
    }
    resultText_->setText(result_);
    // The button and the menu action follow the same test, so both are off after Opened has
    // emptied the recording.
    resultWindow_->findChild<QPushButton *>(QStringLiteral("btnLytTilOptagelsen"))->setEnabled(!recording_.samples.empty());
    play_->setEnabled(!recording_.samples.empty());
    resultWindow_->adjustSize(); // the whole text, however it wraps
    // Placed only while hidden, so a visible window stays where the user moved it when a new
    // result arrives.
    if (!resultWindow_->isVisible()) {
        PlaceBeside(*resultWindow_, *window_);
    }
    resultWindow_->show(); // beside the window, which keeps the keyboard
}

QString RecordingAnalysis::Describe(const QString &name, const lesson::AnalysisNote &note) const {
    return QString::fromStdString(lesson::AnalysisSummary(name.toStdString(), note));
}

// A lesson without an analysis leaves the earlier result standing. Otherwise the lesson becomes
// the setup that NoteFor compares with.
void RecordingAnalysis::Opened(const lesson::Setup &setup) {
    if (!setup.analysis) {
        return;
    }
    found_ = setup;
    recording_ = {};
    result_ = Describe(setup.title.empty() ? QStringLiteral("Lektionen") : Shortened(QString::fromStdString(setup.title), 160),
                       *setup.analysis);
    ShowResult();
}

// CurrentSetup calls this last, since the comparison needs the sliders and frequency already
// filled in.
std::optional<lesson::AnalysisNote> RecordingAnalysis::NoteFor(const lesson::Setup &setup) const {
    return found_ ? lesson::AnalysisStillHeld(setup, *found_) : std::nullopt;
}

void RecordingAnalysis::PlayRecording() {
    if (!recording_.samples.empty()) {
        window_->PlayImage(recording::WaveImageOf(recording_, LongestPlayback), "Lyt til optagelsen");
    }
}

} // namespace stemning::ui
