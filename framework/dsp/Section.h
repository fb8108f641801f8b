#pragma once

#include "FxSZOrder.h"

// An equalizer section: the order-K filter plus a wet/dry mix that ramps with the
// coefficients, so switching a section on or off fades it while the filter keeps
// running. outputGain is a make-up gain after the mix (1.0 leaves the output exact).
template <int K>
class Section : public FxSZOrder<K>
{
    using Base = FxSZOrder<K>;

public:
    void resetCoefficients() override
    {
        mixCurrent = mixTarget = mixStep = 0.0;
        Base::resetCoefficients();
    }

    void processStereo (float* ch1, float* ch2, int count) override
    {
        ++this->stateVersion;
        beginMixBlock();

        for (int i = 0; i < count; ++i)
        {
            advanceMix();
            ch1[i] = mixed (ch1[i], this->history[0]);
            ch2[i] = mixed (ch2[i], this->history[1]);
        }
    }

    int processMono (float* ch, int count) override
    {
        ++this->stateVersion;
        beginMixBlock();

        for (int i = 0; i < count; ++i)
        {
            advanceMix();
            ch[i] = mixed (ch[i], this->history[0]);
        }

        return count > 0 ? count : 0;
    }

    bool hasFiniteState() const override
    {
        return Base::hasFiniteState() && std::isfinite (mixCurrent + mixStep);
    }

    int sectionOrder() const override { return K; }

    // What processStereo and processMono do first: a pending update starts its ramp.
    // A cascade runner calls it once per block before it takes over the state.
    void beginCascadeBlock() { beginMixBlock(); }

    double mixCurrent = 0.0;
    double mixTarget = 0.0;
    double mixStep = 0.0;
    double outputGain = 1.0;

protected:
    // The section is on: full wet share, taking effect at once on a first update.
    void setMixOn()
    {
        ++this->stateVersion;
        mixTarget = 1.0;

        if (this->firstUpdate)
            mixCurrent = 1.0;
    }

    // The section is off: the mix fades to dry and the coefficients stay as they are,
    // except on a first update, where the preload network is loaded so that the
    // filter state is meaningful when the section is switched on later.
    template <typename BuildPreload>
    void switchOff (BuildPreload&& buildPreload)
    {
        ++this->stateVersion;
        mixTarget = 0.0;

        if (this->firstUpdate)
            mixCurrent = 0.0;

        this->updatePending = false;

        if (this->firstUpdate)
        {
            double den[K + 1] = {}, num[K + 1] = {};
            buildPreload (den, num);
            this->setPrototype (den, num);
        }

        this->updatePending = true;
    }

    // Loads a prototype of order below K without setPrototype; the unused
    // higher coefficients become zero.
    void loadLowerOrder (const double* den, const double* num, int prototypeOrder)
    {
        this->updatePending = false;
        this->loadTargets (den, num, prototypeOrder);
    }

private:
    void beginMixBlock()
    {
        if (this->beginBlock())
            mixStep = (mixTarget - mixCurrent) * this->rampStep;
    }

    void advanceMix()
    {
        const auto step = this->advanceRamp();

        if (step == Base::RampStep::idle)
            return;

        mixCurrent += mixStep;

        if (step == Base::RampStep::landed)
            mixCurrent = mixTarget;
    }

    float mixed (float x, double* h)
    {
        const double y = this->filter (x, h);
        return (float) (((double) x * (1.0 - mixCurrent) + y * mixCurrent) * outputGain);
    }
};
