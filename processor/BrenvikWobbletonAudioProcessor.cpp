#include "processor/BrenvikWobbletonAudioProcessor.h"

#include "common/TavlenCommon.h"
#include "common/TavlenProduct.h"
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
void BrenvikWobbletonAudioProcessor::releaseResources() {}
double BrenvikWobbletonAudioProcessor::getTailLengthSeconds() const { return 0.0; }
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
    blockSize_ = maximumExpectedSamplesPerBlock;

    const bool grown = maximumExpectedSamplesPerBlock > maxBlockSize_;
    if (grown)
        maxBlockSize_ = maximumExpectedSamplesPerBlock;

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

void BrenvikWobbletonAudioProcessor::syncAllParamsToDsp()
{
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
    if (isPrepared_)
        syncAllParamsToDsp();
}

//==============================================================================
void BrenvikWobbletonAudioProcessor::parameterValueChanged (int parameterIndex, float newValue)
{
    if (parameterIndex < 0 || parameterIndex >= parameterRecords_.size())
        return;

    auto& program = programs_[currentProgram_];
    program.values[program.activeChannel][parameterIndex] = newValue;
    parametersChanged_ = true;

    // The effect gets the value as the parameter holds it (snapped, or index / 18), the
    // program table the value as it was sent.
    autoVibrato_.setParameter (parameterIndex, getParameters()[parameterIndex]->getValue());

    if (parametersSynced_)
        autoVibrato_.parameterChanged (parameterIndex);

    presetStateChanged_ = true;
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

void BrenvikWobbletonAudioProcessor::notifyParameterChanged (int index)
{
    if (parametersSynced_ && index >= 0 && index < numParameters)
        autoVibrato_.parameterChanged (index);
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
int BrenvikWobbletonAudioProcessor::getNumPrograms() { return numPrograms; }
int BrenvikWobbletonAudioProcessor::getCurrentProgram() { return currentProgram_; }
void BrenvikWobbletonAudioProcessor::changeProgramName (int, const juce::String&) {}

void BrenvikWobbletonAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms)
        return;

    currentProgram_ = index;

    runBulkRewrite ([this]
    {
        const auto& program = programs_[currentProgram_];
        const auto& parameters = getParameters();
        for (int i = 0; i < numParameters; ++i)
            parameters[i]->setValueNotifyingHost (program.values[program.activeChannel][i]);
    });

    parametersChanged_ = true;
    programChanged_ = true;
    presetStateChanged_ = true;
}

const juce::String BrenvikWobbletonAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numPrograms)
        return {};

    const auto& program = programs_[index];
    return Tavlen::Product::productPresetFolder (false)
        .getChildFile (program.presetPath[program.activeChannel])
        .getFileNameWithoutExtension();
}

