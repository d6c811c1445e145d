#include "live_tone_switch.h"
#include "tr.h"

#include "announcer.h"
#include "audio.h"
#include "main_state.h"
#include "program_identity.h"
#include "responsive_player.h"
#include "setup_sound.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace stemning::ui {

LiveToneSwitch::LiveToneSwitch(QWidget *window, ReadSetup setup, ReadListening listening, Announcer *announcer)
    : QObject(window), setup_(std::move(setup)), listening_(std::move(listening)), announcer_(announcer),
      action_(new QAction(Tr("Lyt vedvarende til tonen"), window)),
      make_([] { return audio::MakeLiveTone(ProgramIdentity()); }) {
    action_->setObjectName(QStringLiteral("actLytVedvarende"));
    action_->setCheckable(true);
    action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    action_->setShortcutContext(Qt::WindowShortcut);
    connect(action_, &QAction::toggled, this, &LiveToneSwitch::Switch);
    window->addAction(action_);
}

LiveToneSwitch::~LiveToneSwitch() {
    tone_.reset(); // faded out and closed before the window it could call back into is gone
}

bool LiveToneSwitch::On() const { return action_->isChecked(); }

void LiveToneSwitch::SetOn(bool on) { action_->setChecked(on); }

LiveSettings LiveToneSwitch::SettingsNow() const { return LiveSettingsOf(setup_(), Module().VibratoReference, listening_()); }

void LiveToneSwitch::Switch(bool on) {
    // Ctrl+L has no menu that would show the tick: a screen reader hears what it did.
    if (QApplication::activePopupWidget() == nullptr) {
        announcer_->Announce(on ? Tr("Vedvarende tone til") : Tr("Vedvarende tone fra"));
    }
    if (!on) {
        if (tone_) {
            tone_->Stop();
        }
        return;
    }
    if (!tone_) {
        tone_ = make_();
    }
    Start();
}

void LiveToneSwitch::Start() {
    // The server reports a loss from its own thread; the switch turns off on the window's
    // thread, and not at all once it is gone.
    const QPointer<LiveToneSwitch> self(this);
    tone_->Start(SettingsNow(), [self] {
        QMetaObject::invokeMethod(
            self, [self] { if (self) self->Lost(); }, Qt::QueuedConnection);
    });
}

void LiveToneSwitch::Lost() {
    SetOn(false);
    // The menu that showed the tick is closed by now; a screen reader says why the tone ended.
    announcer_->Announce(Tr("Lyt vedvarende til tonen er slået fra: ingen lydserver"));
}

void LiveToneSwitch::Follow() {
    if (!On() || changeQueued_) {
        return;
    }
    changeQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        changeQueued_ = false;
        if (On() && tone_) {
            tone_->Change(SettingsNow());
        }
    });
}

void LiveToneSwitch::Pause() {
    if (!tone_) {
        return;
    }
    if (On()) {
        tone_->Stop();
    }
    // The sound waits for the fade, this one's or one just turned off, and the window stays
    // alive meanwhile.
    RunResponsively([this] { tone_->WaitUntilQuiet(); });
}

void LiveToneSwitch::Resume() {
    if (On() && tone_) {
        Start();
    }
}

} // namespace stemning::ui
