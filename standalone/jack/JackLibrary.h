#pragma once

// The JACK client library's functions, taken from libjack when the program runs: a machine
// without JACK still runs the program, whose JACK device type then lists nothing. The library is
// never unloaded, since a client it never lets go of may still call into the program.

#include <jack/jack.h>
#include <jack/thread.h>

namespace Tavlen
{
struct JackLibrary
{
    // The library, loaded at the first call (from any thread); null when libjack is missing or
    // lacks a function used here. Its own messages on stderr are turned off: what failed is
    // shown to the user in the program's own words.
    static const JackLibrary* get();

    decltype (&::jack_client_open) clientOpen;
    decltype (&::jack_client_close) clientClose;
    decltype (&::jack_get_client_name) getClientName;
    decltype (&::jack_activate) activate;
    decltype (&::jack_deactivate) deactivate;
    decltype (&::jack_get_sample_rate) getSampleRate;
    decltype (&::jack_get_buffer_size) getBufferSize;
    decltype (&::jack_port_register) portRegister;
    decltype (&::jack_port_unregister) portUnregister;
    decltype (&::jack_port_disconnect) portDisconnect;
    decltype (&::jack_port_get_buffer) portGetBuffer;
    decltype (&::jack_port_name) portName;
    decltype (&::jack_port_connected) portConnected;
    decltype (&::jack_port_get_latency_range) portGetLatencyRange;
    decltype (&::jack_get_ports) getPorts;
    decltype (&::jack_connect) connect;
    decltype (&::jack_free) free;
    decltype (&::jack_set_process_callback) setProcessCallback;
    decltype (&::jack_set_xrun_callback) setXrunCallback;
    decltype (&::jack_set_port_connect_callback) setPortConnectCallback;
    decltype (&::jack_set_buffer_size_callback) setBufferSizeCallback;
    decltype (&::jack_on_info_shutdown) onInfoShutdown;
    decltype (&::jack_set_error_function) setErrorFunction;
    decltype (&::jack_set_info_function) setInfoFunction;
    decltype (&::jack_set_thread_creator) setThreadCreator;
};
} // namespace Tavlen
