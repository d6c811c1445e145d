#include "beside_window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace stemning::ui {
namespace {

constexpr int Gap = 8;
constexpr const char *PlacedAt = "stemningPlacedAt";

// The window stands where the program put it: the point it was moved to is still its frame's
// top left corner, or its own where the window manager kept the window there and framed it
// around (as it may for a window placed before it was shown).
bool PlacedByTheProgram(const QWidget &owner) {
    const QVariant placed = owner.property(PlacedAt);
    return placed.isValid() &&
           (placed.toPoint() == owner.frameGeometry().topLeft() || placed.toPoint() == owner.geometry().topLeft());
}

// What a window manager's frame may add to a window before the frame is known (before the
// window is mapped): borders on both sides, and a title bar.
constexpr QSize UnknownFrame(8, 32);

bool FrameKnown(const QWidget &window) { return window.frameGeometry().size() != window.size(); }

// A window's rectangle with its frame, or with room for one where it is not yet known.
QRect Framed(const QWidget &window) {
    QRect box = window.frameGeometry();
    if (!FrameKnown(window)) {
        box.adjust(-UnknownFrame.width() / 2, -UnknownFrame.height() + UnknownFrame.width() / 2, UnknownFrame.width() / 2,
                   UnknownFrame.width() / 2);
    }
    return box;
}

class KeyboardReturner : public QObject {
public:
    KeyboardReturner(QWidget &companion, QWidget &owner) : QObject(&companion), owner_(&owner) {
        companion.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Hide && watched == parent() && owner_ != nullptr) {
            auto *companion = static_cast<QWidget *>(watched);
            QWidget *active = QApplication::activeWindow();
            if (active == nullptr || active == companion || companion->isAncestorOf(active)) {
                owner_->activateWindow(); // the owner's focus returns to the control it was on
                if (QWidget *focused = owner_->focusWidget()) {
                    focused->setFocus(Qt::OtherFocusReason);
                }
            }
        }
        return false;
    }

private:
    QPointer<QWidget> owner_;
};

} // namespace

void RememberPlacement(QWidget &owner) { owner.setProperty(PlacedAt, owner.geometry().topLeft()); }

void PlaceBeside(QWidget &window, QWidget &owner) {
    const QRect area = owner.screen()->availableGeometry();
    QRect beside = Framed(owner);
    const QSize size = Framed(window).size().boundedTo(area.size());
    const int need = size.width() + Gap;
    const int rightRoom = area.right() - beside.right();
    const int leftRoom = beside.left() - area.left();
    int x = 0;
    if (rightRoom >= need) {
        x = beside.right() + 1 + Gap;
    } else if (leftRoom >= need) {
        x = beside.left() - need;
    } else if (PlacedByTheProgram(owner) && area.width() >= beside.width() + need) {
        // The companion stands at the screen's edge on the side with more room, and the window
        // moves toward the other edge no further than it must.
        const bool right = rightRoom >= leftRoom;
        x = right ? area.right() + 1 - size.width() : area.left();
        const int left = right ? std::min(beside.left(), x - Gap - beside.width()) : std::max(beside.left(), x + need);
        const QPoint shift(left - beside.left(), 0);
        beside.translate(shift);
        owner.setProperty(PlacedAt, owner.property(PlacedAt).toPoint() + shift); // still where the program put it
        owner.move(owner.pos() + shift);
    } else {
        x = rightRoom >= leftRoom ? area.right() + 1 - size.width() : area.left(); // over the window's edge
    }
    x = std::clamp(x, area.left(), area.right() + 1 - size.width());
    const int y = std::clamp(beside.top(), area.top(), area.bottom() + 1 - size.height());
    // The frame's top left corner, where it is known; else the window's, inside room for one.
    const QPoint inset = FrameKnown(window) ? QPoint() : window.geometry().topLeft() - Framed(window).topLeft();
    window.move(QPoint(x, y) + inset);
}

int WidestBeside(const QWidget &window, const QWidget &owner) {
    const QRect area = owner.screen()->availableGeometry();
    const QRect beside = Framed(owner);
    const int frame = Framed(window).width() - window.width();
    const int room = PlacedByTheProgram(owner) ? area.width() - beside.width()
                                               : std::max(area.right() - beside.right(), beside.left() - area.left());
    return room - Gap - frame;
}

void ReturnKeyboardOnClose(QWidget &companion, QWidget &owner) { new KeyboardReturner(companion, owner); }

} // namespace stemning::ui
