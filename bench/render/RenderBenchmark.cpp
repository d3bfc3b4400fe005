// Painting the screens of the main storyboard headless, as a window's frame would: each screen at 1× and
// 2×, the station list scrolling through 10 000 rows, the now-playing screen during "wobble", a label's
// text changing on it (repainting what changed against everything), and the paints and CPU time a real
// window (on the desktop, under xvfb-run for instance, else SDL's headless driver) takes while nothing
// changes, while bars animate, and while they animate under another screen; and the start-up of the player,
// from process start to its first presented frame, beside a bare SDL + Cairo + Pango window of the same size;
// and the memory 1000 song changes on the now-playing screen keep.
//
//   render_bench [benchmark flags]
#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/MediaClock.h"
#include "platform/media/StreamPlayer.h"
#include "platform/render/ImageSurface.h"
#include "platform/render/Painter.h"
#include "platform/render/TextPainter.h"
#include "platform/render/Window.h"
#include "platform/render/WindowCanvas.h"
#include "platform/render/WindowHost.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/Window.h"
#include "platform/ui/views/DisplayLink.h"
#include "radio/screens/RadioScreensClasses.h"
#include "tests/radio/screens/ScreenTour.h"
#include "tests/support/LoopbackStreamServer.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <malloc.h>
#include <optional>
#include <pango/pangocairo.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kScrolledRows = 10000;
constexpr float kScrollStep = 40;

/// Paints the key window into a surface kept across frames, clearing it first as a window would.
class FramePainter {
public:
    explicit FramePainter(float scale)
        : painter_(scale), surface_(render::makeImageSurface(static_cast<int>(std::ceil(width() * scale)),
                                                             static_cast<int>(std::ceil(height() * scale)))),
          context_(cairo_create(surface_.get())) {
        cairo_scale(context_.get(), scale, scale);
    }

    void paint() {
        cairo_t* cr = context_.get();
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_restore(cr);
        painter_.paintLayerInOwnBounds(cr, *ui::Window::keyWindow()->layer());
        cairo_surface_flush(surface_.get());
    }

private:
    static float width() { return ui::ViewController::kScreenSize.width; }
    static float height() { return ui::ViewController::kScreenSize.height; }

    render::Painter painter_;
    render::SurfacePtr surface_;
    render::ContextPtr context_;
};

using Opening = std::function<bool(screen_tour::App&)>;

/// A fresh launch walked to one screen; false (and the benchmark skipped) when the walk fails.
bool openScreen(benchmark::State& state, const Opening& open, screen_tour::App& app) {
    std::string error;
    app = screen_tour::launch(&error);
    if (!app.stations) {
        state.SkipWithError(error.c_str());
        return false;
    }
    if (!open(app)) {
        state.SkipWithError("the walk to the screen failed");
        return false;
    }
    return true;
}

void paintScreen(benchmark::State& state, const Opening& open) {
    screen_tour::App app;
    if (!openScreen(state, open, app))
        return;
    FramePainter frame(static_cast<float>(state.range(0)));
    for (auto _ : state)
        frame.paint();
}

std::vector<RadioStationPtr> manyStations(const std::vector<RadioStationPtr>& catalogue) {
    std::vector<RadioStationPtr> stations;
    stations.reserve(kScrolledRows);
    for (int row = 0; row < kScrolledRows; ++row) {
        const RadioStation& model = *catalogue[static_cast<std::size_t>(row) % catalogue.size()];
        stations.push_back(std::make_shared<RadioStation>(
            model.stationName() + " " + std::to_string(row), model.stationStreamURL(),
            model.stationImageURL(), model.stationDesc(), model.stationLongDesc(), model.stationUrl()));
    }
    return stations;
}

