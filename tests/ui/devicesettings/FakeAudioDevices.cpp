/*
 * Simulates audio devices in memory so a device manager can be driven without hardware. A
 * FakeDeviceType holds device descriptions, lists their names per direction and creates
 * FakeDevices that point at one description for output and one for input. Each device records what
 * it was asked to do (opens, closes, requested channels, control panels shown) in its owning
 * type's log. A test calls process to run the device's callback once by hand. FakeDeviceManager
 * hands its own types to the framework when the framework asks for device types, and opens devices
 * by building a setup and calling initialise.
 */
#include "ui/devicesettings/FakeAudioDevices.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace DeviceTest
{
namespace
{
// Keeps only the requested bits below numChannels: for example, bits 0, 1 and 5 limited to 3
// channels give bits 0 and 1.
juce::BigInteger limitedTo (const juce::BigInteger& requested, int numChannels)
{
    juce::BigInteger result;

    for (int i = 0; i < numChannels; ++i)
        result.setBit (i, requested[i]);

    return result;
}
} // namespace

// At least one description must be non-null, as createDevice ensures. The device is named after
// its output description when it has one, otherwise its input description. The type name comes
// from that description's reportedTypeName, or from the owning type when that is empty.
FakeDevice::FakeDevice (FakeDeviceType& ownerType, const FakeDeviceDescription* outDescription, const FakeDeviceDescription* inDescription)
    : juce::AudioIODevice (outDescription != nullptr ? outDescription->name : inDescription->name,
                           (outDescription != nullptr ? outDescription : inDescription)->reportedTypeName.isNotEmpty()
                               ? (outDescription != nullptr ? outDescription : inDescription)->reportedTypeName
                               : ownerType.getTypeName()),
      outputName (outDescription != nullptr ? outDescription->name : juce::String()),
      inputName (inDescription != nullptr ? inDescription->name : juce::String()),
      owner (ownerType),
      outputDescription (outDescription),
      inputDescription (inDescription)
{
}

// Stopping first lets the callback hear audioDeviceStopped, and close runs only for an open
// device, so the log's closes count only real closes.
FakeDevice::~FakeDevice()
{
    stop();

    if (opened)
        close();
}

juce::StringArray FakeDevice::getOutputChannelNames() { return outputDescription != nullptr ? outputDescription->outputChannels : juce::StringArray(); }
juce::StringArray FakeDevice::getInputChannelNames() { return inputDescription != nullptr ? inputDescription->inputChannels : juce::StringArray(); }
// Sample rates, buffer sizes and the other settings come from the main description: the output one
// when present, otherwise the input one.
juce::Array<double> FakeDevice::getAvailableSampleRates() { return mainDescription().sampleRates; }
juce::Array<int> FakeDevice::getAvailableBufferSizes() { return mainDescription().bufferSizes; }
// Falls back to 256 when the description lists no buffer sizes, otherwise uses the first listed
// size.
int FakeDevice::getDefaultBufferSize() { return mainDescription().bufferSizes.isEmpty() ? 256 : mainDescription().bufferSizes[0]; }

// The request is logged before the possible failure, so a failed open still counts and still
// records the channels that were asked for.
juce::String FakeDevice::open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                               double newSampleRate, int newBufferSize)
{
    ++owner.log.opens;
    owner.log.lastRequestedInputs = inputChannels;
    owner.log.lastRequestedOutputs = outputChannels;

    // An empty openError also clears an error left by an earlier failed open.
    lastError = mainDescription().openError;

    if (lastError.isNotEmpty())
        return lastError;

    // Requested channels beyond the device's channel names are dropped. Unlisted rates and sizes
    // fall back, for example 22050 Hz to 44100 and 100 samples to 128 with the default lists.
    activeInputs = limitedTo (inputChannels, getInputChannelNames().size());
    activeOutputs = limitedTo (outputChannels, getOutputChannelNames().size());
    sampleRate = getAvailableSampleRates().contains (newSampleRate) ? newSampleRate : getAvailableSampleRates()[0];
    bufferSize = getAvailableBufferSizes().contains (newBufferSize) ? newBufferSize : getDefaultBufferSize();
    opened = true;
    return {};
}

