#include "app/RecordRun.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/CaptureRun.h"
#include "app/HeadlessRun.h"
#include "app/Launch.h"
#include "engine/camera/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/WorldRenderer.h"
#include "engine/world/World.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Where the frames of one recording go.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual bool Write(const engine::sdl::OffscreenTarget& frame, int number) = 0;
    // Ends the recording; false (with the reason printed) when what was written is not usable.
    virtual bool Finish() = 0;
};

class PngFolder final : public FrameSink {
public:
    explicit PngFolder(fs::path dir) : dir_(std::move(dir)) {}
    bool Write(const engine::sdl::OffscreenTarget& frame, int number) override {
        const fs::path file = dir_ / CaptureFrameName(number);
        if (frame.SavePng(file)) return true;
        std::fprintf(stderr, "island: cannot write the frame %s\n", file.c_str());
        return false;
    }
    bool Finish() override { return true; }

private:
    fs::path dir_;
};

// Raw RGBA frames piped into an ffmpeg child that encodes them as H.264 into a temporary file,
// renamed over the target once ffmpeg has exited cleanly.
class FfmpegVideo final : public FrameSink {
public:
    FfmpegVideo(fs::path out, glm::ivec2 size, int fps) : out_(std::move(out)), size_(size), fps_(fps) {
        partial_ = out_;
        partial_ += ".part.mp4";
    }
    ~FfmpegVideo() override {
        // Not finished: the encoder is stopped and its partial file dropped, never renamed.
        if (pipe_ >= 0) close(pipe_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            Reap();
        }
        std::error_code ignored;
        if (!finished_) fs::remove(partial_, ignored);
    }

    bool Start() {
        const std::string videoSize = std::to_string(size_.x) + "x" + std::to_string(size_.y);
        const std::string rate = std::to_string(fps_);
        std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                         "-f", "rawvideo", "-pixel_format", "rgba", "-video_size", videoSize,
                                         "-framerate", rate, "-i", "pipe:0", "-an",
                                         // H.264 in yuv420p needs even sides.
                                         "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264",
                                         "-preset", "veryfast", "-crf", "20", "-pix_fmt", "yuv420p",
                                         "-movflags", "+faststart", "-f", "mp4", partial_.string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return Fail("cannot make a pipe to ffmpeg", errno);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
        const int spawned = posix_spawnp(&pid_, "ffmpeg", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[0]);
        if (spawned != 0) {
            close(pipeEnds[1]);
            pid_ = -1;
            return Fail("cannot run ffmpeg (tools/install-deps.sh installs it)", spawned);
        }
        pipe_ = pipeEnds[1];
        return true;
    }

    bool Write(const engine::sdl::OffscreenTarget& frame, int /*number*/) override {
        const std::vector<std::uint8_t>& pixels = frame.Pixels();
        if (!WriteAll(pixels.data(), pixels.size())) return Fail("ffmpeg stopped taking frames", errno);
        return true;
    }

    bool Finish() override {
        if (pipe_ >= 0) close(pipe_);
        pipe_ = -1;
        if (pid_ <= 0) return finished_;
        const int status = Reap();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "island: ffmpeg failed (exit status %d) encoding %s\n",
                         WIFEXITED(status) ? WEXITSTATUS(status) : -1, out_.c_str());
            return false;
        }
        std::error_code failure;
        fs::rename(partial_, out_, failure);
        if (failure) {
            std::fprintf(stderr, "island: cannot move the video to %s: %s\n", out_.c_str(), failure.message().c_str());
            return false;
        }
        return finished_ = true;
    }

private:
    int Reap() {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }
    bool WriteAll(const std::uint8_t* data, std::size_t length) {
        while (length > 0) {
            const ssize_t n = write(pipe_, data, length);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            data += n;
            length -= static_cast<std::size_t>(n);
        }
        return true;
    }
    bool Fail(const char* what, int error) {
        std::fprintf(stderr, "island: %s: %s\n", what, std::strerror(error));
        return false;
    }

    fs::path out_, partial_;
    glm::ivec2 size_;
    int fps_;
    pid_t pid_ = -1;
    int pipe_ = -1;
    bool finished_ = false;
};

bool HasExtension(const fs::path& path, const char* extension) {
    std::string ext = path.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == extension;
}

// The sink for `out`, ready to take frames; none after printing why it cannot be made.
std::unique_ptr<FrameSink> OpenSink(const RecordOptions& options) {
    if (RecordsFrames(options.out)) {
        std::error_code failure;
        fs::create_directories(options.out, failure);
        if (failure || !fs::is_directory(options.out)) {
            std::fprintf(stderr, "island: cannot make the frame folder %s: %s\n", options.out.c_str(),
                         failure ? failure.message().c_str() : "a file of that name is in the way");
            return nullptr;
        }
        return std::make_unique<PngFolder>(options.out);
    }
    auto video = std::make_unique<FfmpegVideo>(options.out, options.size, options.fps);
    if (!video->Start()) return nullptr;
    return video;
}

int Record(engine::World& world, engine::ScriptedInput* input, FrameSink& sink, const RecordOptions& options) {
    engine::sdl::OffscreenTarget target(options.size.x, options.size.y);
    engine::sdl::WorldRenderer renderer(target, options.assetDir);
    world.Service<engine::Screen>().SetSize(options.size.x, options.size.y);
    const double step = 1.0 / options.fps;
    // A clip shorter than one frame still shows that one: a video with no frame is no video.
    const int frames = std::max(1, static_cast<int>(options.seconds * options.fps + 0.5));
    for (int frame = 1; frame <= frames; ++frame) {
        world.Step(step);
        if (input) LogScriptErrors(*input, world);
        renderer.Draw(world);
        if (!sink.Write(target, frame)) return 1;
    }
    return sink.Finish() ? 0 : 1;
}

}  // namespace

bool RecordsFrames(const fs::path& out) {
    std::error_code ignored;
    return fs::is_directory(out, ignored) || !out.has_extension() || out.filename().empty();
}

int RunRecord(const RecordOptions& options) {
    if (!RecordsFrames(options.out) && !HasExtension(options.out, ".mp4")) {
        std::fprintf(stderr, "island: --out %s: expected a .mp4 video or a folder for PNG frames\n",
                     options.out.c_str());
        return 2;
    }
    std::optional<ScriptedGame> game =
        LaunchScripted({options.assetDir, options.saveDir, options.scene, options.seed}, options.script);
    if (!game) return 2;
    engine::World* world = game->world.get();
    engine::ScriptedInput* input = game->input.get();
    // A dead encoder must show up as a failed write, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    int code = 1;
    try {
        std::unique_ptr<FrameSink> sink = OpenSink(options);
        if (sink) code = Record(*world, input, *sink, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "island: cannot record: %s\n", e.what());
    }
    world->FlushPrefs();
    return code;
}
