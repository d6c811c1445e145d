// The window's state as one setup: read from the controls in one place, applied to them in
// one place.
#include "main_window.h"
#include "lesson_notes.h"
#include "recording_analysis.h"
#include "slider.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace stemning::ui {

lesson::Setup TForm1::CurrentSetup() const {
    lesson::Setup setup;
    for (int k = 0; k < HarmonicCount; ++k) {
        setup.sine[k] = columns_[k].sine->ShownValue();
        setup.cosine[k] = columns_[k].cosine->ShownValue();
    }
    setup.volume = ScrollBar1->value();
    setup.durationMs = ScrollBar2->value() * 50;
    setup.frequency = ScrollBar3->value();
    setup.vibrato = cbVibrato->isChecked();
    setup.vibratoText = edtFREK->text();
    setup.title = lessonNotes_->Text().title;
    setup.note = lessonNotes_->Text().note;
    setup.analysis = analysis_->NoteFor(setup); // while the sliders hold what the analysis found
    return setup;
}

void TForm1::ApplySetup(const lesson::Setup &setup) {
    // The harmonic sliders are set quietly and the curve is redrawn once, not 28 times.
    for (int k = 0; k < HarmonicCount; ++k) {
        const QSignalBlocker sine(columns_[k].sine), cosine(columns_[k].cosine);
        columns_[k].sine->SetShownValue(setup.sine[k]);
        columns_[k].cosine->SetShownValue(setup.cosine[k]);
    }
    btnOpdaterWaveGraf->click();
    // The horizontal sliders through their own handlers (the frequency readout).
    ScrollBar1->setValue(setup.volume);
    ScrollBar2->setValue(setup.durationMs / 50);
    ScrollBar3->setValue(setup.frequency);
    // The field and the box as a user sets them: the box's handler then shows or hides the
    // vibrato labels and takes the partner from the field, or none.
    {
        const QSignalBlocker field(edtFREK), box(cbVibrato);
        edtFREK->setText(setup.vibratoText);
        cbVibrato->setChecked(setup.vibrato);
    }
    cbVibratoClick();
    lessonNotes_->SetText({setup.title, setup.note});
    FollowWithLiveTone(); // the quiet sliders told the live tone nothing
}

} // namespace stemning::ui
