/*
 * Switches one dialog between two states: busy, with a progress bar and a cancel button, and
 * result, with a play button and, where there is something to play, the timeline. ShowBusy and
 * ShowResult set which widgets show and end in Place, which fits, positions and shows the window.
 * The buttons only emit signals, so the receiver does the playing and cancelling and calls back
 * with the next state.
 */
#include "analysis_result_window.h"
#include "tr.h"

#include "beside_window.h"
#include "note_timeline.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace stemning::ui {

AnalysisResultWindow::AnalysisResultWindow(QWidget *window)
    : QDialog(window), window_(window), text_(new QLabel(this)), progress_(new QProgressBar(this)),
      cancel_(new QPushButton(Tr("Annullér"), this)), timeline_(new NoteTimeline(this)),
      play_(new QPushButton(Tr("Lyt til optagelsen"), this)) {
    ReturnKeyboardOnClose(*this, *window);
    setObjectName(QStringLiteral("Analyse"));
    setWindowTitle(Tr("Analyse af optagelsen"));
    text_->setObjectName(QStringLiteral("analyseResultat"));
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText); // it names the file and the lesson's title
    progress_->setObjectName(QStringLiteral("analyseFremdrift"));
    progress_->setRange(0, 100);
    progress_->setAccessibleName(Tr("Analysen"));
    cancel_->setObjectName(QStringLiteral("btnAnnullerAnalyse"));
    // Without this, Return in the dialog could press the button, as a dialog's push buttons are
    // auto-default.
    cancel_->setAutoDefault(false);
    play_->setObjectName(QStringLiteral("btnLytTilOptagelsen"));
    play_->setAutoDefault(false);
    connect(play_, &QPushButton::clicked, this, &AnalysisResultWindow::playAsked);
    connect(cancel_, &QPushButton::clicked, this, &AnalysisResultWindow::cancelAsked);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(progress_);
    layout->addWidget(cancel_);
    layout->addWidget(timeline_);
    layout->addWidget(play_);
    // Where WidestBeside finds room for only 304 pixels, the minimum is 304 instead of 380; a
    // fixed 380 would force the window over its owner.
    setMinimumWidth(std::min(380, WidestBeside(*this, *window))); // beside, on a projector too
    setAttribute(Qt::WA_ShowWithoutActivating); // the window keeps the keyboard
}

void AnalysisResultWindow::ShowBusy(const QString &text) {
    text_->setText(text);
    progress_->setValue(0);
    progress_->show();
    cancel_->show();
    timeline_->hide();
    play_->hide();
    Place();
}

void AnalysisResultWindow::SetProgress(int percent) { progress_->setValue(percent); }

// Without a recording to play, the play button stays in view but disabled, while the timeline is
// hidden altogether.
void AnalysisResultWindow::ShowResult(const QString &text, bool canPlay) {
    text_->setText(text);
    progress_->hide();
    cancel_->hide();
    timeline_->setVisible(canPlay);
    play_->show();
    play_->setEnabled(canPlay);
    Place();
}

// The cancel button's visibility serves as the busy state. While it shows, the dialog stays open
// and only asks for the cancel; closing from the title bar comes through here too, since QDialog's
// close event calls reject.
void AnalysisResultWindow::reject() {
    if (cancel_->isVisible()) {
        emit cancelAsked();
    } else {
        QDialog::reject();
    }
}

QString AnalysisResultWindow::Text() const { return text_->text(); }

void AnalysisResultWindow::Place() {
    // The size must be settled before PlaceBeside, which works out the room needed from it. A
    // window already on screen is resized but not placed again, so it stays where the user has
    // moved it.
    adjustSize(); // the whole text, however it wraps
    if (!isVisible()) {
        PlaceBeside(*this, *window_);
    }
    show(); // beside the window, which keeps the keyboard
}

} // namespace stemning::ui
