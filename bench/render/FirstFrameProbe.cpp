// Preloaded into a program that shows a window: on its first presented frame it writes the monotonic
// clock's time (in nanoseconds) to the file descriptor named by ZEMO_FIRST_FRAME_FD and ends the
// program at once. The start-up benchmark measures from spawning the program to that time.
#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {

[[noreturn]] void reportAndEnd() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto nanoseconds =
        static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(now.tv_nsec);
    if (const char* fd = std::getenv("ZEMO_FIRST_FRAME_FD")) {
        char line[32];
        const int length = std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(nanoseconds));
        [[maybe_unused]] const ssize_t written = write(std::atoi(fd), line, static_cast<std::size_t>(length));
    }
    _exit(0);
}

} // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto present = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    present(renderer);
    reportAndEnd();
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Update = int (*)(SDL_Window*);
    static const auto update = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    update(window);
    reportAndEnd();
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    using Update = int (*)(SDL_Window*, const SDL_Rect*, int);
    static const auto update = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    update(window, rects, count);
    reportAndEnd();
}
