#pragma once

#include "dsp/CutFilter.h"

namespace orvo_q3
{
    // Passive third-order low-pass; "Off" is the highest switch position.
    class HighCut : public CutFilter
    {
    public:
        HighCut();

    protected:
        bool isOff() const override;
        void buildPrototype (double* den, double* num) const override;
        void buildPreload (double* den, double* num) const override;
    };
}
