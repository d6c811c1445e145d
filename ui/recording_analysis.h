#pragma once

#include "read_recording.h"
#include "setup.h"

#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QDialog;
class QLabel;

namespace stemning::ui {

class Announcer;
class TForm1;

// "Analysér optagelse…": the first steady note of a recording taken into the window. The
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

    // Asks which recording to open; an empty text when the user cancels (tests hand in theirs).
    using ChooseRecording = std::function<QString()>;
    void SetChooser(ChooseRecording choose) { choose_ = std::move(choose); }

    // Analyses the recording at `path` into the window; false, after a message, when it cannot.
    bool Analyse(const QString &path);
    // What was found, as it is shown and said: "tone.wav: grundtone 196,2 Hz, 14 deltoner
    // forklarer 97 %".
    QString Result() const { return result_; }
    QDialog *ResultWindow() const { return resultWindow_; }
    // "Lyt til optagelsen": the first minute of the recording, as it was recorded.
    void PlayRecording();

    // A lesson that an analysis made, opened: what the analysis found is shown beside the
    // window again (there is no recording to play then).
    void Opened(const lesson::Setup &setup);
    // What the analysis found, for a setup whose recipe and frequency are still the ones it
    // gave; nothing once the sliders have moved.
    std::optional<lesson::AnalysisNote> NoteFor(const lesson::Setup &setup) const;

private:
    void ChooseAndAnalyse();
    void RecordAndAnalyse();
    // Takes a recording's first steady note into the window; `name` gives the result and the
    // lesson their name, `shown` names it in a message.
    bool TakeIn(recording::Recording read, const QString &name, const QString &shown);
    void ShowResult();
    QString Describe(const QString &name, const lesson::AnalysisNote &note) const;

    TForm1 *window_;
    Announcer *announcer_;
    QAction *action_;
    QAction *record_;
    QAction *play_;
    ChooseRecording choose_;
    recording::Recording recording_;
    std::optional<lesson::Setup> found_; // the setup the last analysis gave
    QString result_;
    QPointer<QDialog> resultWindow_;
    QLabel *resultText_ = nullptr;
};

} // namespace stemning::ui
