/*
 * Reads a whole audio file into one float buffer, and writes one buffer out as a whole file.
 * Reading pulls 8192-sample blocks from AudioFileReader and appends each block to a BufferSink
 * until the reader returns zero. Writing resolves the target path, opens a temporary slot for it,
 * and streams the buffer through AudioFileWriter into that slot. Every failure is reported through
 * the error string, with an empty optional or false.
 */
#include "host/WavFiles.h"

#include "host/AudioFileReader.h"
#include "host/AudioFileWriter.h"
#include "host/BufferStreams.h"
#include "host/FileChecks.h"
#include "host/TemporaryOutputs.h"

std::optional<WavFiles::Audio> WavFiles::read (const juce::File& file, juce::String& error)
{
    auto reader = AudioFileReader::open (file, error);
    if (reader == nullptr)
        return {};

    const auto expected = reader->getExpectedLength().value_or (0);
    // AudioBuffer counts samples in int, so a header promising more than that is refused before
    // anything is read; a missing length counts as 0.
    if (expected > (juce::int64) std::numeric_limits<int>::max())
    {
        error = FileChecks::quoted (file) + " is too long to hold in memory";
        return {};
    }

    // Grown as samples arrive, not sized from the header alone: a header can promise anything.
    BufferSink sink (reader->getNumChannels(), (int) juce::jmin<juce::int64> (expected, 1 << 20));
    juce::AudioBuffer<float> block (reader->getNumChannels(), 8192);
    for (;;)
    {
        const auto count = reader->read (block.getArrayOfWritePointers(), block.getNumSamples(), error);
        // A negative count is a read failure; a positive count is appended, and a failed append
        // also ends the read.
        if (count < 0 || (count > 0 && ! sink.write (block.getArrayOfReadPointers(), count, error)))
            return {};
        if (count == 0)
            break;
    }

    return Audio { sink.takeSamples(), reader->getSampleRate() };
}

bool WavFiles::write (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate, juce::String& error)
{
    const auto target = FileChecks::resolveOutput (file, "the output", error);
    if (! target.has_value())
        return false;

    TemporaryOutputs temporaries;
    // A negative slot means no temporary could be opened.
    const auto slot = temporaries.add (target->resolved, error);
    if (slot < 0)
        return false;

    auto writer = AudioFileWriter::create (temporaries.getDescriptor (slot), file, samples.getNumChannels(), sampleRate,
                                           samples.getNumSamples(), error);
    // Each step runs only if the one before it succeeded, so commit is reached only after the
    // writer has finished.
    return writer != nullptr
        && writer->write (samples.getArrayOfReadPointers(), samples.getNumSamples(), error)
        && writer->finish (error)
        && temporaries.commit (error);
}
