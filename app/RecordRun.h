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
// Where it goes, by `out`:
// - an existing folder, or a path with no extension: numbered PNG frames in that folder
//   (frame_00001.png, ...; made when missing, frames already there replaced);
// - a path ending in ".mp4": an H.264 video (yuv420p, playable anywhere) encoded by ffmpeg, which
//   must be on the PATH. The video is written beside `out` under a temporary name and renamed
//   over `out` only once ffmpeg has finished cleanly, so a failed run leaves no half-written clip
//   and an older clip of that name stands.
// The saved game is a fresh one in memory unless `saveDir` is given, so recording never changes
// the player's progress.
struct RecordOptions {
    std::filesystem::path assetDir;
    std::optional<std::filesystem::path> saveDir;
    std::string scene;
    std::optional<std::filesystem::path> script;
    double seconds = 10;
    std::filesystem::path out;
    glm::ivec2 size{540, 960};
    int fps = 30;
    std::uint64_t seed = 0;
};

// True when `out` names a folder of frames rather than a video file.
bool RecordsFrames(const std::filesystem::path& out);

// Returns the process exit code: 0 once the clip is written; 2 for a bad output name, a script or
// scene that cannot be loaded (nothing is started then); 1 when ffmpeg cannot be run or fails, or
// a frame cannot be rendered or written (the message names what failed).
int RunRecord(const RecordOptions& options);
