/*
 * Renders a fixed melody of eight plucked notes into one mono buffer at DemoPhrase::sampleRate.
 * generate lists each note's pitch, onset and length, and addPluckedNote mixes each one in. All
 * notes draw their noise from one Random with a fixed seed, so the output is identical on every
 * call.
 */
#include "host/DemoPhrase.h"

#include <cmath>
#include <vector>

namespace
{
struct Note
{
    double frequencyHz;
    double startSeconds;
    double lengthSeconds;
};

// A plucked string: a noise burst circulating in a delay line with a gentle averaging loss.
void addPluckedNote (juce::AudioBuffer<float>& buffer, const Note& note, juce::Random& random)
{
    // For 220 Hz the loop is round(48000 / 220) = 218 samples long, which sets the pitch. The
    // floor of 2 keeps the loop at least two samples long.
    const auto period = juce::jmax (2, (int) std::lround (DemoPhrase::sampleRate / note.frequencyHz));
    std::vector<float> string ((size_t) period);
    for (auto& sample : string)
        sample = random.nextFloat() * 2.0f - 1.0f;

    const auto start = (int) (note.startSeconds * DemoPhrase::sampleRate);
    const auto length = (int) (note.lengthSeconds * DemoPhrase::sampleRate);
    const auto releaseSamples = (int) (0.05 * DemoPhrase::sampleRate);
    auto* out = buffer.getWritePointer (0);

    float previous = 0.0f;
    for (int i = 0; i < length && start + i < buffer.getNumSamples(); ++i)
    {
        auto& current = string[(size_t) (i % period)];
        const auto value = current;
        // Each pass averages a sample with the one before it and scales by 0.4985, a loop gain of
        // 0.997, so the tone both fades and dulls.
        current = 0.4985f * (current + previous);
        previous = value;

        // Over the last 0.05 s (2400 samples) the note ramps linearly down to zero.
        const auto release = i > length - releaseSamples ? (float) (length - i) / (float) releaseSamples : 1.0f;
        out[start + i] += 0.35f * value * release;
    }
}
} // namespace

juce::AudioBuffer<float> DemoPhrase::generate()
{
    const std::vector<Note> notes {
        { 220.00, 0.00, 0.60 }, { 261.63, 0.60, 0.60 }, { 329.63, 1.20, 0.60 }, { 440.00, 1.80, 1.80 },
        { 392.00, 3.60, 0.45 }, { 329.63, 4.05, 0.45 }, { 293.66, 4.50, 0.45 }, { 329.63, 4.95, 2.40 },
    };

    // 7.6 s is 364800 samples, so the last note, ending at 4.95 + 2.40 = 7.35 s, fits whole.
    juce::AudioBuffer<float> buffer (1, (int) (7.6 * sampleRate));
    buffer.clear();

    juce::Random random (20261212);
    for (const auto& note : notes)
        addPluckedNote (buffer, note, random);

    return buffer;
}
