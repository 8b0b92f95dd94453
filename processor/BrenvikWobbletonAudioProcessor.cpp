#include "processor/BrenvikWobbletonAudioProcessor.h"

#include "common/TavlenProduct.h"
#include "processor/StateDocumentReader.h"
#include "processor/StateXmlReader.h"
#include "processor/StateXmlWriter.h"
#include "ui/BrenvikWobbletonAudioProcessorEditor.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::StringArray noteDivisions { "8/1", "4/1", "2/1", "1/1", "1/2D", "1/2", "1/2T", "1/4D", "1/4", "1/4T",
                                        "1/8D", "1/8", "1/8T", "1/16D", "1/16", "1/16T", "1/32D", "1/32", "1/32T" };

constexpr int parameterVersionHint = 1;

juce::String limitLength (juce::String text, int maximumLength)
{
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

// The shared control curve (81^x - 1) / 80, in single precision.
float controlCurve (float x)
{
    return (std::pow (81.0f, x) - 1.0f) * 0.0125f;
}

juce::AudioParameterBool* makeSwitch (const char* id, const char* name, bool defaultValue)
{
    return new juce::AudioParameterBool (juce::ParameterID { id, parameterVersionHint }, name, defaultValue);
}

// Two readings of one parameter value are the same value (a NaN a host sent is the same as itself).
bool sameValue (float a, float b)
{
    return a == b || (std::isnan (a) && std::isnan (b));
}

// The notification a thread is sending for one of the processor's own rewrites: the processor's
// listener hears it as an echo of a change it has already made (table, flags, effect) and passes
// it over.
struct OwnNotification
{
    const void* processor;
    int index;
    float value;
};

// One slot for every processor of the library: made when the library is loaded, and its key given
// back when the library is unloaded (a host deletes its instances before that).
const ThreadSpecificSlot ownNotificationSlotOfLibrary;

juce::AudioParameterFloat* makeContinuous (const char* id, const char* name, float defaultValue, const char* label,
                                           juce::String (*toText) (float, int))
{
    return new juce::AudioParameterFloat (juce::ParameterID { id, parameterVersionHint }, name,
                                          juce::NormalisableRange<float> (0.0f, 1.0f, 0.00001f, 1.0f), defaultValue,
                                          juce::AudioParameterFloatAttributes().withLabel (label).withStringFromValueFunction (toText));
}
} // namespace

//==============================================================================
BrenvikWobbletonAudioProcessor::BrenvikWobbletonAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      ownNotificationSlot_ (&ownNotificationSlotOfLibrary),
      presetExtension_ (Tavlen::Product::presetExtension)
{
    // Creation order is the parameter order of the whole system: the framework's index of each
    // parameter equals its index in the program table and in the effect.
    addParameterWithRecord (onBypass_ = makeSwitch ("BWbt_000000", "onBypass", true));
    addParameterWithRecord (linkOn_ = makeSwitch ("BWbt_000100", "linkOn", false));
    addParameterWithRecord (rateSensitivity_ = makeContinuous ("BWbt_000200", "rateSensitivity", 0.0f, "", scaledValueToText));
    addParameterWithRecord (rateRise_ = makeContinuous ("BWbt_000300", "rateRise", 0.0f, "ms", riseTimeToText));
    addParameterWithRecord (rateInvertOn_ = makeSwitch ("BWbt_000400", "rateInvertOn", false));
    addParameterWithRecord (rateFreq_ = makeContinuous ("BWbt_000500", "rateFreq", 0.76973f, "Hz", rateToText));
    addParameterWithRecord (rateFreqSync_ = new juce::AudioParameterChoice (juce::ParameterID { "BWbt_000501", parameterVersionHint },
                                                                            "rateFreqSync", noteDivisions, 3));
    addParameterWithRecord (depthSensitivity_ = makeContinuous ("BWbt_000600", "depthSensitivity", 0.0f, "", scaledValueToText));
    addParameterWithRecord (depthRise_ = makeContinuous ("BWbt_000700", "depthRise", 0.0f, "ms", riseTimeToText));
    addParameterWithRecord (depthInvertOn_ = makeSwitch ("BWbt_000800", "depthInvertOn", false));
    addParameterWithRecord (depthAmount_ = makeContinuous ("BWbt_000900", "depthAmount", 0.36598f, "", scaledValueToText));
    addParameterWithRecord (level_ = makeContinuous ("BWbt_001000", "level", 0.75291f, "", scaledValueToText));
    addParameterWithRecord (stereo_ = makeSwitch ("BWbt_001100", "stereo", false));
    addParameterWithRecord (syncOn_ = makeSwitch ("BWbt_001200", "syncOn", false));

    initFactoryPrograms();
}

