#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

struct mpg123_handle_struct;

// MPEG audio (Layer I to III) decoded by mpg123, the decoder libsndfile uses for it, with
// libsndfile's settings (32-bit float, gapless, no resampling), but read here directly: libsndfile
// reads no further than the length mpg123 gives when the stream is opened, which without a Xing or
// Info header is a guess from the file's size (too short when the first frame is larger than most,
// too long when tags or padding make the file larger). Here such a stream is counted frame by frame
// and decoded to its end. A Xing or Info header counts the frames (and the bytes) the stream was
// written with, which tells a stream cut short from a damaged one. mpg123's notes on frames it
// cannot decode are not printed.
class MpegStream
{
public:
    // Whether a file begins as MPEG audio does: with an ID3 tag, or with a frame header.
    static bool beginsAsMpegAudio (int descriptor);

    // The layer (1 to 3) of an MPEG frame header at that place in the file, or nothing.
    static std::optional<int> layerAt (int descriptor, juce::int64 position);

    // The stream in bytes [start, end) of the file (a WAV file's data chunk, or a whole file), or
    // nothing with error filled (after the file's name: "holds no MPEG audio mpg123 can open").
    static std::unique_ptr<MpegStream> open (int descriptor, juce::int64 start, juce::int64 end, juce::String& error);

    ~MpegStream();

    int getNumChannels() const { return channels_; }
    double getSampleRate() const { return sampleRate_; }

    // The samples per channel it decodes to: counted, or what its Xing or Info header states.
    std::optional<juce::int64> getLength() const { return length_; }

    // What its Xing or Info header counts, if it has one that does.
    std::optional<juce::int64> getStatedLength() const { return statedLength_; }

    // Whether it holds fewer bytes than its Xing or Info header counts (or the header does not
    // count them): cut short, rather than damaged, when it decodes to less than the header states.
    bool isShorterThanItsHeader() const { return shorterThanItsHeader_; }

    // Decodes up to frames samples per channel, interleaved. Fewer only at the end; -1 on failure,
    // with error filled (after "cannot read the samples of 'x': ").
    int read (float* interleaved, int frames, juce::String& error);

private:
    MpegStream (int descriptor, juce::int64 start, juce::int64 end);

    juce::int64 seek (juce::int64 offset, int whence);
    long readBytes (void* into, size_t count);

    int descriptor_;
    juce::int64 start_;
    juce::int64 end_;
    juce::int64 position_ = 0; // from start_
    mpg123_handle_struct* decoder_ = nullptr;
    int channels_ = 0;
    double sampleRate_ = 0.0;
    std::optional<juce::int64> length_;
    std::optional<juce::int64> statedLength_;
    bool shorterThanItsHeader_ = true;
};
