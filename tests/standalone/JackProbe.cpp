// The other end of the Standalone's JACK device in the pass-through test (jack-passthrough.sh):
//
//   wobbleton_jack_probe signal IN.wav PADDED.wav
//       the test signal, and the same after a second of silence (the offline render of the padded
//       signal has every smoothing ramp settled when the signal starts, as the running Standalone has)
//   wobbleton_jack_probe settings STATE.bin SOURCE SINK OUT.settings
//       the Standalone's settings file: JACK, input from SOURCE, output to SINK, input not muted,
//       and the plug-in state STATE.bin (a host state chunk)
//   wobbleton_jack_probe run SOURCE SINK IN.wav RECORDED.wav TIMEOUT_S
//       two JACK clients on the server named by JACK_DEFAULT_SERVER: SOURCE plays IN.wav and SINK
//       records, once the Standalone has connected both, passes sound (a quiet tone comes back)
//       and has run for two more seconds' worth of frames. From then on the server freewheels
//       (runs its cycles back to back and waits for every client), so a busy machine slows the
//       take down but cannot make it lose audio. TIMEOUT_S only guards against a hang.
//   wobbleton_jack_probe compare RECORDED.wav EXPECTED.wav SKIP
//       EXPECTED from sample SKIP on must be in RECORDED at some delay, sample for sample
//   wobbleton_jack_probe x-atoms
//       makes the window-manager atoms exist on $DISPLAY: the framework looks them up only if
//       they exist when it starts, and a display without a window manager has none, so a close
//       request would go unrecognised (run the display with -noreset, or they vanish again)
//   wobbleton_jack_probe close-window TITLE
//       asks the window of that title on $DISPLAY to close, as a window manager's close button
//       does (the Standalone quits then; it does not handle SIGTERM)
//
// Exit 0 on success, 1 with a message on any failure.
#include "host/WavFiles.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;

int fail (const juce::String& message)
{
    std::cerr << "FAIL: " << message << std::endl;
    return 1;
}

//==============================================================================
// Tone bursts of different pitches and levels with sharp onsets, left and right apart: delay,
// filtering and gain all show in them, and a swapped or silent channel shows too.
juce::AudioBuffer<float> makeSignal()
{
    juce::AudioBuffer<float> signal (numChannels, (int) (sampleRate * 1.5));
    signal.clear();

    struct Burst
    {
        double startS, lengthS, hz;
        float gain;
    };

    const Burst bursts[] = { { 0.0, 0.3, 220.0, 0.5f }, { 0.35, 0.3, 660.0, 0.3f }, { 0.7, 0.25, 1500.0, 0.4f },
                             { 1.0, 0.45, 97.0, 0.6f } };

    for (int ch = 0; ch < numChannels; ++ch)
        for (const auto& b : bursts)
            for (int i = 0; i < (int) (b.lengthS * sampleRate); ++i)
            {
                const auto t = i / sampleRate;
                const auto fade = std::min (1.0, (b.lengthS - t) * 200.0);  // no click at the end
                signal.setSample (ch, (int) (b.startS * sampleRate) + i,
                                  (float) (b.gain * fade * std::sin (2.0 * juce::MathConstants<double>::pi * b.hz * (ch == 0 ? 1.0 : 1.5) * t)));
            }

    return signal;
}

int writeSignal (const juce::File& signalFile, const juce::File& paddedFile)
{
    const auto signal = makeSignal();
    juce::AudioBuffer<float> padded (numChannels, signal.getNumSamples() + (int) sampleRate);
    padded.clear();
    for (int ch = 0; ch < numChannels; ++ch)
        padded.copyFrom (ch, (int) sampleRate, signal, ch, 0, signal.getNumSamples());

    juce::String error;
    if (! WavFiles::write (signalFile, signal, sampleRate, error) || ! WavFiles::write (paddedFile, padded, sampleRate, error))
        return fail (error);

    return 0;
}

//==============================================================================
// The file the Standalone reads its audio setup and plug-in state from, in the framework's
// properties-file form.
int writeSettings (const juce::File& stateFile, const juce::String& source, const juce::String& sink, const juce::File& out)
{
    juce::MemoryBlock state;
    if (! stateFile.loadFileAsData (state) || state.isEmpty())
        return fail ("cannot read the state " + stateFile.getFullPathName());

    auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    setup->setAttribute ("deviceType", "JACK");
    setup->setAttribute ("audioOutputDeviceName", sink);
    setup->setAttribute ("audioInputDeviceName", source);
    setup->setAttribute ("audioDeviceRate", sampleRate);
    setup->setAttribute ("audioDeviceBufferSize", 256);

    juce::XmlElement properties ("PROPERTIES");
    auto* audioSetup = properties.createNewChildElement ("VALUE");
    audioSetup->setAttribute ("name", "audioSetup");
    audioSetup->addChildElement (setup.release());

    auto* mute = properties.createNewChildElement ("VALUE");
    mute->setAttribute ("name", "shouldMuteInput");
    mute->setAttribute ("val", "0");

    auto* filterState = properties.createNewChildElement ("VALUE");
    filterState->setAttribute ("name", "filterState");
    filterState->setAttribute ("val", state.toBase64Encoding());

    if (! out.getParentDirectory().createDirectory() || ! properties.writeTo (out))
        return fail ("cannot write " + out.getFullPathName());

    return 0;
}