BrenvikWobbletonAudioProcessor::~BrenvikWobbletonAudioProcessor()
{
    lastStateXml_.reset();
}

void BrenvikWobbletonAudioProcessor::addParameterWithRecord (juce::AudioProcessorParameter* parameter)
{
    const auto index = parameterRecords_.size();
    addParameter (parameter);
    parameterRecords_.add (new ParameterRecord (ParameterRecord::fromParameter (index, *parameter)));
    parameter->addListener (this);
}

//==============================================================================
const juce::String BrenvikWobbletonAudioProcessor::getName() const { return "Brenvik Wobbleton"; }
// Nothing to release: the effect keeps its buffers for the processor's life (preparing again
// reallocates only what a new rate or a longer block needs), so a load meets nothing here.
void BrenvikWobbletonAudioProcessor::releaseResources() {}
double BrenvikWobbletonAudioProcessor::getTailLengthSeconds() const { return tailLengthSeconds(); }

// The delay line still holds the last input for as long as the longest delay it applies.
double BrenvikWobbletonAudioProcessor::tailLengthSeconds() { return AutoVibrato::longestDelayMs * 0.001; }
bool BrenvikWobbletonAudioProcessor::acceptsMidi() const { return false; }
bool BrenvikWobbletonAudioProcessor::producesMidi() const { return false; }
bool BrenvikWobbletonAudioProcessor::isMidiEffect() const { return false; }
bool BrenvikWobbletonAudioProcessor::hasEditor() const { return true; }

juce::AudioProcessorEditor* BrenvikWobbletonAudioProcessor::createEditor()
{
    return new BrenvikWobbletonAudioProcessorEditor (*this);
}

bool BrenvikWobbletonAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    if (output == juce::AudioChannelSet::mono())
        return input == juce::AudioChannelSet::mono();
    if (output == juce::AudioChannelSet::stereo())
        return input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo();
    return false;
}

//==============================================================================
void BrenvikWobbletonAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // A host may prepare on one thread while another loads a state or switches programs, which
    // resets the effect: one at a time.
    const juce::ScopedLock effectLock (effectLock_);

    // A rate or block size no host means (0, negative, not finite, absurd) would size the delay
    // lines wrongly: the effect then stays unprepared, passing the input through, until a sane
    // preparation.
    constexpr double lowestSampleRate = 8000.0;
    constexpr double highestSampleRate = 768000.0;
    if (! (sampleRate >= lowestSampleRate && sampleRate <= highestSampleRate) || maximumExpectedSamplesPerBlock < 1)
    {
        isPrepared_ = false;
        return;
    }

    blockSize_ = maximumExpectedSamplesPerBlock;

    const bool grown = maximumExpectedSamplesPerBlock > maxBlockSize_;
    if (grown)
        maxBlockSize_ = maximumExpectedSamplesPerBlock;

    // The effect's stereo switch asks whether the input is mono.
    autoVibrato_.setNumInputChannels (getTotalNumInputChannels());
    autoVibrato_.setNumOutputChannels (getTotalNumOutputChannels());
    autoVibrato_.setSampleRate ((float) sampleRate);
    autoVibrato_.prepare (blockSize_, grown);
    syncAllParamsToDsp();
    isPrepared_ = true;
}

void BrenvikWobbletonAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numIns = getTotalNumInputChannels();
    const auto numOuts = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    const auto numSamples = buffer.getNumSamples();

    if (! buffer.hasBeenCleared())
        for (auto channel = numIns; channel < numOuts; ++channel)
            buffer.clear (channel, 0, numSamples);

    if (! isPrepared_ || numOuts <= 0)
        return;

    if (isSuspended())
    {
        for (auto channel = 0; channel < numOuts; ++channel)
            buffer.clear (channel, 0, numSamples);
        return;
    }

    applyParameterChangesToEffect();

    auto* left = buffer.getWritePointer (0);
    float* right = nullptr;

    if (numOuts > 1)
    {
        right = buffer.getWritePointer (1);
        if (numIns <= 1)
            juce::FloatVectorOperations::copy (right, left, numSamples);
    }

    readHostTempo();

    if (right != nullptr)
        autoVibrato_.processStereo (left, right, numSamples);
    else
        autoVibrato_.processMono (left, numSamples);
}

void BrenvikWobbletonAudioProcessor::readHostTempo()
{
    auto* playHead = getPlayHead();
    if (playHead == nullptr)
        return;

    // The framework's older position query fills the whole structure, with the framework's
    // defaults (120 bpm, 4/4) for anything the host does not report.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    playHead->getCurrentPosition (positionInfo_);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    // A tempo that is not finite and above 0 is no tempo, as if there were no play head; a
    // finite one is held to the range hosts offer, before it is narrowed to a float.
    constexpr double maxHostBpm = 999.0;
    const auto reported = positionInfo_.bpm;
    if (! (reported > 0.0) || ! std::isfinite (reported))
        return;
    const auto bpm = (float) juce::jmin (reported, maxHostBpm);

    if (bpm != hostBpm_)
    {
        hostBpm_ = bpm;
        autoVibrato_.setBpm (bpm);
    }
}

void BrenvikWobbletonAudioProcessor::applyParameterChangesToEffect()
{
    auto changed = parametersForEffect_.exchange (0, std::memory_order_acquire);
    if (changed == 0)
        return;

    const auto& parameters = getParameters();
    const bool synced = parametersSynced_.load (std::memory_order_relaxed);

    for (int i = 0; changed != 0; ++i, changed >>= 1)
    {
        if ((changed & 1u) == 0)
            continue;

        // The effect gets the value as the parameter holds it (snapped, or index / 18), the
        // program table the value as it was sent.
        autoVibrato_.setParameter (i, parameters[i]->getValue());
        if (synced)
            autoVibrato_.parameterChanged (i);
    }
}

void BrenvikWobbletonAudioProcessor::syncAllParamsToDsp()
{
    // Every value is read below: what was waiting for the next block is taken along.
    parametersForEffect_.store (0, std::memory_order_relaxed);
    autoVibrato_.reset();
    autoVibrato_.setBpm (hostBpm_);

    const auto& parameters = getParameters();
    for (int i = 0; i < numParameters; ++i)
        autoVibrato_.setParameter (i, parameters[i]->getValue());

    autoVibrato_.initialise();
    parametersSynced_ = true;
}

void BrenvikWobbletonAudioProcessor::resyncIfPrepared()
{
    const juce::ScopedLock effectLock (effectLock_);
    if (isPrepared_)
        syncAllParamsToDsp();
}

//==============================================================================
void BrenvikWobbletonAudioProcessor::parameterValueChanged (int parameterIndex, float newValue)
{
    if (parameterIndex < 0 || parameterIndex >= parameterRecords_.size())
        return;

    // The host hearing of a rewrite this processor has already made.
    if (isOwnNotification (parameterIndex, newValue))
        return;

    takeParameterChange (parameterIndex, newValue);
}

void BrenvikWobbletonAudioProcessor::takeParameterChange (int parameterIndex, float newValue)
{
    // Any thread, no lock: into the program and set that play, unless another thread is
    // rewriting the table, which then brings this parameter up to date itself.
    if (tableGate_.tryEnter (parameterIndex))
    {
        settleEntry (parameterIndex, newValue, heldFormOf (parameterIndex, newValue));
        tableGate_.leave();
    }

    parametersChanged_ = true;

    // The effect hears of it at the start of the next block, on the thread that processes.
    parametersForEffect_.fetch_or (std::uint32_t { 1 } << parameterIndex, std::memory_order_release);

    presetStateChanged_ = true;
}

