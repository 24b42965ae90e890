// `island record`: a scene played offscreen from an input script and written as an advert clip.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

// `island record`: a scene played offscreen by the GL renderer (no display needed), with the
// keys and pointer of an input script, written as an advert clip. Each frame advances the game
// by 1/fps seconds of game time, so the clip plays in real time at `fps`.
//
// The clip has the game's sound: the music and every effect the game played, at its volume and
// time, mixed offline from the WAV assets out of the audio system's record of what it played.
//
// Where it goes, by `out`:
// - an existing folder, or a path with no extension: numbered PNG frames in that folder
//   (frame_00001.png, ...; made when missing, frames already there replaced) and the sound beside
//   them as kRecordedSoundFile (16-bit stereo WAV, 48 kHz);
// - a path ending in ".mp4": an H.264 video (yuv420p, playable anywhere) with an AAC sound track,
//   made by ffmpeg, which must be on the PATH (see FfmpegClip: a failed run leaves no
//   half-written clip, and an older clip of that name stands).
// The saved game is a fresh one in memory unless `saveDir` is given, so recording never changes
// the player's progress.
struct RecordOptions {
    std::filesystem::path assetDir;
    std::optional<std::filesystem::path> saveDir;
    std::string scene;
    std::optional<std::filesystem::path> script;
    double seconds = 10;
    std::filesystem::path out;
    glm::ivec2 size{1080, 1920};  // the stores' portrait advert size
    int fps = 30;
    std::uint64_t seed = 0;
    bool debug = false;  // developer tools (the debug panel) shown
};

inline constexpr const char* kRecordedSoundFile = "sound.wav";

// True when `out` names a folder of frames rather than a video file.
bool RecordsFrames(const std::filesystem::path& out);

// Returns the process exit code: 0 once the clip is written; 2 otherwise, after a message naming
// what failed: an output name or folder that cannot take the clip, a script or scene that cannot
// be loaded (for these nothing is started), ffmpeg missing or failing, a frame or the sound that
// cannot be rendered or written.
int RunRecord(const RecordOptions& options);