// One frame per iteration: the list moves on by a step (back to the top at the end), lays out its cells
// and is painted.
void scrollStationList(benchmark::State& state) {
    screen_tour::App app;
    if (!openScreen(
            state, [](screen_tour::App&) { return true; }, app))
        return;
    app.stations->stations = manyStations(app.stations->stations);
    app.table->reloadData();
    app.table->layoutIfNeeded();
    const float bottom = app.table->contentSize().height - app.table->bounds().height();
    FramePainter frame(1);
    float offset = 0;
    for (auto _ : state) {
        offset = offset + kScrollStep > bottom ? 0 : offset + kScrollStep;
        app.table->setContentOffset({0, offset}, false);
        app.table->layoutIfNeeded();
        frame.paint();
    }
    state.counters["rows"] = static_cast<double>(app.table->numberOfRowsInSection(0));
}

std::shared_ptr<NowPlayingViewController> openNowPlaying(benchmark::State& state, screen_tour::App& app) {
    std::shared_ptr<NowPlayingViewController> nowPlaying;
    const bool opened = openScreen(
        state,
        [&](screen_tour::App& launched) {
            return (nowPlaying = screen_tour::openNowPlaying(launched)) != nullptr;
        },
        app);
    return opened ? nowPlaying : nullptr;
}

// One frame per iteration, a frame interval apart, the wobble started again whenever it ends.
void nowPlayingDuringWobble(benchmark::State& state) {
    screen_tour::App app;
    const std::shared_ptr<NowPlayingViewController> nowPlaying = openNowPlaying(state, app);
    if (!nowPlaying)
        return;
    auto album = nowPlaying->albumImageView.lock();
    FramePainter frame(static_cast<float>(state.range(0)));
    for (auto _ : state) {
        if (!album->layer()->hasRunningAnimations()) {
            album->setAnimation("wobble");
            album->setDuration(2);
            album->animate();
        }
        graphics::MediaClock::advance(ui::DisplayLink::kFrameInterval);
        ui::DisplayLink::shared().step();
        frame.paint();
    }
}

// One frame per iteration: the artist label on the now-playing screen shows another text, and the window's
// canvas repaints what changed (damage 1) or everything (damage 0).
void nowPlayingLabelChanging(benchmark::State& state) {
    screen_tour::App app;
    const std::shared_ptr<NowPlayingViewController> nowPlaying = openNowPlaying(state, app);
    if (!nowPlaying)
        return;
    auto artist = nowPlaying->artistLabel.lock();
    const bool partial = state.range(0) != 0;
    const graphics::Size screen = ui::ViewController::kScreenSize;
    render::WindowCanvas canvas(static_cast<int>(screen.width), static_cast<int>(screen.height), 1);
    graphics::Layer& root = *ui::Window::keyWindow()->layer();
    canvas.paint(root, graphics::MediaClock::now());
    const std::uint64_t before = canvas.pixelsPainted();
    std::int64_t frame = 0;
    for (auto _ : state) {
        artist->setText("Artist " + std::to_string(++frame % 100));
        if (!partial)
            canvas.invalidate();
        canvas.paint(root, graphics::MediaClock::now());
    }
    state.counters["pixels_per_frame"] =
        static_cast<double>(canvas.pixelsPainted() - before) / static_cast<double>(state.iterations());
}

/// Bytes the process holds in its heap, and its resident memory.
struct MemoryUse {
    double heapBytes;
    double residentBytes;

    static MemoryUse now() {
        long pages = 0;
        long resident = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
                resident = 0;
            std::fclose(statm);
        }
        return {static_cast<double>(mallinfo2().uordblks),
                static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE))};
    }
};

