/*
 * Builds the pedal window: it decodes the embedded pictures, creates the switches and sliders
 * inside the scaled panel container, and adds the top bar and settings strip above it. Each
 * control's click or value change is bound to a write of its processor parameter. The constructor
 * raises the processor's three change flags and runs the timer callback once, so controls, preset
 * name and modified marker match processor state before the first paint; later ticks repeat only
 * what a raised flag asks for. resized places the container's children once, in design
 * coordinates, and afterwards only rescales the container and panels and stores the scale on the
 * processor.
 */
#include "ui/BrenvikWobbletonAudioProcessorEditor.h"

#include "common/TavlenCommon.h"
#include "ui/EditorSettings.h"

#include "WobbletonResources.h"

#include <cmath>

namespace
{
// Decoded anew for every editor; a picture that cannot be decoded is an empty image.
juce::Image decode (const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));
}

// A fresh settings object over the system folders for each load, save or preset-folder call; the
// editor keeps none between calls.
Tavlen::Brenvik::EditorSettings editorSettings()
{
    return Tavlen::Brenvik::EditorSettings (Tavlen::Brenvik::EditorSettings::Folders::system());
}

// isSwitchOn, from the common header, decides from the parameter's normalised value (0..1).
bool isOn (const juce::AudioProcessorParameter& parameter) { return isSwitchOn (parameter.getValue()); }

// Value texts of the sliders' bubbles, v the slider value (0..1).
juce::String scaledText (double v) { return juce::String (v * 10.0, 2); }
// A power curve from 0 to 4000 ms: v = 0 gives (1 - 1) * 0.0125 * 4000 = 0 ms, v = 0.5 gives (9 -
// 1) * 0.0125 * 4000 = 400.0 ms, v = 1 gives (81 - 1) * 0.0125 * 4000 = 4000.0 ms.
juce::String riseTimeText (double v) { return juce::String ((std::pow (81.0, v) - 1.0) * 0.0125 * 4000.0, 1) + " ms"; }
// The same curve scaled to 20: v = 0.5 gives 8 * 0.0125 * 20 = 2.00 Hz and v = 1 gives 20.00 Hz.
juce::String rateText (double v) { return juce::String ((std::pow (81.0, v) - 1.0) * 0.0125 * 20.0, 2) + " Hz"; }

// Places of the controls in the container's 1060 x 1300 space.
const juce::Rectangle<int> onSwitchBounds { 478, 950, 200, 170 };
// The two invert switches sit at one height, mirrored about the centre line x = 530: the left one
// ends at 445, the right one starts at 615, each 85 units from the centre.
const juce::Rectangle<int> rateInvertBounds { 353, 695, 92, 92 };
const juce::Rectangle<int> depthInvertBounds { 615, 695, 92, 92 };
// Seven slots about 87 units apart; the free and the synced rate sliders both use rateFreqX.
constexpr int sliderY = 260, sliderWidth = 72, sliderHeight = 395;
constexpr int rateSensitivityX = 232, rateRiseX = 319, rateFreqX = 407, depthSensitivityX = 494, depthRiseX = 581,
              depthAmountX = 668, levelX = 755;

// Double-click returns a continuous slider to mid-range: 400 ms on a rise slider, 2.00 Hz on the
// rate slider, 5.00 on the scaled ones.
constexpr double sliderDoubleClickValue = 0.5;
// Index 3 ("1/1") of the note divisions, as the single-precision 1/6 that reads back as it.
constexpr double syncDoubleClickValue = static_cast<double> (1.0f / 6.0f);

// A scaled window size is clamped before it is truncated, so that a scale from outside (a host
// state) cannot overflow it; the resize limits bring any such size within range.
constexpr float largestScaledSize = 65536.0f;
} // namespace

//==============================================================================
BrenvikWobbletonAudioProcessorEditor::EffectContainer::EffectContainer (juce::Image background)
    : background_ (std::move (background))
{
}

