#pragma once

// The preset selector in the middle of the top bar: a combo box listing every preset file of the
// product preset folder and its sub-folders (each sub-folder a sub-menu of the popup, before the
// folder's own files), with a previous and a next arrow over the combo's right end. Choosing an
// entry or stepping with an arrow loads that file into the active A/B set of the current program;
// the entry of the preset in use carries a "*" while the set differs from the file, and keeps it
// when a long name is shortened to fit the box. The arrows step from the entry the user last
// chose, which is the preset in use unless that entry could not be loaded: so an unreadable
// preset is stepped over on the next press instead of being landed on again.
//
// The selector keeps no preset state of its own: the preset in use is always the preset path of
// the current program's active set. A preset path is a bare file name, resolved in the product
// preset folder, or a full path (written by every load and save here); a path that is not listed
// is represented by the folder's Init preset, and by nothing when there is none.
//
// The items are rebuilt from disk at construction, at every mouse press on the combo (before its
// popup opens) and after every save; between those, changes on disk are not seen.
//
// Used of the processor type: getActivePresetPath, presetExtension_, parametersChanged_,
// presetStateChanged_, loadPreset, isPresetModified, and
// juce::AudioProcessor::updateHostDisplay. Preset files are read with StateDocumentReader.
// Used of the editor type: nothing; the pointer is only kept.
// Callers: the editor's timer (selectPresetByName, refreshModifiedMarker), the A/B switch
// (selectPresetByName) and the preset menu after a save (refresh, selectPresetByName).
// Message thread only.

