#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/AutoVibrato.h"
#include "processor/ParameterRecord.h"
#include "processor/ProgramSlot.h"
#include "processor/ProgramTableGate.h"
#include "processor/RelaxedAtomic.h"
#include "processor/StateLock.h"
#include "processor/ThreadSpecificSlot.h"

#include <atomic>
#include <cstdint>
#include <vector>

// The host-facing audio processor: 14 parameters, a table of 12 programs with A/B sets, and the
// AutoVibrato effect it drives. One instance per plug-in insert; the framework's client creates
// it through createPluginFilter and holds its callback lock around every block.
//
// Threads. A host calls in from several at once: the audio thread processes and may deliver
// automation, the message thread runs the window, loads states and presets and switches programs
// and sets, and a worker thread may save the state. So:
// - the effect has one writer, the thread that processes: the parameter listener only publishes
//   which parameters changed, and each block begins by handing those to the effect; a full
//   synchronisation runs only while no block can run (preparation, or processing suspended);
// - saves, loads, program and set switches, preset loads and the preset paths are serialised by
//   the state lock, which the audio thread never takes; a save is therefore one whole state;
// - nothing outside the processor is called while the state lock is held: a rewrite sets the
//   parameters and the table under it, and the host and other listeners hear of the new values
//   once it is released (a host may take a lock of its own there that its saving thread holds);
// - a single parameter write into the table passes the table's gate (no lock, no wait), so that
//   it lands in the program and set that play even while a load rewrites the table; and whatever
//   order writes from several threads arrive in, the entry ends up holding what the parameter
//   holds, so a save gives what is heard;
// - preparation and the full synchronisation that ends a rewrite are serialised by the effect
//   lock, so a host re-preparing on one thread never meets a load resetting the effect on another.
class BrenvikWobbletonAudioProcessor : public juce::AudioProcessor,
                                       public juce::AudioProcessorParameter::Listener
{
public:
    static constexpr int numParameters = 14;
    static constexpr int numPrograms = 12;

    BrenvikWobbletonAudioProcessor();
    ~BrenvikWobbletonAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    // The tail every instance reports, known before one exists (the host program sizes its
    // output with it).
    static double tailLengthSeconds();
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    //==============================================================================
    // Services for the editor, on the message thread.
    void setParameterNotifyingHost (int index, float value);
    float getProgramValue (int index) const;
    void resyncIfPrepared();
    void copyChannelValues (int from, int to);
    // The copy arrow: the active set's values go into the other set of the current program, in one
    // step (the active set is not read apart from the copy).
    void copyActiveSetToOtherSet();
    // Makes `set` the current program's active set and rewrites every parameter from it.
    void selectActiveSet (int set);
    // The preset path of a set of the current program, and of its active set.
    juce::String getPresetPath (int set) const;
    juce::String getActivePresetPath() const;
    void setActivePresetPath (const juce::String& presetPath);

    // A preset document loaded into the active set, which then names `presetPath`, in one step:
    // answers as applyStateXml in preset mode, and only a loaded preset (1 or 4) sets the path.
    int loadPreset (const juce::XmlElement* xml, const juce::String& presetPath);

    // The active set as a preset document, and which rewrite of the table it was taken from: once
    // the document is written, setPresetPathOfSnapshot names the file as the preset of that set,
    // unless a load or a switch has replaced the set meanwhile (then it answers false).
    struct PresetSnapshot
    {
        juce::XmlElement document;
        std::uint64_t tableVersion;
    };
    PresetSnapshot takePresetSnapshot() const;
    bool setPresetPathOfSnapshot (const PresetSnapshot& snapshot, const juce::String& presetPath);

    // Holds the state lock. The outermost one on a thread, once it has released the lock, sends
    // the host notifications that rewrites under it have left for it.
    class ScopedStateLock
    {
    public:
        explicit ScopedStateLock (const BrenvikWobbletonAudioProcessor& processor);
        ~ScopedStateLock();

    private:
        const BrenvikWobbletonAudioProcessor& processor_;
        JUCE_DECLARE_NON_COPYABLE (ScopedStateLock)
    };

    // Holds the state lock and keeps other threads' single parameter writes out of the program
    // table while the table or the current program is rewritten; writes kept out are brought into
    // the set that plays when it ends.
    class ScopedTableRewrite
    {
    public:
        explicit ScopedTableRewrite (BrenvikWobbletonAudioProcessor& processor);
        ~ScopedTableRewrite();

    private:
        BrenvikWobbletonAudioProcessor& processor_;
        const ScopedStateLock lock_;
        JUCE_DECLARE_NON_COPYABLE (ScopedTableRewrite)
    };

    // Rewrites all parameters at once (program switch, A/B switch, preset load): processing is
    // suspended while rewrite() sets the parameters (with rewriteParameter), then the effect is
    // synchronised afresh, so it never runs on a half-written set. The host is told of the new
    // values once the state lock is released.
    template <typename RewriteFn>
    void runBulkRewrite (RewriteFn&& rewrite)
    {
        const ScopedTableRewrite tableRewrite (*this);
        suspendProcessing (true);
        parametersSynced_ = false;
        rewrite();
        resyncIfPrepared();
        suspendProcessing (false);
    }

    // Within a bulk rewrite: sets the parameter and its entry in the set that plays, as a change
    // from the host would, and leaves the host's notification for when the state lock is released.
    void rewriteParameter (int index, float value);

    // The one XML vocabulary (root "tavlenPatch") of the host state, the current-program chunk
    // and the preset file. Readers take most attributes by position.
    juce::XmlElement buildStateXml (bool presetOnly) const;
    juce::XmlElement buildCurrentProgramXml() const;

    // Preset mode answers 0 (not a preset of this format), 1 (loaded), 2 (another product's
    // preset) or 4 (loaded, written by a newer version); state mode answers 5 (0 for no document).
    int applyStateXml (const juce::XmlElement* xml, bool presetOnly);

    // Whether any value the document names differs from the current set.
    bool isPresetModified (const juce::XmlElement* xml) const;

    // A document's bytes (any encoding XML allows) parsed for the readers above; nullptr when they
    // are not a well-formed document. StateDocumentReader also gives the reason.
    static std::unique_ptr<juce::XmlElement> parseDocumentText (const void* bytes, int numBytes);

    // The reverse-domain identifier the plug-in registers with; state and presets carry it.
    static juce::String productIdentifier();

    // Not called by the system itself.
    // Program 0 becomes current; set A of every program is loaded (quietly) from the preset of
    // that name in the product preset folder, set B is "Init" with the defaults. Without such a
    // file the table gets its factory contents.
    void loadDefaultPreset (const juce::String& name);
    bool applyPresetXmlToCurrentProgram (const juce::XmlElement* xml);
    void findParameterValue (const juce::XmlElement* node, int& maxValue, float& value) const;
    void notifyParameterChanged (int index);
    float getDefaultNormalisedValue (int index) const;
    juce::String getParameterNameAt (int index) const;

    // Value texts of the continuous parameters (x normalised; maximumLength 0 or less: whole text).
    static juce::String scaledValueToText (float x, int maximumLength);
    static juce::String riseTimeToText (float x, int maximumLength);
    static juce::String rateToText (float x, int maximumLength);

    //==============================================================================
    // Serialises everything that reads or rewrites the program table as a whole (saves, loads,
    // program and set switches, preset loads) and guards the preset paths and lastStateXml_.
    // Never taken on the audio thread; taken through ScopedStateLock only.
    StateLock stateLock_;

    // Where a thread marks the notification it is sending for one of the processor's own
    // rewrites, so that the processor's listener passes it over: the one slot of the library
    // (tests may give another). Without a key nothing is marked, and the processor takes its own
    // notification as it takes a host sending a value back: the parameter already holds it.
    const ThreadSpecificSlot* ownNotificationSlot_;

    std::unique_ptr<juce::XmlElement> lastStateXml_;
    int blockSize_ = 512;
    int maxBlockSize_ = 0;
    RelaxedAtomic<int> currentProgram_ { 0 };
    ProgramSlot programs_[numPrograms];
    juce::OwnedArray<ParameterRecord> parameterRecords_;
    float hostBpm_ = 120.0f;
    juce::AudioPlayHead::CurrentPositionInfo positionInfo_;

    juce::AudioParameterBool* onBypass_ = nullptr;
    juce::AudioParameterBool* linkOn_ = nullptr;
    juce::AudioParameterFloat* rateSensitivity_ = nullptr;
    juce::AudioParameterFloat* rateRise_ = nullptr;
    juce::AudioParameterBool* rateInvertOn_ = nullptr;
    juce::AudioParameterFloat* rateFreq_ = nullptr;
    juce::AudioParameterChoice* rateFreqSync_ = nullptr;
    juce::AudioParameterFloat* depthSensitivity_ = nullptr;
    juce::AudioParameterFloat* depthRise_ = nullptr;
    juce::AudioParameterBool* depthInvertOn_ = nullptr;
    juce::AudioParameterFloat* depthAmount_ = nullptr;
    juce::AudioParameterFloat* level_ = nullptr;
    juce::AudioParameterBool* stereo_ = nullptr;
    juce::AudioParameterBool* syncOn_ = nullptr;

    std::atomic<bool> isPrepared_ { false };
    std::atomic<bool> parametersSynced_ { false };
    AutoVibrato autoVibrato_;

    // Written by the window and by state loads, read by saves on any thread.
    RelaxedAtomic<float> guiScale_ { 1.0f };
    // Set by the first window of this instance once it has written guiScale_ (not stored): from
    // then on reopened windows take their size from the scale, not from the stored default size.
    bool guiScaleSetByWindow_ = false;
    RelaxedAtomic<bool> settingsVisible_ { false };
    // Change flags the editor's timer polls. Any thread may set them (host automation, state
    // loads), so the timer takes each with an exchange before it refreshes: a change that lands
    // during the refresh sets the flag again and is shown on the next tick.
    std::atomic<bool> presetStateChanged_ { false };
    std::atomic<bool> parametersChanged_ { false };
    std::atomic<bool> programChanged_ { false };
    juce::String presetExtension_;

private:
    void addParameterWithRecord (juce::AudioProcessorParameter* parameter);
    void initFactoryPrograms();
    void loadDefaultPresetIntoTable (const juce::String& name);
    // Sets every parameter from the current program's active set, with or without telling the host.
    void setParametersFromActiveSet (bool notifyHost);
    void syncAllParamsToDsp();
    // On the thread that processes, at the start of a block: the parameters changed since the
    // last block reach the effect.
    void applyParameterChangesToEffect();
    void readHostTempo();

    // The parameter road of a change, from the listener or a rewrite: the set that plays, the
    // editor's flags and the effect's next block.
    void takeParameterChange (int index, float value);
    // The entry of parameter `index` in the set that plays takes `value` (which the parameter holds
    // as `heldForm`), unless the parameter has meanwhile been set to something else by another
    // thread: then it takes what the parameter holds. Read again after each store, until the
    // parameter holds still.
    void settleEntry (int index, float value, float heldForm);
    // What the parameter holds once it is set to `value` (snapped, or index / 18).
    float heldFormOf (int index, float value) const;

    // A host notification a rewrite has left for when the state lock is released.
    struct HostNotification
    {
        int index;
        float value;
    };
    void sendHostNotifications (const std::vector<HostNotification>& notifications) const;
    // Whether the calling thread is sending this notification for one of this processor's rewrites.
    bool isOwnNotification (int index, float value) const;

    ProgramTableGate tableGate_;
    // One bit per parameter whose new value the effect has not been given yet.
    std::atomic<std::uint32_t> parametersForEffect_ { 0 };

    // Under the state lock: the notifications due when it is let go, and how many times the table
    // has been rewritten (a preset save's check).
    mutable std::vector<HostNotification> hostNotificationsDue_;
    std::uint64_t tableVersion_ = 0;

    // Serialises preparation with the full synchronisation that ends a rewrite; nothing else is
    // called while it is held. A rewrite synchronises only while processing is suspended, so a
    // preparation the framework makes inside the audio callback never finds it taken.
    juce::CriticalSection effectLock_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrenvikWobbletonAudioProcessor)
};
