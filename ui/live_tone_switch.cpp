// "Lyt vedvarende til tonen": a tone that plays until it is turned off and follows every
// control of the tone as it moves. The play buttons keep priority over it.
#include "main_window.h"
#include "announcer.h"
#include "program_identity.h"
#include "responsive_player.h"
#include "setup_sound.h"
#include "slider.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace stemning::ui {

void TForm1::BuildLiveToneSwitch() {
    liveAction_ = new QAction(QStringLiteral("Lyt vedvarende til tonen"), this);
    liveAction_->setObjectName(QStringLiteral("actLytVedvarende"));
    liveAction_->setCheckable(true);
    liveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    liveAction_->setShortcutContext(Qt::WindowShortcut);
    connect(liveAction_, &QAction::toggled, this, &TForm1::SwitchLiveTone);
    addAction(liveAction_); // Ctrl+L works without the menu
    makeLiveTone_ = [] { return std::make_unique<PulseLiveTone>(ProgramIdentity()); };

    // Every control the tone alone reads hands the live tone its new settings, once per turn
    // of the event loop however many of them a preset or a drag moves.
    for (const HarmonicColumn &column : columns_) {
        for (Slider *slider : {column.sine, column.cosine}) {
            connect(slider, &QScrollBar::valueChanged, this, &TForm1::FollowWithLiveTone);
        }
    }
    for (Slider *slider : {ScrollBar1, ScrollBar3}) {
        connect(slider, &QScrollBar::valueChanged, this, &TForm1::FollowWithLiveTone);
    }
    connect(cbVibrato, &QCheckBox::toggled, this, &TForm1::FollowWithLiveTone);
    connect(edtFREK, &QLineEdit::textChanged, this, &TForm1::FollowWithLiveTone);
}

bool TForm1::LiveToneOn() const { return liveAction_->isChecked(); }

void TForm1::SetLiveToneOn(bool on) { liveAction_->setChecked(on); }

LiveSettings TForm1::LiveSettingsNow() const { return LiveSettingsOf(CurrentSetup(), Module().VibratoReference); }

void TForm1::SwitchLiveTone(bool on) {
    // Ctrl+L has no menu that would show the tick: a screen reader hears what it did.
    if (QApplication::activePopupWidget() == nullptr) {
        announcer_->Announce(on ? QStringLiteral("Vedvarende tone til") : QStringLiteral("Vedvarende tone fra"));
    }
    if (!on) {
        if (liveTone_) {
            liveTone_->Stop();
        }
        return;
    }
    if (!liveTone_) {
        liveTone_ = makeLiveTone_();
    }
    StartLiveTone();
}

void TForm1::StartLiveTone() {
    // The server reports a loss from its own thread; the window turns the switch off on its
    // own thread, and not at all once it is gone.
    const QPointer<TForm1> window(this);
    liveTone_->Start(LiveSettingsNow(), [window] {
        QMetaObject::invokeMethod(
            window, [window] { if (window) window->LiveToneLost(); }, Qt::QueuedConnection);
    });
}

void TForm1::LiveToneLost() {
    SetLiveToneOn(false);
    // The menu that showed the tick is closed by now; a screen reader says why the tone ended.
    announcer_->Announce(QStringLiteral("Lyt vedvarende til tonen er slået fra: ingen lydserver"));
}

void TForm1::FollowWithLiveTone() {
    if (!LiveToneOn() || liveChangeQueued_) {
        return;
    }
    liveChangeQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        liveChangeQueued_ = false;
        if (LiveToneOn() && liveTone_) {
            liveTone_->Change(LiveSettingsNow());
        }
    });
}

void TForm1::PauseLiveTone() {
    if (!liveTone_) {
        return;
    }
    if (LiveToneOn()) {
        liveTone_->Stop();
    }
    // The button's sound waits for the fade, this one's or one just turned off, and the
    // window stays alive meanwhile.
    RunResponsively([this] { liveTone_->WaitUntilQuiet(); });
}

void TForm1::ResumeLiveTone() {
    if (LiveToneOn() && liveTone_) {
        StartLiveTone();
    }
}

} // namespace stemning::ui