// The framework stores a parameter's value before it calls the listeners, so the calls of two
// threads may arrive in the other order than their values: the older value would be stored last.
// Reading the parameter after the store tells. The table keeps the value as sent while the
// parameter still holds it, and what the parameter holds otherwise (its own writer's call,
// arriving later, stores the value as sent again).
void BrenvikWobbletonAudioProcessor::settleEntry (int index, float value, float heldForm)
{
    auto& program = programs_[currentProgram_];
    auto& entry = program.values[program.activeChannel][index];
    const auto* parameter = getParameters()[index];

    for (;;)
    {
        // Ordered with the parameter's own store: a write whose value this reading misses comes
        // after this store, and its listener call stores after it too.
        entry.storeInTotalOrder (value);
        const auto held = parameter->getValue();
        if (sameValue (held, heldForm))
            return;
        value = heldForm = held;
    }
}

float BrenvikWobbletonAudioProcessor::heldFormOf (int index, float value) const
{
    // A switch holds the value as sent; the others snap it to their steps (index / 18 for the
    // note division).
    if (parameterRecords_.getUnchecked (index)->maxValue == 0)
        return value;

    const auto* ranged = static_cast<const juce::RangedAudioParameter*> (getParameters()[index]);
    return ranged->convertTo0to1 (ranged->convertFrom0to1 (value));
}

void BrenvikWobbletonAudioProcessor::rewriteParameter (int index, float value)
{
    if (index < 0 || index >= numParameters)
        return;

    getParameters()[index]->setValue (value);
    takeParameterChange (index, value);
    hostNotificationsDue_.push_back ({ index, value });
}

void BrenvikWobbletonAudioProcessor::sendHostNotifications (const std::vector<HostNotification>& notifications) const
{
    jassert (notifications.empty() || ! stateLock_.isHeldByCurrentThread());

    const auto& parameters = getParameters();
    for (const auto& notification : notifications)
    {
        // Set again by another thread since: that write's own notification tells the host.
        auto* parameter = parameters[notification.index];
        if (! sameValue (parameter->getValue(), heldFormOf (notification.index, notification.value)))
            continue;

        OwnNotification own { this, notification.index, notification.value };
        auto* const outer = ownNotificationSlot_->get();   // a host may load in its callback
        ownNotificationSlot_->set (&own);
        parameter->sendValueChangedMessageToListeners (notification.value);
        ownNotificationSlot_->set (outer);
    }
}

bool BrenvikWobbletonAudioProcessor::isOwnNotification (int index, float value) const
{
    const auto* own = static_cast<const OwnNotification*> (ownNotificationSlot_->get());
    return own != nullptr && own->processor == this && own->index == index && sameValue (own->value, value);
}

BrenvikWobbletonAudioProcessor::ScopedStateLock::ScopedStateLock (const BrenvikWobbletonAudioProcessor& processor)
    : processor_ (processor)
{
    processor_.stateLock_.enter();
}

BrenvikWobbletonAudioProcessor::ScopedStateLock::~ScopedStateLock()
{
    std::vector<HostNotification> due;
    if (processor_.stateLock_.isOutermostHold())
        due.swap (processor_.hostNotificationsDue_);
    processor_.stateLock_.exit();

    // Outside the lock: a host may take a lock of its own in there, which its thread saving the
    // state may hold while it waits for ours.
    processor_.sendHostNotifications (due);
}

BrenvikWobbletonAudioProcessor::ScopedTableRewrite::ScopedTableRewrite (BrenvikWobbletonAudioProcessor& processor)
    : processor_ (processor), lock_ (processor)
{
    processor_.tableGate_.close();
    ++processor_.tableVersion_;
}

