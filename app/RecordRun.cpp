// `island record`: a scene played offscreen from an input script and written as an advert clip.
#include "app/RecordRun.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/CaptureRun.h"
#include "app/FfmpegClip.h"
#include "app/HeadlessRun.h"
#include "app/Launch.h"
#include "app/RunEnd.h"
#include "engine/audio/AudioMixdown.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/camera/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/sdl/OffscreenTarget.h"
#include "engine/sdl/WorldRenderer.h"
#include "engine/world/World.h"

namespace fs = std::filesystem;

namespace {

// Where the frames and the sound of one recording go.
class ClipSink {
public:
    virtual ~ClipSink() = default;
    virtual bool Write(const engine::sdl::OffscreenTarget& frame, int number) = 0;
    // Ends the recording with its sound; false (with the reason printed) when what was written is
    // not usable.
    virtual bool Finish(const std::vector<std::int16_t>& sound,
                        const engine::AudioMixdown& mixer) = 0;
};

class PngFolder final : public ClipSink {
public:
    explicit PngFolder(fs::path dir) : dir_(std::move(dir)) {}
    bool Write(const engine::sdl::OffscreenTarget& frame, int number) override {
        const fs::path file = dir_ / CaptureFrameName(number);
        if (frame.SavePng(file)) return true;
        std::fprintf(stderr, "island: cannot write the frame %s\n", file.c_str());
        return false;
    }
    bool Finish(const std::vector<std::int16_t>& sound,
                const engine::AudioMixdown& mixer) override {
        std::string why;
        if (mixer.WriteWav(dir_ / kRecordedSoundFile, sound, why)) return true;
        std::fprintf(stderr, "island: cannot write the sound %s: %s\n",
                     (dir_ / kRecordedSoundFile).c_str(), why.c_str());
        return false;
    }

private:
    fs::path dir_;
};

class Mp4File final : public ClipSink {
public:
    Mp4File(fs::path out, glm::ivec2 size, int fps) : clip_(std::move(out), size, fps) {}
    bool Start() { return clip_.Start(); }
    bool Write(const engine::sdl::OffscreenTarget& frame, int /*number*/) override {
        frame.ReadPixelsBottomUp(clip_.NextFrame());
        return clip_.Send();
    }
    bool Finish(const std::vector<std::int16_t>& sound,
                const engine::AudioMixdown& mixer) override {
        return clip_.Finish(sound, mixer);
    }

private:
    FfmpegClip clip_;
};

bool HasExtension(const fs::path& path, const char* extension) {
    std::string ext = path.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == extension;
}

// Why `out` cannot take a recording, or empty when it can; checked before the game starts.
std::string OutputProblem(const fs::path& out) {
    if (!RecordsFrames(out) && !HasExtension(out, ".mp4"))
        return "expected a .mp4 video or a folder for PNG frames";
    if (RecordsFrames(out)) return {};
    const fs::path folder = out.parent_path().empty() ? fs::path(".") : out.parent_path();
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored))
        return "there is no folder " + folder.string() + " to write it in";
    if (access(folder.c_str(), W_OK) != 0)
        return "the folder " + folder.string() + " cannot be written to";
    if (fs::is_directory(out, ignored)) return "a folder of that name is in the way";
    return {};
}

// The sink for `out`, ready to take frames; none after printing why it cannot be made.
std::unique_ptr<ClipSink> OpenSink(const RecordOptions& options) {
    if (RecordsFrames(options.out)) {
        std::error_code failure;
        fs::create_directories(options.out, failure);
        if (failure || !fs::is_directory(options.out)) {
            std::fprintf(stderr, "island: cannot make the frame folder %s: %s\n",
                         options.out.c_str(),
                         failure ? failure.message().c_str() : "a file of that name is in the way");
            return nullptr;
        }
        return std::make_unique<PngFolder>(options.out);
    }
    auto video = std::make_unique<Mp4File>(options.out, options.size, options.fps);
    if (!video->Start()) return nullptr;
    return video;
}

// The exit code of the run: 0 when the whole clip is written, 2 when it is not or a level failed.
int Record(engine::World& world, engine::ScriptedInput* input, ClipSink& sink,
           const RecordOptions& options) {
    engine::sdl::OffscreenTarget target(options.size.x, options.size.y);
    engine::sdl::WorldRenderer renderer(target, options.assetDir);
    world.Service<engine::Screen>().SetSize(options.size.x, options.size.y);
    engine::RecordingAudioBackend* sound = world.Service<engine::AudioSystem>().recording();
    if (sound) sound->KeepAll();
    const double step = 1.0 / options.fps;
    // A clip shorter than one frame still shows that one: a video with no frame is no video.
    const int frames = std::max(1, static_cast<int>(std::lround(options.seconds * options.fps)));
    RunEnd end(world);
    double start = 0;
    int shown = 0;
    while (shown < frames && !end.Due()) {
        world.Step(step);
        if (end.levelFailed()) return end.Finish();
        // The first frame opens the clip: a sound started while a frame was made is heard as it
        // shows.
        if (shown == 0) start = world.time().realtimeSinceStartup();
        if (input) LogScriptErrors(*input, world);
        renderer.Draw(world);
        if (!sink.Write(target, ++shown)) {
            end.Finish();  // the game played up to here: its save is flushed all the same
            return 2;
        }
    }
    engine::AudioMixdown mixer(48000, &world.log());
    const std::vector<engine::AudioCall> none;
    const bool written =
        sink.Finish(mixer.Render(sound ? sound->calls() : none, start, shown * step), mixer);
    return end.Finish() == 0 && written ? 0 : 2;
}

}  // namespace

bool RecordsFrames(const fs::path& out) {
    std::error_code ignored;
    return fs::is_directory(out, ignored) || !out.has_extension() || out.filename().empty();
}

int RunRecord(const RecordOptions& options) {
    if (const std::string problem = OutputProblem(options.out); !problem.empty()) {
        std::fprintf(stderr, "island: --out %s: %s\n", options.out.c_str(), problem.c_str());
        return 2;
    }
    std::optional<ScriptedGame> game = LaunchScripted(
        {options.assetDir, options.saveDir, options.scene, options.seed, options.debug},
        options.script);
    if (!game) return 2;
    engine::World* world = game->world.get();
    // A dead encoder must show up as a failed write, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    int code = 2;
    try {
        std::unique_ptr<ClipSink> sink = OpenSink(options);
        if (sink) code = Record(*world, game->input.get(), *sink, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "island: cannot record: %s\n", e.what());
        world->prefs().Flush();
    }
    return code;
}
