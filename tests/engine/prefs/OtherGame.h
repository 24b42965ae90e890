// Another game on a save folder: a child process that opens the store there and holds it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace engine {

// Another game on a save folder: a child process that opens the store there, saves coins = 77
// and holds the folder until killed (at the latest when this object goes).
class OtherGame {
public:
    explicit OtherGame(const std::filesystem::path& dir) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            Log quiet;
            quiet.SetEchoToStderr(false);
            auto store = SqlitePrefsStore::Open(dir, quiet);
            store->SetInt("coins", 77);
            const char ok = store->Flush() ? 1 : 0;
            if (write(ready[1], &ok, 1) != 1) _exit(1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char ok = 0;
        started_ = read(ready[0], &ok, 1) == 1 && ok == 1;
        close(ready[0]);
    }
    ~OtherGame() { Kill(); }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    bool started() const { return started_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = 0;
    bool started_ = false;
};

}  // namespace engine