// One song change per iteration, through the now-playing screen's metadata path: labels and their
// animation, the art lookup (refused at once here), the artwork and the media controls; two titles take
// turns, as in a long session of one station. Painted (1): a dozen frames of each change's animations
// are painted, at other moments each time, as a window's frames fall, with the desktop's own faces (the
// pinned ones have few fonts to keep). Goal: no growth per change once the first ones are done.
void nowPlayingSongChanges(benchmark::State& state) {
    screen_tour::App app;
    const std::shared_ptr<NowPlayingViewController> nowPlaying = openNowPlaying(state, app);
    if (!nowPlaying)
        return;
    const bool painted = state.range(0) != 0;
    std::optional<FramePainter> frame;
    if (painted) {
        pango_cairo_font_map_set_default(nullptr);
        frame.emplace(1.0f);
    }
    std::int64_t change = 0;
    auto changeSong = [&] {
        nowPlaying->takeStreamTitle(
            foundation::Object(std::string(++change % 2 ? "Soak Band - Day" : "Soak Band - Night")));
        dispatch::RunLoop::main().runFor(0.002);
        if (frame) {
            constexpr int kFrames = 12;
            // Never the same moments twice, as with a real clock.
            const double phase =
                std::fmod(static_cast<double>(change) * 0.6180339887, 1.0) * ui::DisplayLink::kFrameInterval;
            for (int i = 0; i < kFrames; ++i) {
                graphics::MediaClock::advance(4 * ui::DisplayLink::kFrameInterval + (i == 0 ? phase : 0));
                ui::DisplayLink::shared().step();
                frame->paint();
            }
        }
        // The second half, the lookup's refusal and every animation the change started run to their end.
        graphics::MediaClock::advance(2);
        ui::DisplayLink::shared().step();
    };
    constexpr int kWarmUpChanges = 50;
    for (int i = 0; i < kWarmUpChanges; ++i)
        changeSong();
    const MemoryUse before = MemoryUse::now();
    for (auto _ : state)
        changeSong();
    const MemoryUse after = MemoryUse::now();
    const auto perChange = [&](double grown) { return grown / static_cast<double>(state.iterations()); };
    state.counters["heap_growth_per_change"] = perChange(after.heapBytes - before.heapBytes);
    state.counters["rss_growth_per_change"] = perChange(after.residentBytes - before.residentBytes);
    if (painted)
        render::TextPainter::usePinnedFaces(nullptr);
}

// One second of a live stream per iteration, played by the stream player from a loopback server (no
// sound). Goal: no growth per second once playback has settled, however long the session. What the
// player keeps of the last seconds played (about 15 s of this stream) is filled before measuring.
void streamPlayerLiveStream(benchmark::State& state) {
    media_test::LoopbackStreamServer server;
    std::string error;
    if (!server.start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::shared_ptr<media::StreamPlayer> player = media::StreamPlayer::shared();
    player->setContentURL(
        foundation::URL::withString(server.url(media_test::LoopbackStreamServer::kStreamPath)));
    player->play();
    if (!dispatch::RunLoop::main().runUntil(
            [&] { return player->playbackState() == media::PlaybackState::Playing; }, 10)) {
        state.SkipWithError("the loopback stream never played");
        player->stop();
        return;
    }
    dispatch::RunLoop::main().runFor(20);
    const MemoryUse before = MemoryUse::now();
    for (auto _ : state)
        dispatch::RunLoop::main().runFor(1);
    const MemoryUse after = MemoryUse::now();
    player->stop();
    const auto perSecond = [&](double grown) { return grown / static_cast<double>(state.iterations()); };
    state.counters["heap_growth_per_second"] = perSecond(after.heapBytes - before.heapBytes);
    state.counters["rss_growth_per_second"] = perSecond(after.residentBytes - before.residentBytes);
}

/// CPU seconds the process has used.
double processCPUSeconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

/// Starts what should keep moving on the screen opened; nothing for a screen at rest.
using Motion = std::function<void(screen_tour::App&)>;

/// The video driver of the window rows and of the programs the start-up rows start: the one the environment
/// names, the desktop's when there is one (none here: SDL's choice), else SDL's headless one. Read once,
/// before the window rows set it for themselves.
std::optional<std::string>& startupVideoDriver() {
    static std::optional<std::string> driver;
    return driver;
}

void chooseStartupVideoDriver() {
    const auto named = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (named("SDL_VIDEODRIVER"))
        startupVideoDriver() = std::getenv("SDL_VIDEODRIVER");
    else if (!named("DISPLAY") && !named("WAYLAND_DISPLAY"))
        startupVideoDriver() = "dummy";
}

/// A screen in a window (on the desktop when there is one, else SDL's headless driver), its run loop left
/// alone on the system's clock with `motion` started: the paints it makes and the CPU time it takes per
/// second.
void windowAtRest(benchmark::State& state, const Opening& open, const Motion& motion) {
    screen_tour::App app;
    if (!openScreen(state, open, app))
        return;
    // The desktop's driver when there is one, so presenting costs what it costs there.
    if (startupVideoDriver())
        ::setenv("SDL_VIDEODRIVER", startupVideoDriver()->c_str(), 1);
    auto host = std::make_shared<render::WindowHost>();
    std::optional<std::string> error = host->connect();
    if (!error)
        error = host->show(ui::Window::keyWindow(), *ui::Application::sharedApplication());
    if (error) {
        host->close();
        state.SkipWithError(error->c_str());
        return;
    }
    // Animations run on the real clock here; the rows after this one get the manual clock back.
    const double manualTime = graphics::MediaClock::now();
    graphics::MediaClock::restoreSystem();
    motion(app);
    constexpr double kTurnSeconds = 0.25;
    dispatch::RunLoop& loop = dispatch::RunLoop::main();
    loop.runFor(kTurnSeconds); // the first frame
    std::uint64_t paints = 0;
    const std::uint64_t pixelsBefore = host->window()->pixelsPainted();
    double seconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const std::uint64_t before = host->window()->paintCount();
        const double cpuBefore = processCPUSeconds();
        loop.runFor(kTurnSeconds);
        cpuSeconds += processCPUSeconds() - cpuBefore;
        paints += host->window()->paintCount() - before;
        seconds += kTurnSeconds;
    }
    state.counters["paints_per_second"] = static_cast<double>(paints) / seconds;
    state.counters["cpu_per_second"] = cpuSeconds / seconds;
    state.counters["pixels_per_paint"] =
        paints > 0 ? static_cast<double>(host->window()->pixelsPainted() - pixelsBefore) /
                         static_cast<double>(paints)
                   : 0;
    host->close();
    graphics::MediaClock::setManual(manualTime);
}

