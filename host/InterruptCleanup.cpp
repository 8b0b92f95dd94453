#include "host/InterruptCleanup.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace
{
constexpr int interruptingSignals[] { SIGINT, SIGTERM, SIGHUP, SIGQUIT };

char paths[InterruptCleanup::maximumFiles][PATH_MAX];
volatile sig_atomic_t inUse[InterruptCleanup::maximumFiles];
bool installed = false;

extern "C" void removeTemporariesAndStop (int signalNumber)
{
    for (int slot = 0; slot < InterruptCleanup::maximumFiles; ++slot)
        if (inUse[slot] != 0)
            ::unlink (paths[slot]);

    // The default action now ends the program with this signal, so the caller sees it.
    ::signal (signalNumber, SIG_DFL);
    ::raise (signalNumber);
}

sigset_t interruptingSet()
{
    sigset_t set;
    sigemptyset (&set);
    for (const auto signalNumber : interruptingSignals)
        sigaddset (&set, signalNumber);
    return set;
}
} // namespace

void InterruptCleanup::install()
{
    if (installed)
        return;
    installed = true;

    // A file-size limit (ulimit -f) then fails the write that passes it, an error like a full
    // disk, instead of killing the program with its temporary file in place.
    ::signal (SIGXFSZ, SIG_IGN);

    struct sigaction action {};
    action.sa_handler = removeTemporariesAndStop;
    action.sa_mask = interruptingSet();
    for (const auto signalNumber : interruptingSignals)
    {
        // A signal the caller chose to ignore (nohup) stays ignored.
        struct sigaction current {};
        if (::sigaction (signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        ::sigaction (signalNumber, &action, nullptr);
    }
}

int InterruptCleanup::remember (const char* path)
{
    if (std::strlen (path) >= PATH_MAX)
        return -1;

    for (int slot = 0; slot < maximumFiles; ++slot)
    {
        if (inUse[slot] == 0)
        {
            std::strcpy (paths[slot], path);
            inUse[slot] = 1;
            return slot;
        }
    }
    return -1;
}

void InterruptCleanup::forget (int slot)
{
    if (slot >= 0 && slot < maximumFiles)
        inUse[slot] = 0;
}

InterruptCleanup::Blocker::Blocker()
{
    const auto set = interruptingSet();
    ::sigprocmask (SIG_BLOCK, &set, &previous_);
}

InterruptCleanup::Blocker::~Blocker()
{
    ::sigprocmask (SIG_SETMASK, &previous_, nullptr);
}