// No scaling happens here; the editor's transform on the container (0.5 times the window scale)
// shrinks the picture and the controls on it together.
void BrenvikWobbletonAudioProcessorEditor::EffectContainer::paint (juce::Graphics& g)
{
    g.drawImageAt (background_, 0, 0);
}

int BrenvikWobbletonAudioProcessorEditor::LNFTopPopup::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::above;
}

int BrenvikWobbletonAudioProcessorEditor::PopupDisplayFont2xLaf::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::above;
}

juce::Font BrenvikWobbletonAudioProcessorEditor::PopupDisplayFont2xLaf::getSliderPopupFont (juce::Slider&)
{
    // Height 28 is in container units; at the container's 0.5 * scale it shows as 14 * scale
    // window pixels, e.g. 14 at scale 1.0.
    return juce::Font (Tavlen::Fonts::openSansSemiBold).withHeight (28.0f).withExtraKerningFactor (0.05f);
}

//==============================================================================
BrenvikWobbletonAudioProcessorEditor::BrenvikWobbletonAudioProcessorEditor (BrenvikWobbletonAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), audioProcessor (owner), tooltipWindow_ (this, 0)
{
    // Also made the framework default, so components with no look-and-feel of their own, such as
    // popup menus and the tooltip window, draw with it.
    juce::LookAndFeel::setDefaultLookAndFeel (&lnfTopPopup_);
    setLookAndFeel (&lnfTopPopup_);

    // Start from the base size; loadEditorSettings then hands both, with v100Copied_, to the
    // settings load.
    defaultWidth_ = baseWidth;
    defaultHeight_ = baseHeight;
    loadEditorSettings();
    // force is false, so whether the factory presets are copied is left to the settings object and
    // v100Copied_.
    copyFactoryPresets (false);

    // Must exist before the controls: createSwitches and createSliders add their children to it,
    // and setUpSlider makes it the parent of the value bubbles.
    effectContainer_ = std::make_unique<EffectContainer> (decode (WobbletonResources::background_png,
                                                                  WobbletonResources::background_pngSize));
    addAndMakeVisible (*effectContainer_);

    createSwitches();
    createSliders();
    createPanels();

    // With all three flags raised, the timerCallback call below refreshes every control, selects
    // the active preset and sets the modified marker at once.
    audioProcessor.parametersChanged_ = true;
    audioProcessor.programChanged_ = true;
    audioProcessor.presetStateChanged_ = true;

    setResizable (true, true);
    // 530 / 650 is about 0.815, computed in float and widened to double.
    getConstrainer()->setFixedAspectRatio (static_cast<double> (static_cast<float> (baseWidth) / static_cast<float> (baseHeight)));

    // Setting the size lays the controls out and writes the scale back.
    firstLayout_ = true;
    // A fresh instance still at 1.0 and never sized by a window counts as unknown; a host-restored
    // scale of 1.5 counts as known and asks for 795 x 975.
    const auto scaleKnown = audioProcessor.guiScaleSetByWindow_ || audioProcessor.guiScale_ != 1.0f;
    const auto size = initialSize (defaultWidth_, defaultHeight_, audioProcessor.guiScale_, scaleKnown);
    // setSize runs resized at once with firstLayout_ set, which places the controls and writes the
    // scale back to the processor.
    setSize (size.x, size.y);

    // Set after the first size, so this call clamps it: a restored scale of 2.5 asks for 1325 x
    // 1625, is brought down to 1060 x 1300, and the resulting resized stores scale 2.0.
    setResizeLimits (minimumWidth, minimumHeight, designWidth, designHeight);

    // One tick now, then every 41 ms (1000 / 24 in integer division).
    timerCallback();
    startTimer (timerIntervalMs);
}

BrenvikWobbletonAudioProcessorEditor::~BrenvikWobbletonAudioProcessorEditor()
{
    // Saves the default size and copy flag, which the preset menu may have changed while the
    // window was open.
    saveEditorSettings();
    stopTimer();
    setLookAndFeel (nullptr);

    // An open About dialog or popup menu is dismissed with result 0 so it does not outlive the
    // editor it works on.
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        modal->exitModalState (0);
}

