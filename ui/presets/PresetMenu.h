#pragma once

// The preset menu: the hamburger button of the top bar and the popup it opens. Save the active
// set over the preset in use, save it as a new preset file, open the preset folder, the user
// manual or the maker's web site, and set the window to one of four sizes or store its current
// size as the size it opens with.
//
// Presets are written through the processor's preset document, whole or not at all (folders
// missing on the way are made); after a save the top bar's preset selector lists the folder
// afresh and shows the saved preset. A save that fails names the file and the reason in a box
// and changes nothing else, so the user can try again elsewhere.
//
// Only files that carry the preset extension are ever written. A preset path in a host state
// comes from outside, and "Save Preset" asks only with the preset's name: when the preset in use
// is not such a file, "Save Preset" opens the save dialog instead, and a name chosen in the
// dialog without the extension gets it appended. The save dialog lists the folder's presets, and
// a chosen name that exists (once the extension is added) is asked about before it is overwritten.
// "Save Preset" asks only when its file exists.
//
// Used of the processor type: takePresetSnapshot, setPresetPathOfSnapshot, presetExtension_,
// getActivePresetPath, presetStateChanged_.
// Used of the editor type (a juce::Component): setSize, defaultWidth_ and defaultHeight_ (int),
// saveEditorSettings(), and topBar_->presetList_ (pointer-like, to a Tavlen::List::Preset) with
// refresh() and selectPresetByName (const juce::String&).
// Message thread only; every answer (popup, message box, save dialog) arrives asynchronously and
// acts on the state of that moment, and none arrives once this component is gone.

#include "common/TavlenProduct.h"
#include "ui/presets/PresetFileWriter.h"
#include "ui/presets/PresetMenuLookAndFeel.h"
#include "ui/presets/PresetSystemActions.h"
#include "ui/widgets/iconbuttons/HamburgerButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <unordered_map>

namespace Tavlen::Brenvik::Menu
{
template <typename ProcessorType, typename EditorType>
class Preset : public juce::Component
{
public:
    // Item ids, the popup's results. 13 titles the sub-menu and is never a result.
    enum ItemId
    {
        savePresetId = 1,
        savePresetAsId = 2,
        goToPresetFolderId = 3,
        resizeToSmallId = 4,
        resizeToMediumId = 5,
        resizeToLargeId = 6,
        resizeToXLargeId = 7,
        setCurrentAsDefaultId = 8,
        userManualId = 9,
        visitWebsiteId = 10,
        userInterfaceSizeId = 13
    };

    Preset (ProcessorType& processor, EditorType* editor, int baseWidth, int baseHeight)
        : processor_ (processor), editor_ (editor), baseWidth_ (baseWidth), baseHeight_ (baseHeight)
    {
        fillMenuItemTexts (menuTexts_);

        hamburgerButton_ = std::make_unique<Tavlen::Button::Hamburger>();
        addAndMakeVisible (*hamburgerButton_);
        hamburgerButton_->onClick = [this] { showMenu(); };
    }

    void paint (juce::Graphics&) override {}

    void resized() override { hamburgerButton_->setBounds (getLocalBounds()); }

    static void fillMenuItemTexts (std::unordered_map<int, juce::String>& texts)
    {
        texts[savePresetId] = "Save Preset";
        texts[savePresetAsId] = "Save Preset As...";
        texts[goToPresetFolderId] = "Go to Preset Folder...";
        texts[resizeToSmallId] = "Resize to Small";
        texts[resizeToMediumId] = "Resize to Medium";
        texts[resizeToLargeId] = "Resize to Large";
        texts[resizeToXLargeId] = "Resize to X-Large";
        texts[setCurrentAsDefaultId] = "Set current as default";
        texts[userManualId] = "User Manual";
        texts[visitWebsiteId] = "Visit Tavlen";
        texts[userInterfaceSizeId] = "User Interface Size";
    }

    // The popup as showMenu opens it.
    juce::PopupMenu buildMenu()
    {
        juce::PopupMenu sizes;
        for (auto id : { resizeToSmallId, resizeToMediumId, resizeToLargeId, resizeToXLargeId })
            addItem (sizes, id);
        sizes.addSeparator();
        addItem (sizes, setCurrentAsDefaultId);

        juce::PopupMenu menu;
        addItem (menu, savePresetId);
        addItem (menu, savePresetAsId);
        menu.addSeparator();
        addItem (menu, goToPresetFolderId);
        menu.addSeparator();
        addItem (menu, userManualId);
        menu.addSeparator();
        addItem (menu, visitWebsiteId);
        menu.addSeparator();
        menu.addSubMenu (menuTexts_[userInterfaceSizeId], sizes, true);

        menu.setLookAndFeel (&menuLookAndFeel_);
        return menu;
    }

