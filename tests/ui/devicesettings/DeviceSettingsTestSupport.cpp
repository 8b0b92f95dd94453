/*
 * Helpers for the device-settings tests: they find controls in a component tree by the text of a
 * caption or button, read combo items, compare images, run the message loop until a condition
 * holds, send mouse events through a host window and list controls that overlap. SelectorRig ties
 * these together: it is constructed with fake types, the test opens a device through its manager,
 * build() creates the selector, deliverChanges() dispatches the manager's queued change messages,
 * and panel() looks up the settings panel the selector currently holds. Caption lookups count only
 * labels attached to a control, and the control returned is that attachment.
 */
#include "ui/devicesettings/DeviceSettingsTestSupport.h"

#include <typeinfo>

namespace DeviceTest
{
namespace
{
// Depth-first: each child is listed before its own descendants.
void collect (juce::Component& parent, std::vector<juce::Component*>& out)
{
    for (auto* child : parent.getChildren())
    {
        out.push_back (child);
        collect (*child, out);
    }
}
} // namespace

std::vector<juce::Component*> descendantsOf (juce::Component& root)
{
    std::vector<juce::Component*> all;
    collect (root, all);
    return all;
}

juce::Label* captionReading (juce::Component& root, const juce::String& caption)
{
    // Labels without an attached control are skipped, so a plain heading with the same text is
    // never returned; the first match in descendant order wins.
    for (auto* label : findAll<juce::Label> (root))
        if (label->getText() == caption && label->getAttachedComponent() != nullptr)
            return label;

    return nullptr;
}

juce::Component* controlLabelled (juce::Component& root, const juce::String& caption)
{
    auto* label = captionReading (root, caption);
    return label != nullptr ? label->getAttachedComponent() : nullptr;
}

juce::ComboBox* comboLabelled (juce::Component& root, const juce::String& caption)
{
    return dynamic_cast<juce::ComboBox*> (controlLabelled (root, caption));
}

juce::TextButton* buttonReading (juce::Component& root, const juce::String& text)
{
    for (auto* button : findAll<juce::TextButton> (root))
        if (button->getButtonText() == text)
            return button;

    return nullptr;
}

std::vector<ComboItem> itemsOf (juce::ComboBox& box)
{
    std::vector<ComboItem> items;

    // With true, the iterator also goes into submenus; separators become {0, "---"} so they still
    // show up in comparisons.
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu(), true); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back (item.isSeparator ? ComboItem { 0, "---" } : ComboItem { item.itemID, item.text });
    }

    return items;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes never match, and images of the same size are compared pixel by
    // pixel.
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

juce::Image snapshotWithoutBackground (juce::ListBox& list)
{
    // Both colours stay changed on the list after the call, so later snapshots also lack them.
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    return list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
}

juce::Image expectedEmptyListMessage (juce::ListBox& list, const juce::String& text)
{
    juce::Image image (juce::Image::ARGB, list.getWidth(), list.getHeight(), true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xff808080));
    // Grey text at half the row height, centred in the upper half; for a 46 px list with 22 px
    // rows that is an 11 pt font in the top 23 px.
    g.setFont (0.5f * (float) list.getRowHeight());
    g.drawText (text, 0, 0, list.getWidth(), list.getHeight() / 2, juce::Justification::centred, true);
    return image;
}

void setActiveOutputs (juce::AudioDeviceManager& manager, const juce::BigInteger& channels)
{
    auto config = manager.getAudioDeviceSetup();
    config.outputChannels = channels;
    config.useDefaultOutputChannels = false;
    // With true, the manager treats this as a device the user chose.
    manager.setAudioDeviceSetup (config, true);
}

juce::BigInteger bits (std::initializer_list<int> indices)
{
    // For example, bits({0, 2}) gives binary 101.
    juce::BigInteger result;

    for (auto i : indices)
        result.setBit (i);

    return result;
}

