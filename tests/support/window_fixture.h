#pragma once

#include "main_window.h"
#include "support/capturing_player.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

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

    std::unique_ptr<ui::TForm1> form_;
    CapturingPlayer *player_ = nullptr;
    std::vector<std::string> messages_;
};

} // namespace stemning::testing
