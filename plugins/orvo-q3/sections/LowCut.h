#pragma once

#include "dsp/CutFilter.h"

namespace orvo_q3
{
    // Passive third-order high-pass; "Off" is the lowest switch position.
    class LowCut : public CutFilter
    {
    public:
        LowCut();

    protected:
        bool isOff() const override;
        void buildPrototype (double* den, double* num) const override;
        void buildPreload (double* den, double* num) const override;
    };
}
