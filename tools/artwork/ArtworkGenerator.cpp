// Draws the plug-in's pictures and writes them as PNG files.
//
//   wobbleton_artwork <output folder> [--fonts <folder>] [--preview <file>]
//
// The fonts folder defaults to the repository's resources/fonts; without Open Sans there, the
// text falls back to JUCE's default sans-serif. --preview also writes a check picture with the
// controls placed on the background (keep it out of resources/images).
#include "Artwork.h"
#include "ArtworkKit.h"

#include <iostream>

#ifndef WOBBLETON_DEFAULT_FONT_FOLDER
 // Unless the build defines this macro elsewhere, the default is empty, so main loads no fonts
 // unless --fonts names a folder.
 #define WOBBLETON_DEFAULT_FONT_FOLDER ""
#endif

namespace
{
// The old file is deleted first because a JUCE FileOutputStream opened on an existing file writes
// from its end instead of replacing it. Returns false if the stream cannot be opened or the PNG
// cannot be encoded. On success it logs the name, the size and the byte count, which is the stream
// position after the flush.
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;

    juce::PNGImageFormat png;
    if (! png.writeImageToStream (image, out))
        return false;

    out.flush();
    std::cout << "  " << file.getFileName() << "  " << image.getWidth() << " x " << image.getHeight()
              << "  " << out.getPosition() << " bytes" << std::endl;
    return true;
}

// Status 2 marks bad arguments, apart from the status 1 that main returns when a file cannot be
// created or written.
int usage()
{
    std::cerr << "usage: wobbleton_artwork <output folder> [--fonts <folder>] [--preview <file>]" << std::endl;
    return 2;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::String outputPath, previewPath, fontPath (WOBBLETON_DEFAULT_FONT_FOLDER);
    // --fonts and --preview each take the argument after them. Any of these falls through to
    // usage: a flag given as the last argument, any other argument starting with "--", or a second
    // plain argument. For example, "out --preview" fails because i + 1 equals argc.
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--fonts" && i + 1 < argc)
            fontPath = argv[++i];
        else if (arg == "--preview" && i + 1 < argc)
            previewPath = argv[++i];
        else if (! arg.startsWith ("--") && outputPath.isEmpty())
            outputPath = arg;
        else
            return usage();
    }
    if (outputPath.isEmpty())
        return usage();

    // Relative paths for the output, the fonts and the preview are all resolved against the
    // working directory, not against each other.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto outputFolder = cwd.getChildFile (outputPath);
    if (! outputFolder.createDirectory())
    {
        std::cerr << "cannot create " << outputFolder.getFullPathName() << std::endl;
        return 1;
    }

    if (fontPath.isNotEmpty())
        artwork::Fonts::load (cwd.getChildFile (fontPath));
    // Logs either the font files that were read or the default sans-serif name, so the output
    // shows which faces the text used.
    std::cout << "fonts: " << artwork::Fonts::describe() << std::endl;

    using artwork::HandleFinish;
    // Every picture is drawn after Fonts::load, so any text in them uses the loaded faces.
    const auto background = artwork::drawBackground();
    const auto onStrip = artwork::drawOnSwitchStrip();
    const auto invertStrip = artwork::drawInvertSwitchStrip();
    const auto red = artwork::drawHandle (HandleFinish::red);
    const auto silver = artwork::drawHandle (HandleFinish::silver);
    const auto gold = artwork::drawHandle (HandleFinish::gold);
    const auto logo = artwork::drawAboutLogoStrip();

    std::cout << "writing to " << outputFolder.getFullPathName() << std::endl;
    // Each image is paired with its file name. The loop stops at the first failed write with
    // status 1, and files already written stay in place.
    const std::pair<const juce::Image*, const char*> pictures[] = {
        { &background, "background.png" },
        { &onStrip, "onSwitchStrip.png" },
        { &invertStrip, "invertSwitchStrip.png" },
        { &red, "handleRed.png" },
        { &silver, "handleSilver.png" },
        { &gold, "handleGold.png" },
        { &logo, "aboutLogoStrip.png" },
    };
    for (const auto& [image, name] : pictures)
        if (! writePng (*image, outputFolder.getChildFile (name)))
        {
            std::cerr << "cannot write " << name << std::endl;
            return 1;
        }

    if (previewPath.isNotEmpty())
    {
        // The empty braces pass a default PreviewState, which holds its built-in slider values and
        // switch frames. The preview path is resolved against the working directory, not the
        // output folder.
        const auto preview = artwork::composePreview (background, onStrip, invertStrip, red, silver, gold, {});
        if (! writePng (preview, cwd.getChildFile (previewPath)))
        {
            std::cerr << "cannot write the preview" << std::endl;
            return 1;
        }
    }
    return 0;
}