void registerWindowAtRest(const std::string& name, const Opening& open, const Motion& motion) {
    benchmark::RegisterBenchmark(("idle/" + name).c_str(), windowAtRest, open, motion)
        ->Iterations(8)
        ->Unit(benchmark::kMillisecond);
}

void animateStationListBars(screen_tour::App& app) {
    if (auto bars = app.stations->nowPlayingAnimationImageView.lock())
        bars->startAnimating();
}

std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

/// This process's environment for a program started with the first-frame probe writing to `fd`.
std::vector<std::string> probedEnvironment(int fd) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("SDL_VIDEODRIVER=") && !text.starts_with("LD_PRELOAD="))
            environment.emplace_back(text);
    }
    if (startupVideoDriver())
        environment.push_back("SDL_VIDEODRIVER=" + *startupVideoDriver());
    environment.push_back(std::string("LD_PRELOAD=") + ZEMO_FIRST_FRAME_PROBE);
    environment.push_back("ZEMO_FIRST_FRAME_FD=" + std::to_string(fd));
    return environment;
}

/// Seconds from spawning `program` to its first presented frame; none when it shows none in time.
std::optional<double> secondsToFirstFrame(const char* program) {
    constexpr int kPatienceMilliseconds = 20000;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    // The write end, without close-on-exec, for the child alone.
    const int childEnd = fcntl(fds[1], F_DUPFD, 10);
    close(fds[1]);
    std::vector<std::string> environment = probedEnvironment(childEnd);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::int64_t start = monotonicNanoseconds();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(childEnd);
    std::optional<double> seconds;
    if (spawned == 0) {
        pollfd ready{fds[0], POLLIN, 0};
        char line[32] = {};
        if (poll(&ready, 1, kPatienceMilliseconds) == 1 && read(fds[0], line, sizeof line - 1) > 0)
            seconds = static_cast<double>(std::atoll(line) - start) * 1e-9;
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(fds[0]);
    return seconds;
}

/// Process start to the first presented frame of `program`.
void startUp(benchmark::State& state, const char* program) {
    for (auto _ : state) {
        const std::optional<double> seconds = secondsToFirstFrame(program);
        if (!seconds) {
            state.SkipWithError("the program showed no frame");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

/// What a test environment gives the screens: a scratch configuration folder, no sound, and no way out
/// of the machine for the catalogue's web logos.
bool prepareEnvironment() {
    char pattern[] = "/tmp/zemo-render-bench-XXXXXX";
    if (!::mkdtemp(pattern))
        return false;
    ::setenv("XDG_CONFIG_HOME", pattern, 1);
    ::setenv("ZEMO_AUDIO_OUTPUT", "null", 1);
    ::setenv("https_proxy", "http://127.0.0.1:9", 1);
    ::setenv("HTTPS_PROXY", "http://127.0.0.1:9", 1);
    return true;
}

void registerScreen(const std::string& name, const Opening& open) {
    benchmark::RegisterBenchmark(("paint/" + name).c_str(), paintScreen, open)
        ->ArgName("scale")
        ->Arg(1)
        ->Arg(2)
        ->Unit(benchmark::kMillisecond);
}

template <typename Screen> Opening opening(std::shared_ptr<Screen> (*open)(screen_tour::App&)) {
    return [open](screen_tour::App& app) { return open(app) != nullptr; };
}

} // namespace

int main(int argc, char** argv) {
    dispatch::RunLoop::main(); // this thread is the main thread
    if (!prepareEnvironment()) {
        std::cerr << "render_bench: cannot make a scratch folder under /tmp\n";
        return 1;
    }
    std::string error;
    if (!screen_tour::fixTheLook(&error)) {
        std::cerr << "render_bench: " << error << "\n";
        return 1;
    }
    registerRadioScreensClasses();
    chooseStartupVideoDriver();
    const std::string noMail = std::filesystem::temp_directory_path() / "zemo-render-bench-no-mail";

    registerScreen("station-list", [](screen_tour::App&) { return true; });
    registerScreen("now-playing", opening(screen_tour::openNowPlaying));
    registerScreen("info-detail", opening(screen_tour::openInfoDetail));
    registerScreen("pop-up-menu", opening(screen_tour::openMenu));
    registerScreen("settings", opening(screen_tour::openSettings));
    registerScreen("about", opening(screen_tour::openAbout));
    registerScreen("alert", [noMail](screen_tour::App& app) {
        return screen_tour::showMailAlert(app, noMail) != nullptr;
    });
    benchmark::RegisterBenchmark("scroll/station-list-10000-rows", scrollStationList)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("animate/now-playing-wobble", nowPlayingDuringWobble)
        ->ArgName("scale")
        ->Arg(1)
        ->Arg(2)
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("label/now-playing-artist-text", nowPlayingLabelChanging)
        ->ArgName("damage")
        ->Arg(1)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("soak/now-playing-song-changes", nowPlayingSongChanges)
        ->ArgName("painted")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(1000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("soak/stream-player-live-stream", streamPlayerLiveStream)
        ->Iterations(30)
        ->Unit(benchmark::kMillisecond);

    // Goals: no paints at rest; bars animating cost the paints of their frames (6 in 0.7 s), covered
    // ones none.
    registerWindowAtRest(
        "station-list-window", [](screen_tour::App&) { return true; }, [](screen_tour::App&) {});
    registerWindowAtRest(
        "now-playing-bars-window", opening(screen_tour::openNowPlaying), [](screen_tour::App& app) {
            if (auto nowPlaying =
                    std::dynamic_pointer_cast<NowPlayingViewController>(app.navigation->topViewController()))
                nowPlaying->startNowPlayingAnimation();
        });
    registerWindowAtRest(
        "station-list-bars-under-settings-window",
        [](screen_tour::App& app) {
            animateStationListBars(app);
            return screen_tour::openSettings(app) != nullptr;
        },
        [](screen_tour::App& app) { animateStationListBars(app); });

    // Goal: the player's first frame within 1.2 times the bare window's.
    for (const auto& [name, program] :
         {std::pair{"startup/bare-window", ZEMO_BARE_WINDOW}, std::pair{"startup/zemo-wave", ZEMO_APP}})
        benchmark::RegisterBenchmark(name, startUp, program)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    screen_tour::restoreTheLook();
    return 0;
}
