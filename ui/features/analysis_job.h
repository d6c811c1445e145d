#pragma once

#include "note_analysis.h"
#include "read_recording.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace stemning::ui {

// A recording read and analysed on a thread of its own, so that the window keeps answering
// the desktop and the user while it works; its progress and its end are told on the window's
// thread. One job at a time; it can be cancelled, and it is cancelled and waited for when the
// job object goes.
class AnalysisJob : public QObject {
    Q_OBJECT

public:
    struct Outcome {
        recording::Recording read;
        NoteAnalysis found;
        std::string error; // English, where memory ran out
    };
    using Reader = std::function<recording::Recording(const recording::ReadWatch &)>;
    // The analysis of what was read; memory running out sets the error.
    using Analyser = std::function<NoteAnalysis(const recording::Recording &, std::string &error)>;

    explicit AnalysisJob(QObject *parent);
    ~AnalysisJob() override;

    // Starts reading with `read` and analysing what it gives with `analyse` (the note's
    // steadiest stretch, where none is given); false while a job runs.
    bool Start(Reader read, Analyser analyse = {});
    void Cancel();
    bool Busy() const { return busy_; }
    // The last job's outcome, once `finished` has been told.
    Outcome TakeOutcome() { return std::move(outcome_); }

signals:
    void progressed(int percent);
    void finished(bool cancelled);

private:
    void Wait();

    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    Outcome outcome_;
    bool busy_ = false;
};

} // namespace stemning::ui
