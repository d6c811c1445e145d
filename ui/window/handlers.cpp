// What the window's controls do: sliders, play buttons, presets, reset and vibrato.
#include "main_window.h"
#include "tr.h"
#include "announcer.h"
#include "parse_vibrato_offset.h"
#include "setup_sound.h"
#include "slider.h"
#include "widgets.h"
#include "window_texts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace stemning::ui {

void TForm1::ScrollBar1Change() {} // the volume has no readout

void TForm1::ScrollBar2Change() {} // nor has the duration

void TForm1::ScrollBar3Change() {
    SetLabelText(FrequencyLbl, QString::number(ScrollBar3->value()) + Tr(" Hz"));
}

void TForm1::HarmonicSliderChange() {
    btnOpdaterWaveGraf->click();
    // After a change by the mouse or a preset, Space or Enter plays the tone at once. A slider
    // moved by the keyboard keeps the focus, so the keys go on moving it, and Space or Enter
    // on it plays the tone.
    const auto *slider = qobject_cast<const Slider *>(sender());
    if (slider == nullptr || !slider->MovedByKeyboard()) {
        btnSpilTone->setFocus();
    }
}

void TForm1::Play(std::string_view mode, const char *button) {
    MainState &m = Module();
    m.SoundMode = mode;
    const exporting::SoundSettings sound = SoundOf(CurrentSetup(), m.SoundMode, listening_);
    const Voicing voicing{sound.table, m.SoundMode, sound.vibratoOffset, m.VibratoReference};
    // The mixer names the sound after the button that plays it.
    const std::string title = Control<QPushButton>(button)->text().toStdString();
    PlayAlone([&] { RenderAndPlay(sound.durationMs, sound.volume, sound.frequency, voicing, *player_, showMessage_, title); });
}

void TForm1::PlayImage(std::span<const std::uint8_t> image, const std::string &title) {
    PlayAlone([&] { player_->Play(image, title); });
}

void TForm1::PlayAlone(const std::function<void()> &play) {
    soundPlaying_ = true;
    liveTone_->Pause(); // the sound plays alone
    play();
    liveTone_->Resume();
    soundPlaying_ = false;
    CatchUpAfterSound();
}

void TForm1::btnSpilToneClick() { Play(ModeTone, "btnSpilTone"); }

void TForm1::btnSpilRenTreklangClick() { Play(ModePure, "btnSpilRenTreklang"); }

void TForm1::btnSpilTempereretTreklangClick() { Play(ModeTempered, "btnSpilTempereretTreklang"); }

void TForm1::ApplyHarmonicPreset(const SinePositions &positions, const char *button) {
    // Every position that really changes redraws through its slider's handler.
    HoldBackCurves();
    for (int k = 0; k < HarmonicCount; ++k) {
        columns_[k].sine->setValue(positions[k]);
    }
    for (int k = 0; k < HarmonicCount; ++k) {
        columns_[k].cosine->setValue(0);
    }
    btnOpdaterWaveGraf->click();
    DrawHeldBackCurve();
    btnSpilTone->setFocus();
    AnnouncePreset(button);
}

void TForm1::AnnouncePreset(const char *button) {
    const std::string caption = Control<QPushButton>(button)->text().toStdString();
    announcer_->Announce(QString::fromStdString(PresetAnnouncement(caption, Module().harmonicTable)));
}

void TForm1::btnSavtakClick() { ApplyHarmonicPreset(SawtoothPositions, "btnSavtak"); }

void TForm1::btnFirkantClick() { ApplyHarmonicPreset(SquarePositions, "btnFirkant"); }

void TForm1::btnTrekantClick() { ApplyHarmonicPreset(TrianglePositions, "btnTrekant"); }

void TForm1::btnResetClick() {
    MainState &m = Module();
    RefreshSlidersAndPlotBox();
    // Each slider that really moves redraws; when none moves, Timer1 draws the start curve.
    HoldBackCurves();
    for (int k = 0; k < HarmonicCount; ++k) {
        columns_[k].sine->setValue(PureSinePositions[k]);
    }
    for (int k = 0; k < HarmonicCount; ++k) {
        columns_[k].cosine->setValue(0);
    }
    DrawHeldBackCurve();
    m.harmonicTable.SineCoefficients = StartupHarmonicTable().SineCoefficients;
    btnSpilTone->setFocus();
    AnnouncePreset("btnReset");
}

// "Sinustone" resets through "Reset værdierne", whose announcement then names the sine.
void TForm1::Button2Click() {
    btnReset->click();
    AnnouncePreset("Button2");
}

void TForm1::cbVibratoClick() {
    MainState &m = Module();
    if (!cbVibrato->isChecked()) {
        m.VibratoOffset = 0;
        edtFREK->setEnabled(false);
        Label5->hide();
        lblvib1->hide();
        lblvib2->hide();
    } else {
        lblvib1->show();
        lblvib2->show();
        edtFREK->setEnabled(true);
        m.VibratoOffset = ParseVibratoOffset(edtFREK->text().toStdString());
        Label5->show();
    }
}

void TForm1::edtFREKChange() { Module().VibratoOffset = ParseVibratoOffset(edtFREK->text().toStdString()); }

} // namespace stemning::ui