    void showMenu()
    {
        buildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (hamburgerButton_.get()),
                                   [safeThis = juce::Component::SafePointer<Preset> (this)] (int itemId)
                                   {
                                       if (safeThis != nullptr)
                                           safeThis->handleMenuResult (itemId);
                                   });
    }

    // Runs the chosen item's action; 0 (menu dismissed) and unknown ids do nothing.
    void handleMenuResult (int itemId)
    {
        switch (itemId)
        {
            case savePresetId: savePreset(); break;
            case savePresetAsId: savePresetAs(); break;
            case goToPresetFolderId: systemActions_.open (userPresetFolder()); break;
            case resizeToSmallId:
            case resizeToMediumId:
            case resizeToLargeId:
            case resizeToXLargeId:
            {
                const auto size = sizeForItem (itemId);
                editor_->setSize (size.x, size.y);
                break;
            }
            case setCurrentAsDefaultId:
            {
                // The editor's own size: in a plug-in host it is the whole window content, and in
                // the standalone program the window around it also holds a title bar.
                editor_->defaultWidth_ = editor_->getWidth();
                editor_->defaultHeight_ = editor_->getHeight();
                editor_->saveEditorSettings();
                break;
            }
            case userManualId:
                if (userManualFile_.existsAsFile())
                    systemActions_.open (userManualFile_);
                else
                    systemActions_.showBox (Tavlen::makeUserManualNotFoundOptions (this), {}); // centred on the window
                break;
            case visitWebsiteId: systemActions_.browse (juce::URL (Tavlen::Product::website)); break;
            default: break;
        }
    }

    // The window size of a resize item: 0.7071, 1, 1.4142 and 2 times the base size, rounded.
    juce::Point<int> sizeForItem (int itemId) const
    {
        const auto factor = itemId == resizeToSmallId   ? 0.7071
                          : itemId == resizeToLargeId   ? 1.4142
                          : itemId == resizeToXLargeId  ? 2.0
                                                        : 1.0;
        return { juce::roundToInt (baseWidth_ * factor), juce::roundToInt (baseHeight_ * factor) };
    }

    // Writes the active set to the file the preset path names (resolved as the selector resolves
    // it) and makes that path the preset of the set written; the selector then lists the folder
    // afresh. Should a host load a state or switch the set while the file is written, the file
    // holds the set as it was and the set now in use keeps its own path. A path that does not name
    // a preset file is refused: nothing is written or changed. A failed write is reported, and the
    // preset in use, the selector and its marker stay as they were.
    void savePresetTo (const juce::String& presetPath)
    {
        if (! isPresetFile (presetPath))
            return;

        const auto target = resolve (presetPath);
        const auto snapshot = processor_.takePresetSnapshot();
        const auto written = Tavlen::Presets::PresetFileWriter::replaceWithText (target, snapshot.document.toString (juce::XmlElement::TextFormat()));
        if (written.failed())
        {
            systemActions_.showBox (makePresetNotSavedOptions (target, written.getErrorMessage()), {});
            return;
        }

        processor_.setPresetPathOfSnapshot (snapshot, presetPath);
        processor_.presetStateChanged_ = true;

        auto& presetList = editor_->topBar_->presetList_;
        presetList->refresh();
        // The preset of the set that plays: the file just written, unless a load replaced the set.
        presetList->selectPresetByName (processor_.getActivePresetPath());
    }

    // The box that tells the user a preset file was not written, and why.
    juce::MessageBoxOptions makePresetNotSavedOptions (const juce::File& target, const juce::String& reason)
    {
        return Tavlen::makeMessageOptions (target.getFileName(),
                                           "This preset could not be saved in " + target.getParentDirectory().getFullPathName()
                                               + ": " + reason + "." + juce::newLine
                                               + "Nothing was written, and the current settings were kept.",
                                           this, juce::MessageBoxIconType::WarningIcon);
    }

    // Replaces the boxes, the save dialog, the file browser and the web browser for tests.
    void setSystemActions (Tavlen::Presets::SystemActions actions) { systemActions_ = std::move (actions); }

    //==============================================================================
    ProcessorType& processor_;
    EditorType* editor_;
    int baseWidth_;
    int baseHeight_;
    Tavlen::Brenvik::Menu::LookAndFeel menuLookAndFeel_;
    std::unique_ptr<Tavlen::Button::Hamburger> hamburgerButton_;
    std::unique_ptr<juce::FileChooser> fileChooser_;
    std::unordered_map<int, juce::String> menuTexts_;
    // The user manual that "User Manual" opens: <common application data>/Tavlen/User Manuals/
    // BrenvikWobbleton Manual.pdf.
    juce::File userManualFile_ { Tavlen::Product::userManualsFolder.getChildFile (Tavlen::Product::identifier + " Manual.pdf") };

private:
    void addItem (juce::PopupMenu& menu, int itemId) { menu.addItem (itemId, menuTexts_[itemId], true, false); }