BrenvikWobbletonAudioProcessor::ScopedTableRewrite::~ScopedTableRewrite()
{
    // A parameter another thread changed meanwhile holds its new value; the set that plays now
    // takes it, as the write would have had it land there.
    auto keptOut = processor_.tableGate_.open();
    if (keptOut == 0)
        return;

    const auto& parameters = processor_.getParameters();
    for (int i = 0; keptOut != 0; ++i, keptOut >>= 1)
    {
        // The gate is open again: a write may land meanwhile, which settling sees.
        if ((keptOut & 1u) != 0)
        {
            const auto held = parameters[i]->getValue();
            processor_.settleEntry (i, held, held);
        }
    }
}

void BrenvikWobbletonAudioProcessor::parameterGestureChanged (int, bool) {}

void BrenvikWobbletonAudioProcessor::setParameterNotifyingHost (int index, float value)
{
    if (index < 0 || index >= numParameters)
        return;

    getParameters()[index]->setValueNotifyingHost (value);
}

float BrenvikWobbletonAudioProcessor::getProgramValue (int index) const
{
    if (index < 0 || index >= numParameters)
        return 0.0f;

    const auto& program = programs_[currentProgram_];
    return program.values[program.activeChannel][index];
}

juce::String BrenvikWobbletonAudioProcessor::getPresetPath (int set) const
{
    const ScopedStateLock lock (*this);
    if (set < 0 || set >= ProgramSlot::numChannels)
        return {};
    return programs_[currentProgram_].presetPath[set];
}

juce::String BrenvikWobbletonAudioProcessor::getActivePresetPath() const
{
    const ScopedStateLock lock (*this);
    const auto& program = programs_[currentProgram_];
    return program.presetPath[program.activeChannel];
}

void BrenvikWobbletonAudioProcessor::setActivePresetPath (const juce::String& presetPath)
{
    const ScopedStateLock lock (*this);
    auto& program = programs_[currentProgram_];
    program.presetPath[program.activeChannel] = presetPath;
}

void BrenvikWobbletonAudioProcessor::selectActiveSet (int set)
{
    if (set < 0 || set >= ProgramSlot::numChannels)
        return;

    const ScopedTableRewrite tableRewrite (*this);
    programs_[currentProgram_].activeChannel = set;

    runBulkRewrite ([this]
    {
        for (int i = 0; i < numParameters; ++i)
            rewriteParameter (i, getProgramValue (i));
    });
}

void BrenvikWobbletonAudioProcessor::copyActiveSetToOtherSet()
{
    const ScopedTableRewrite tableRewrite (*this);
    const int from = programs_[currentProgram_].activeChannel;
    copyChannelValues (from, 1 - from);
}

// The effect is told at the start of the next block, like every change.
void BrenvikWobbletonAudioProcessor::notifyParameterChanged (int index)
{
    if (index >= 0 && index < numParameters)
        parametersForEffect_.fetch_or (std::uint32_t { 1 } << index, std::memory_order_release);
}

float BrenvikWobbletonAudioProcessor::getDefaultNormalisedValue (int index) const
{
    if (auto* record = parameterRecords_[index])
        return record->normalisedDefault();
    return 0.0f;
}

juce::String BrenvikWobbletonAudioProcessor::getParameterNameAt (int index) const
{
    if (auto* record = parameterRecords_[index])
        return record->name;
    return {};
}

//==============================================================================
juce::String BrenvikWobbletonAudioProcessor::scaledValueToText (float x, int maximumLength)
{
    return limitLength (juce::String (x * 10.0f, 2), maximumLength);
}

juce::String BrenvikWobbletonAudioProcessor::riseTimeToText (float x, int maximumLength)
{
    return limitLength (juce::String (controlCurve (x) * 4000.0f, 1), maximumLength);
}

juce::String BrenvikWobbletonAudioProcessor::rateToText (float x, int maximumLength)
{
    return limitLength (juce::String ((double) controlCurve (x) * 20.0, 2), maximumLength);
}