void BrenvikWobbletonAudioProcessorEditor::createSwitches()
{
    const auto onStrip = decode (WobbletonResources::onSwitchStrip_png, WobbletonResources::onSwitchStrip_pngSize);
    // Decoded once; both invert switches share this reference-counted image.
    const auto invertStrip = decode (WobbletonResources::invertSwitchStrip_png, WobbletonResources::invertSwitchStrip_pngSize);

    onSwitch_ = std::make_unique<Tavlen4StateButton3PDTShadow> ("onSwitch_");
    effectContainer_->addAndMakeVisible (*onSwitch_);
    onSwitch_->setImage (onStrip);
    onSwitch_->setToggleState (isOn (*audioProcessor.onBypass_), juce::dontSendNotification);
    onSwitch_->setHitArea (100, 178);
    onSwitch_->onClick = [this] { *audioProcessor.onBypass_ = onSwitch_->getToggleState(); };

    rateInvertOnSwitch_ = std::make_unique<Tavlen4StateButton3PDT> ("rateInvertOnSwitch_");
    effectContainer_->addAndMakeVisible (*rateInvertOnSwitch_);
    rateInvertOnSwitch_->setImage (invertStrip);
    rateInvertOnSwitch_->setToggleState (isOn (*audioProcessor.rateInvertOn_), juce::dontSendNotification);
    rateInvertOnSwitch_->setTooltip ("INVERSE RATE");
    rateInvertOnSwitch_->onClick = [this] { *audioProcessor.rateInvertOn_ = rateInvertOnSwitch_->getToggleState(); };

    depthInvertOnSwitch_ = std::make_unique<Tavlen4StateButton3PDT> ("depthInvertOnSwitch_");
    effectContainer_->addAndMakeVisible (*depthInvertOnSwitch_);
    depthInvertOnSwitch_->setImage (invertStrip);
    depthInvertOnSwitch_->setToggleState (isOn (*audioProcessor.depthInvertOn_), juce::dontSendNotification);
    depthInvertOnSwitch_->setTooltip ("INVERSE DEPTH");
    depthInvertOnSwitch_->onClick = [this] { *audioProcessor.depthInvertOn_ = depthInvertOnSwitch_->getToggleState(); };
}

// The value is set without notification, and before makeSlider attaches onValueChange, so building
// a slider writes no parameter.
void BrenvikWobbletonAudioProcessorEditor::setUpSlider (TavlenVerticalSlider& slider, const juce::Image& handle,
                                                        double value, double doubleClickValue)
{
    slider.setImage (handle);
    slider.setValue (value, juce::dontSendNotification);
    slider.setDoubleClickReturnValue (true, doubleClickValue);
    slider.setLookAndFeel (&popupDisplayFont2xLaf_);
    // The bubble is shown on drag and on hover (hover bubbles last 2000 ms) inside the container,
    // so it is scaled with it; this is why the font is doubled.
    slider.setPopupDisplayEnabled (true, true, effectContainer_.get(), 2000);
    slider.setScrollWheelEnabled (true);
}