//==============================================================================
// Plays the signal into the Standalone and records what comes back, from the same cycle on.
// Every length is counted in frames the server has run, never in wall time: while the server
// freewheels, a second of audio takes as long as the machine needs for it.
struct Probe
{
    jack_client_t* source = nullptr;
    jack_client_t* sink = nullptr;
    std::vector<jack_port_t*> outs, ins;

    std::vector<std::vector<float>> signal, recorded;  // made before the clients start
    std::vector<float> tone;                            // one period, played in a loop
    bool freewheelAsked = false;
    std::atomic<bool> toning { false }, toneHeard { false }, playing { false }, freewheeling { false };
    std::atomic<size_t> playPosition { 0 }, recordPosition { 0 };
    std::atomic<uint64_t> framesRun { 0 };
    std::atomic<int> xruns { 0 };

    static int countXrun (void* arg) { ++static_cast<Probe*> (arg)->xruns; return 0; }
    static void noteFreewheel (int starting, void* arg) { static_cast<Probe*> (arg)->freewheeling = starting != 0; }

    static int processSource (jack_nframes_t n, void* arg) { static_cast<Probe*> (arg)->play (n); return 0; }
    static int processSink (jack_nframes_t n, void* arg) { static_cast<Probe*> (arg)->record (n); return 0; }

    // Audio thread: copies only, no allocation.
    void play (jack_nframes_t n)
    {
        const auto isPlaying = playing.load(), isToning = toning.load();
        const auto start = isPlaying ? playPosition.load() : signal[0].size();
        const auto frames = framesRun.load();

        for (size_t ch = 0; ch < outs.size(); ++ch)
        {
            auto* out = static_cast<float*> (jack_port_get_buffer (outs[ch], n));
            for (jack_nframes_t i = 0; i < n; ++i)
                out[i] = start + i < signal[ch].size() ? signal[ch][start + i]
                       : isToning                      ? tone[(frames + i) % tone.size()]
                                                       : 0.0f;
        }

        if (isPlaying)
            playPosition = start + n;

        framesRun = frames + n;
    }

    void record (jack_nframes_t n)
    {
        if (toning.load())
            for (auto* port : ins)
            {
                const auto* in = static_cast<const float*> (jack_port_get_buffer (port, n));
                if (std::any_of (in, in + n, [] (float x) { return std::abs (x) > 1.0e-3f; }))
                    toneHeard = true;
            }

        if (! playing.load())
            return;

        const auto start = recordPosition.load();

        for (size_t ch = 0; ch < ins.size(); ++ch)
        {
            const auto* in = static_cast<const float*> (jack_port_get_buffer (ins[ch], n));
            for (jack_nframes_t i = 0; i < n && start + i < recorded[ch].size(); ++i)
                recorded[ch][start + i] = in[i];
        }

        recordPosition = start + n;
    }

    ~Probe()
    {
        // The server would otherwise go on freewheeling for the clients that stay.
        if (freewheelAsked)
            jack_set_freewheel (source, 0);

        for (auto* client : { source, sink })
            if (client != nullptr)
                jack_client_close (client);
    }
};

bool allConnected (const std::vector<jack_port_t*>& ports)
{
    for (auto* port : ports)
        if (jack_port_connected (port) == 0)
            return false;
    return true;
}