//==============================================================================
// Hosts are shown no programs: the framework's VST3 client would otherwise publish a program list
// and a "Program" parameter, and its LV2 client one preset per program, through which a host could
// switch the table behind the editor's back. The 12 programs stay the editor's and the state's own.
int BrenvikWobbletonAudioProcessor::getNumPrograms() { return 0; }
int BrenvikWobbletonAudioProcessor::getCurrentProgram() { return currentProgram_; }
void BrenvikWobbletonAudioProcessor::changeProgramName (int, const juce::String&) {}

void BrenvikWobbletonAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms)
        return;

    const ScopedTableRewrite tableRewrite (*this);
    currentProgram_ = index;

    runBulkRewrite ([this] { setParametersFromActiveSet (true); });

    parametersChanged_ = true;
    programChanged_ = true;
    presetStateChanged_ = true;
}

const juce::String BrenvikWobbletonAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numPrograms)
        return {};

    const ScopedStateLock lock (*this);
    const auto& program = programs_[index];
    return Tavlen::Product::productPresetFolder (false)
        .getChildFile (program.presetPath[program.activeChannel])
        .getFileNameWithoutExtension();
}

void BrenvikWobbletonAudioProcessor::copyChannelValues (int from, int to)
{
    if (from < 0 || from >= ProgramSlot::numChannels || to < 0 || to >= ProgramSlot::numChannels)
        return;

    const ScopedTableRewrite tableRewrite (*this);
    auto& program = programs_[currentProgram_];
    std::copy (std::begin (program.values[from]), std::end (program.values[from]), std::begin (program.values[to]));
}

void BrenvikWobbletonAudioProcessor::loadDefaultPreset (const juce::String& name)
{
    {
        const ScopedTableRewrite tableRewrite (*this);
        loadDefaultPresetIntoTable (name);
    }

    // The host is told once the state lock is released.
    updateHostDisplay (ChangeDetails().withParameterInfoChanged (true));
}

void BrenvikWobbletonAudioProcessor::loadDefaultPresetIntoTable (const juce::String& name)
{
    currentProgram_ = 0;

    const auto presetPath = name + "." + presetExtension_;
    const auto file = Tavlen::Product::productPresetFolder (false).getChildFile (presetPath);
    if (! file.existsAsFile())
    {
        initFactoryPrograms();
    }
    else
    {
        // A file that is not a preset of this format leaves set A of every program as it was.
        if (const auto document = StateDocumentReader::readFile (file).document)
            StateXmlReader (*this).applyPresetToEverySetA (*document, presetPath);

        for (auto& program : programs_)
        {
            program.presetPath[1] = "Init." + presetExtension_;
            for (int i = 0; i < numParameters; ++i)
                program.values[1][i] = parameterRecords_[i]->normalisedDefault();
        }
    }

    // Either way the parameters follow quietly, as the factory values do; an effect already
    // playing is brought to them as well (the factory values are set without the listener, so
    // without this it would keep playing the old ones), and the editor and host are told.
    runBulkRewrite ([this] { setParametersFromActiveSet (false); });

    parametersChanged_ = true;
    programChanged_ = true;
    presetStateChanged_ = true;
}

void BrenvikWobbletonAudioProcessor::setParametersFromActiveSet (bool notifyHost)
{
    const auto& program = programs_[currentProgram_];
    const auto& parameters = getParameters();
    for (int i = 0; i < numParameters; ++i)
    {
        const auto value = program.values[program.activeChannel][i];
        if (notifyHost)
            rewriteParameter (i, value);
        else
            parameters[i]->setValue (value);
    }
}

void BrenvikWobbletonAudioProcessor::initFactoryPrograms()
{
    currentProgram_ = 0;

    for (auto& program : programs_)
    {
        program.activeChannel = 0;
        for (int channel = 0; channel < ProgramSlot::numChannels; ++channel)
        {
            program.presetPath[channel] = "Old Timer." + presetExtension_;
            for (int i = 0; i < numParameters; ++i)
                program.values[channel][i] = parameterRecords_[i]->normalisedDefault();
        }
    }

    // Quietly: neither the host nor the listeners hear of the factory values.
    const auto& parameters = getParameters();
    for (int i = 0; i < numParameters; ++i)
        parameters[i]->setValue (programs_[0].values[0][i]);
}