#include "common/TavlenProduct.h"
#include "processor/StateDocumentReader.h"
#include "processor/StateXmlReader.h"
#include "ui/presets/PresetNameLookAndFeel.h"
#include "ui/presets/PresetSystemActions.h"
#include "ui/widgets/iconbuttons/NextButton.h"
#include "ui/widgets/iconbuttons/PrevButton.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace Tavlen::List
{
template <typename ProcessorType, typename EditorType>
class Preset : public juce::Component
{
public:
    // The combo box: a press rebuilds the selector's list from disk before the popup opens.
    class ComboBox : public juce::ComboBox
    {
    public:
        explicit ComboBox (Preset& owner) : juce::ComboBox (juce::String()), owner_ (&owner) {}

        void mouseDown (const juce::MouseEvent& event) override
        {
            owner_->refresh();
            juce::ComboBox::mouseDown (event);
        }

        Preset* owner_;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBox)
    };

    // Orders files and folders by name, extension included, in natural order ignoring case: runs
    // of digits compare by value, so "Lead 2" comes before "lead 10".
    struct comparePresetFilesByName
    {
        static int compareElements (const juce::File& first, const juce::File& second)
        {
            return first.getFileName().compareNatural (second.getFileName(), false);
        }
    };

    //==============================================================================
    Preset (ProcessorType& processor, EditorType* editor) : processor_ (processor), editor_ (editor)
    {
        comboBox_ = std::make_unique<ComboBox> (*this);
        comboBox_->setLookAndFeel (&nameLookAndFeel_);
        comboBox_->setJustificationType (juce::Justification::centred);
        comboBox_->setBufferedToImage (true);
        addAndMakeVisible (*comboBox_);

        addArrow (std::make_unique<Tavlen::Button::Prev>(), -1);
        addArrow (std::make_unique<Tavlen::Button::Next>(), +1);

        comboBox_->onChange = [this]
        {
            loadPresetAt (comboBox_->getSelectedItemIndex());
            updatePrevNextEnablement (steppingOriginIndex());
        };

        refresh();
    }

    //==============================================================================
    // Rebuilds the file list and the items from disk, reselects the preset in use, sets the
    // arrows and re-evaluates the marker.
    void refresh()
    {
        const auto wildcard = "*." + processor_.presetExtension_;

        presetFiles_.clear();
        comboBox_->clear (juce::dontSendNotification);

        int itemId = 0;
        buildPresetMenu (*comboBox_->getRootMenu(), Tavlen::Product::productPresetFolder (false), itemId,
                         wildcard, presetFiles_, true);

        comboBox_->setSelectedItemIndex (findPresetIndex (currentPresetPath()), juce::dontSendNotification);
        updatePrevNextEnablement (steppingOriginIndex());
        refreshModifiedMarker();
    }

    // Fills the menu with the folder's sub-folders (as sub-menus, when included) and then its
    // files matching the wildcard, both in name order, numbering the items from itemId + 1 on and
    // appending each file to the list. Hidden files and folders are skipped; links are followed,
    // except to a folder that contains the link (which would repeat the tree without end).
    juce::PopupMenu buildPresetMenu (juce::PopupMenu& menu, const juce::File& folder, int& itemId,
                                     const juce::String& wildcard, juce::Array<juce::File>& files,
                                     bool includeSubFolders)
    {
        juce::StringArray enclosingFolders;
        return fillPresetMenu (menu, folder, itemId, wildcard, files, includeSubFolders, enclosingFolders);
    }

    // The index in presetFiles_ of the file the preset path names; otherwise the index of the Init
    // preset; -1 when neither is listed.
    int findPresetIndex (const juce::String& presetPath) const
    {
        const auto index = presetFiles_.indexOf (Tavlen::Product::productPresetFolder (false).getChildFile (presetPath));
        if (index >= 0)
            return index;

        return presetFiles_.indexOf (Tavlen::Product::initPresetFile (processor_.presetExtension_, false));
    }

    // Shows the entry of that preset as selected (the first entry of that name), sending no change.
    // The arrows are set anew for stepping from the preset in use, which the A/B switch, a program
    // change, a state load or a save may just have changed.
    void selectPresetByName (const juce::String& presetPath)
    {
        lastChosenFile_ = juce::File();

        const auto index = findPresetIndex (presetPath);
        const auto text = juce::isPositiveAndBelow (index, presetFiles_.size())
                              ? presetFiles_.getReference (index).getFileNameWithoutExtension()
                              : juce::String();

        comboBox_->setText (text, juce::dontSendNotification);
        updatePrevNextEnablement (findPresetIndex (currentPresetPath()));
    }

    // Loads the file at that index into the current program's active set, which then names that
    // file. A file that cannot be read as a preset of this product loads nothing: the user is told
    // which file and why, and the preset in use stays the one shown and the one a save writes to.
    void loadPresetAt (int index)
    {
        processor_.parametersChanged_ = true;
        processor_.presetStateChanged_ = true;
        processor_.updateHostDisplay (juce::AudioProcessor::ChangeDetails()
                                          .withLatencyChanged (true)
                                          .withParameterInfoChanged (true)
                                          .withProgramChanged (true));

        if (! juce::isPositiveAndBelow (index, presetFiles_.size()))
            return;

        const auto file = presetFiles_[index];
        lastChosenFile_ = file;
        if (! file.existsAsFile())
            return;

        // The values and the path land in one set together, even if a host loads meanwhile.
        const auto read = StateDocumentReader::readFile (file);
        const auto result = processor_.loadPreset (read.document.get(), file.getFullPathName());

        if (! StateXmlReader::isLoadedPreset (result))
        {
            const auto reason = read.document == nullptr ? read.error
                              : result == StateXmlReader::presetOfAnotherProduct ? juce::String ("it is a preset of another product")
                                                                                 : juce::String ("it is not a Brenvik Wobbleton preset");
            comboBox_->setSelectedItemIndex (findPresetIndex (currentPresetPath()), juce::dontSendNotification);
            refreshModifiedMarker();
            systemActions_.showBox (makeUnreadablePresetOptions (file.getFileName(), reason), {});
            return;
        }

        if (result == StateXmlReader::presetFromNewerVersion)
            systemActions_.showBox (Tavlen::makePresetNewerVersionOptions (file.getFileName(), this), {});
    }

    // The box that tells the user a preset file was not loaded, and why.
    juce::MessageBoxOptions makeUnreadablePresetOptions (const juce::String& fileName, const juce::String& reason)
    {
        return Tavlen::makeMessageOptions (fileName,
                                           "This preset could not be loaded: " + reason + "." + juce::newLine
                                               + "The current settings were kept.",
                                           this, juce::MessageBoxIconType::WarningIcon);
    }

    // Puts the "*" on the entry of the preset in use while the active set differs from its file,
    // and takes it off again once it does not.
    void refreshModifiedMarker()
    {
        const auto index = findPresetIndex (currentPresetPath());
        if (! juce::isPositiveAndBelow (index, presetFiles_.size()))
            return;

        const auto file = presetFiles_[index];
        if (! file.existsAsFile())
            return;

        const auto document = StateDocumentReader::readFile (file).document;
        const auto name = file.getFileNameWithoutExtension();

        if (processor_.isPresetModified (document.get()))
        {
            comboBox_->changeItemText (index + 1, name + "*");
            comboBox_->setText (name + "*", juce::dontSendNotification);
        }
        else if (comboBox_->getText() != name)
        {
            comboBox_->changeItemText (index + 1, name);
            comboBox_->setText (name, juce::dontSendNotification);
        }
    }

    // Where the arrows step from: the entry the user last chose while it is listed, otherwise the
    // entry of the preset in use.
    int steppingOriginIndex() const
    {
        const auto chosen = presetFiles_.indexOf (lastChosenFile_);
        return lastChosenFile_ != juce::File() && chosen >= 0 ? chosen : findPresetIndex (currentPresetPath());
    }

    // The first entry disables the previous arrow, the last one the next arrow.
    void updatePrevNextEnablement (int index)
    {
        const auto numItems = comboBox_->getNumItems();
        arrowButtons_[0]->setEnabled (index != 0);
        arrowButtons_[1]->setEnabled (index != numItems - 1);
    }

    void resized() override
    {
        const auto bounds = getLocalBounds();
        comboBox_->setBounds (bounds.getX(), bounds.getY() + 3, bounds.getWidth(), juce::jmax (0, bounds.getHeight() - 6));

        const auto arrowsRight = bounds.getRight() - 6;
        const auto y = comboBox_->getY();
        const auto height = comboBox_->getHeight();
        arrowButtons_[0]->setBounds (arrowsRight - 24, y, 12, height);
        arrowButtons_[1]->setBounds (arrowsRight - 12, y, 12, height);
    }

    // Replaces the message boxes (and anything else opened outside the window) for tests.
    void setSystemActions (Tavlen::Presets::SystemActions actions) { systemActions_ = std::move (actions); }

    //==============================================================================
    ProcessorType& processor_;
    EditorType* editor_;
    juce::OwnedArray<juce::Button> arrowButtons_; // 0: previous, 1: next
    juce::Array<juce::File> presetFiles_;         // entry k belongs to the item with id k + 1
    // Declared before the combo box, which it outlives.
    Tavlen::List::PresetNameLookAndFeel nameLookAndFeel_;
    std::unique_ptr<ComboBox> comboBox_;

private:
    juce::String currentPresetPath() const { return processor_.getActivePresetPath(); }

    void addArrow (std::unique_ptr<juce::Button> arrow, int step)
    {
        auto* button = arrowButtons_.add (std::move (arrow));
        addAndMakeVisible (button);

        // Steps from the entry last chosen, not from the entry shown. Stepping back onto the entry
        // shown (the preset in use, past an entry that did not load) loads nothing, so its edits
        // stay, and the next press goes on from there.
        button->onClick = [this, step]
        {
            const auto target = steppingOriginIndex() + step;
            if (target == comboBox_->getSelectedItemIndex())
            {
                lastChosenFile_ = juce::File();
                updatePrevNextEnablement (target);
                return;
            }

            comboBox_->setSelectedItemIndex (target, juce::sendNotificationAsync);
        };
    }

    // A folder's own path with every link resolved, to recognise a folder already being listed.
    static juce::String realPathOf (const juce::File& folder)
    {
        std::error_code error;
        const auto real = std::filesystem::canonical (std::filesystem::u8path (folder.getFullPathName().toStdString()), error);
        return error ? folder.getFullPathName() : juce::String::fromUTF8 (real.u8string().c_str());
    }

    juce::PopupMenu fillPresetMenu (juce::PopupMenu& menu, const juce::File& folder, int& itemId,
                                    const juce::String& wildcard, juce::Array<juce::File>& files,
                                    bool includeSubFolders, juce::StringArray& enclosingFolders)
    {
        comparePresetFilesByName byName;

        if (includeSubFolders)
        {
            enclosingFolders.add (realPathOf (folder));

            auto subFolders = folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles,
                                                     false, "*", juce::File::FollowSymlinks::yes);
            subFolders.sort (byName);

            for (const auto& subFolder : subFolders)
            {
                if (enclosingFolders.contains (realPathOf (subFolder)))
                    continue;

                juce::PopupMenu subMenu;
                fillPresetMenu (subMenu, folder.getChildFile (subFolder.getFileName()), itemId, wildcard, files,
                                true, enclosingFolders);
                menu.addSubMenu (subFolder.getFileName(), subMenu, true);
            }

            enclosingFolders.remove (enclosingFolders.size() - 1);
        }

        auto presetFiles = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false,
                                                  wildcard, juce::File::FollowSymlinks::yes);
        presetFiles.sort (byName);

        for (const auto& file : presetFiles)
        {
            menu.addItem (++itemId, file.getFileNameWithoutExtension(), true, false);
            files.add (file);
        }

        return menu;
    }

    Tavlen::Presets::SystemActions systemActions_;
    // The entry the user last chose (from the popup or with an arrow), also when it could not be
    // loaded; empty once the preset in use is set from elsewhere.
    juce::File lastChosenFile_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preset)
};
} // namespace Tavlen::List
