#pragma once

#include "BilinearTransform.h"
#include "DspModule.h"
#include "RateTables.h"

#include <cmath>

// Order-K direct-form IIR module with double-precision state whose coefficients move
// linearly to each new target over rampLength frames, one step per sample frame.
template <int K>
class FxSZOrder : public FxSZBase
{
public:
    static constexpr int order = K;
    static constexpr int numCoefficients = 2 * K + 1;   // a1..aK, then b0..bK

    FxSZOrder()
    {
        FxSZOrder::clearHistory();
        FxSZOrder::resetCoefficients();
    }

    void setSampleRate (float rate) override
    {
        ++stateVersion;
        sampleRate = rate;
        rampLength = rampLengthForRate (rate);
        rampStep = 1.0 / rampLength;
    }

    void clearHistory() override
    {
        ++stateVersion;

        for (auto& h : history)
            for (auto& v : h)
                v = 0.0;
    }

    void resetCoefficients() override
    {
        ++stateVersion;
        a0 = 1.0;

        for (int i = 0; i < numCoefficients; ++i)
            target[i] = current[i] = increment[i] = 0.0;

        rampCounter = 0;
        firstUpdate = true;
        updatePending = false;
    }

    void setPrototype (const double* den, const double* num) override
    {
        updatePending = false;
        loadTargets (den, num, K);
    }

    void processStereo (float* ch1, float* ch2, int count) override
    {
        ++stateVersion;
        beginBlock();

        for (int i = 0; i < count; ++i)
        {
            advanceRamp();
            ch1[i] = (float) filter (ch1[i], history[0]);
            ch2[i] = (float) filter (ch2[i], history[1]);
        }
    }

    int processMono (float* ch, int count) override
    {
        ++stateVersion;
        beginBlock();

        for (int i = 0; i < count; ++i)
        {
            advanceRamp();
            ch[i] = (float) filter (ch[i], history[0]);
        }

        return count > 0 ? count : 0;
    }

    bool hasFiniteState() const override
    {
        // Any NaN or infinity makes the sum NaN or infinite. Two sums, so that each
        // addition waits only on every other one: this runs every block.
        double even = 0.0, odd = 0.0;

        for (const auto& h : history)
            for (int i = 0; i < 2 * K; i += 2)
            {
                even += h[i];
                odd += h[i + 1];
            }

        for (int i = 0; i < numCoefficients; ++i)
            (i % 2 == 0 ? even : odd) += current[i] + increment[i];

        return std::isfinite (even + odd);
    }

    double a0 = 1.0;
    double target[numCoefficients];
    double current[numCoefficients];
    double increment[numCoefficients];
    double history[2][2 * K];      // per channel: x1..xK, then y1..yK (newest first)
    short rampCounter = 0;
    bool firstUpdate = true;
    int rampLength = 2048;
    bool updatePending = false;
    double rampStep = 1.0 / 2048;

protected:
    // Transforms a prototype of the given order (<= K) into the targets; coefficients
    // above that order become zero, so a lower-order network runs in this filter.
    // The first load after a reset takes effect at once.
    void loadTargets (const double* den, const double* num, int prototypeOrder)
    {
        ++stateVersion;
        double A[K + 1] = {}, B[K + 1] = {};

        bilinearCoefficients (den, prototypeOrder, (double) sampleRate, A);
        bilinearCoefficients (num, prototypeOrder, (double) sampleRate, B);

        a0 = A[0];

        for (int n = 1; n <= K; ++n)
            target[n - 1] = A[n] / A[0];

        for (int n = 0; n <= K; ++n)
            target[K + n] = B[n] / A[0];

        updatePending = true;

        if (firstUpdate)
        {
            firstUpdate = false;
            copyTargets();
        }
    }

    void copyTargets()
    {
        for (int i = 0; i < numCoefficients; ++i)
            current[i] = target[i];
    }

    // Starts the ramp that a pending update asks for; true when one was started.
    bool beginBlock()
    {
        if (! updatePending)
            return false;

        ++stateVersion;

        for (int i = 0; i < numCoefficients; ++i)
            increment[i] = (target[i] - current[i]) * rampStep;

        rampCounter = 0;
        updatePending = false;
        return true;
    }

    enum class RampStep { idle, moved, landed };

    // One ramp step per sample frame. On the last step the targets are copied so
    // that the summed increments leave no drift.
    RampStep advanceRamp()
    {
        if (rampCounter >= rampLength)
            return RampStep::idle;

        ++rampCounter;

        for (int i = 0; i < numCoefficients; ++i)
            current[i] += increment[i];

        if (rampCounter == rampLength)
        {
            copyTargets();
            return RampStep::landed;
        }

        return RampStep::moved;
    }

    double filter (float input, double* h) const
    {
        const double x = input;
        double y = current[K] * x;

        for (int n = 1; n <= K; ++n)
            y += current[K + n] * h[n - 1];

        for (int n = 1; n <= K; ++n)
            y -= current[n - 1] * h[K + n - 1];

        // Subtracting and adding back 1e-20 flushes tiny magnitudes to zero, so
        // decaying tails never reach denormal numbers.
        y = (y - 1e-20) + 1e-20;

        for (int n = K - 1; n > 0; --n)
        {
            h[n] = h[n - 1];
            h[K + n] = h[K + n - 1];
        }

        h[0] = x;
        h[K] = y;
        return y;
    }
};

using FxSZBase2 = FxSZOrder<2>;
using FxSZBase3 = FxSZOrder<3>;
using FxSZBase4 = FxSZOrder<4>;
