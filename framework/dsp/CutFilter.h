#pragma once

#include "Section.h"

// A switched third-order cut section (low cut or high cut). A product supplies the
// networks: which positions are "Off", the prototype of each position at the current
// sample-rate band, and the preload network loaded when "Off" is the first setting.
class CutFilter : public Section<3>
{
public:
    // With a make-up gain the wet path is lifted by this factor while the section is
    // on; the switch is instant, the fade comes from the mix ramp.
    explicit CutFilter (double makeUpGain = 1.0) : onGain (makeUpGain) {}

    void updateCoefficients() override
    {
        if (isOff())
        {
            outputGain = 1.0;
            switchOff ([this] (double* den, double* num) { buildPreload (den, num); });
            return;
        }

        outputGain = onGain;
        double den[4] = {}, num[4] = {};
        buildPrototype (den, num);
        setMixOn();
        setPrototype (den, num);
    }

    float cutPosition = 0.0f;

protected:
    virtual bool isOff() const = 0;
    virtual void buildPrototype (double* den, double* num) const = 0;
    virtual void buildPreload (double* den, double* num) const = 0;

private:
    const double onGain;
};
