#pragma once

class QAccessibleInterface;
class QLineEdit;

namespace stemning::ui {

// What a screen reader sees of a one-line text field: its name, its text, caret and selection,
// and its words and sentences found by searches that always end (text_boundaries.h).
QAccessibleInterface *MakeAccessibleLineEdit(QLineEdit *field);

} // namespace stemning::ui