void BrenvikWobbletonAudioProcessorEditor::createSliders()
{
    const auto red = decode (WobbletonResources::handleRed_png, WobbletonResources::handleRed_pngSize);
    const auto silver = decode (WobbletonResources::handleSilver_png, WobbletonResources::handleSilver_pngSize);
    const auto gold = decode (WobbletonResources::handleGold_png, WobbletonResources::handleGold_pngSize);
    auto& p = audioProcessor;

    // A continuous slider, added visible or hidden, bound to its float parameter.
    const auto makeSlider = [this] (const char* name, bool visible, const juce::Image& handle,
                                    juce::AudioParameterFloat& parameter, juce::String (*text) (double))
    {
        // Sliders created hidden go in with addChildComponent; the sync state decides later which
        // of the rate sliders shows.
        auto slider = std::make_unique<TavlenVerticalSlider> (name);
        if (visible)
            effectContainer_->addAndMakeVisible (*slider);
        else
            effectContainer_->addChildComponent (*slider);

        setUpSlider (*slider, handle, parameter.get(), sliderDoubleClickValue);
        slider->textFromValueFunction = text;

        auto* s = slider.get();
        // The raw slider pointer stays valid because the member unique_ptr owns the slider for as
        // long as the lambda can run.
        slider->onValueChange = [s, &parameter] { parameter = static_cast<float> (s->getValue()); };
        return slider;
    };

    rateSensitivityKnob_ = makeSlider ("rateSensitivityKnob_", true, red, *p.rateSensitivity_, scaledText);
    rateRiseKnob_ = makeSlider ("rateRiseKnob_", true, red, *p.rateRise_, riseTimeText);
    rateFreqKnob_ = makeSlider ("rateFreqKnob_", false, red, *p.rateFreq_, rateText);

    rateFreqSyncKnob_ = std::make_unique<TavlenModDelaySyncVerticalSlider> ("rateFreqSyncKnob_");
    effectContainer_->addChildComponent (*rateFreqSyncKnob_);
    // The 19 note divisions, indices 0..18, map evenly onto 0..1: index 9 is 0.5, index 18 is 1.0.
    setUpSlider (*rateFreqSyncKnob_, red, p.rateFreqSync_->getIndex() / 18.0, syncDoubleClickValue);
    rateFreqSyncKnob_->onValueChange = [this]
    {
        *audioProcessor.rateFreqSync_ = juce::roundToInt (rateFreqSyncKnob_->getValue() * 18.0);
    };

    // Exactly one of the two rate sliders is visible at a time; refreshControls repeats this
    // whenever the flags report a change.
    const auto syncOn = isOn (*p.syncOn_);
    rateFreqKnob_->setVisible (! syncOn);
    rateFreqSyncKnob_->setVisible (syncOn);

    depthSensitivityKnob_ = makeSlider ("depthSensitivityKnob_", true, silver, *p.depthSensitivity_, scaledText);
    depthRiseKnob_ = makeSlider ("depthRiseKnob_", true, silver, *p.depthRise_, riseTimeText);
    depthAmountKnob_ = makeSlider ("depthAmountKnob_", true, silver, *p.depthAmount_, scaledText);
    levelKnob_ = makeSlider ("levelKnob_", true, gold, *p.level_, scaledText);
}

void BrenvikWobbletonAudioProcessorEditor::createPanels()
{
    TopBar::Options options;
    options.showGear = true;
    options.showFftCredit = false;
    options.baseWidth = baseWidth;
    options.baseHeight = baseHeight;

    topBar_ = std::make_unique<TopBar> (audioProcessor, this, options);
    addAndMakeVisible (*topBar_);
    // The shown state lives on the processor, so a reopened window shows or hides the strip as it
    // was left.
    topBar_->gearButton_->onClick = [this]
    {
        audioProcessor.settingsVisible_ = ! audioProcessor.settingsVisible_;
        settingsStrip_->setVisible (audioProcessor.settingsVisible_);
    };

    settingsStrip_ = std::make_unique<SettingsStrip> (audioProcessor, this);
    addChildComponent (*settingsStrip_);
    // Added hidden by default and shown only if the processor's saved state says so.
    settingsStrip_->setVisible (audioProcessor.settingsVisible_);

    // Each toggle's button writes its switch parameter.
    const auto bind = [] (juce::Button& button, juce::AudioParameterBool& parameter)
    {
        button.setToggleState (isOn (parameter), juce::dontSendNotification);
        // The references stay valid: the button belongs to the strip the editor owns, and the
        // parameter belongs to the processor.
        button.onClick = [&button, &parameter] { parameter = button.getToggleState(); };
    };

    bind (*settingsStrip_->linkToggle_->button_, *audioProcessor.linkOn_);
    bind (*settingsStrip_->syncToggle_->button_, *audioProcessor.syncOn_);
    bind (*settingsStrip_->stereoToggle_->button_, *audioProcessor.stereo_);
}

