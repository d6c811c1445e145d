// The window's own work as a user sees it: a preset clicked, and the curve on screen after it.
// An offscreen window; each timing covers the click handler (with every redraw the slider
// moves cause) and the repaint that puts the final curve up.
#include "accessible_controls.h"
#include "harmonic_rows_list.h"
#include "harmonics_view.h"
#include "look.h"
#include "main_window.h"
#include "setup_file.h"
#include "support/capturing_player.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace stemning;

std::unique_ptr<ui::TForm1> StartedWindow() {
    ui::Module() = ui::MainState{};
    auto form = std::make_unique<ui::TForm1>(std::make_unique<testing::CapturingPlayer>());
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
        std::abort();
    }
    if (!QTest::qWaitFor([] { return ui::Module().StartupTicks >= 2; }, 2000)) {
        std::abort();
    }
    QCoreApplication::processEvents();
    return form;
}

// Clicks `button` and lets the window paint what changed.
void ClickAndPaint(ui::TForm1 &form, const char *button) {
    form.findChild<QPushButton *>(button)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void BM_SawtoothFromTheStartState(benchmark::State &state) {
    auto form = StartedWindow();
    for (auto _ : state) {
        ClickAndPaint(*form, "btnSavtak");
        state.PauseTiming();
        ClickAndPaint(*form, "btnReset");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SawtoothFromTheStartState)->Unit(benchmark::kMillisecond);

void BM_ResetAfterSawtooth(benchmark::State &state) {
    auto form = StartedWindow();
    for (auto _ : state) {
        state.PauseTiming();
        ClickAndPaint(*form, "btnSavtak");
        state.ResumeTiming();
        ClickAndPaint(*form, "btnReset");
    }
}
BENCHMARK(BM_ResetAfterSawtooth)->Unit(benchmark::kMillisecond);

// Steps the 4th harmonic's sine slider to and fro, one position as a drag reports it, and
// lets everything that follows it paint.
void DragStepByStep(ui::TForm1 &form, benchmark::State &state) {
    auto *slider = form.findChild<QScrollBar *>("sc3s");
    int position = 0;
    for (auto _ : state) {
        position = position == -40 ? -41 : -40;
        slider->setValue(position);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
}

// One step of one harmonic slider, as one position reported during a drag.
void BM_OneSliderUpdate(benchmark::State &state) {
    auto form = StartedWindow();
    DragStepByStep(*form, state);
}
BENCHMARK(BM_OneSliderUpdate)->Unit(benchmark::kMicrosecond);

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The same step of a sawtooth's slider during a drag, with the harmonics view open beside the
// window: the window's curve and every row of the view follow it. Against the step above, this
// gives the view's rate as a share of the plot's own ("view_paints" per step should be 1).
void BM_OneSliderUpdateWithTheHarmonicsView(benchmark::State &state) {
    auto form = StartedWindow();
    ClickAndPaint(*form, "btnSavtak");
    form->Harmonics().Action()->trigger();
    if (!QTest::qWaitForWindowExposed(&form->Harmonics())) {
        std::abort();
    }
    PaintCounter counter(form->Harmonics().Rows()->viewport());
    DragStepByStep(*form, state);
    state.counters["view_paints"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OneSliderUpdateWithTheHarmonicsView)->Unit(benchmark::kMicrosecond);

// A lesson whose title and note are each 450 kB opened, until the window and its notes have
// painted: how long the window is busy before it answers again.
void BM_OpenALessonWithAHugeTitleAndNote(benchmark::State &state) {
    auto form = StartedWindow();
    lesson::Setup setup;
    const std::string huge = [] {
        std::string text;
        for (int i = 0; i < 45000; ++i) {
            text += "svævning ";
        }
        return text;
    }();
    setup.title = huge;
    setup.note = huge;
    const std::string path = (std::filesystem::temp_directory_path() / "stemning-bench-huge.stemning").string();
    std::ofstream(path, std::ios::binary) << lesson::WriteSetup(setup);
    for (auto _ : state) {
        form->OpenSetupPath(path);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenALessonWithAHugeTitleAndNote)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    ui::PinDesignedLook();
    ui::InstallAccessibility();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
