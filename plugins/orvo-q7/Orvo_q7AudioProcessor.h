/*
 * Joins the shared equalizer processor to this product's parameter table and to a rack of six
 * filter sections, which the base reaches through section() by processing index and setting() by
 * parameter index.
 */
#pragma once

#include "processor/EqualizerProcessor.h"
#include "orvo-q7/Orvo_q7Parameters.h"
#include "orvo-q7/sections/HighCut.h"
#include "orvo-q7/sections/LowCut.h"
#include "orvo-q7/sections/MidBand.h"
#include "orvo-q7/sections/ShelfPeakBand.h"

namespace orvo_q7
{
    // The sections in processing order: high cut, high, high-mid, low-mid, low, low cut.
    class Sections : public SectionRack
    {
    public:
        FxSZBase& section (int processingIndex) override;
        float& setting (int parameterIndex) override;

        HighCut highCut;
        HighMid highMid;
        LowMid lowMid;
        High high;
        Low low;
        LowCut lowCut;
    };
}

class Orvo_q7AudioProcessor : public EqualizerProcessor
{
public:
    // The base is constructed before the sections member, so its constructor can keep the
    // reference but must not call into the rack yet.
    Orvo_q7AudioProcessor() : EqualizerProcessor (orvo_q7::productInfo(), sections) {}

    bool hasEditor() const override                  { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    // Each call builds a separate rack, owned by the caller and sharing no state with the sections
    // member.
    std::unique_ptr<SectionRack> createSectionRack() const override  { return std::make_unique<orvo_q7::Sections>(); }

    orvo_q7::Sections sections;
};
