/*
 * Asks for a path, writes the bytes there and tells the user only of a failure.
 */
#include "window_link.h"
#include "tr.h"

#include "file_dialogs.h"
#include "safe_file.h"

#include <QPointer>
#include <QWidget>

namespace stemning::ui {

void SaveWithChooser(const WindowLink &link, const QString &caption, const QString &suggestedName,
                     const QString &filter, std::span<const std::uint8_t> bytes) {
    // Remembered before the chooser can take the focus; the QPointer turns null if the widget is
    // destroyed meanwhile.
    const QPointer<QWidget> focused = link.window->focusWidget();
    const QString path = link.chooseSaveFile(caption, suggestedName, filter);
    // An empty path writes nothing and tells nothing, yet the keyboard is still given back.
    if (!path.isEmpty()) {
        const exporting::SaveResult result = exporting::SaveFileSafely(path, bytes);
        if (!result.Saved()) {
            link.tell(Tr("Kunne ikke gemme %1: %2")
                          .arg(exporting::PathForMessage(path), result.Said())
                          .toStdString());
        }
    }
    GiveKeyboardBack(focused);
}

} // namespace stemning::ui