// The callback is stopped before the device counts as closed.
void FakeDevice::close()
{
    stop();
    ++owner.log.closes;
    opened = false;
}

// The callback is told it is about to start before it is stored. A null callback leaves isPlaying
// false.
void FakeDevice::start (juce::AudioIODeviceCallback* newCallback)
{
    if (newCallback != nullptr)
        newCallback->audioDeviceAboutToStart (this);

    callback = newCallback;
}

void FakeDevice::stop()
{
    // The pointer is cleared before the callback is told, so a second stop reports nothing.
    if (auto* oldCallback = std::exchange (callback, nullptr))
        oldCallback->audioDeviceStopped();
}

// Unlike close, this leaves the log's closes count unchanged.
void FakeDevice::goAway()
{
    stop();
    opened = false;
}

double FakeDevice::getCurrentSampleRate()
{
    // The flag forces 0 whatever rate open chose.
    return mainDescription().reportsZeroSampleRate ? 0.0 : sampleRate;
}

bool FakeDevice::hasControlPanel() const { return mainDescription().hasControlPanel; }

bool FakeDevice::showControlPanel()
{
    ++owner.log.controlPanelsShown;
    // Records how many modal components exist at the moment the panel is shown.
    owner.log.modalComponentsWhileControlPanelShown = juce::ModalComponentManager::getInstance()->getNumModalComponents();
    return mainDescription().controlPanelAnswer;
}

std::vector<float> FakeDevice::process (const std::vector<float>& input)
{
    const int numSamples = (int) input.size();
    const int numIns = activeInputs.countNumberOfSetBits();
    const int numOuts = activeOutputs.countNumberOfSetBits();

    // Each buffer has at least one channel, so channel 0 can always be returned: with no active
    // outputs the result is the cleared silence.
    juce::AudioBuffer<float> inputs (juce::jmax (1, numIns), numSamples), outputs (juce::jmax (1, numOuts), numSamples);

    // Every active input channel gets the same samples: with two inputs both channels carry the
    // input, and the callback sees numIns 2.
    for (int ch = 0; ch < numIns; ++ch)
        inputs.copyFrom (ch, 0, input.data(), numSamples);

    outputs.clear();

    if (callback != nullptr)
        callback->audioDeviceIOCallbackWithContext (inputs.getArrayOfReadPointers(), numIns,
                                                    outputs.getArrayOfWritePointers(), numOuts, numSamples, {});

    return { outputs.getReadPointer (0), outputs.getReadPointer (0) + numSamples };
}

//==============================================================================
FakeDeviceType::FakeDeviceType (const juce::String& nameOfType, bool separateInputsAndOutputs,
                                std::vector<FakeDeviceDescription> descriptions)
    : juce::AudioIODeviceType (nameOfType), devices (std::move (descriptions)), separate (separateInputsAndOutputs)
{
}

// A type whose server is gone lists nothing. With separate inputs and outputs the standard type
// lists "Desk Out" and "Studio Out" as outputs and "Desk Mic" and "Line In" as inputs.
juce::StringArray FakeDeviceType::getDeviceNames (bool wantInputNames) const
{
    juce::StringArray names;

    if (serverGone)
        return names;

    for (const auto& description : devices)
        if (! separate || ! (wantInputNames ? description.inputChannels : description.outputChannels).isEmpty())
            names.add (description.name);

    return names;
}

// Non-fake devices answer -1. With separate lists, the device's name for the asked direction is
// looked up in that direction's list.
int FakeDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    auto* fake = dynamic_cast<FakeDevice*> (device);

    if (fake == nullptr)
        return -1;

    const auto& name = asInput ? fake->inputName : fake->outputName;
    return separate ? getDeviceNames (asInput).indexOf (name)
                    : getDeviceNames (asInput).indexOf (fake->getName());
}

