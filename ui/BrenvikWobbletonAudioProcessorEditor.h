#pragma once

// The plug-in window. It shows the effect as a pedal: EffectContainer holds the 1060 x 1300
// panel picture with the on/off switch, the two invert switches and eight vertical image sliders
// on it (the free rate and the tempo-synced rate share one slot, one of them shown), and draws
// it all at half size times the window scale. Over it lie the top bar (logo, preset menu, preset
// selector, A/B page, gear) and the settings strip with the SYNC, LINK and STEREO toggles, both
// in a 530-wide space of their own scaled with the window.
//
// The window keeps the proportion 530 : 650 between 375 x 460 and 1060 x 1300. Its scale,
// guiScale_ = width / 530, lives on the processor (and so in the host state), as does whether the
// settings strip is shown: a reopened window comes back the same. Any resize, by the host, the
// corner or the preset menu, also ends an open modal component (About dialog, popup menu).
//
// The editor registers no listener. Its controls write parameters through the typed parameter
// objects (which notify the host only when the value changes); a 24 Hz timer polls the
// processor's three change flags and only then sets the controls, always without notification,
// so that a refresh never writes a parameter back.
//
// Between windows it keeps, in a settings file in the user's documents, the unscaled size it
// opens with and whether the factory presets have been copied (ui/EditorSettings.h).
//
// Members are public: the top bar, the preset menu (setSize, defaultWidth_, defaultHeight_,
// saveEditorSettings, topBar_) and the About dialog (audioProcessor) work on the editor directly.
// Message thread only.

#include "processor/BrenvikWobbletonAudioProcessor.h"
#include "ui/lookandfeel/TavlenLookAndFeel.h"
#include "ui/panels/WobbletonSettingsStrip.h"
#include "ui/panels/WobbletonTopBar.h"
#include "ui/widgets/Tavlen4StateButton3PDT.h"
#include "ui/widgets/Tavlen4StateButton3PDTShadow.h"
#include "ui/widgets/TavlenModDelaySyncVerticalSlider.h"
#include "ui/widgets/TavlenVerticalSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BrenvikWobbletonAudioProcessorEditor : public juce::AudioProcessorEditor,
                                             public juce::Timer,
                                             public juce::ActionListener
{
public:
    using TopBar = Tavlen::Brenvik::Panel::Top<BrenvikWobbletonAudioProcessor, BrenvikWobbletonAudioProcessorEditor>;
    using SettingsStrip = Tavlen::Brenvik::Panel::Settings::WobbletonSetting<BrenvikWobbletonAudioProcessor,
                                                                             BrenvikWobbletonAudioProcessorEditor>;

    // The unscaled window size and the design space of the panel picture (twice as large).
    static constexpr int baseWidth = 530, baseHeight = 650;
    static constexpr int designWidth = 1060, designHeight = 1300;
    static constexpr int minimumWidth = 375, minimumHeight = 460;
    static constexpr int timerIntervalMs = 1000 / 24;

    // The panel picture, drawn at its own pixel size at (0, 0); the editor scales the container.
    class EffectContainer : public juce::Component
    {
    public:
        explicit EffectContainer (juce::Image background);
        void paint (juce::Graphics&) override;

        juce::Image background_;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectContainer)
    };

    // The editor's look-and-feel and the framework's default while the editor lives: the base
    // look-and-feel with the slider value bubble always above the slider.
    class LNFTopPopup : public Tavlen::LookAndFeel
    {
    public:
        LNFTopPopup() = default;
        int getSliderPopupPlacement (juce::Slider&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LNFTopPopup)
    };

    // The sliders' look-and-feel: the bubble above, in a font twice the base size (Open Sans
    // SemiBold 28, kerning 0.05), because the sliders are drawn inside the half-size container.
    class PopupDisplayFont2xLaf : public Tavlen::LookAndFeel
    {
    public:
        PopupDisplayFont2xLaf() = default;
        int getSliderPopupPlacement (juce::Slider&) override;
        juce::Font getSliderPopupFont (juce::Slider&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupDisplayFont2xLaf)
    };

    // Made only by the processor's createEditor.
    explicit BrenvikWobbletonAudioProcessorEditor (BrenvikWobbletonAudioProcessor&);
    ~BrenvikWobbletonAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    // Never called: the editor registers with no broadcaster.
    void actionListenerCallback (const juce::String& message) override;

    // The settings file and the factory presets, in the real folders: <user documents>/Tavlen/
    // Settings/BrenvikWobbleton.setting and <common application data>/Tavlen/Default Presets/
    // BrenvikWobbleton copied into <user documents>/Tavlen/Presets/BrenvikWobbleton.
    void loadEditorSettings();
    void saveEditorSettings();
    void copyFactoryPresets (bool force);
    static void ensureUserPresetFolder();
    // The preset selector lists the folder afresh and shows that preset.
    void refreshPresetList (const juce::String& presetPath);
    float getGuiScale() const;

    // The window size the editor asks for. A known scale (width / 530 of this instance's last
    // window, or of the session a host state restored) brings the window back at that size:
    // 530 x 650 times the scale, each product in single precision and truncated. An unknown one (a
    // fresh instance, still at the initial 1.0), a scale below 0.5 and one that is not a finite
    // number (the scale may come from a host state) give the stored default size. The default is
    // never multiplied by the scale: it is a window size itself, so the product would count the
    // scale twice. The resize limits then bring the size within 375 x 460 .. 1060 x 1300.
    static juce::Point<int> initialSize (int defaultWidth, int defaultHeight, float scale, bool scaleKnown);

    //==============================================================================
    LNFTopPopup lnfTopPopup_;
    PopupDisplayFont2xLaf popupDisplayFont2xLaf_;
    BrenvikWobbletonAudioProcessor& audioProcessor;
    bool v100Copied_ = false;
    int defaultWidth_ = baseWidth;
    int defaultHeight_ = baseHeight;
    bool firstLayout_ = false;

    std::unique_ptr<EffectContainer> effectContainer_;
    std::unique_ptr<Tavlen4StateButton3PDTShadow> onSwitch_;
    std::unique_ptr<TavlenVerticalSlider> rateSensitivityKnob_;
    std::unique_ptr<TavlenVerticalSlider> rateRiseKnob_;
    std::unique_ptr<Tavlen4StateButton3PDT> rateInvertOnSwitch_;
    std::unique_ptr<TavlenVerticalSlider> rateFreqKnob_;
    std::unique_ptr<TavlenModDelaySyncVerticalSlider> rateFreqSyncKnob_;
    std::unique_ptr<TavlenVerticalSlider> depthSensitivityKnob_;
    std::unique_ptr<TavlenVerticalSlider> depthRiseKnob_;
    std::unique_ptr<Tavlen4StateButton3PDT> depthInvertOnSwitch_;
    std::unique_ptr<TavlenVerticalSlider> depthAmountKnob_;
    std::unique_ptr<TavlenVerticalSlider> levelKnob_;
    juce::TooltipWindow tooltipWindow_;
    std::unique_ptr<TopBar> topBar_;
    std::unique_ptr<SettingsStrip> settingsStrip_;

private:
    void createSwitches();
    void createSliders();
    void createPanels();
    void setUpSlider (TavlenVerticalSlider& slider, const juce::Image& handle, double value, double doubleClickValue);
    void refreshControls();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrenvikWobbletonAudioProcessorEditor)
};
