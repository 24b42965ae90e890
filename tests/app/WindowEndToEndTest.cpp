// The real `island` binary in a real window on a virtual X display: a player's first minutes
// on a fresh save, clicked with xdotool, closed the way a window manager closes a window, and
// read back with `island save show`.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

#include "app/HeadlessRun.h"
#include "app/Launch.h"
#include "engine/camera/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/world/World.h"
#include "production/GetProductPoint.h"

// Last: its macros (KeyPress, Status, ...) would rewrite names in the headers above.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kScene = "tests/LoopIsland";
constexpr const char* kStation = "/CoconutStation";
constexpr const char* kBuyButton = "/CoconutStation/UnlockMenu/Ui/Menu/Buy";
constexpr const char* kSlot = "/CoconutStation/Slot1";
constexpr const char* kCrate = "/CoconutStation/Slot1/Crate";
constexpr const char* kStationKey = "LoopIsland_Coconut";
constexpr glm::ivec2 kWindow{540, 960};
constexpr int kSpeed = 10;
// Generous: on a loaded CI machine the sanitizer build takes long to start and to draw.
constexpr auto kDeadline = std::chrono::seconds(240);

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            bool quiet = false) {
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> out;
        out.reserve(strings.size() + 1);
        for (std::string& s : strings) out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    };
    std::vector<std::string> args(argv);
    std::vector<char*> argp = pointers(args), envp = pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Whether the process has not ended; it is left to be waited for.
bool Running(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

// The exit code, or none when the process is still running at the deadline (it is killed then).
std::optional<int> WaitForExit(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Standard output of a shell command run with `display`, or none when it fails.
std::optional<std::string> Output(const std::string& command, const std::string& display = "") {
    const std::string line =
        (display.empty() ? "" : "DISPLAY=" + display + " ") + command + " 2>/dev/null";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    return pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

// libX11, loaded at run time, as the test program does not link it.
class X11 {
public:
    X11() : library_(dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL)) {
        if (!library_) return;
        open = reinterpret_cast<Display* (*)(const char*)>(dlsym(library_, "XOpenDisplay"));
        atom =
            reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(library_, "XInternAtom"));
        send = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(
            dlsym(library_, "XSendEvent"));
        flush = reinterpret_cast<int (*)(Display*)>(dlsym(library_, "XFlush"));
        close = reinterpret_cast<int (*)(Display*)>(dlsym(library_, "XCloseDisplay"));
    }
    ~X11() {
        if (library_) dlclose(library_);
    }
    X11(const X11&) = delete;
    X11& operator=(const X11&) = delete;
    bool loaded() const { return open && atom && send && flush && close; }

    Display* (*open)(const char*) = nullptr;
    Atom (*atom)(Display*, const char*, Bool) = nullptr;
    Status (*send)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*flush)(Display*) = nullptr;
    int (*close)(Display*) = nullptr;

private:
    void* library_;
};

// Whether a client can connect to the display now.
bool Reachable(const X11& x11, const std::string& display) {
    Display* connection = x11.loaded() ? x11.open(display.c_str()) : nullptr;
    if (connection) x11.close(connection);
    return connection != nullptr;
}

