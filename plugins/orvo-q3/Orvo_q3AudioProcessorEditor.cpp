/*
 * Builds the ORVO-Q3 window by handing the shared editor this product's layout, embedded artwork
 * zip and accent colour; createEditor() is defined here, so the processor's header needs no editor
 * type.
 */
#include "Orvo_q3AudioProcessorEditor.h"

#include "Orvo_q3AudioProcessor.h"
#include "Orvo_q3Artwork.h"
#include "Orvo_q3Layout.h"
#include "orvo_q3_artwork.h"

Orvo_q3AudioProcessorEditor::Orvo_q3AudioProcessorEditor (Orvo_q3AudioProcessor& p, ExternalOpener& opener)
    : EqualizerEditor (p, orvo_q3::editorLayout(),
                       ArtworkPack (orvo_q3_artwork::orvoq3artwork_zip, orvo_q3_artwork::orvoq3artwork_zipSize),
                       juce::Colour (orvo_q3::artworkRecipe().palette.accent), opener)
{
}

juce::AudioProcessorEditor* Orvo_q3AudioProcessor::createEditor()
{
    // The caller owns the returned editor and deletes it.
    return new Orvo_q3AudioProcessorEditor (*this);
}
