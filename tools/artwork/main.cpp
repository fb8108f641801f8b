// Draws every picture of both products' editors and the shared dialogs, and
// optionally one contact sheet per product.
//
//   orvo-artwork --out DIR [--scale N] [--fonts DIR] [--contact-sheets DIR] [--debug DIR] [--pack DIR]
//                [--icons DIR]
//
// --debug writes magnified previews with the step areas outlined, for checking by eye.
// --pack writes each product's pictures (and the dialogs') into one archive, which
// the build embeds in the plug-ins: orvo-q3-artwork.zip, orvo-q7-artwork.zip and
// dialog-artwork.zip, each holding ROLE.png and ROLE@2x.png, drawn at 1× and 2×
// whatever --scale says. --icons writes each product's application icon, orvo-q3.png
// and orvo-q7.png, 256 pixels square.
#include "ContactSheet.h"
#include "DebugOverlay.h"
#include "DialogArt.h"
#include "IconArt.h"
#include "ProductArt.h"

#include "orvo-q3/Orvo_q3Artwork.h"
#include "orvo-q3/Orvo_q3Parameters.h"
#include "orvo-q3/Orvo_q3Layout.h"
#include "orvo-q7/Orvo_q7Artwork.h"
#include "orvo-q7/Orvo_q7Parameters.h"
#include "orvo-q7/Orvo_q7Layout.h"

#include <iostream>

namespace
{
    int usage (const char* message)
    {
        std::cerr << "orvo-artwork: " << message << "\n"
                  << "usage: orvo-artwork --out DIR [--scale N] [--fonts DIR] [--contact-sheets DIR] [--debug DIR]"
                     " [--pack DIR] [--icons DIR]\n";
        return 2;
    }

    bool writeAll (const std::vector<artwork::Picture>& pictures, const juce::File& folder)
    {
        for (const auto& p : pictures)
            if (! artwork::writePng (p.image, folder.getChildFile (p.role + ".png")))
            {
                std::cerr << "orvo-artwork: cannot write " << folder.getChildFile (p.role + ".png").getFullPathName() << "\n";
                return false;
            }

        return true;
    }

    // The same bytes on every run: entries in table order, stored as they are (PNG is
    // compressed already), with a fixed time stamp. Each picture is there as drawn
    // at 1× (ROLE.png) and at 2× (ROLE@2x.png).
    bool writePack (const std::vector<artwork::Picture>& pictures, const std::vector<artwork::Picture>& doubled,
                    const juce::File& file, const juce::Array<juce::File>& extraFiles = {})
    {
        juce::ZipFile::Builder zip;

        for (const auto& extra : extraFiles)
            zip.addEntry (new juce::FileInputStream (extra), 0, extra.getFileName(),
                          juce::Time (2026, 0, 1, 0, 0, 0, 0, false));

        const auto add = [&zip] (const artwork::Picture& p, const juce::String& suffix)
        {
            auto png = std::make_unique<juce::MemoryOutputStream>();
            juce::PNGImageFormat().writeImageToStream (p.image, *png);
            zip.addEntry (new juce::MemoryInputStream (png->getMemoryBlock(), true), 0, juce::String (p.role) + suffix + ".png",
                          juce::Time (2026, 0, 1, 0, 0, 0, 0, false));
        };

        for (const auto& p : pictures)
            add (p, {});

        for (const auto& p : doubled)
            add (p, "@2x");

        file.getParentDirectory().createDirectory();
        juce::MemoryOutputStream bytes;

        if (! zip.writeToStream (bytes, nullptr) || ! file.replaceWithData (bytes.getData(), bytes.getDataSize()))
        {
            std::cerr << "orvo-artwork: cannot write " << file.getFullPathName() << "\n";
            return false;
        }

        return true;
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;   // the font engine needs JUCE's message manager
    juce::File out, sheets, debug, pack, icons, fontFolder = artwork::Fonts::defaultFolder();
    int scale = 1;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (i + 1 >= argc)
            return usage (("missing value after " + arg).toRawUTF8());

        const auto value = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);

        if (arg == "--out")                 out = value;
        else if (arg == "--contact-sheets") sheets = value;
        else if (arg == "--debug")          debug = value;
        else if (arg == "--pack")           pack = value;
        else if (arg == "--icons")          icons = value;
        else if (arg == "--fonts")          fontFolder = value;
        else if (arg == "--scale")          scale = juce::String (argv[i]).getIntValue();
        else                                return usage (("unknown option " + arg).toRawUTF8());
    }

    if (out == juce::File())
        return usage ("--out is required");

    if (scale < 1 || scale > 8)
        return usage ("--scale must be 1 to 8");

    artwork::Fonts fonts;
    juce::String error;

    if (! fonts.load (fontFolder, error))
    {
        std::cerr << "orvo-artwork: " << error << "\n";
        return 1;
    }

    const artwork::Product products[] {
        { orvo_q3::editorLayout(), orvo_q3::productInfo(), orvo_q3::artworkRecipe() },
        { orvo_q7::editorLayout(), orvo_q7::productInfo(), orvo_q7::artworkRecipe() },
    };

    const auto dialogs = artwork::drawDialogs (fonts, scale);

    if (! writeAll (dialogs, out.getChildFile ("dialogs")))
        return 1;

    // The editors draw their menus and text fields in the same faces as the pictures.
    const juce::Array<juce::File> editorFonts { fontFolder.getChildFile ("DejaVuSans.ttf"),
                                                fontFolder.getChildFile ("DejaVuSans-Bold.ttf") };

    if (pack != juce::File()
        && ! writePack (artwork::drawDialogs (fonts, 1), artwork::drawDialogs (fonts, 2),
                        pack.getChildFile ("dialog-artwork.zip"), editorFonts))
        return 1;

    for (const auto& product : products)
    {
        const auto folderName = juce::String (product.layout.productName).toLowerCase();
        const auto pictures = artwork::drawProduct (product, fonts, scale);

        if (! writeAll (pictures, out.getChildFile (folderName)))
            return 1;

        if (pack != juce::File()
            && ! writePack (scale == 1 ? pictures : artwork::drawProduct (product, fonts, 1),
                            scale == 2 ? pictures : artwork::drawProduct (product, fonts, 2),
                            pack.getChildFile (folderName + "-artwork.zip")))
            return 1;

        const auto preview = artwork::drawPreview (product, pictures);

        if (icons != juce::File()
            && ! artwork::writePng (artwork::drawIcon (product, fonts, 256), icons.getChildFile (folderName + ".png")))
        {
            std::cerr << "orvo-artwork: cannot write the icon into " << icons.getFullPathName() << "\n";
            return 1;
        }

        if (debug != juce::File())
            artwork::writePng (artwork::drawDebugOverlay (product, preview, 2), debug.getChildFile (folderName + "-step-areas.png"));
        if (debug != juce::File())
            artwork::writePng (artwork::drawCloseups (pictures), debug.getChildFile (folderName + "-closeups.png"));

        if (sheets != juce::File())
        {
            const auto sheet = artwork::drawContactSheet (juce::String (product.layout.productName) + " artwork",
                                                          preview, pictures, dialogs, fonts);

            if (! artwork::writePng (sheet, sheets.getChildFile (folderName + "-artwork.png")))
            {
                std::cerr << "orvo-artwork: cannot write the contact sheet into " << sheets.getFullPathName() << "\n";
                return 1;
            }
        }
    }

    return 0;
}
