#include "guide_opener.h"
#include "tr.h"

#include "beside_window.h"
#include "guide_window.h"

#include <QAction>
#include <QWidget>

namespace stemning::ui {

GuideOpener::GuideOpener(QWidget *window)
    : QObject(window), window_(window), action_(new QAction(Tr("Vejledning"), window)) {
    action_->setObjectName(QStringLiteral("actVejledning"));
    action_->setShortcut(QKeySequence(Qt::Key_F1));
    action_->setShortcutContext(Qt::WindowShortcut);
    connect(action_, &QAction::triggered, this, &GuideOpener::Show);
    window->addAction(action_); // F1 works without the menu
}

GuideWindow *GuideOpener::Show() {
    if (guide_ == nullptr && OpenInstalledGuideForScreenReader()) {
        return nullptr; // in the browser
    }
    if (guide_ == nullptr) {
        guide_ = new GuideWindow(window_);
        ReturnKeyboardOnClose(*guide_, *window_);
        PlaceBeside(*guide_, *window_); // on the screen: beside the window where there is room
    }
    guide_->show();
    guide_->raise();
    guide_->activateWindow();
    return guide_;
}

} // namespace stemning::ui
