#include "window_again.h"

#include "beside_window.h"
#include "lesson_notes.h"
#include "main_window.h"

namespace stemning::ui {

std::unique_ptr<TForm1> WindowAgain(std::unique_ptr<TForm1> old) {
    const lesson::Setup setup = old->CurrentSetup();
    const QPoint place = old->pos();
    const bool shown = old->isVisible();
    const bool live = old->LiveToneOn();
    // Taken away at once and deleted only once the event loop it was switched from (its menu's)
    // has returned.
    old->SetLiveToneOn(false);
    old->hide();
    old.release()->deleteLater();
    auto form = std::make_unique<TForm1>();
    form->ApplySetup(setup);
    form->Notes().Opened({QString::fromStdString(setup.title), QString::fromStdString(setup.note)});
    form->move(place);
    RememberPlacement(*form);
    if (shown) {
        form->show();
        form->activateWindow();
    }
    if (live) {
        form->SetLiveToneOn(true);
    }
    return form;
}

} // namespace stemning::ui
