/*
 * Loads libjack while the program runs and fills one JackLibrary with the functions it uses, so
 * the program still starts where JACK is absent. get() runs load() once, and every caller shares
 * that table, or null. load() tries the versioned library name first and then the plain one. It
 * hands out the table only when every symbol resolves. Before returning, it silences the library's
 * own messages and routes its thread creation through JackThreadWatch, so any client opened later
 * is watched.
 */
#include "standalone/jack/JackLibrary.h"

#include "standalone/jack/JackThreadWatch.h"

#include <dlfcn.h>

namespace Tavlen
{
namespace
{
// Takes and drops the library's text; it is given to both the error and the info setter.
void quiet (const char*) {}

// The pointer type comes from the member passed in, so each lookup casts to exactly that
// function's signature; false when the symbol is absent.
template <typename Function>
bool find (void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function> (::dlsym (handle, name));
    return function != nullptr;
}

const JackLibrary* load()
{
    // RTLD_NOW resolves every symbol at once, so failures show here rather than on a first call;
    // RTLD_LOCAL keeps libjack's symbols out of the global namespace.
    void* handle = ::dlopen ("libjack.so.0", RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        handle = ::dlopen ("libjack.so", RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        return nullptr;

    // A single static table is enough, because load() only ever runs once, through get().
    static JackLibrary library;
    auto& l = library;
    // The && chain stops at the first missing symbol and leaves the later members unset, so an
    // incomplete table is never returned.
    const bool complete = find (handle, "jack_client_open", l.clientOpen) && find (handle, "jack_client_close", l.clientClose)
                       && find (handle, "jack_get_client_name", l.getClientName)
                       && find (handle, "jack_activate", l.activate) && find (handle, "jack_deactivate", l.deactivate)
                       && find (handle, "jack_get_sample_rate", l.getSampleRate)
                       && find (handle, "jack_get_buffer_size", l.getBufferSize)
                       && find (handle, "jack_port_register", l.portRegister)
                       && find (handle, "jack_port_unregister", l.portUnregister)
                       && find (handle, "jack_port_disconnect", l.portDisconnect)
                       && find (handle, "jack_port_get_buffer", l.portGetBuffer)
                       && find (handle, "jack_port_name", l.portName) && find (handle, "jack_port_connected", l.portConnected)
                       && find (handle, "jack_port_get_latency_range", l.portGetLatencyRange)
                       && find (handle, "jack_get_ports", l.getPorts) && find (handle, "jack_connect", l.connect)
                       && find (handle, "jack_free", l.free)
                       && find (handle, "jack_set_process_callback", l.setProcessCallback)
                       && find (handle, "jack_set_xrun_callback", l.setXrunCallback)
                       && find (handle, "jack_set_port_connect_callback", l.setPortConnectCallback)
                       && find (handle, "jack_set_buffer_size_callback", l.setBufferSizeCallback)
                       && find (handle, "jack_on_info_shutdown", l.onInfoShutdown)
                       && find (handle, "jack_set_error_function", l.setErrorFunction)
                       && find (handle, "jack_set_info_function", l.setInfoFunction)
                       && find (handle, "jack_set_thread_creator", l.setThreadCreator);

    // Kept loaded even when incomplete: nothing it started may be unmapped.
    if (! complete)
        return nullptr;

    l.setErrorFunction (quiet);
    l.setInfoFunction (quiet);
    // Set before get() first returns a table, so no client can be opened before thread creation
    // goes through the watch.
    JackThreadWatch::install (l);
    return &library;
}
} // namespace

const JackLibrary* JackLibrary::get()
{
    // A function-local static is initialised once, even across threads. A null result is kept as
    // well, so a missing library is not searched for again.
    static const JackLibrary* const library = load();
    return library;
}
} // namespace Tavlen
