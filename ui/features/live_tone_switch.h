#pragma once

#include "live_tone.h"
#include "heard_harmonics.h"
#include "setup.h"

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace stemning::ui {

class Announcer;

// "Lyt vedvarende til tonen" (Ctrl+L): a tone that plays until it is turned off and follows
// every control of the tone as it moves, and what of it is heard. It reads the window's setup
// and nothing else of it;
// the play buttons keep priority over it through Pause and Resume.
class LiveToneSwitch : public QObject {
    Q_OBJECT

public:
    using ReadSetup = std::function<lesson::Setup()>;
    using ReadListening = std::function<Listening()>;
    using MakeLiveTone = std::function<std::unique_ptr<LiveTone>()>;

    // `window` holds the switch's action, so that Ctrl+L works without the menu.
    LiveToneSwitch(QWidget *window, ReadSetup setup, ReadListening listening, Announcer *announcer);
    ~LiveToneSwitch() override;

    QAction *Action() const { return action_; }
    bool On() const;
    void SetOn(bool on);
    // Makes the live tone when it is first turned on (tests hand in their own).
    void SetMaker(MakeLiveTone make) { make_ = std::move(make); }

    // The controls of the tone have changed: the tone takes the setup once the event loop has
    // handled the change, once however many controls a preset or a drag moved.
    void Follow();
    // Around a sound that plays alone: the live tone fades out, and in again afterwards.
    void Pause();
    void Resume();

private:
    void Switch(bool on);
    void Start();
    void Lost();
    LiveSettings SettingsNow() const;

    ReadSetup setup_;
    ReadListening listening_;
    Announcer *announcer_;
    QAction *action_;
    MakeLiveTone make_;
    std::unique_ptr<LiveTone> tone_;
    bool changeQueued_ = false;
};

} // namespace stemning::ui