juce::Point<int> BrenvikWobbletonAudioProcessorEditor::initialSize (int defaultWidth, int defaultHeight, float scale,
                                                                    bool scaleKnown)
{
    // The negated comparison also rejects NaN, which fails every comparison, and isfinite rejects
    // infinity; e.g. a scale of 0.3 gives the default size.
    if (! scaleKnown || ! (scale >= 0.5f) || ! std::isfinite (scale))
        return { defaultWidth, defaultHeight };

    const auto scaled = [scale] (int size)
    {
        const auto product = static_cast<float> (size) * scale;
        // Clamped, then truncated: scale 1.37 gives 530 * 1.37 = 726.1 -> 726 and 650 * 1.37 =
        // 890.5 -> 890.
        return static_cast<int> (juce::jlimit (-largestScaledSize, largestScaledSize, product));
    };

    // Scales the base size, not defaultWidth or defaultHeight, for the reason the declaration
    // gives.
    return { scaled (baseWidth), scaled (baseHeight) };
}

//==============================================================================
void BrenvikWobbletonAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Black fill behind the scaled container, visible wherever it does not cover the window.
    g.fillAll (juce::Colours::black);
}

void BrenvikWobbletonAudioProcessorEditor::resized()
{
    // The container's coordinate space never changes, so children are placed once in design units;
    // later resizes only change transforms.
    if (firstLayout_)
    {
        effectContainer_->setBounds (0, 0, designWidth, designHeight);
        onSwitch_->setBounds (onSwitchBounds);
        rateInvertOnSwitch_->setBounds (rateInvertBounds);
        depthInvertOnSwitch_->setBounds (depthInvertBounds);
        rateSensitivityKnob_->setBounds (rateSensitivityX, sliderY, sliderWidth, sliderHeight);
        rateRiseKnob_->setBounds (rateRiseX, sliderY, sliderWidth, sliderHeight);
        rateFreqKnob_->setBounds (rateFreqX, sliderY, sliderWidth, sliderHeight);
        rateFreqSyncKnob_->setBounds (rateFreqX, sliderY, sliderWidth, sliderHeight);
        depthSensitivityKnob_->setBounds (depthSensitivityX, sliderY, sliderWidth, sliderHeight);
        depthRiseKnob_->setBounds (depthRiseX, sliderY, sliderWidth, sliderHeight);
        depthAmountKnob_->setBounds (depthAmountX, sliderY, sliderWidth, sliderHeight);
        levelKnob_->setBounds (levelX, sliderY, sliderWidth, sliderHeight);
        firstLayout_ = false;
    }

    // The fixed aspect ratio lets width alone give the scale: a width of 795 gives 1.5.
    audioProcessor.guiScale_ = static_cast<float> (getWidth()) / static_cast<float> (baseWidth);
    audioProcessor.guiScaleSetByWindow_ = true;
    const auto scale = audioProcessor.guiScale_;

    // At scale 1.5 the container is drawn at 0.75: 1060 * 0.75 = 795, the full window width.
    effectContainer_->setTransform (juce::AffineTransform::scale (0.5f * scale));

    // The bars are laid out in the 530-wide base space and scaled like the window; the strip
    // starts at 29, one unit under the top bar's bottom edge.
    topBar_->setBounds (0, 0, baseWidth, 30);
    topBar_->setTransform (juce::AffineTransform::scale (scale));
    settingsStrip_->setBounds (0, 29, baseWidth, 31);
    settingsStrip_->setTransform (juce::AffineTransform::scale (scale));

    // Brings the top bar above the container and the strip, and gives it keyboard focus.
    topBar_->toFront (true);

    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        modal->exitModalState (0);
}

