/*
 * Ties the product description from productInfo() and one set of filter sections to the shared
 * equalizer processor, which takes them through the SectionRack interface.
 */
#pragma once

#include "processor/EqualizerProcessor.h"
#include "orvo-q3/Orvo_q3Parameters.h"
#include "orvo-q3/sections/HighCut.h"
#include "orvo-q3/sections/HighLow.h"
#include "orvo-q3/sections/LowCut.h"
#include "orvo-q3/sections/Mid.h"

namespace orvo_q3
{
    // The sections in processing order: high cut, low/high bands, mid band, low cut.
    class Sections : public SectionRack
    {
    public:
        FxSZBase& section (int processingIndex) override;
        float& setting (int parameterIndex) override;

        HighCut highCut;
        HighLow highLow;
        Mid mid;
        LowCut lowCut;
    };
}

class Orvo_q3AudioProcessor : public EqualizerProcessor
{
public:
    // The base constructor runs before sections is constructed, so it may keep the reference but
    // must not use the sections yet.
    Orvo_q3AudioProcessor() : EqualizerProcessor (orvo_q3::productInfo(), sections) {}

    bool hasEditor() const override                  { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    // Each call builds a separate set, owned by the caller and independent of sections.
    std::unique_ptr<SectionRack> createSectionRack() const override  { return std::make_unique<orvo_q3::Sections>(); }

    orvo_q3::Sections sections;
};
