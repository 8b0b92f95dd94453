#pragma once

// Drives an AutoVibrato the way the plug-in does (prepare, synchronise, then blocks with tempo and
// parameter changes between them) and reads the delay it applies from rendered audio, for the
// rendered-signal tests of the module.

#include "dsp/AutoVibrato.h"
#include "helpers/Measure.h"
#include "helpers/Render.h"
#include "helpers/Signals.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace wobbleton::test
{
using Settings = std::array<float, AutoVibrato::numParameterIndices>;

/** The module defaults with both onset detectors off (sensitivities 0): a plain swept delay of 2 ms
    at 2 Hz around the 4 ms centre, unity output gain. */
inline Settings plainVibrato()
{
    return { 1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f / 6.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f };
}

// Normalised values that land on round numbers of the control curve (81^x − 1) / 80:
// rate × 20 Hz, depth × 20 ms, rise × 4000 ms.
namespace curve
{
constexpr float zero = 0.0f;         // 0
constexpr float quarter = 0.25f;     // 0.025: 0.5 Hz, 0.5 ms, 100 ms
constexpr float half = 0.5f;         // 0.1:   2 Hz,   2 ms,   400 ms
constexpr float threeQuarters = 0.75f; // 0.325: 6.5 Hz, 6.5 ms
constexpr float full = 1.0f;         // 1:     20 Hz,  20 ms
} // namespace curve

constexpr double centreDelayMs = 4.0;

/** A change made between two host blocks, before the block that starts at `sample` (or the first
    block after it). */
struct HostEvent
{
    int sample = 0;
    std::function<void (AutoVibrato&)> apply;
};

/** A parameter change as the processor sends it: the value, then the change notice. */
inline HostEvent parameterAt (int sample, int index, float value)
{
    return { sample, [index, value] (AutoVibrato& fx) {
                fx.setParameter (index, value);
                fx.parameterChanged (index);
            } };
}

inline HostEvent tempoAt (int sample, float bpm)
{
    return { sample, [bpm] (AutoVibrato& fx) { fx.setBpm (bpm); } };
}

/** An AutoVibrato prepared and synchronised in the host's order: setSampleRate, prepare with
    reallocation, reset, setBpm, every parameter in index order, initialise. */
class HostedVibrato
{
public:
    explicit HostedVibrato (double sampleRate, const Settings& settings = plainVibrato(), float bpm = 120.0f,
                            int blockSize = 512)
        : sampleRate_ (sampleRate), fx_ (std::make_unique<AutoVibrato>())
    {
        fx_->setSampleRate ((float) sampleRate);
        fx_->prepare (blockSize, true);
        fx_->reset();
        fx_->setBpm (bpm);
        for (int i = 0; i < AutoVibrato::numParameterIndices; ++i)
            fx_->setParameter (i, settings[(size_t) i]);
        fx_->initialise();
    }

    AutoVibrato& module() { return *fx_; }
    double sampleRate() const { return sampleRate_; }

    Signal mono (Signal input, std::vector<HostEvent> events = {}, const std::vector<int>& pattern = hostBlocks)
    {
        return renderMono (*fx_, std::move (input), pattern, hook (std::move (events)));
    }

    StereoSignal stereo (Signal left, Signal right, std::vector<HostEvent> events = {},
                         const std::vector<int>& pattern = hostBlocks)
    {
        return renderStereo (*fx_, std::move (left), std::move (right), pattern, hook (std::move (events)));
    }

private:
    BlockHook hook (std::vector<HostEvent> events)
    {
        auto pending = std::make_shared<std::vector<HostEvent>> (std::move (events));
        return [this, pending] (const Block& block) {
            for (auto& e : *pending)
                if (e.apply && e.sample <= block.start)
                {
                    e.apply (*fx_);
                    e.apply = nullptr;
                }
        };
    }

    double sampleRate_;
    std::unique_ptr<AutoVibrato> fx_;
};

inline int msToSamples (double ms, double sampleRate) { return (int) std::lround (ms * 0.001 * sampleRate); }

/** Track values (delays in samples) converted to milliseconds. */
inline Track inMilliseconds (Track track, double sampleRate)
{
    for (auto& p : track)
        p.value *= 1000.0 / sampleRate;
    return track;
}

/** The modulation the module applied, (delay − centre) / depth, from a delay track in ms. */
inline Track modulationOf (Track delayMs, double depthMs)
{
    for (auto& p : delayMs)
        p.value = (p.value - centreDelayMs) / depthMs;
    return delayMs;
}

/** Click centres every `spacing` samples inside [from, to). */
inline std::vector<int> probeCentres (int from, int to, int spacing = 48) { return evenlySpaced (from + 8, to - 8, spacing); }

/** Delay track in ms of a mono render, read from clicks laid over a carrier: the module renders
    carrier + clicks and the carrier alone, and the difference is the clicks as the module delayed
    them. The onset detectors see practically the same signal in both runs (the clicks are small and
    lie inside the notes), so both runs take the same modulation. */
inline Track probedDelayMs (double sampleRate, const Settings& settings, const Signal& carrier,
                            const std::vector<int>& centres, float clickLevel = 0.02f, double maxDelayMs = 30.0)
{
    const auto probe = clicks ((int) carrier.size(), centres, clickLevel);
    HostedVibrato withClicks (sampleRate, settings), without (sampleRate, settings);
    const auto out = difference (withClicks.mono (mixed (carrier, probe)), without.mono (carrier));
    return inMilliseconds (pulseDelayTrack (out, centres, 0.9 * centreDelayMs * 0.001 * sampleRate,
                                            maxDelayMs * 0.001 * sampleRate),
                           sampleRate);
}

struct StereoTracks
{
    Track left;
    Track right;
};

/** The same for a stereo render, clicks laid over both channels' carriers. */
inline StereoTracks probedStereoDelayMs (double sampleRate, const Settings& settings, const StereoSignal& carrier,
                                         const std::vector<int>& centres, float clickLevel = 0.02f,
                                         double maxDelayMs = 30.0)
{
    const auto probe = clicks ((int) carrier.left.size(), centres, clickLevel);
    HostedVibrato withClicks (sampleRate, settings), without (sampleRate, settings);
    const auto a = withClicks.stereo (mixed (carrier.left, probe), mixed (carrier.right, probe));
    const auto b = without.stereo (carrier.left, carrier.right);
    const double minDelay = 0.9 * centreDelayMs * 0.001 * sampleRate, maxDelay = maxDelayMs * 0.001 * sampleRate;
    return { inMilliseconds (pulseDelayTrack (difference (a.left, b.left), centres, minDelay, maxDelay), sampleRate),
             inMilliseconds (pulseDelayTrack (difference (a.right, b.right), centres, minDelay, maxDelay), sampleRate) };
}

/** Delay track in ms of a mono render of clicks alone (for settings whose detectors are off). */
inline Track clickDelayMs (HostedVibrato& vibrato, int numSamples, const std::vector<int>& centres,
                           std::vector<HostEvent> events = {}, const std::vector<int>& pattern = hostBlocks,
                           double maxDelayMs = 30.0)
{
    const double fs = vibrato.sampleRate();
    const auto out = vibrato.mono (clicks (numSamples, centres, 0.25f), std::move (events), pattern);
    return inMilliseconds (pulseDelayTrack (out, centres, 0.9 * centreDelayMs * 0.001 * fs, maxDelayMs * 0.001 * fs), fs);
}
} // namespace wobbleton::test