void BrenvikWobbletonAudioProcessorEditor::refreshControls()
{
    auto& p = audioProcessor;

    // Every write here uses dontSendNotification, so no onClick or onValueChange fires and no
    // parameter is written back.
    onSwitch_->setToggleState (isOn (*p.onBypass_), juce::dontSendNotification);
    rateInvertOnSwitch_->setToggleState (isOn (*p.rateInvertOn_), juce::dontSendNotification);
    depthInvertOnSwitch_->setToggleState (isOn (*p.depthInvertOn_), juce::dontSendNotification);

    rateFreqKnob_->setValue (p.rateFreq_->get(), juce::dontSendNotification);
    // The same index-to-0..1 mapping as in createSliders: index 3 shows as 3 / 18 = 0.1667.
    rateFreqSyncKnob_->setValue (p.rateFreqSync_->getIndex() / 18.0, juce::dontSendNotification);
    rateSensitivityKnob_->setValue (p.rateSensitivity_->get(), juce::dontSendNotification);
    rateRiseKnob_->setValue (p.rateRise_->get(), juce::dontSendNotification);

    const auto syncOn = isOn (*p.syncOn_);
    rateFreqKnob_->setVisible (! syncOn);
    rateFreqSyncKnob_->setVisible (syncOn);

    depthSensitivityKnob_->setValue (p.depthSensitivity_->get(), juce::dontSendNotification);
    depthRiseKnob_->setValue (p.depthRise_->get(), juce::dontSendNotification);
    depthAmountKnob_->setValue (p.depthAmount_->get(), juce::dontSendNotification);
    levelKnob_->setValue (p.level_->get(), juce::dontSendNotification);

    settingsStrip_->linkToggle_->button_->setToggleState (isOn (*p.linkOn_), juce::dontSendNotification);
    // Reuses syncOn, so the toggle and the visible rate slider follow the same reading.
    settingsStrip_->syncToggle_->button_->setToggleState (syncOn, juce::dontSendNotification);
    settingsStrip_->stereoToggle_->button_->setToggleState (isOn (*p.stereo_), juce::dontSendNotification);
}

void BrenvikWobbletonAudioProcessorEditor::timerCallback()
{
    auto& p = audioProcessor;

    // Each flag is taken before its refresh, not cleared after it: a change arriving meanwhile
    // (from another thread, or from something the refresh itself sets off) raises the flag again
    // and gets its own refresh on the next tick.
    if (p.parametersChanged_.exchange (false))
        refreshControls();

    if (p.programChanged_.exchange (false))
    {
        // The preset list selects by the processor's active preset path, and the A/B page shows
        // the current program's active channel.
        topBar_->presetList_->selectPresetByName (p.getActivePresetPath());
        topBar_->page_->showActiveChannel (p.programs_[p.currentProgram_].activeChannel);
    }

    // Only the modified marker is redrawn; the list itself is not read again here.
    if (p.presetStateChanged_.exchange (false))
        topBar_->presetList_->refreshModifiedMarker();
}

void BrenvikWobbletonAudioProcessorEditor::actionListenerCallback (const juce::String&) {}

//==============================================================================
void BrenvikWobbletonAudioProcessorEditor::loadEditorSettings()
{
    // Fills the default size and the copy flag from the settings file through the values it is
    // given.
    editorSettings().load (defaultWidth_, defaultHeight_, v100Copied_);
}

void BrenvikWobbletonAudioProcessorEditor::saveEditorSettings()
{
    editorSettings().save (defaultWidth_, defaultHeight_, v100Copied_);
}

void BrenvikWobbletonAudioProcessorEditor::copyFactoryPresets (bool force)
{
    // v100Copied_ is passed along with force, so the settings object can both read and update
    // whether the copy has been made.
    editorSettings().copyFactoryPresets (force, v100Copied_);
}

void BrenvikWobbletonAudioProcessorEditor::ensureUserPresetFolder()
{
    editorSettings().ensureUserPresetFolder();
}

void BrenvikWobbletonAudioProcessorEditor::refreshPresetList (const juce::String& presetPath)
{
    // The list is read afresh first, so a preset just saved there can be selected.
    topBar_->presetList_->refresh();
    topBar_->presetList_->selectPresetByName (presetPath);
}

float BrenvikWobbletonAudioProcessorEditor::getGuiScale() const
{
    // The value resized last stored, i.e. the current width / 530.
    return audioProcessor.guiScale_;
}