void BrenvikWobbletonAudioProcessor::copyChannelValues (int from, int to)
{
    if (from < 0 || from >= ProgramSlot::numChannels || to < 0 || to >= ProgramSlot::numChannels)
        return;

    auto& program = programs_[currentProgram_];
    std::copy (std::begin (program.values[from]), std::end (program.values[from]), std::begin (program.values[to]));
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
// State documents.

namespace StateXml
{
const juce::String root { "tavlenPatch" };
const juce::String deviceName { "DeviceName" };
const juce::String properties { "Properties" };
const juce::String preset { "Preset" };
const juce::String channel { "Channel" };
const juce::String value { "Value" };
const juce::String formatVersion { "1.0" };
const juce::String displayName { "Brenvik Wobbleton" };

// A number as juce::String::getDoubleValue reads it, without its signed overflow: the framework
// sums an exponent's digits in an int, which overflows from ten significant digits on. Beyond
// four they change nothing (1e9999 is already infinite, 1e-9999 zero), so a longer exponent is
// read as 9999.
double readNumber (const juce::String& text)
{
    auto t = text.getCharPointer().findEndOfWhitespace();
    if (*t == '-' || *t == '+')
        ++t;
    for (bool point = false; t.isDigit() || (*t == '.' && ! point); ++t)
        point = point || *t == '.';

    if (*t == 'e' || *t == 'E')
    {
        if (*++t == '-' || *t == '+')
            ++t;
        while (*t == '0')
            ++t;

        auto end = t;
        int digits = 0;
        for (; end.isDigit(); ++end)
            ++digits;

        if (digits > 4)
            return (juce::String (text.getCharPointer(), t) + "9999" + juce::String (end)).getDoubleValue();
    }

    return text.getDoubleValue();
}

// Numbers from outside that index the program table: anything outside its range counts as 0.
int indexOrZero (const juce::String& text, int size)
{
    const auto index = text.getIntValue();
    return index >= 0 && index < size ? index : 0;
}

// A chunk in the framework's binary XML envelope (AudioProcessor::copyXmlToBinary: a magic
// number, the text's length, the text), unpacked as AudioProcessor::getXmlFromBinary does; the
// text then goes through parseDocumentText instead of straight to the framework's parser.
std::unique_ptr<juce::XmlElement> decodeChunk (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    const auto textLength = juce::jmin (sizeInBytes - 8, (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    return BrenvikWobbletonAudioProcessor::parseDocumentText (juce::addBytesToPointer (data, 8), textLength);
}

// The integer nearest to x, halfway cases to the even neighbour; 0 for what has no nearest integer.
int nearestInteger (float x)
{
    const auto rounded = std::nearbyint (x);
    if (! std::isfinite (rounded) || std::abs (rounded) > 2.0e9f)
        return 0;
    return (int) rounded;
}
} // namespace StateXml

std::unique_ptr<juce::XmlElement> BrenvikWobbletonAudioProcessor::parseDocumentText (const void* utf8, int numBytes)
{
    // The framework's XML parser reads its text as ending at the first zero byte, but it can step
    // past that zero: by up to three bytes after a UTF-8 lead byte cut off at the end, by one after
    // an "&#x" entity cut off there, and arbitrarily far where indexOf and operator+= count
    // invalid UTF-8 differently. So the text is cut at its first zero, refused unless it is valid
    // UTF-8, and handed over followed by a run of zero bytes for the steps past its end to land on.
    // The parser also loops forever on a processing instruction followed by text inside an
    // element ("<a><?x?>b</a>"): one anywhere but in front of the root element is refused.
    constexpr int guardBytes = 8;

    if (utf8 == nullptr || numBytes <= 0)
        return {};

    const auto* text = static_cast<const char*> (utf8);
    const auto textLength = (int) (std::find (text, text + numBytes, '\0') - text);
    if (textLength == 0 || ! juce::CharPointer_UTF8::isValidString (text, textLength))
        return {};

    juce::MemoryBlock guarded (text, (size_t) textLength);
    guarded.setSize ((size_t) (textLength + guardBytes), true);
    const auto* start = static_cast<const char*> (guarded.getData());

    const juce::CharPointer_ASCII instructionStart ("<?"), instructionEnd ("?>");
    auto body = juce::CharPointer_UTF8 (start).findEndOfWhitespace();
    while (body.compareUpTo (instructionStart, 2) == 0) // the XML declaration and its like
    {
        const auto end = body.indexOf (instructionEnd);
        if (end < 0)
            break;
        body = (body + end + 2).findEndOfWhitespace();
    }

    if (body.indexOf (instructionStart) >= 0)
        return {};

    return juce::parseXML (juce::String::fromUTF8 (start, (int) guarded.getSize()));
}

juce::String BrenvikWobbletonAudioProcessor::productIdentifier()
{
    return JUCE_STRINGIFY (JucePlugin_AAXIdentifier);
}

const ParameterRecord* BrenvikWobbletonAudioProcessor::findRecord (const juce::XmlElement& valueNode) const
{
    const auto& name = valueNode.getAttributeValue (0);
    for (auto* record : parameterRecords_)
        if (record->name == name)
            return record;
    return nullptr;
}

namespace
{
// A Value element's text as a normalised value for its record.
float textToValue (const juce::XmlElement& valueNode, const ParameterRecord& record)
{
    if (record.maxValue == 0)
        return valueNode.getAllSubText().trim() == "true" ? 1.0f : 0.0f;

    // "nan" is read by the framework as a NaN; like any other text that is not a number it reads
    // as 0 here, so that no NaN reaches the parameters and the effect.
    const auto number = (float) StateXml::readNumber (valueNode.getAllSubText());
    if (std::isnan (number))
        return 0.0f;

    if (record.isDiscrete)
        return number / ((float) record.maxValue + 0.000001f);
    return number / (float) record.maxValue;
}
} // namespace

void BrenvikWobbletonAudioProcessor::writeValueNode (juce::XmlElement& parent, const ParameterRecord& record, float value) const
{
    auto* node = parent.createNewChildElement (StateXml::value);
    node->setAttribute ("property", record.name);
    node->setAttribute ("type", record.maxValue == 0 ? "boolean" : "number");

    juce::String text;
    if (record.maxValue == 0)
        text = value > 0.0f ? "true" : "false";
    else if (record.isDiscrete)
        text = juce::String (StateXml::nearestInteger ((float) record.maxValue * value));
    else
        text = juce::String (value, 5);

    node->addTextElement (text);
}

void BrenvikWobbletonAudioProcessor::writeValueNodes (juce::XmlElement& parent, int program, int set) const
{
    for (auto* record : parameterRecords_)
        writeValueNode (parent, *record, programs_[program].values[set][record->index]);
}

juce::XmlElement BrenvikWobbletonAudioProcessor::buildStateXml (bool presetOnly) const
{
    juce::XmlElement xml (StateXml::root);
    xml.setAttribute ("version", StateXml::formatVersion);
    xml.createNewChildElement (StateXml::deviceName)->addTextElement (StateXml::displayName);

    auto* properties = xml.createNewChildElement (StateXml::properties);
    properties->setAttribute ("deviceProductID", productIdentifier());
    properties->setAttribute ("deviceVersion", Tavlen::Product::version);
    properties->setAttribute ("presetVersion", StateXml::formatVersion);

    if (presetOnly)
    {
        writeValueNodes (*properties, currentProgram_, programs_[currentProgram_].activeChannel);
        return xml;
    }

    properties->setAttribute ("activePreset", currentProgram_);

    for (int p = 0; p < numPrograms; ++p)
    {
        auto* preset = properties->createNewChildElement (StateXml::preset);
        preset->setAttribute ("preset", p);
        preset->setAttribute ("activeChannel", programs_[p].activeChannel);

        for (int set = 0; set < ProgramSlot::numChannels; ++set)
        {
            auto* channel = preset->createNewChildElement (StateXml::channel);
            channel->setAttribute ("channel", set);
            channel->setAttribute ("presetPath", programs_[p].presetPath[set]);
            writeValueNodes (*channel, p, set);
        }
    }

    auto* view = xml.createNewChildElement (Tavlen::Sections::MISCELLANEOUS);
    view->setAttribute (Tavlen::IDs::id, Tavlen::Sections::VIEW);
    view->setAttribute (Tavlen::IDs::value, settingsVisible_ ? 1 : 0);

    auto* scale = xml.createNewChildElement (Tavlen::Sections::MISCELLANEOUS);
    scale->setAttribute (Tavlen::IDs::id, Tavlen::Sections::SCALE);
    scale->setAttribute (Tavlen::IDs::value, (double) guiScale_);

    return xml;
}

juce::XmlElement BrenvikWobbletonAudioProcessor::buildCurrentProgramXml() const
{
    juce::XmlElement xml (StateXml::root);
    xml.setAttribute ("version", StateXml::formatVersion);
    xml.createNewChildElement (StateXml::deviceName)->addTextElement (StateXml::displayName);

    const auto& program = programs_[currentProgram_];
    auto* properties = xml.createNewChildElement (StateXml::properties);
    properties->setAttribute ("deviceProductID", productIdentifier());
    properties->setAttribute ("deviceVersion", Tavlen::Product::version);
    properties->setAttribute ("presetVersion", StateXml::formatVersion);
    properties->setAttribute ("activeChannel", program.activeChannel);

    for (int set = 0; set < ProgramSlot::numChannels; ++set)
    {
        auto* channel = properties->createNewChildElement (StateXml::channel);
        channel->setAttribute ("channel", set);
        channel->setAttribute ("presetPath", program.presetPath[set]);
        writeValueNodes (*channel, currentProgram_, set);
    }

    return xml;
}

void BrenvikWobbletonAudioProcessor::applyValueNodes (const juce::XmlElement* first, int program, int set)
{
    for (auto* node = first; node != nullptr; node = node->getNextElement())
        if (auto* record = findRecord (*node))
            programs_[program].values[set][record->index] = textToValue (*node, *record);
}

void BrenvikWobbletonAudioProcessor::applyValueNodesToParameters (const juce::XmlElement* first)
{
    const auto& parameters = getParameters();
    for (auto* node = first; node != nullptr; node = node->getNextElement())
        if (auto* record = findRecord (*node))
            parameters[record->index]->setValueNotifyingHost (textToValue (*node, *record));
}

int BrenvikWobbletonAudioProcessor::applyStateXml (const juce::XmlElement* xml, bool presetOnly)
{
    if (xml == nullptr)
        return 0;

    if (presetOnly)
    {
        auto* properties = xml->hasTagName (StateXml::root) ? xml->getChildByName (StateXml::properties) : nullptr;
        if (properties == nullptr)
            return 0;
        if (properties->getAttributeValue (0) != productIdentifier())
            return 2;

        runBulkRewrite ([this, properties] { applyValueNodesToParameters (properties->getFirstChildElement()); });

        return StateXml::readNumber (properties->getAttributeValue (2)) > 1.0 ? 4 : 1;
    }

    if (! xml->hasTagName (StateXml::root))
        return 5;

    int currentProgram = 0;
    int currentSet = 0;

    for (auto* properties : xml->getChildIterator())
    {
        if (! properties->hasTagName (StateXml::properties))
            continue;

        const auto activePreset = properties->getAttributeValue (3).getIntValue();
        int p = 0;

        // Only as many programs and sets as the table holds; surplus elements are skipped.
        for (auto* preset = properties->getFirstChildElement(); preset != nullptr && p < numPrograms; preset = preset->getNextElement(), ++p)
        {
            const auto activeChannel = preset->getAttributeValue (1).getIntValue();
            programs_[p].activeChannel = StateXml::indexOrZero (preset->getAttributeValue (1), ProgramSlot::numChannels);

            int set = 0;
            for (auto* channel = preset->getFirstChildElement(); channel != nullptr && set < ProgramSlot::numChannels; channel = channel->getNextElement(), ++set)
            {
                programs_[p].presetPath[set] = channel->getAttributeValue (1);

                if (activePreset == p && activeChannel == set)
                {
                    currentProgram = p;
                    currentSet = set;
                }

                applyValueNodes (channel->getFirstChildElement(), p, set);
            }
        }
    }

    if (auto* view = xml->getChildByAttribute (Tavlen::IDs::id, Tavlen::Sections::VIEW))
        settingsVisible_ = view->getBoolAttribute (Tavlen::IDs::value);

    if (auto* scale = xml->getChildByAttribute (Tavlen::IDs::id, Tavlen::Sections::SCALE))
        guiScale_ = (float) StateXml::readNumber (scale->getStringAttribute (Tavlen::IDs::value));

    currentProgram_ = currentProgram;
    programs_[currentProgram_].activeChannel = currentSet;

    setCurrentProgram (currentProgram_);
    return 5;
}

void BrenvikWobbletonAudioProcessor::applyProgramChunk (const juce::XmlElement& xml)
{
    auto& program = programs_[currentProgram_];
    int set = 0;

    for (auto* properties : xml.getChildIterator())
    {
        if (! properties->hasTagName (StateXml::properties))
            continue;

        program.activeChannel = StateXml::indexOrZero (properties->getAttributeValue (3), ProgramSlot::numChannels);

        for (auto* channel = properties->getFirstChildElement(); channel != nullptr && set < ProgramSlot::numChannels; channel = channel->getNextElement(), ++set)
        {
            program.presetPath[set] = channel->getAttributeValue (1);
            applyValueNodes (channel->getFirstChildElement(), currentProgram_, set);
        }
    }

    setCurrentProgram (currentProgram_);
}

bool BrenvikWobbletonAudioProcessor::applyPresetXmlToCurrentProgram (const juce::XmlElement* xml)
{
    if (xml == nullptr || ! xml->hasTagName (StateXml::root))
        return false;

    applyProgramChunk (*xml);
    return true;
}

bool BrenvikWobbletonAudioProcessor::isPresetModified (const juce::XmlElement* xml) const
{
    if (xml == nullptr || ! xml->hasTagName (StateXml::root))
        return false;

    const auto& program = programs_[currentProgram_];
    const auto* values = program.values[program.activeChannel];

    for (auto* properties : xml->getChildIterator())
    {
        if (! properties->hasTagName (StateXml::properties))
            continue;

        for (auto* node : properties->getChildIterator())
        {
            const auto* record = findRecord (*node);
            if (record == nullptr)
                continue;

            auto current = values[record->index];
            if (record->maxValue == 0 && current > 0.0f)
                current = 1.0f;

            if (std::abs (current - textToValue (*node, *record)) >= 0.00001f)
                return true;
        }
    }

    return false;
}

void BrenvikWobbletonAudioProcessor::findParameterValue (const juce::XmlElement* node, int& maxValue, float& value) const
{
    if (node == nullptr)
        return;

    if (auto* record = findRecord (*node))
    {
        const auto& program = programs_[currentProgram_];
        maxValue = record->maxValue;
        value = program.values[program.activeChannel][record->index];
    }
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
    lastStateXml_ = StateXml::decodeChunk (data, sizeInBytes);

    if (lastStateXml_ != nullptr)
        applyStateXml (lastStateXml_.get(), false);
}

void BrenvikWobbletonAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    lastStateXml_ = StateXml::decodeChunk (data, sizeInBytes);

    if (lastStateXml_ != nullptr && lastStateXml_->hasTagName (StateXml::root))
        applyProgramChunk (*lastStateXml_);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BrenvikWobbletonAudioProcessor();
}