// Polls until done() holds; false once the deadline (a guard against a hang) has passed.
template <typename Condition>
bool waitFor (Condition done, std::chrono::steady_clock::time_point deadline)
{
    while (! done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return true;
}

int run (const juce::String& sourceName, const juce::String& sinkName, const juce::File& signalFile,
         const juce::File& recordedFile, double timeoutSeconds)
{
    juce::String error;
    const auto input = WavFiles::read (signalFile, error);
    if (! input)
        return fail (error);

    Probe probe;
    const int tail = (int) sampleRate / 2;  // room for the effect's delay
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* samples = input->samples.getReadPointer (ch);
        probe.signal.emplace_back (samples, samples + input->samples.getNumSamples());
        probe.recorded.emplace_back ((size_t) (input->samples.getNumSamples() + tail), 0.0f);
    }

    for (int i = 0; i < (int) sampleRate / 1000; ++i)  // 1 kHz
        probe.tone.push_back (0.1f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * i / (sampleRate / 1000)));

    jack_status_t status {};
    probe.source = jack_client_open (sourceName.toRawUTF8(), JackNoStartServer, &status);
    probe.sink = jack_client_open (sinkName.toRawUTF8(), JackNoStartServer, &status);
    if (probe.source == nullptr || probe.sink == nullptr)
        return fail ("cannot reach the JACK server \"" + juce::String (std::getenv ("JACK_DEFAULT_SERVER")) + "\"");

    if (jack_get_sample_rate (probe.source) != (jack_nframes_t) sampleRate)
        return fail ("the server runs at " + juce::String (jack_get_sample_rate (probe.source)) + " Hz, not 48000");

    for (int ch = 1; ch <= numChannels; ++ch)
    {
        probe.outs.push_back (jack_port_register (probe.source, ("out_" + juce::String (ch)).toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
        probe.ins.push_back (jack_port_register (probe.sink, ("in_" + juce::String (ch)).toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
    }

    jack_set_process_callback (probe.source, Probe::processSource, &probe);
    jack_set_process_callback (probe.sink, Probe::processSink, &probe);
    jack_set_xrun_callback (probe.sink, Probe::countXrun, &probe);
    jack_set_freewheel_callback (probe.source, Probe::noteFreewheel, &probe);
    if (jack_activate (probe.source) != 0 || jack_activate (probe.sink) != 0)
        return fail ("cannot activate the probe's clients");
    std::cout << "probe ready: " << sourceName << " and " << sinkName << std::endl;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds ((int) (timeoutSeconds * 1000));
    const auto runFrames = [&] (uint64_t frames)
    {
        const auto end = probe.framesRun.load() + frames;
        return waitFor ([&] { return probe.framesRun.load() >= end; }, deadline);
    };

    if (! waitFor ([&] { return allConnected (probe.outs) && allConnected (probe.ins); }, deadline))
        return fail ("the Standalone did not connect to the probe within " + juce::String (timeoutSeconds) + " s");

    // Connected is not yet playing: the Standalone may start its processing, with the state it
    // loads, only a while later. It is ready once a tone comes back through it.
    probe.toning = true;
    if (! waitFor ([&] { return probe.toneHeard.load(); }, deadline))
        return fail ("no sound came back through the Standalone within " + juce::String (timeoutSeconds) + " s");
    probe.toning = false;

    // Connections made while the server freewheels are undone when it stops: the Standalone's
    // are all in place by now. The silence of the settling clears the tone from the effect.
    probe.freewheelAsked = true;
    if (jack_set_freewheel (probe.source, 1) != 0)
        return fail ("the server does not freewheel");
    if (! waitFor ([&] { return probe.freewheeling.load(); }, deadline))
        return fail ("the server did not report freewheeling");

    std::cout << "the Standalone is connected and the server freewheels; letting it settle" << std::endl;
    if (! runFrames ((uint64_t) (2 * sampleRate)))
        return fail ("the server stopped running cycles while settling");

    // Freewheeling, the server waits for every client and counts no xrun; a take that has one
    // all the same (a cycle lost somewhere in the graph) is played again, after a second of
    // silence that clears the effect.
    const auto bufferSize = (uint64_t) jack_get_buffer_size (probe.source);
    constexpr int maxTakes = 10;
    for (int take = 1;; ++take)
    {
        const auto xrunsBefore = probe.xruns.load();
        probe.playing = true;

        if (! waitFor ([&] { return probe.recordPosition.load() >= probe.recorded[0].size(); }, deadline))
            return fail ("recording did not finish in time");

        probe.playing = false;
        if (! runFrames (2 * bufferSize))  // no cycle of the take still running
            return fail ("the server stopped running cycles after the take");
        if (probe.xruns.load() == xrunsBefore)
            break;

        std::cout << "take " << take << " had " << (probe.xruns.load() - xrunsBefore) << " xruns" << std::endl;
        if (take == maxTakes)
            return fail ("every take had xruns");

        probe.playPosition = 0;
        probe.recordPosition = 0;
        for (auto& channel : probe.recorded)
            std::fill (channel.begin(), channel.end(), 0.0f);
        if (! runFrames ((uint64_t) sampleRate))
            return fail ("the server stopped running cycles between takes");
    }

    probe.freewheelAsked = false;
    if (jack_set_freewheel (probe.source, 0) != 0)
        return fail ("the server does not stop freewheeling");

    juce::AudioBuffer<float> recorded (numChannels, (int) probe.recorded[0].size());
    for (int ch = 0; ch < numChannels; ++ch)
        recorded.copyFrom (ch, 0, probe.recorded[(size_t) ch].data(), recorded.getNumSamples());

    if (! WavFiles::write (recordedFile, recorded, sampleRate, error))
        return fail (error);

    std::cout << "recorded " << recorded.getNumSamples() << " samples" << std::endl;
    return 0;
}

//==============================================================================
int compare (const juce::File& recordedFile, const juce::File& expectedFile, int skip)
{
    juce::String error;
    const auto recorded = WavFiles::read (recordedFile, error);
    const auto expectedPadded = recorded ? WavFiles::read (expectedFile, error) : std::nullopt;
    if (! recorded || ! expectedPadded)
        return fail (error);

    const auto& rec = recorded->samples;
    const auto& exp = expectedPadded->samples;
    const int length = exp.getNumSamples() - skip;
    if (rec.getNumChannels() != numChannels || exp.getNumChannels() != numChannels || length <= 0)
        return fail ("unexpected channel counts or lengths");

    // The JACK graph adds no delay of its own here, but allow a few cycles.
    const int maxDelay = juce::jmin (rec.getNumSamples() - length, 4096);
    int bestDelay = -1;
    double bestError = 1.0e30;

    for (int delay = 0; delay <= maxDelay; ++delay)
    {
        double error2 = 0.0;
        for (int ch = 0; ch < numChannels && error2 < bestError; ++ch)
            for (int i = 0; i < length; ++i)
            {
                const double d = rec.getSample (ch, delay + i) - exp.getSample (ch, skip + i);
                error2 += d * d;
            }

        if (error2 < bestError)
        {
            bestError = error2;
            bestDelay = delay;
        }
    }

    float maxDifference = 0.0f, expectedPeak = 0.0f, differenceFromDry = 0.0f;
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < length; ++i)
        {
            const auto e = exp.getSample (ch, skip + i);
            maxDifference = std::max (maxDifference, std::abs (rec.getSample (ch, bestDelay + i) - e));
            expectedPeak = std::max (expectedPeak, std::abs (e));
        }

    // The signal itself, unprocessed, would not match: the effect changed it.
    const auto dry = makeSignal();
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < dry.getNumSamples(); ++i)
            differenceFromDry = std::max (differenceFromDry, std::abs (rec.getSample (ch, bestDelay + i) - dry.getSample (ch, i)));

    std::cout << "delay " << bestDelay << " samples, largest difference from the offline render " << maxDifference
              << ", expected peak " << expectedPeak << ", largest difference from the dry signal " << differenceFromDry << std::endl;

    if (expectedPeak < 0.05f)
        return fail ("the offline render is (nearly) silent");
    if (maxDifference > 1.0e-4f)
        return fail ("what came back through JACK is not the offline render");
    if (differenceFromDry < 0.05f)
        return fail ("what came back is the dry signal");

    return 0;
}
//==============================================================================
// The window's title: the bytes of its WM_NAME, which the framework writes as UTF-8.
juce::String titleOf (Display* display, Window window)
{
    XTextProperty property {};
    if (XGetWMName (display, window, &property) == 0 || property.value == nullptr)
        return {};

    const auto title = juce::String::fromUTF8 (reinterpret_cast<const char*> (property.value), (int) property.nitems);
    XFree (property.value);
    return title;
}

Window findWindow (Display* display, Window parent, const char* title)
{
    if (titleOf (display, parent) == title)
        return parent;

    Window root = 0, parentOfParent = 0, *children = nullptr;
    unsigned int numChildren = 0;
    Window result = 0;

    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &numChildren) != 0)
    {
        for (unsigned int i = 0; i < numChildren && result == 0; ++i)
            result = findWindow (display, children[i], title);

        if (children != nullptr)
            XFree (children);
    }

    return result;
}

