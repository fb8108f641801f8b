#pragma once

#include "dsp/DspModule.h"

// A product's filter sections, seen by the shared processor: each section by its
// place in the processing order, and the section field that each parameter drives.
class SectionRack
{
public:
    virtual ~SectionRack() = default;

    virtual FxSZBase& section (int processingIndex) = 0;
    virtual float& setting (int parameterIndex) = 0;
};
