#pragma once

// Which threads the JACK library makes while a call runs, and when each has ended. The library
// kills a client's notification thread when it deletes the client; killed while it handles a
// notification, that thread takes a lock with it that nothing gives back, and no client can then
// be opened or closed in the process. A client whose server went away is therefore deleted (by
// the next client opened) only once its notification thread has ended by itself.

#include "standalone/jack/JackLibrary.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Tavlen
{
class JackThreadWatch
{
public:
    // Makes the library create its threads through the watches. Once, as the library is loaded.
    static void install (const JackLibrary&);

    // Watches the threads the library makes on the calling thread while this lives.
    JackThreadWatch();
    ~JackThreadWatch();

    using EndFlag = std::shared_ptr<const std::atomic<bool>>;

    // The threads made so far, in the order they were made; each flag turns true as its thread ends.
    const std::vector<EndFlag>& threadsMade() const { return made; }

private:
    friend struct JackThreadWatchAccess;
    std::vector<EndFlag> made;
    JackThreadWatch* const outer;

    JackThreadWatch (const JackThreadWatch&) = delete;
    JackThreadWatch& operator= (const JackThreadWatch&) = delete;
};
} // namespace Tavlen