int internWindowManagerAtoms()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return fail ("no X display");

    for (const auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING" })
        XInternAtom (display, name, False);

    XCloseDisplay (display);
    return 0;
}

int closeWindow (const juce::String& title)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return fail ("no X display");

    const auto window = findWindow (display, DefaultRootWindow (display), title.toRawUTF8());
    if (window == 0)
    {
        XCloseDisplay (display);
        return fail ("no window titled \"" + title + "\"");
    }

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
    XCloseDisplay (display);
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const auto file = [&] (int i) { return juce::File::getCurrentWorkingDirectory().getChildFile (args[i]); };

    if (args[0] == "signal" && args.size() == 3)
        return writeSignal (file (1), file (2));
    if (args[0] == "settings" && args.size() == 5)
        return writeSettings (file (1), args[2], args[3], file (4));
    if (args[0] == "run" && args.size() == 6)
        return run (args[1], args[2], file (3), file (4), args[5].getDoubleValue());
    if (args[0] == "compare" && args.size() == 4)
        return compare (file (1), file (2), args[3].getIntValue());
    if (args[0] == "x-atoms" && args.size() == 1)
        return internWindowManagerAtoms();
    if (args[0] == "close-window" && args.size() == 2)
        return closeWindow (args[1]);

    std::cerr << "usage: see the top of JackProbe.cpp" << std::endl;
    return 1;
}
