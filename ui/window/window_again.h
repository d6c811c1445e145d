#pragma once

#include <memory>

namespace stemning::ui {

class TForm1;

// The window made again after the language was switched: the same setup, title and note, at
// the same place, the live tone still on if it was. The old window is silenced and hidden
// first, so that only one of them sounds, and deleted later.
std::unique_ptr<TForm1> WindowAgain(std::unique_ptr<TForm1> old);

} // namespace stemning::ui
