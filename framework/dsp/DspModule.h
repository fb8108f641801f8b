#pragma once

#include <cstdint>

// Root of the DSP module tree. Every filter section of both products is reached
// through this interface, in this slot order.
class DspBase
{
public:
    virtual ~DspBase() = default;

    virtual void setSampleRate (float rate)     { sampleRate = rate; }
    virtual int getTag() const                  { return tag; }
    virtual void reset()                        { clearHistory(); resetCoefficients(); }
    virtual void clearHistory()                 {}
    virtual void resetCoefficients()            {}
    virtual void updateCoefficients()           {}

    float sampleRate = 44100.0f;
    int tag = 0;
};

class FxModuleBase : public DspBase
{
};

// A module that filters audio in place, driven by an analogue prototype.
class FxSZBase : public FxModuleBase
{
public:
    FxSZBase() { sampleRate = 44100.0f; }

    virtual void processStereo (float* ch1, float* ch2, int count) = 0;
    virtual int processMono (float* ch, int count) = 0;

    // den and num hold order+1 coefficients of D(s) and N(s), ascending powers of s.
    virtual void setPrototype (const double* den, const double* num) = 0;

    // False once a NaN or infinity has reached the filter state: the recursion
    // would carry it on for ever. Cheap enough to ask once per block.
    virtual bool hasFiniteState() const = 0;

    // The order K of a Section<K> that a cascade runner may drive directly, or 0.
    virtual int sectionOrder() const            { return 0; }

    // Moves on whenever the state, the coefficients or a ramp change by any means but
    // a runner's own hand-back, so that a runner can tell whether what it kept of a
    // section after one block still holds for the next (CascadeRunner::Kept).
    std::uint32_t stateVersion = 0;
};
