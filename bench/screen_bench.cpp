// The window as a user meets it on an X display, each figure beside its anchor from the same
// run (bare_window): start-up until the window is mapped, a preset clicked until its final
// curve is on the screen, and a slider dragged by 1 ms motions, in frames put on the screen a
// second. Clicks and motions go through XTest; "on the screen" is what the X server gives back.
#include "layout.h"
#include "support/display.h"
#include "support/processes.h"

#include <benchmark/benchmark.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace stemning;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const xcb_rectangle_t PlotArea = [] {
    const QRect r = ui::Rect(ui::ControlNamed("Panel4").geometry);
    return xcb_rectangle_t{static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                           static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())};
}();

struct Point {
    int x, y;
};

Point CentreOf(const char *name) {
    const QRect r = ui::Rect(ui::ControlNamed(name).geometry);
    return {r.center().x(), r.center().y()};
}

// The display the programs run on, and a connection to it that watches windows being mapped.
class Screen {
public:
    Screen() {
        if (!display_.Started()) {
            std::abort();
        }
        connection_ = xcb_connect(display_.Name().c_str(), nullptr);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
        damageEvent_ = xcb_get_extension_data(connection_, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
        xcb_discard_reply(connection_, xcb_damage_query_version(connection_, 1, 1).sequence);
        xcb_flush(connection_);
    }
    ~Screen() { xcb_disconnect(connection_); }

    const std::string &Name() const { return display_.Name(); }

    // Waits for a top-level window of the designed size to be mapped; it and when.
    std::optional<std::pair<xcb_window_t, Clock::time_point>> WaitForMappedWindow(std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            xcb_generic_event_t *event = NextEvent(end);
            if (event == nullptr) {
                continue;
            }
            const auto at = Clock::now();
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                if (HasDesignedSize(window)) {
                    return std::pair{window, at};
                }
            }
        }
        return std::nullopt;
    }

    void Click(xcb_window_t window, Point at) {
        MoveTo(window, at);
        xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection_);
    }
    void Press(bool down) {
        xcb_test_fake_input(connection_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
        xcb_flush(connection_);
    }
    void MoveTo(xcb_window_t window, Point at) {
        xcb_translate_coordinates_reply_t *origin =
            xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, origin->dst_x + at.x,
                            origin->dst_y + at.y, 0);
        std::free(origin);
        xcb_flush(connection_);
    }

    // The pixels of the plot area as the server holds them.
    std::vector<uint8_t> PlotPixels(xcb_window_t window) {
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, PlotArea.x, PlotArea.y, PlotArea.width,
                          PlotArea.height, ~0u),
            nullptr);
        std::vector<uint8_t> pixels;
        if (image != nullptr) {
            const uint8_t *data = xcb_get_image_data(image);
            pixels.assign(data, data + xcb_get_image_data_length(image));
            std::free(image);
        }
        return pixels;
    }

    // Waits until the plot area shows `wanted`; when it did, or nothing.
    std::optional<Clock::time_point> WaitForPlot(xcb_window_t window, const std::vector<uint8_t> &wanted,
                                                 std::chrono::milliseconds limit = 2000ms) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (PlotPixels(window) == wanted) {
                return Clock::now();
            }
        }
        return std::nullopt;
    }

    // Frames the window puts on the screen: one damage report each, cleared as it comes.
    void WatchFrames(xcb_window_t window) {
        damage_ = xcb_generate_id(connection_);
        xcb_damage_create(connection_, damage_, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(connection_);
    }
    int FramesSoFar() {
        int frames = 0;
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == damageEvent_) {
                ++frames;
                xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE);
            }
            std::free(event);
        }
        xcb_flush(connection_);
        return frames;
    }

private:
    xcb_generic_event_t *NextEvent(Clock::time_point end) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            return event;
        }
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        poll(&fd, 1, static_cast<int>(std::max<long>(left, 0)));
        return xcb_poll_for_event(connection_);
    }
    bool HasDesignedSize(xcb_window_t window) {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        const bool designed = g != nullptr && g->width == ui::ClientWidth && g->height == ui::ClientHeight;
        std::free(g);
        return designed;
    }

    testing::PrivateDisplay display_;
    xcb_connection_t *connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_damage_damage_t damage_ = 0;
    uint8_t damageEvent_ = 0;
};

Screen &TheScreen() {
    static Screen screen;
    return screen;
}

// One started program on the screen, stopped at the end.
struct Started {
    testing::TemporaryFolder home;
    testing::ChildProcess process;
    xcb_window_t window = 0;
    Clock::duration startUp{};
};

std::vector<std::string> ProgramArguments(bool stemning, const char *mode) {
    if (stemning) {
        return {STEMNING_BINARY};
    }
    return {BARE_WINDOW_BINARY, mode};
}

