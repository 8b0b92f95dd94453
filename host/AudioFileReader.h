#pragma once

#include "host/AudioHeader.h"
#include "host/MpegStream.h"
#include "host/OggPages.h"
#include "host/SampleStreams.h"

#include <memory>
#include <vector>

struct sf_private_tag;
class PatchedFile;

// Reads an audio file as a sample source through libsndfile, in fixed chunks: WAV (also
// extensible, W64 and RF64), AIFF, FLAC and whatever else libsndfile reads, mono or stereo; MPEG
// audio through mpg123 directly, to its end (MpegStream). Headers libsndfile cannot make sense of
// are refused, with the reason where the file's own layout gives it, and so is a sample rate out
// of range, as the header states it (AudioHeader). A file that ends before its header says (cut
// short before or while it is read) gives the samples that are there and no more: of samples
// coded in blocks only the whole blocks, of a cut CAF or 8-bit VOC file what libsndfile reads
// through a mended header (CutFiles); it says so through describeShortfall(), with the length the
// header states in any format that states one (StatedLength, CutFiles). A damaged file that is not
// cut (MPEG audio holding the bytes its header counts, an Ogg page that fails its checksum) is
// said to be damaged instead. A cut DWVW file is refused. Samples that are not finite numbers
// (NaN, infinity, from a broken float file) are read as silence. What libsndfile's MPEG decoder
// and SDS reader print while they read is kept off the output.
class AudioFileReader : public SampleSource
{
public:
    static constexpr double minimumSampleRate = 8000.0;
    static constexpr double maximumSampleRate = 768000.0;

    // Opens the file, or returns nothing with error filled in (one line naming the file).
    static std::unique_ptr<AudioFileReader> open (const juce::File& file, juce::String& error);

    ~AudioFileReader() override;

    int getNumChannels() const override { return numChannels_; }
    double getSampleRate() const override { return sampleRate_; }
    std::optional<juce::int64> getExpectedLength() const override { return expectedLength_; }
    int read (float* const* channels, int numSamples, juce::String& error) override;

    // Once it has ended: when it held fewer samples than its header promised, a line giving both
    // counts ("'in.wav' ends after 100 samples, though its header says 1000"), or saying that it
    // is damaged ("'in.mp3' is damaged: 900 samples could be decoded, though its header says
    // 1000"; "'in.ogg' is damaged: its Ogg page at byte 4096 fails its checksum, ...").
    std::optional<juce::String> describeShortfall() const;

    // Once it has ended: when not one sample could be read from it (an empty file, a stream
    // broken before its first sample), a line saying so, with what the header promised if it did.
    std::optional<juce::String> describeNothingRead() const;

private:
    static constexpr int chunkLength = 8192; // samples per channel read from the file at once

    AudioFileReader (sf_private_tag* file, int descriptor, const juce::File& source, int numChannels, double sampleRate);

    bool openMpegStream (const std::optional<AudioHeader>& header, juce::int64 fileSize, juce::String& error);
    bool fillChunk (juce::String& error);

    sf_private_tag* file_;
    int descriptor_;
    std::unique_ptr<PatchedFile> view_; // what libsndfile reads the file through, when its header is mended
    juce::File source_;
    int numChannels_;
    double sampleRate_;
    std::optional<juce::int64> expectedLength_;
    std::optional<juce::uint64> headerLength_; // what the header declares, where it says
    std::optional<juce::int64> heldLength_;   // of a cut file in coded blocks: what its whole blocks hold
    juce::int64 delivered_ = 0;
    std::vector<float> interleaved_;
    int chunkFill_ = 0;     // samples per channel in the chunk
    int chunkPosition_ = 0; // next sample per channel to hand out
    bool ended_ = false;
    std::unique_ptr<MpegStream> mpeg_; // what MPEG audio is decoded through instead
    std::optional<OggPages> oggPages_;
    bool damagedRatherThanCut_ = false; // holding all the bytes its header counts, it decodes to less
    bool sdsAudio_ = false;             // libsndfile's notes on its packets are kept off stdout
};
