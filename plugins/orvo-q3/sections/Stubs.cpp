// Placeholder bodies until the networks are written.
#include "HighCut.h"
#include "HighLow.h"
#include "LowCut.h"
#include "Mid.h"

namespace orvo_q3
{
    // With isOff() true whatever cutPosition holds, the switch setting has no influence on the
    // answer.
    LowCut::LowCut() : CutFilter (1.656) {}
    bool LowCut::isOff() const { return true; }
    // Only the constant terms are written, 1 over 1, a ratio of 1 at DC; higher entries keep what
    // the caller put there.
    void LowCut::buildPrototype (double* den, double* num) const { den[0] = num[0] = 1.0; }
    void LowCut::buildPreload (double* den, double* num) const { den[0] = num[0] = 1.0; }

    HighCut::HighCut() : CutFilter (1.656) {}
    bool HighCut::isOff() const { return true; }
    void HighCut::buildPrototype (double* den, double* num) const { den[0] = num[0] = 1.0; }
    void HighCut::buildPreload (double* den, double* num) const { den[0] = num[0] = 1.0; }

    void HighLow::updateCoefficients() {}
    void Mid::updateCoefficients() {}
}
