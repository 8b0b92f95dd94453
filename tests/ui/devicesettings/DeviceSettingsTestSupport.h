#pragma once

// Finding the device selector's and settings panel's controls the way a user does: by the caption
// next to them or the text on them. Plus a selector on fake devices, ready to drive.

#include "ui/devicesettings/AudioDeviceSelectorComponent.h"
#include "ui/devicesettings/AudioDeviceSettingsPanel.h"
#include "ui/devicesettings/FakeAudioDevices.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace DeviceTest
{
// Every component below root (root not included), depth first, in child order.
std::vector<juce::Component*> descendantsOf (juce::Component& root);

template <typename Type>
std::vector<Type*> findAll (juce::Component& root)
{
    std::vector<Type*> found;

    for (auto* c : descendantsOf (root))
        if (auto* t = dynamic_cast<Type*> (c))
            found.push_back (t);

    return found;
}

template <typename Type>
Type* findFirst (juce::Component& root)
{
    const auto all = findAll<Type> (root);
    return all.empty() ? nullptr : all.front();
}

// The control that a caption with exactly this text is attached to, or null.
juce::Component* controlLabelled (juce::Component& root, const juce::String& caption);
juce::Label* captionReading (juce::Component& root, const juce::String& caption);
juce::ComboBox* comboLabelled (juce::Component& root, const juce::String& caption);
juce::TextButton* buttonReading (juce::Component& root, const juce::String& text);

struct ComboItem
{
    int id;
    juce::String text;
    bool operator== (const ComboItem& other) const { return id == other.id && text == other.text; }
};

// The items as listed, separators as { 0, "---" }.
std::vector<ComboItem> itemsOf (juce::ComboBox& box);

// Whether two images have the same size and the same pixels.
bool samePixels (const juce::Image& a, const juce::Image& b);

// The list as the framework snapshots it, with its background and outline made transparent so
// that only what is drawn over them remains.
juce::Image snapshotWithoutBackground (juce::ListBox& list);

// What an empty device list draws: the text in grey at half the row height, centred in the
// list's upper half, on a transparent background.
juce::Image expectedEmptyListMessage (juce::ListBox& list, const juce::String& text);

// Sets the active output channels of the manager's current device.
void setActiveOutputs (juce::AudioDeviceManager& manager, const juce::BigInteger& channels);
juce::BigInteger bits (std::initializer_list<int> indices);

// Runs the message loop until the condition holds (for 20 s at most, against a hang); answers the
// condition. Used for what the framework delivers asynchronously (button clicks, combo changes).
bool pumpUntil (const std::function<bool()>& condition);
void pumpBriefly();

// Clicks, double clicks and keys on a component shown through a DesktopHost, delivered as the
// window delivers them. The mouse stays where the system has it and the window moves under it,
// so every click lands on the same spot of the screen: the clicks' times alone tell a double
// click from two single ones.
class MouseOnHost
{
public:
    explicit MouseOnHost (juce::Component& host) : host (host) {}

    // A click at a point of the component; within 100 ms of the last click it is a double click.
    void clickAt (juce::Component& target, juce::Point<int> position, int millisecondsSinceLastClick = 5000);

private:
    void send (juce::Point<float> hostPosition, bool down);

    juce::Component& host;
    juce::int64 time = juce::Time::currentTimeMillis();
};

// Stands in for the message box: the box cannot be shown without a display, so the request
// is caught where the framework asks the look-and-feel to make the window.
struct AlertRequest
{
    juce::String title, message;
    juce::MessageBoxIconType icon;
};

struct AlertCatchingLookAndFeel : public juce::LookAndFeel_V4
{
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message, const juce::String&,
                                          const juce::String&, const juce::String&, juce::MessageBoxIconType icon, int,
                                          juce::Component*) override
    {
        throw AlertRequest { title, message, icon };
    }
};

// Pairs of controls that overlap: every visible child of the selector and of its settings panel
// (the panel itself excepted) with a non-empty area, in the selector's coordinates.
std::vector<juce::String> overlappingControls (juce::Component& selector);

// A fake device manager and, once built, a selector on it with a look-and-feel and a width.
struct SelectorRig
{
    struct Options
    {
        int minInputs = 0, maxInputs = 2, minOutputs = 0, maxOutputs = 2;
        bool midiInputs = false, midiOutput = false, stereoPairs = false, hideAdvanced = false;
        int width = 600;
        Tavlen::MidiDeviceAccess* midiDevices = nullptr;  // the system's when null
    };

    explicit SelectorRig (std::vector<std::unique_ptr<FakeDeviceType>> types);
    ~SelectorRig();

    Tavlen::AudioDeviceSelectorComponent& build (const Options& options);

    // Delivers the manager's pending change message now.
    void deliverChanges();

    Tavlen::AudioDeviceSettingsPanel* panel() const;

    Tavlen::LookAndFeel lookAndFeel;
    FakeDeviceManager manager;
    std::unique_ptr<Tavlen::AudioDeviceSelectorComponent> selector;
};
} // namespace DeviceTest
