// What ends a run of the game before its time: stop signals and levels that fail to load.
#pragma once

namespace engine {
class World;
}

// What ends a run of the game before its time, for every loop that steps a world (headless play,
// capture, record, sim, the window):
// - SIGINT or SIGTERM: the world is asked to stop, so the frame under way skips its remaining
//   physics steps; the loop ends after that frame and the run flushes the save as on a normal quit.
// - A level that failed to load (from the bootstrap, the build list, the next island, the debug
//   panel): the run ends with the loader's message and exit code 2, and the save is left as the
//   disk holds it, unflushed changes and all dropped.
// The signal handlers point at this run's world while the RunEnd lives; one run at a time.
class RunEnd {
public:
    explicit RunEnd(engine::World& world);
    ~RunEnd();
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;

    // After a frame: whether the run must end now.
    bool Due() const;
    bool levelFailed() const;
    // Ends the run: prints why a level failed and returns 2, or flushes the save, waits until it
    // has landed and returns 0.
    int Finish();

private:
    engine::World& world_;
    using Handler = void (*)(int);
    Handler previousInt_;
    Handler previousTerm_;
};