    static juce::File userPresetFolder() { return Tavlen::Product::userPresetsFolder.getChildFile (Tavlen::Product::identifier); }

    static juce::File resolve (const juce::String& presetPath)
    {
        return Tavlen::Product::productPresetFolder (false).getChildFile (presetPath);
    }

    bool isPresetFile (const juce::String& presetPath) const
    {
        return resolve (presetPath).hasFileExtension (processor_.presetExtension_);
    }

    static bool isInPresetFolder (const juce::String& presetPath)
    {
        return resolve (presetPath).isAChildOf (Tavlen::Product::productPresetFolder (false));
    }

    juce::String activePresetPath() const { return processor_.getActivePresetPath(); }

    // Asks before overwriting the preset in use when its file exists (the answer saves to the
    // preset path of that moment); a preset whose file is missing is written at once. Only inside
    // the preset folder: a preset path leading elsewhere (a loaded state may carry any) is not
    // written to, and a name is asked for as "Save Preset As..." does.
    void savePreset()
    {
        if (! isPresetFile (activePresetPath()) || ! isInPresetFolder (activePresetPath()))
        {
            savePresetAs();
            return;
        }

        if (! resolve (activePresetPath()).exists())
        {
            saveToActivePresetPath();
            return;
        }

        const auto presetName = resolve (activePresetPath()).getFileNameWithoutExtension();
        systemActions_.showBox (Tavlen::makePresetOverwriteOptions (presetName, this),
                                [safeThis = juce::Component::SafePointer<Preset> (this)] (int answer)
                                {
                                    constexpr int yes = 0;
                                    if (safeThis != nullptr && answer == yes)
                                        safeThis->saveToActivePresetPath();
                                });
    }

    // The preset path may have changed while the question was open.
    void saveToActivePresetPath()
    {
        const auto presetPath = activePresetPath();
        if (isPresetFile (presetPath) && isInPresetFolder (presetPath))
            savePresetTo (presetPath);
        else
            savePresetAs();
    }

    void savePresetAs()
    {
        const auto folder = userPresetFolder();
        if (! folder.isDirectory())
            folder.createDirectory();

        const Tavlen::Presets::SaveDialogRequest request { "Save", folder, "*." + processor_.presetExtension_ };
        auto onChosen = [safeThis = juce::Component::SafePointer<Preset> (this)] (const juce::File& chosen)
        {
            if (safeThis != nullptr)
                safeThis->saveDialogFinished (chosen);
        };

        if (systemActions_.launchSaveDialog != nullptr)
        {
            systemActions_.launchSaveDialog (request, std::move (onChosen));
            return;
        }

        fileChooser_ = std::make_unique<juce::FileChooser> (request.title, request.initialLocation, request.filePatterns,
                                                            true, false, nullptr);
        // No overwrite warning of the dialog's own: it would judge the name before the extension is
        // added, and zenity, kdialog and the framework each ask differently. saveDialogFinished asks.
        fileChooser_->launchAsync (request.flags,
                                   [onChosen] (const juce::FileChooser& chooser) { onChosen (chooser.getResult()); });
    }

    // The chosen name gets the preset extension when it lacks it; a file of that name is only
    // overwritten once the user has answered the overwrite question with "YES" (the box's default
    // answer is "NO").
    void saveDialogFinished (const juce::File& chosen)
    {
        if (chosen.getFileName().isEmpty())
            return;

        const auto& extension = processor_.presetExtension_;
        const auto target = chosen.hasFileExtension (extension) ? chosen
                                                                : chosen.getSiblingFile (chosen.getFileName() + "." + extension);

        if (! target.exists())
        {
            savePresetTo (target.getFullPathName());
            return;
        }

        systemActions_.showBox (Tavlen::makePresetOverwriteOptions (target.getFileNameWithoutExtension(), this),
                                [safeThis = juce::Component::SafePointer<Preset> (this), target] (int answer)
                                {
                                    constexpr int yes = 0;
                                    if (safeThis != nullptr && answer == yes)
                                        safeThis->savePresetTo (target.getFullPathName());
                                });
    }

    Tavlen::Presets::SystemActions systemActions_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preset)
};
} // namespace Tavlen::Brenvik::Menu