//==============================================================================
// State documents: written by StateXmlWriter, parsed by StateDocumentReader, read back by
// StateXmlReader.

std::unique_ptr<juce::XmlElement> BrenvikWobbletonAudioProcessor::parseDocumentText (const void* bytes, int numBytes)
{
    if (bytes == nullptr || numBytes <= 0)
        return {};
    return StateDocumentReader::readBytes (bytes, (size_t) numBytes).document;
}

juce::String BrenvikWobbletonAudioProcessor::productIdentifier()
{
    return JUCE_STRINGIFY (JucePlugin_AAXIdentifier);
}

juce::XmlElement BrenvikWobbletonAudioProcessor::buildStateXml (bool presetOnly) const
{
    const ScopedStateLock lock (*this);
    const StateXmlWriter writer (*this);
    return presetOnly ? writer.buildPreset() : writer.buildHostState();
}

juce::XmlElement BrenvikWobbletonAudioProcessor::buildCurrentProgramXml() const
{
    const ScopedStateLock lock (*this);
    return StateXmlWriter (*this).buildCurrentProgram();
}

int BrenvikWobbletonAudioProcessor::applyStateXml (const juce::XmlElement* xml, bool presetOnly)
{
    const ScopedTableRewrite tableRewrite (*this);
    StateXmlReader reader (*this);
    return presetOnly ? reader.applyPreset (xml) : reader.applyHostState (xml);
}

int BrenvikWobbletonAudioProcessor::loadPreset (const juce::XmlElement* xml, const juce::String& presetPath)
{
    const ScopedTableRewrite tableRewrite (*this);
    const auto answer = applyStateXml (xml, true);
    if (StateXmlReader::isLoadedPreset (answer))
        setActivePresetPath (presetPath);
    return answer;
}

BrenvikWobbletonAudioProcessor::PresetSnapshot BrenvikWobbletonAudioProcessor::takePresetSnapshot() const
{
    const ScopedStateLock lock (*this);
    return { buildStateXml (true), tableVersion_ };
}

bool BrenvikWobbletonAudioProcessor::setPresetPathOfSnapshot (const PresetSnapshot& snapshot, const juce::String& presetPath)
{
    const ScopedStateLock lock (*this);
    if (snapshot.tableVersion != tableVersion_)
        return false;

    setActivePresetPath (presetPath);
    return true;
}

bool BrenvikWobbletonAudioProcessor::applyPresetXmlToCurrentProgram (const juce::XmlElement* xml)
{
    const ScopedTableRewrite tableRewrite (*this);
    return StateXmlReader (*this).applyProgramChunk (xml);
}

bool BrenvikWobbletonAudioProcessor::isPresetModified (const juce::XmlElement* xml) const
{
    const ScopedStateLock lock (*this);
    return StateXmlReader::isPresetModified (*this, xml);
}

void BrenvikWobbletonAudioProcessor::findParameterValue (const juce::XmlElement* node, int& maxValue, float& value) const
{
    const ScopedStateLock lock (*this);
    StateXmlReader::findParameterValue (*this, node, maxValue, value);
}

void BrenvikWobbletonAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (buildStateXml (false), destData);
}

void BrenvikWobbletonAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (buildCurrentProgramXml(), destData);
}

void BrenvikWobbletonAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // One whole load: a save on another thread gives the state before it or the one after.
    const ScopedTableRewrite tableRewrite (*this);
    lastStateXml_ = StateDocumentReader::readChunk (data, sizeInBytes).document;

    if (lastStateXml_ != nullptr)
        applyStateXml (lastStateXml_.get(), false);
}

void BrenvikWobbletonAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    const ScopedTableRewrite tableRewrite (*this);
    lastStateXml_ = StateDocumentReader::readChunk (data, sizeInBytes).document;
    applyPresetXmlToCurrentProgram (lastStateXml_.get());
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BrenvikWobbletonAudioProcessor();
}
