/*
 * Runs one read-and-analyse job at a time on a std::thread. Start gives the reader a watch,
 * through which it reports the share done and asks whether to stop, and the worker then analyses
 * what was read. Progress and outcome come back as queued calls to the object's own thread, where
 * busy_ and outcome_ are changed; the cancel flag crosses threads directly and is therefore
 * atomic.
 */
#include "analysis_job.h"

#include "recording_lesson.h"

#include <QMetaObject>
#include <QPointer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace stemning::ui {

AnalysisJob::AnalysisJob(QObject *parent) : QObject(parent) {}

AnalysisJob::~AnalysisJob() {
    // Cancel comes before the join, so that a reader that asks its watch can stop early instead of
    // holding up the destructor to its end.
    Cancel();
    Wait();
}

bool AnalysisJob::Start(Reader read, Analyser analyse) {
    if (busy_) {
        return false;
    }
    // busy_ is cleared without joining the old thread, and assigning to a std::thread that is
    // still joinable would end the program.
    Wait();
    busy_ = true;
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    QPointer<AnalysisJob> self(this);
    if (!analyse) {
        analyse = &recording::AnalyseRecording;
    }
    thread_ = std::thread([self, cancelled = cancelled_, read = std::move(read), analyse = std::move(analyse)] {
        auto lastPercent = std::make_shared<int>(-1);
        const recording::ReadWatch watch{
            [self, lastPercent](double share) {
                // A share of 0.5 gives 45, and 0.505 gives 45 again, which is not sent a second
                // time.
                const int percent = int(share * 90); // the analysis takes the last tenth
                if (percent != *lastPercent) {
                    *lastPercent = percent;
                    QMetaObject::invokeMethod(self, [self, percent] { if (self) emit self->progressed(percent); },
                                              Qt::QueuedConnection);
                }
            },
            [cancelled] { return cancelled->load(); },
        };
        auto outcome = std::make_shared<Outcome>();
        outcome->read = read(watch);
        if (outcome->read.error.empty() && !outcome->read.cancelled && !cancelled->load()) {
            QMetaObject::invokeMethod(self, [self] { if (self) emit self->progressed(90); }, Qt::QueuedConnection);
            outcome->found = analyse(outcome->read, outcome->error);
        }
        // A cancel that comes during the analysis counts too, even though found has been filled by
        // then.
        const bool stopped = cancelled->load() || outcome->read.cancelled;
        QMetaObject::invokeMethod(
            self,
            [self, outcome, stopped] {
                if (!self) {
                    return;
                }
                // The outcome is stored and busy_ cleared before the signal, so a slot on finished
                // can take the outcome or start the next job.
                self->outcome_ = std::move(*outcome);
                self->busy_ = false;
                emit self->finished(stopped);
#if defined(__GLIBC__)
                malloc_trim(0); // what reading took goes back to the system
#endif
            },
            Qt::QueuedConnection);
    });
    return true;
}

void AnalysisJob::Cancel() {
    if (cancelled_) {
        cancelled_->store(true);
    }
}

void AnalysisJob::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace stemning::ui