bool pumpUntil (const std::function<bool()>& condition)
{
    // Only a guard against waiting for ever: a busy machine may take its time.
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;

    while (! condition() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    // The condition is checked once more, so a deadline reached just as it becomes true still
    // counts as success.
    return condition();
}

void pumpBriefly()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

void MouseOnHost::send (juce::Point<float> p, bool down)
{
    const auto mods = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
    // Set globally so that code reading the current modifiers sees the button state of this event.
    juce::ModifierKeys::currentModifiers = mods;
    // The host is moved so that the main mouse source's screen position falls at p inside it,
    // keeping the event position and the real pointer in agreement.
    host.setTopLeftPosition ((juce::Desktop::getInstance().getMainMouseSource().getScreenPosition() - p).roundToInt());
    host.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                      juce::MouseInputSource::defaultPressure,
                                      juce::MouseInputSource::defaultOrientation, time);
}

void MouseOnHost::clickAt (juce::Component& target, juce::Point<int> position, int millisecondsSinceLastClick)
{
    const auto p = host.getLocalPoint (&target, position).toFloat();
    // The shared clock moves by the given gap before the press, so closely spaced calls can count
    // as a double click; the release follows 20 ms later.
    time += millisecondsSinceLastClick;
    send (p, true);
    time += 20;
    send (p, false);
}

std::vector<juce::String> overlappingControls (juce::Component& selector)
{
    struct Placed
    {
        juce::Component* control;
        juce::Rectangle<int> area;
    };

    std::vector<Placed> placed;
    std::vector<juce::Component*> parents { &selector };

    // Only direct children of the selector and of its first panel are compared, so nested parts of
    // a control never count against each other.
    if (auto* panel = findFirst<Tavlen::AudioDeviceSettingsPanel> (selector))
        parents.push_back (panel);

    for (auto* parent : parents)
        for (auto* child : parent->getChildren())
            if (child->isVisible() && ! child->getBounds().isEmpty() && dynamic_cast<Tavlen::AudioDeviceSettingsPanel*> (child) == nullptr)
                placed.push_back ({ child, selector.getLocalArea (parent, child->getBounds()) });

    const auto describe = [] (const Placed& p)
    {
        // typeid names are implementation-defined and are only used to make the failure text
        // readable.
        juce::String text = typeid (*p.control).name();
        if (auto* label = dynamic_cast<juce::Label*> (p.control))
            text << " \"" << label->getText() << "\"";
        if (auto* button = dynamic_cast<juce::Button*> (p.control))
            text << " \"" << button->getButtonText() << "\"";
        return text << " " << p.area.toString();
    };

    std::vector<juce::String> overlaps;

    // Each pair is checked once, with j after i, so an overlap is reported once.
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (placed[i].area.intersects (placed[j].area))
                overlaps.push_back (describe (placed[i]) + " overlaps " + describe (placed[j]));

    return overlaps;
}

//==============================================================================
SelectorRig::SelectorRig (std::vector<std::unique_ptr<FakeDeviceType>> types)
    : manager (std::move (types))
{
}

Tavlen::AudioDeviceSelectorComponent& SelectorRig::build (const Options& o)
{
    // What the manager has to say about opening its devices is old news to a new selector.
    manager.dispatchPendingMessages();

    // Options fields go to the selector in the order of its constructor; a null midiDevices falls
    // back to the system MIDI access.
    selector = std::make_unique<Tavlen::AudioDeviceSelectorComponent> (manager, o.minInputs, o.maxInputs,
                                                                       o.minOutputs, o.maxOutputs,
                                                                       o.midiInputs, o.midiOutput,
                                                                       o.stereoPairs, o.hideAdvanced,
                                                                       o.midiDevices != nullptr ? *o.midiDevices
                                                                                                : Tavlen::MidiDeviceAccess::system());
    selector->setLookAndFeel (&lookAndFeel);
    selector->setSize (o.width, 10);
    return *selector;
}

SelectorRig::~SelectorRig()
{
    // The look is detached before the selector is freed, and the explicit reset here makes the
    // selector go before any member destroyed after the destructor body.
    if (selector != nullptr)
        selector->setLookAndFeel (nullptr);

    selector.reset();
}

void SelectorRig::deliverChanges()
{
    // Queued change messages are delivered at once, on the calling thread, instead of waiting for
    // the message loop.
    manager.dispatchPendingMessages();
}

Tavlen::AudioDeviceSettingsPanel* SelectorRig::panel() const
{
    // The lookup runs anew each time because the selector may replace its panel; it gives null
    // when there is none, and build() must have been called first.
    return findFirst<Tavlen::AudioDeviceSettingsPanel> (*selector);
}
} // namespace DeviceTest
