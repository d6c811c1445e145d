#pragma once

#include <QListWidget>

namespace stemning::ui {

// A list whose current row a screen reader reads as the list gets the keyboard. Qt tells of a
// row only when the current row changes, so a list that is reached on a row, or opened on one,
// would otherwise be read as a list with no row in it.
class SpokenList : public QListWidget {
    Q_OBJECT

public:
    explicit SpokenList(QWidget *parent);

protected:
    void focusInEvent(QFocusEvent *event) override;
};

} // namespace stemning::ui