std::unique_ptr<Started> Start(bool stemning, const char *mode) {
    auto started = std::make_unique<Started>();
    const std::string home = started->home.Path().string();
    const auto begun = Clock::now();
    started->process = testing::ChildProcess(
        ProgramArguments(stemning, mode),
        {"DISPLAY=" + TheScreen().Name(), "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
         "PULSE_SERVER=unix:/nonexistent", "HOME=" + home, "XDG_RUNTIME_DIR=" + home});
    const auto mapped = TheScreen().WaitForMappedWindow(20s);
    if (!mapped) {
        std::abort();
    }
    started->window = mapped->first;
    started->startUp = mapped->second - begun;
    return started;
}

double StartUpMilliseconds(bool stemning) {
    auto started = Start(stemning, "label");
    const double ms = std::chrono::duration<double, std::milli>(started->startUp).count();
    started->process.Stop(SIGTERM);
    return ms;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The window and its anchor start by turns, so that whatever else the machine does at the time
// weighs on both alike; each iteration is one start of each, timed as the window's start.
// Medians, as a start now and then waits on the machine far longer than it works.
void BM_StartUntilMapped(benchmark::State &state) {
    std::vector<double> window;
    std::vector<double> bare;
    for (auto _ : state) {
        window.push_back(StartUpMilliseconds(true));
        bare.push_back(StartUpMilliseconds(false));
        state.SetIterationTime(window.back() / 1000);
    }
    state.counters["window_median_ms"] = Median(window);
    state.counters["bare_median_ms"] = Median(bare);
    state.counters["ratio"] = Median(window) / Median(bare);
}
BENCHMARK(BM_StartUntilMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Clicks `to` and times it until the plot shows what it settles to; `back` brings the plot back
// before each timing.
void TimeClicks(benchmark::State &state, Started &program, Point to, Point back) {
    Screen &screen = TheScreen();
    std::this_thread::sleep_for(1500ms); // the start-up ticks are over
    screen.Click(program.window, to);
    std::this_thread::sleep_for(500ms);
    const std::vector<uint8_t> after = screen.PlotPixels(program.window);
    screen.Click(program.window, back);
    std::this_thread::sleep_for(500ms);
    const std::vector<uint8_t> before = screen.PlotPixels(program.window);
    if (after == before) {
        state.SkipWithError("the click changed nothing in the plot");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto clicked = Clock::now();
        screen.Click(program.window, to);
        const auto shown = screen.WaitForPlot(program.window, after);
        if (!shown) {
            state.SkipWithError("the plot never showed the click's curve");
            return;
        }
        times.push_back(std::chrono::duration<double, std::milli>(*shown - clicked).count());
        state.SetIterationTime(times.back() / 1000);
        screen.Click(program.window, back);
        if (!screen.WaitForPlot(program.window, before)) {
            state.SkipWithError("the plot never came back");
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    state.counters["median_ms"] = Median(times);
}

void BM_PresetUntilCurveShown(benchmark::State &state, bool stemning) {
    auto program = Start(stemning, "box");
    const Point to = CentreOf("btnSavtak"); // where bare_window has its button too
    const Point back = stemning ? CentreOf("btnReset") : to;
    TimeClicks(state, *program, to, back);
    program->process.Stop(SIGTERM);
}
BENCHMARK_CAPTURE(BM_PresetUntilCurveShown, Stemning, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_CAPTURE(BM_PresetUntilCurveShown, BareBoxRepaint, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// Drags the fourth harmonic's sine slider down and up by one pixel a millisecond and counts the
// frames that reach the screen.
void BM_DragFramesPerSecond(benchmark::State &state, bool stemning) {
    auto program = Start(stemning, "drag");
    Screen &screen = TheScreen();
    std::this_thread::sleep_for(1500ms);
    const ui::HarmonicColumnSpec &column = ui::HarmonicColumns()[3];
    const int x = column.sliderLeft + column.sliderWidth / 2;
    const int top = ui::SineSliderTop + ui::SliderHeight / 2; // the thumb of a slider at 0
    screen.MoveTo(program->window, {x, top});
    screen.Press(true);
    screen.WatchFrames(program->window);
    std::this_thread::sleep_for(100ms);
    screen.FramesSoFar();
    int frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto begun = Clock::now();
        for (int step = 0; step < 80; ++step) {
            const int offset = step < 40 ? step : 80 - step;
            screen.MoveTo(program->window, {x, top + offset - 20});
            frames += screen.FramesSoFar();
            std::this_thread::sleep_until(begun + std::chrono::milliseconds(step + 1));
        }
        const auto elapsed = Clock::now() - begun;
        frames += screen.FramesSoFar();
        seconds += std::chrono::duration<double>(elapsed).count();
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
    std::this_thread::sleep_for(50ms);
    frames += screen.FramesSoFar();
    screen.Press(false);
    state.counters["frames_per_second"] = frames / seconds;
    program->process.Stop(SIGTERM);
}
BENCHMARK_CAPTURE(BM_DragFramesPerSecond, Stemning, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(BM_DragFramesPerSecond, BareSliderAndBox, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
