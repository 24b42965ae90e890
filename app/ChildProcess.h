// A program started from an argument vector, its output and errors gathered through pipes.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <string>
#include <vector>

// A child program run with no shell between: the arguments reach it exactly as given, whatever
// they hold. Its standard input is /dev/null; its standard output and errors each fill a string
// through a pipe that is read without waiting, so one loop can serve many children at once (poll
// on the pipes AddPipes names, then Drain each). A child still running when its ChildProcess goes
// is ended (SIGTERM) and reaped, so none is left behind.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program at the path argv[0] with `argv`; false, with `error` saying why, when it
    // cannot.
    bool Start(const std::vector<std::string>& argv, std::string& error);
    // Adds the pipes still open, to be polled for input.
    void AddPipes(std::vector<pollfd>& fds) const;
    // Takes what the pipes hold now; true once both have closed (the child has written all it
    // will).
    bool Drain();
    // Waits for the child to end: its exit code, or 128 + the signal that ended it.
    int Wait();

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    pid_t pid_ = -1;
    int outPipe_ = -1;
    int errPipe_ = -1;
    std::string out_, err_;
};
