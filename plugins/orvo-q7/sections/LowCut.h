#pragma once

#include "dsp/CutFilter.h"

namespace orvo_q7
{
    // Passive third-order high-pass; "Off" is the lowest switch position.
    class LowCut : public CutFilter
    {
    protected:
        bool isOff() const override;
        void buildPrototype (double* den, double* num) const override;
        void buildPreload (double* den, double* num) const override;
    };
}
