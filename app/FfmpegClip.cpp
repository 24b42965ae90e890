// An MP4 advert written through ffmpeg: frames piped in, the sound muxed in at the end.
#include "app/FfmpegClip.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/audio/AudioMixdown.h"

namespace fs = std::filesystem;

namespace {

// Takes the error number as an argument because posix_spawnp returns its error instead of setting
// errno. The result is false in every case, so a caller can report and fail in one return
// statement.
bool Fail(const char* what, int error) {
    std::fprintf(stderr, "island: %s: %s\n", what, std::strerror(error));
    return false;
}

// Starts ffmpeg with `args` (after the program name), its standard input from `input` when >= 0.
pid_t Spawn(std::vector<std::string> args, int input) {
    // With -nostdin ffmpeg cannot ask before overwriting, so -y is what lets it replace a part
    // file left by an earlier run.
    args.insert(args.begin(), {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"});
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // The pointers lead into the strings of `args`, so `args` must not change from here until the
    // child is spawned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        Fail("cannot run ffmpeg (tools/install-deps.sh installs it)", spawned);
        return -1;
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

// A child ended by a signal has no exit status and is reported as -1.
bool Succeeded(int status, const char* step, const fs::path& out) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    std::fprintf(stderr, "island: ffmpeg failed (exit status %d) %s %s\n",
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1, step, out.c_str());
    return false;
}

// Appends to the whole name, so ad.mp4 gives ad.mp4.video.part.mp4 in the same folder. The last
// rename therefore stays within one directory.
fs::path Beside(const fs::path& out, const char* suffix) {
    fs::path p = out;
    p += suffix;
    return p;
}

}  // namespace

FfmpegClip::FfmpegClip(fs::path out, glm::ivec2 size, int fps)
    : out_(std::move(out)),
      video_(Beside(out_, ".video.part.mp4")),
      sound_(Beside(out_, ".sound.part.wav")),
      muxed_(Beside(out_, ".part.mp4")),
      size_(size),
      fps_(fps) {
    // Four bytes a pixel: 1080 by 1920 makes 8,294,400 bytes a frame. The sides are widened before
    // multiplying so that the product is not computed in int.
    for (auto& frame : frames_)
        frame.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
}

FfmpegClip::~FfmpegClip() {
    // The writing thread uses both pipe_ and a frame buffer, so it has to end before either goes
    // away.
    WaitForWrite();
    if (pipe_ >= 0) close(pipe_);
    // pid_ is still set only when Finish did not reap the encoder; the unfinished encoding is then
    // stopped and its process collected.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        Reap();
    }
    std::error_code ignored;
    // After a successful Finish the muxed file has already been renamed, so a missing file is
    // normal here and errors are dropped.
    for (const fs::path& part : {video_, sound_, muxed_}) fs::remove(part, ignored);
}

bool FfmpegClip::Start() {
    int ends[2];
    if (pipe(ends) != 0) return Fail("cannot make a pipe to ffmpeg", errno);
    const std::string videoSize = std::to_string(size_.x) + "x" + std::to_string(size_.y);
    // The write end must not leak into the child, or ffmpeg would never see the end of the frames.
    fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    pid_ = Spawn({"-f", "rawvideo", "-pixel_format", "rgba", "-video_size", videoSize, "-framerate",
                  std::to_string(fps_), "-i", "pipe:0", "-an",
                  // The frames come as GL reads them, rows from the bottom; H.264 in yuv420p
                  // needs even sides.
                  "-vf", "vflip,pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264", "-preset",
                  "veryfast", "-crf", "20", "-pix_fmt", "yuv420p", "-f", "mp4", video_.string()},
                 ends[0]);
    // Only the child may hold the read end. If this process kept it open, a write after ffmpeg had
    // died would block on a full pipe instead of failing.
    close(ends[0]);
    if (pid_ <= 0) {
        close(ends[1]);
        return false;
    }
    pipe_ = ends[1];
    return true;
}

bool FfmpegClip::Send() {
    // At most one write runs at a time, which keeps the frames in order in the pipe.
    if (!WaitForWrite()) return false;
    const std::vector<std::uint8_t>& frame = frames_[next_];
    writing_ = std::async(std::launch::async, [this, &frame] {
        return WriteAll(frame.data(), frame.size()) || Fail("ffmpeg stopped taking frames", errno);
    });
    // While buffer 0 is being written, NextFrame hands out buffer 1. The next Send waits for
    // buffer 0 before it flips back. The task holds a reference to its own buffer, so the flip
    // does not affect it.
    next_ ^= 1;
    return true;
}

// get() empties the future, so each write's result is reported once; with no write pending the
// answer is true.
bool FfmpegClip::WaitForWrite() { return !writing_.valid() || writing_.get(); }

bool FfmpegClip::Finish(const std::vector<std::int16_t>& sound, const engine::AudioMixdown& mixer) {
    const bool sent = WaitForWrite();
    // Closing the write end is how ffmpeg learns that the frames are over; waiting for it before
    // this would never end.
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
    // `sent` is tested last so that the encoder is reaped even after a failed write.
    if (pid_ <= 0 || !Succeeded(Reap(), "encoding", out_) || !sent) return false;
    std::string why;
    if (!mixer.WriteWav(sound_, sound, why)) {
        std::fprintf(stderr, "island: cannot write the sound %s: %s\n", sound_.c_str(),
                     why.c_str());
        return false;
    }
    const pid_t mux = Spawn({"-i", video_.string(), "-i", sound_.string(), "-map", "0:v:0", "-map",
                             "1:a:0", "-c:v", "copy", "-c:a", "aac", "-b:a", "160k", "-movflags",
                             "+faststart", "-f", "mp4", muxed_.string()},
                            -1);
    if (mux <= 0 || !Succeeded(Wait(mux), "adding the sound to", out_)) return false;
    std::error_code failure;
    // Renaming replaces an older clip in one step, and only after the muxer has succeeded.
    fs::rename(muxed_, out_, failure);
    if (failure) {
        std::fprintf(stderr, "island: cannot move the video to %s: %s\n", out_.c_str(),
                     failure.message().c_str());
        return false;
    }
    return true;
}

int FfmpegClip::Reap() {
    const int status = Wait(pid_);
    // Once reaped, the process number may be reused, so the destructor must not signal it.
    pid_ = -1;
    return status;
}

bool FfmpegClip::WriteAll(const std::uint8_t* data, std::size_t length) {
    while (length > 0) {
        // A pipe may take only part of a frame: if 65,536 of 8,294,400 bytes go through, the loop
        // carries on with the remaining 8,228,864.
        const ssize_t n = write(pipe_, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}
