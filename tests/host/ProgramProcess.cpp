#include "ProgramProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace wobbleton::test
{
ProgramProcess::ProgramProcess (const std::string& program, const std::vector<std::string>& arguments, bool stderrOnTerminal)
{
    int pipeEnds[2];
    if (::pipe2 (pipeEnds, O_CLOEXEC) != 0)
        return;

    std::string terminalPath;
    if (stderrOnTerminal)
    {
        terminal_ = ::posix_openpt (O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminal_ < 0 || ::grantpt (terminal_) != 0 || ::unlockpt (terminal_) != 0)
            return;
        terminalPath = ::ptsname (terminal_);
    }

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init (&actions);
    ::posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], 1);
    if (stderrOnTerminal)
        ::posix_spawn_file_actions_addopen (&actions, 2, terminalPath.c_str(), O_RDWR | O_NOCTTY, 0);
    else
        ::posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], 2);

    std::vector<char*> argv { const_cast<char*> (program.c_str()) };
    for (const auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.c_str()));
    argv.push_back (nullptr);

    if (::posix_spawn (&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid_ = -1;

    ::posix_spawn_file_actions_destroy (&actions);
    ::close (pipeEnds[1]);
    outputPipe_ = pipeEnds[0];
}

ProgramProcess::~ProgramProcess()
{
    if (pid_ > 0)
    {
        ::kill (pid_, SIGKILL);
        ::waitpid (pid_, nullptr, 0);
    }
    if (outputPipe_ >= 0)
        ::close (outputPipe_);
    if (terminal_ >= 0)
        ::close (terminal_);
}

void ProgramProcess::sendSignal (int signalNumber)
{
    if (pid_ > 0)
        ::kill (pid_, signalNumber);
}

ProgramResult ProgramProcess::finish (int timeoutMs)
{
    ProgramResult result;
    if (pid_ <= 0)
        return result;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    bool outputOpen = true;
    bool terminalOpen = terminal_ >= 0;

    while (outputOpen)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
        {
            result.timedOut = true;
            ::kill (pid_, SIGKILL);
            break;
        }

        pollfd fds[2] { { outputPipe_, POLLIN, 0 }, { terminal_, POLLIN, 0 } };
        if (::poll (fds, terminalOpen ? 2 : 1, (int) std::min<long long> (left, 100)) < 0 && errno != EINTR)
            break;

        char buffer[4096];
        if (fds[0].revents != 0)
        {
            const auto count = ::read (outputPipe_, buffer, sizeof (buffer));
            if (count > 0)
                result.output.append (buffer, (size_t) count);
            else if (count == 0 || errno != EINTR)
                outputOpen = false;
        }
        if (terminalOpen && fds[1].revents != 0)
        {
            const auto count = ::read (terminal_, buffer, sizeof (buffer));
            if (count > 0)
                result.terminal.append (buffer, (size_t) count);
            else if (count == 0 || errno != EINTR)
                terminalOpen = false; // EIO once the program has closed its end
        }
    }

    int status = 0;
    ::waitpid (pid_, &status, 0);
    pid_ = -1;

    // What is left on the terminal after the program ended.
    if (terminalOpen)
    {
        ::fcntl (terminal_, F_SETFL, O_NONBLOCK);
        char buffer[4096];
        for (ssize_t count; (count = ::read (terminal_, buffer, sizeof (buffer))) > 0;)
            result.terminal.append (buffer, (size_t) count);
    }

    if (WIFEXITED (status))
        result.exitCode = WEXITSTATUS (status);
    else if (WIFSIGNALED (status))
        result.endedBySignal = WTERMSIG (status);
    return result;
}

ProgramResult ProgramProcess::run (const std::string& program, const std::vector<std::string>& arguments, bool stderrOnTerminal, int timeoutMs)
{
    ProgramProcess process (program, arguments, stderrOnTerminal);
    return process.finish (timeoutMs);
}
} // namespace wobbleton::test
