#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace stemning::ui {

// Qt's own file dialog, which asks before it replaces a file, in the window's Danish whatever
// the machine's locale: the files' types by their Danish names, and their dates and sizes as
// Danish writes them (Qt's dialog would take those from the machine's locale).
QString ChooseFileToOpen(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
QString ChooseFileToSave(QWidget *parent, const QString &caption, const QString &suggestedPath, const QString &filter);

// After a dialog: the keyboard back to `control` in its window, which is made the active one
// again (without a window manager nothing else would, and a screen reader would say nothing).
void GiveKeyboardBack(QWidget *control);

// Gives a dialog the Danish dates and sizes; the dialog owns what it adds.
void ShowDatesInDanish(QFileDialog &dialog);

} // namespace stemning::ui
