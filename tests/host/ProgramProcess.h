#pragma once

// Runs a program as a user's shell would and watches it: its exit status or the signal that ended
// it, everything it printed, a time limit, and signals sent while it runs. Its stderr can be a
// terminal (a pseudo-terminal), for what programs show only to a person watching.

#include <string>
#include <sys/types.h>
#include <vector>

namespace wobbleton::test
{
struct ProgramResult
{
    int exitCode = -1;    // when it exited
    int endedBySignal = 0; // when a signal ended it
    bool timedOut = false;
    std::string output;   // stdout, and stderr unless it was a terminal
    std::string terminal; // what it wrote to its terminal stderr
};

class ProgramProcess
{
public:
    ProgramProcess (const std::string& program, const std::vector<std::string>& arguments, bool stderrOnTerminal = false);
    ~ProgramProcess();

    ProgramProcess (const ProgramProcess&) = delete;
    ProgramProcess& operator= (const ProgramProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void sendSignal (int signalNumber);

    // Reads what it prints until it ends (killed after timeoutMs).
    ProgramResult finish (int timeoutMs = 60000);

    // Runs it to the end.
    static ProgramResult run (const std::string& program, const std::vector<std::string>& arguments, bool stderrOnTerminal = false,
                              int timeoutMs = 60000);

private:
    pid_t pid_ = -1;
    int outputPipe_ = -1;
    int terminal_ = -1;
};
} // namespace wobbleton::test
