#pragma once

#include "host/SampleStreams.h"

#include <memory>
#include <optional>
#include <vector>

struct sf_private_tag;

// Writes the rendered signal as a 32-bit float WAV file through libsndfile, in fixed chunks, to a
// file the caller has opened (a temporary file, see TemporaryOutputs). A signal too long for the
// 4 GB a WAV file can address is written as RF64, the WAV format's 64-bit form.
//
// libsndfile writes the float format's fmt chunk without its cbSize field (in WAV) or in the
// extensible form (in RF64), which readers such as sox warn about; finish() writes the plain float
// format with the field in the header padding libsndfile leaves, so the data stays where it is.
class AudioFileWriter : public SampleSink
{
public:
    static constexpr juce::int64 largestWavDataBytes = 0xFFFFFFFFLL - 4096;

    // expectedLength decides between WAV and RF64; without one, the file is RF64 that becomes WAV
    // again at the end if it fits. Returns nothing with error filled in.
    static std::unique_ptr<AudioFileWriter> create (int descriptor, const juce::File& target, int numChannels, double sampleRate,
                                                    std::optional<juce::int64> expectedLength, juce::String& error);

    ~AudioFileWriter() override;

    bool write (const float* const* channels, int numSamples, juce::String& error) override;

    // Writes what is buffered and completes the header. The descriptor stays open.
    bool finish (juce::String& error);

    juce::int64 getLengthWritten() const { return written_; }
    juce::String describeWrittenFormat() const { return rf64_ ? "32-bit float RF64" : "32-bit float WAV"; }

private:
    static constexpr int chunkLength = 8192; // samples per channel written to the file at once

    AudioFileWriter (sf_private_tag* file, int descriptor, const juce::File& target, int numChannels, bool rf64);

    bool flush (juce::String& error);
    bool completeFloatFormatChunk (juce::String& error);

    sf_private_tag* file_;
    int descriptor_;
    juce::File target_;
    int numChannels_;
    bool rf64_;
    std::vector<float> interleaved_;
    int chunkFill_ = 0;
    juce::int64 written_ = 0;
};
