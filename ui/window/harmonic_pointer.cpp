// What the window tells the harmonics view: which harmonic's slider the student is at, and
// which harmonics the class hears.
#include "main_window.h"

#include "slider.h"

namespace stemning::ui {

void TForm1::SetListening(Listening listening) {
    if (listening_ == listening) {
        return;
    }
    listening_ = listening;
    emit ToneChanged(); // the live tone follows at once, the view redraws what is heard
}

void TForm1::WatchHarmonicSliders() {
    for (int k = 0; k < HarmonicCount; ++k) {
        for (Slider *slider : {columns_[k].sine, columns_[k].cosine}) {
            connect(slider, &Slider::pointed, this, [this, k](bool focus, bool on) { HarmonicSliderPointed(k, focus, on); });
        }
    }
}

void TForm1::HarmonicSliderPointed(int k, bool focus, bool on) {
    int &which = focus ? focusedHarmonic_ : hoveredHarmonic_;
    if (on) {
        which = k;
    } else if (which == k) {
        which = -1;
    }
    // The pointer shows what it is over; where it is over none, the keyboard's harmonic.
    emit HarmonicPicked(hoveredHarmonic_ >= 0 ? hoveredHarmonic_ : focusedHarmonic_);
}

} // namespace stemning::ui
