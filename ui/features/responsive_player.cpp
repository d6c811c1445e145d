#include "responsive_player.h"

#include <QEventLoop>
#include <QThread>

namespace stemning::ui {

ResponsivePlayer::ResponsivePlayer(std::unique_ptr<SoundPlayer> inner) : inner_(std::move(inner)) {}

void RunResponsively(const std::function<void()> &work) {
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create(work));
    // Queued to this thread, so a sound that ends before the loop runs still ends it.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait(); // the loop can also end early, when the application is told to quit
}

void ResponsivePlayer::Play(std::span<const std::uint8_t> waveImage, std::string_view title) {
    RunResponsively([&] { inner_->Play(waveImage, title); });
}

} // namespace stemning::ui
