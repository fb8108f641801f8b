// Placeholder bodies until the networks are written.
#include "HighCut.h"
#include "LowCut.h"
#include "MidBand.h"
#include "ShelfPeakBand.h"

namespace orvo_q7
{
    bool LowCut::isOff() const { return true; }
    // Only the constant terms are written, both as 1, so the ratio is 1 as long as the higher
    // entries are zero. Those entries keep whatever the caller put there.
    void LowCut::buildPrototype (double* den, double* num) const { den[0] = num[0] = 1.0; }
    void LowCut::buildPreload (double* den, double* num) const { den[0] = num[0] = 1.0; }

    bool HighCut::isOff() const { return true; }
    void HighCut::buildPrototype (double* den, double* num) const { den[0] = num[0] = 1.0; }
    void HighCut::buildPreload (double* den, double* num) const { den[0] = num[0] = 1.0; }

    void Low::updateCoefficients() {}
    void High::updateCoefficients() {}
    void LowMid::updateCoefficients() {}
    void HighMid::updateCoefficients() {}
}
