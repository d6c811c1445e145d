/*
 * Works with frame geometry throughout, so title bars and borders count, and clamps the chosen
 * place last.
 */
#include "beside_window.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace stemning::ui {

void PlaceBeside(QWidget &window, const QWidget &owner) {
    constexpr int Gap = 8;
    const QRect area = owner.screen()->availableGeometry();
    const QRect beside = owner.frameGeometry();
    // Never larger than the area; otherwise the upper limits passed to std::clamp below could fall
    // under the lower ones, which it doesn't allow.
    const QSize size = window.frameGeometry().size().boundedTo(area.size());
    int x = beside.right() + 1 + Gap;
    if (x + size.width() > area.right() + 1) {
        x = beside.left() - Gap - size.width();
    }
    if (x < area.left()) {
        x = beside.left() + (beside.width() - size.width()) / 2; // over the window
    }
    x = std::clamp(x, area.left(), area.right() + 1 - size.width());
    const int y = std::clamp(beside.top(), area.top(), area.bottom() + 1 - size.height());
    window.move(x, y);
}

} // namespace stemning::ui