// The result points into devices and is null when no description has that name.
const FakeDeviceDescription* FakeDeviceType::find (const juce::String& name) const
{
    for (const auto& description : devices)
        if (description.name == name)
            return &description;

    return nullptr;
}

juce::AudioIODevice* FakeDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    // Without separate lists one description serves both sides, the output name taking precedence.
    if (! separate)
    {
        const auto* description = find (outputDeviceName.isNotEmpty() ? outputDeviceName : inputDeviceName);
        return description != nullptr ? new FakeDevice (*this, description, description) : nullptr;
    }

    const auto* outDescription = find (outputDeviceName);
    const auto* inDescription = find (inputDeviceName);

    // With separate lists one name may be unknown, and the device then has only the other side.
    if (outDescription == nullptr && inDescription == nullptr)
        return nullptr;

    return new FakeDevice (*this, outDescription, inDescription);
}

//==============================================================================
FakeDeviceManager::FakeDeviceManager (std::vector<std::unique_ptr<FakeDeviceType>> types)
    : pendingTypes (std::move (types))
{
}

// Ownership passes to the framework's list, and pendingTypes is emptied, so a later call adds
// nothing.
void FakeDeviceManager::createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& list)
{
    for (auto& type : pendingTypes)
        list.add (type.release());

    pendingTypes.clear();
}

juce::String FakeDeviceManager::open (const juce::String& outputName, const juce::String& inputName,
                                      double sampleRate, int bufferSize, int numIns, int numOuts)
{
    AudioDeviceSetup setup;
    setup.outputDeviceName = outputName;
    setup.inputDeviceName = inputName;
    setup.sampleRate = sampleRate;
    setup.bufferSize = bufferSize;
    // No saved state and no preferred type are passed, so the setup's names, rate and size decide
    // what is opened.
    return initialise (numIns, numOuts, nullptr, false, {}, &setup);
}

FakeDeviceType& FakeDeviceManager::fakeType (int index)
{
    // The index must be in range and name a FakeDeviceType, since the cast result is dereferenced
    // unchecked.
    return *dynamic_cast<FakeDeviceType*> (getAvailableDeviceTypes()[index]);
}

FakeDevice* FakeDeviceManager::fakeDevice()
{
    // Null when nothing is open or the current device is not a FakeDevice.
    return dynamic_cast<FakeDevice*> (getCurrentAudioDevice());
}

//==============================================================================
std::unique_ptr<FakeDeviceType> makeStandardType (const juce::String& typeName)
{
    FakeDeviceDescription deskOut, studioOut, deskMic, lineIn;

    deskOut.name = "Desk Out";
    deskOut.outputChannels = { "Output 1", "Output 2" };

    studioOut.name = "Studio Out";
    for (int i = 1; i <= 8; ++i)
        studioOut.outputChannels.add ("Out " + juce::String (i));

    deskMic.name = "Desk Mic";
    deskMic.inputChannels = { "Mic L", "Mic R" };

    lineIn.name = "Line In";
    lineIn.inputChannels = { "Line 1", "Line 2", "Line 3" };

    return std::make_unique<FakeDeviceType> (typeName, true,
                                             std::vector<FakeDeviceDescription> { deskOut, studioOut, deskMic, lineIn });
}

std::vector<std::unique_ptr<FakeDeviceType>> typesOf (std::unique_ptr<FakeDeviceType> a, std::unique_ptr<FakeDeviceType> b)
{
    std::vector<std::unique_ptr<FakeDeviceType>> types;

    // Null arguments are skipped, so typesOf(a) yields a single type, in the order a then b.
    for (auto* t : { &a, &b })
        if (*t != nullptr)
            types.push_back (std::move (*t));

    return types;
}
} // namespace DeviceTest