// A private X server. It writes its display number once it has set up, and is ready once a
// client connects: on a busy machine the two can be apart, so the display is polled until then.
// Servers starting at the same moment (other test runs on the machine) can pick the same number,
// and the one that loses the lock ends; a server that ends is replaced by another.
class VirtualDisplay {
public:
    explicit VirtualDisplay(Clock::time_point deadline) {
        for (int attempt = 0; attempt < 5 && name_.empty() && Clock::now() < deadline; ++attempt)
            Start(deadline);
    }
    ~VirtualDisplay() { Stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Empty when no server could be reached before the deadline.
    const std::string& name() const { return name_; }
    // Why the last server tried could not be used.
    const std::string& problem() const { return problem_; }

private:
    void Start(Clock::time_point deadline) {
        int ready[2];
        if (pipe(ready) != 0) return;
        fcntl(ready[0], F_SETFD, FD_CLOEXEC);
        pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "600x1000x24",
                      "-nolisten", "tcp"},
                     {}, true);
        close(ready[1]);
        char number[16] = {};
        const bool named = pid_ > 0 && read(ready[0], number, sizeof number - 1) > 0;
        close(ready[0]);
        const std::string name = ":" + std::to_string(std::atoi(number));
        const X11 x11;
        while (named && Clock::now() < deadline && Running(pid_)) {
            if (Reachable(x11, name)) {
                name_ = name;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        problem_ = pid_ <= 0 ? "Xvfb could not be started"
                   : !named  ? "Xvfb ended without naming its display"
                   : Running(pid_)
                       ? "no client could connect to Xvfb's display " + name + " in time"
                       : "Xvfb ended after naming its display " + name;
        Stop();
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string name_;
    std::string problem_;
};

// What a window manager sends when the player clicks a window's close button: a WM_PROTOCOLS
// client message naming WM_DELETE_WINDOW.
bool RequestClose(const std::string& display, unsigned long window) {
    const X11 x11;
    Display* connection = x11.loaded() ? x11.open(display.c_str()) : nullptr;
    bool sent = false;
    if (connection) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = x11.atom(connection, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(x11.atom(connection, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        sent = x11.send(connection, window, False, NoEventMask, &event) != 0;
        x11.flush(connection);
        x11.close(connection);
    }
    return sent;
}

// The game's window once it is mapped (with the first drawn frame), polled while the game runs;
// empty when the game ended first or the deadline passed.
std::string GameWindow(const std::string& display, pid_t game, Clock::time_point deadline) {
    while (Clock::now() < deadline && Running(game)) {
        std::istringstream ids(
            Output("xdotool search --onlyvisible --name '^Island Shop$'", display).value_or(""));
        std::string window;
        if (ids >> window) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

// The saved keys as `island save show` prints them ("name type value" per line), by name.
std::map<std::string, std::string> SavedValues(const fs::path& saveDir) {
    std::map<std::string, std::string> values;
    const std::optional<std::string> out =
        Output(std::string(ISLAND_BINARY) + " save show --save-dir " + saveDir.string());
    std::istringstream lines(out.value_or(""));
    for (std::string name, type, value;
         lines >> name >> type && std::getline(lines >> std::ws, value);)
        values[name] = value;
    return values;
}

// A saved whole number, whether stored as an int or as text (the coin balance is text); -1: none.
long long SavedInt(const std::map<std::string, std::string>& values, const std::string& key) {
    auto found = values.find(key);
    if (found == values.end()) return -1;
    std::string text = found->second;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::atoll(text.c_str());
}

// Where the player clicks, in window pixels from the bottom-left: found by playing the same
// clicks, one shown frame apart, on the same scene in this process, and checked to work there.
struct Clicks {
    glm::vec2 station, buy, crate;
};

std::optional<glm::vec2> ClickAndShow(engine::World& world, engine::ScriptedInput& input,
                                      const char* target) {
    const std::optional<glm::vec2> at = ScreenPointOf(world, target);
    if (at) {
        const double now = world.time().realtimeSinceStartup();
        input.Add(engine::ScriptedEvent::Press(now, *at));
        input.Add(engine::ScriptedEvent::Release(now));
    }
    for (int i = 0; i < kSpeed; ++i) world.Step(1.0 / 60);
    return at;
}

std::optional<Clicks> PlanClicks() {
    std::unique_ptr<engine::World> world =
        Launch({ISLAND_ASSET_DIR, std::nullopt, std::string(kScene), 1});
    if (!world) return std::nullopt;
    engine::ScriptedInput input;
    world->SetInputSource(&input);
    world->Service<engine::Screen>().SetSize(kWindow.x, kWindow.y);
    for (int i = 0; i < kSpeed; ++i) world->Step(1.0 / 60);
    const auto station = ClickAndShow(*world, input, kStation);
    const auto buy = ClickAndShow(*world, input, kBuyButton);
    const auto crate = ClickAndShow(*world, input, kCrate);
    const auto* slot =
        world->Find(kSlot) ? world->Find(kSlot)->GetComponent<GetProductPoint>() : nullptr;
    if (!station || !buy || !crate || world->prefs().GetInt(kStationKey, 0) != 1 || !slot ||
        !slot->isReady)
        return std::nullopt;
    return Clicks{*station, *buy, *crate};
}

bool Click(const std::string& display, const std::string& window, glm::vec2 at) {
    const std::string x = std::to_string(static_cast<int>(at.x));
    const std::string y = std::to_string(kWindow.y - static_cast<int>(at.y));
    return Output("xdotool mousemove --window " + window + " " + x + " " + y + " click 1", display)
        .has_value();
}

TEST(WindowEndToEndTest, AFreshSaveBuysItsFirstStationEarnsAndKeepsBothAfterTheWindowIsClosed) {
    if (!OnPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
    ASSERT_TRUE(OnPath("xdotool"))
        << "xdotool is not installed (tools/install-deps.sh installs it)";
    const std::optional<Clicks> clicks = PlanClicks();
    ASSERT_TRUE(clicks)
        << "the station, its buy button and its crate could not be clicked in process";

    const Clock::time_point deadline = Clock::now() + kDeadline;
    VirtualDisplay display(deadline);
    ASSERT_FALSE(display.name().empty()) << display.problem();
    const fs::path saveDir =
        fs::path(testing::TempDir()) / ("window-e2e-" + std::to_string(getpid()));
    fs::remove_all(saveDir);
    const pid_t game =
        Spawn({ISLAND_BINARY, "play", "--scene", kScene, "--save-dir", saveDir.string(), "--size",
               std::to_string(kWindow.x) + "x" + std::to_string(kWindow.y), "--speed",
               std::to_string(kSpeed), "--seed", "1"},
              {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy",
               // The GL driver the window system loads leaks when SDL unloads it,
               // past any suppression by name; the game's own memory is checked by
               // the tests that run it in process.
               "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
    ASSERT_GT(game, 0);

    const std::string window = GameWindow(display.name(), game, deadline);
    EXPECT_FALSE(window.empty()) << "no game window appeared";
    EXPECT_TRUE(!window.empty() && Click(display.name(), window, clicks->station) &&
                Click(display.name(), window, clicks->buy) &&
                Click(display.name(), window, clicks->crate));

    // Customers are served and pay; the game saves that on its own within a few seconds.
    std::map<std::string, std::string> saved;
    while (!window.empty() && Clock::now() < deadline &&
           !(SavedInt(saved, kStationKey) == 1 && SavedInt(saved, "currentCoin") > 0)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        saved = SavedValues(saveDir);
    }
    EXPECT_TRUE(!window.empty() && RequestClose(display.name(), std::stoul(window, nullptr, 0)));
    EXPECT_EQ(WaitForExit(game, deadline), std::optional(0))
        << "the game did not quit normally on the close request";

    saved = SavedValues(saveDir);
    EXPECT_EQ(SavedInt(saved, kStationKey), 1) << "the first station is bought";
    EXPECT_GT(SavedInt(saved, "currentCoin"), 0) << "customers paid for what the station made";
    fs::remove_all(saveDir);
}

}  // namespace
