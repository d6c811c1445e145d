#pragma once

#include "harmonic_picture.h"
#include "window_link.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;

namespace stemning::ui {

class Announcer;
class HarmonicRowsList;

// What the harmonics view asks of the window beyond its setup: what is heard, to change it,
// and to apply a setup as if by hand (the phases mixed, or the mix undone).
struct HarmonicsLink {
    WindowLink window;
    std::function<Listening()> listening;
    std::function<void(Listening)> setListening;
    std::function<void(const lesson::Setup &)> apply;
};

// "Vis deltonerne" (Ctrl+D): beside the window, every harmonic with weight as its own curve
// at the main plot's scale, its frequency, nearest note, cents and level, and the sum as it is
// heard; each harmonic can be silenced or kept alone while the class listens. Beside them,
// the partials of the triads' voices that lie close together and how fast they beat, and
// "Bland faserne", which gives every harmonic a new split between sine and cosine at the same
// amplitude. Closing the view lets every harmonic sound again.
class HarmonicsView : public QDialog {
    Q_OBJECT

public:
    explicit HarmonicsView(HarmonicsLink link);

    QAction *Action() const { return action_; }
    // The setup or what is heard has changed: the rows follow.
    void Refresh();
    // The harmonic whose slider has the keyboard or the pointer, or -1.
    void Pick(int k);
    // Every harmonic heard again (Escape in the window, "Hør alle", the view closed).
    void HearAll();
    void MixPhases();
    void UndoMix();
    void SavePicture();
    QImage Picture() const;

    HarmonicRowsList *Rows() const { return rows_; }

protected:
    void done(int result) override;

private:
    void Open();
    void Update();
    void Mute(int k);
    void Solo(int k);
    void SetListening(Listening listening);
    void FillBeats(QListWidget *list, const std::vector<BeatPair> &pairs);
    void Place();

    HarmonicsLink link_;
    QAction *action_;
    Announcer *announcer_;
    QLabel *state_;
    HarmonicRowsList *rows_;
    QPushButton *mute_, *solo_, *hearAll_, *mix_, *undo_, *save_;
    QListWidget *just_, *tempered_;
    QLabel *partners_;
    int picked_ = -1;
    std::optional<lesson::Setup> beforeMix_; // the weights "Fortryd blanding" brings back
    std::optional<lesson::Setup> mixed_;     // while the sliders still hold the mix
};

} // namespace stemning::ui
