#pragma once

#include <csignal>

// Removes the host program's unfinished temporary files when it is interrupted (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT), then lets the signal end the program as it would have. The handler only calls unlink on
// paths stored in fixed slots beforehand, which is safe inside a signal handler; slots change only
// while those signals are blocked.
class InterruptCleanup
{
public:
    static constexpr int maximumFiles = 8;

    // Installs the handlers once; later calls do nothing.
    static void install();

    // Remembers a path to remove on interruption. Call with the signals blocked. Returns the slot,
    // or -1 when all slots are taken or the path is too long.
    static int remember (const char* path);
    static void forget (int slot);

    // Holds the interrupting signals back for its lifetime: between creating a file and
    // remembering it, and while outputs are renamed into place.
    class Blocker
    {
    public:
        Blocker();
        ~Blocker();
        Blocker (const Blocker&) = delete;
        Blocker& operator= (const Blocker&) = delete;

    private:
        sigset_t previous_;
    };
};
