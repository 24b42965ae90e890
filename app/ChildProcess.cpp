// Starting a child program from its argument vector and gathering its output without waiting.
#include "app/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// Starts a child with its output and errors on two pipes, gathers both without blocking and reaps
// the child. Start keeps only the read ends; Drain empties them into strings until both reach
// their end. Call Wait after Drain returns true: Wait reads nothing, so a child stuck on a full
// pipe would never end. A closed pipe or reaped child is marked -1, which makes a second close or
// wait harmless.
void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Reads `fd` until it would block; closes it at its end or on an error.
void ReadInto(int& fd, std::string& into) {
    char buffer[16384];
    while (fd >= 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && errno == EAGAIN) return;
            Close(fd);
        }
    }
}

}  // namespace

ChildProcess::~ChildProcess() {
    Close(outPipe_);
    Close(errPipe_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        Wait();
    }
}

bool ChildProcess::Start(const std::vector<std::string>& argv, std::string& error) {
    // Every end is close-on-exec: the child gets only the two it is handed as its output, so a
    // sibling started later never holds this child's pipes open.
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        close(out[0]);
        close(out[1]);
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    const int spawned = posix_spawn(&pid_, args.front(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the pipes would never reach their end and Drain
    // would never return true.
    close(out[1]);
    close(err[1]);
    // posix_spawn returns the error number itself, so errno is not used here.
    if (spawned != 0) {
        pid_ = -1;
        close(out[0]);
        close(err[0]);
        error = "cannot run " + argv.front() + ": " + std::strerror(spawned);
        return false;
    }
    outPipe_ = out[0];
    errPipe_ = err[0];
    // Only the read ends become non-blocking; the child's own writes still wait when a pipe is
    // full.
    for (int fd : {outPipe_, errPipe_}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return true;
}

void ChildProcess::AddPipes(std::vector<pollfd>& fds) const {
    for (int fd : {outPipe_, errPipe_})
        if (fd >= 0) fds.push_back({fd, POLLIN, 0});
}

bool ChildProcess::Drain() {
    ReadInto(outPipe_, out_);
    ReadInto(errPipe_, err_);
    return outPipe_ < 0 && errPipe_ < 0;
}

int ChildProcess::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    pid_t ended = -1;
    do {
        ended = waitpid(pid_, &status, 0);
    } while (ended < 0 && errno == EINTR);
    // Cleared so that a later Wait returns -1 instead of waiting on a reused process number.
    pid_ = -1;
    if (ended < 0) return -1;
    // A child ended by SIGTERM (15) gives 143.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
