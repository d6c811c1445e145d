#pragma once

#include "main_window.h"
#include "support/capturing_player.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stemning::testing {

// A fresh window, as at program start, whose sounds are captured instead of played and whose
// messages are collected instead of shown.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Module() = ui::MainState{}; // the module's state as at program load
        auto player = std::make_unique<CapturingPlayer>();
        player_ = player.get();
        form_ = std::make_unique<ui::TForm1>(std::move(player),
                                             [this](const std::string &m) { messages_.push_back(m); });
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        form_->activateWindow();
        QApplication::setActiveWindow(form_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }

    void TearDown() override { form_.reset(); }

    template <typename T = QWidget> T *Get(const char *name) const {
        T *widget = form_->findChild<T *>(QString::fromLatin1(name));
        if (widget == nullptr) {
            ADD_FAILURE() << "no control named " << name;
        }
        return widget;
    }

    // Lets the start-up timers wipe the plot and draw the first real curve.
    void WaitForStartup() {
        QTest::qWait(50);
        ASSERT_TRUE(QTest::qWaitFor([] { return ui::Module().StartupTicks >= 2; }, 2000));
    }

    QImage Grab() const { return form_->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The entries of the popup menu that `open` opens (a separator as an empty text), and of
    // its submenus after them as "submenu/entry"; the menu is closed again.
    static QStringList MenuOpenedBy(const std::function<void()> &open) {
        QStringList shown;
        QTimer::singleShot(50, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                QStringList inner;
                for (QAction *action : menu->actions()) {
                    shown << action->text();
                    if (action->menu() != nullptr) {
                        for (QAction *entry : action->menu()->actions()) {
                            inner << action->text() + u'/' + entry->text();
                        }
                    }
                }
                shown << inner;
                menu->close();
            }
        });
        open();
        QTest::qWait(100);
        return shown;
    }

    // The window's context menu, opened with a right click at `at`.
    QStringList ContextMenuAt(QPoint at) {
        return MenuOpenedBy([&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, form_->mapToGlobal(at));
            QApplication::sendEvent(form_.get(), &event);
        });
    }

    std::unique_ptr<ui::TForm1> form_;
    CapturingPlayer *player_ = nullptr;
    std::vector<std::string> messages_;
};

} // namespace stemning::testing
