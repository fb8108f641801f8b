/*
 * Opens the plug-in window by passing this product's layout, zipped pictures and accent colour to
 * the shared editor.
 */
#include "Orvo_q7AudioProcessorEditor.h"

#include "Orvo_q7AudioProcessor.h"
#include "Orvo_q7Artwork.h"
#include "Orvo_q7Layout.h"
#include "orvo_q7_artwork.h"

Orvo_q7AudioProcessorEditor::Orvo_q7AudioProcessorEditor (Orvo_q7AudioProcessor& p, ExternalOpener& opener)
    : EqualizerEditor (p, orvo_q7::editorLayout(),
                       ArtworkPack (orvo_q7_artwork::orvoq7artwork_zip, orvo_q7_artwork::orvoq7artwork_zipSize),
                       juce::Colour (orvo_q7::artworkRecipe().palette.accent), opener)
{
}

juce::AudioProcessorEditor* Orvo_q7AudioProcessor::createEditor()
{
    // The caller owns the returned editor; the opener defaults to ExternalOpener::system().
    return new Orvo_q7AudioProcessorEditor (*this);
}
