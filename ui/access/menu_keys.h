#pragma once

class QMenu;

namespace stemning::ui {

// Keys in the window's menus that keyboard and screen-reader users expect: Space chooses the
// highlighted entry as Enter does (so a checkable entry is ticked or unticked), in `menu` and
// in every submenu it holds when this is called.
void LetSpaceChoose(QMenu &menu);

// A menu opened from the keyboard comes up with its first entry highlighted, so that a screen
// reader says where the keyboard is at once, and Enter chooses it.
void HighlightFirstEntryOnShow(QMenu &menu);

} // namespace stemning::ui
