/*
 * Runs a modal dialog while a worker thread records, then hands the recording to the caller. The
 * worker touches no widget: it leaves the latest level and the news of its end in atomics, and a
 * timer on the window's thread reads them to move the meter and close the dialog.
 */
#include "record_dialog.h"
#include "tr.h"

#include "beside_window.h"
#include "level_meter_bar.h"

#include "audio.h"
#include "program_identity.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <thread>

namespace stemning::ui {

RecordDialog::RecordDialog(QWidget *owner) : QDialog(owner), level_(new LevelMeterBar(this)) {
    setObjectName(QStringLiteral("Optag"));
    setWindowTitle(Tr("Optag en tone"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(Tr("Spil eller syng en tone: der optages 3 sekunder fra lydindgangen."), this);
    text->setWordWrap(true);
    level_->setObjectName(QStringLiteral("niveau"));
    level_->setAccessibleName(Tr("Niveau"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Annullér"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(text);
    layout->addWidget(level_);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

// The flags are not reset here, so a dialog object serves one recording. It also needs a parent,
// which is dereferenced below.
sound::Recorded RecordDialog::Record(double seconds) {
    sound::Recorded recorded;
    std::thread recording([&] {
        recorded = audio::RecordDefaultInput(
            ProgramIdentity(), seconds, [this](float rms) { latest_ = rms; }, [this] { return cancel_.load(); });
        // Set after the assignment, so a dialog that closes by itself has a complete result
        // waiting.
        done_ = true;
    });
    poll_.start(50, this);
    adjustSize();
    PlaceBeside(*this, *parentWidget()); // the plot stays in sight while the note is recorded
    exec();
    poll_.stop();
    // If the recording ended just before Escape, done_ is already true, cancel_ stays false and
    // the whole recording is returned.
    cancel_ = !done_; // Escape or "Annullér": the recorder stops within a tenth of a second
    // The worker writes to the local `recorded` by reference, so the join must come before the
    // return.
    recording.join();
    return recorded;
}

void RecordDialog::timerEvent(QTimerEvent *event) {
    if (event->timerId() != poll_.timerId()) {
        QDialog::timerEvent(event);
        return;
    }
    level_->ShowLevel(latest_);
    if (done_) {
        accept();
    }
}

} // namespace stemning::ui
