#pragma once

#include <cmath>
#include <complex>

// Frequency responses of the order-K filter modules, evaluated on the unit circle from
// their coefficient arrays (a1..aK, then b0..bK), plus searches for peaks and corners.
namespace filter_response
{
    constexpr double pi = 3.14159265358979323846;

    // H(e^jw) at the given frequency of the coefficients a1..aK, b0..bK.
    inline std::complex<double> response (const double* coefficients, int order, double frequency, double sampleRate)
    {
        const std::complex<double> zInv = std::polar (1.0, -2.0 * pi * frequency / sampleRate);
        std::complex<double> num = 0.0, den = 0.0;

        // Horner in z^-1, from the highest power down.
        for (int k = order; k >= 0; --k)
        {
            num = num * zInv + coefficients[order + k];
            den = den * zInv + (k == 0 ? 1.0 : coefficients[k - 1]);
        }

        return num / den;
    }

    inline double magnitudeDb (const double* coefficients, int order, double frequency, double sampleRate)
    {
        return 20.0 * std::log10 (std::abs (response (coefficients, order, frequency, sampleRate)));
    }

    // |H| in dB of a module's target or current coefficients at its own sample rate.
    template <typename Module>
    double targetDb (const Module& module, double frequency)
    {
        return magnitudeDb (module.target, Module::order, frequency, module.sampleRate);
    }

    template <typename Module>
    double currentDb (const Module& module, double frequency)
    {
        return magnitudeDb (module.current, Module::order, frequency, module.sampleRate);
    }

    // The analogue angular frequency that the bilinear transform (without pre-warping)
    // maps onto the given digital frequency: H_digital(f) = H_analogue(j * this).
    inline double warpedOmega (double frequency, double sampleRate)
    {
        return 2.0 * sampleRate * std::tan (pi * frequency / sampleRate);
    }

    // Frequency in [lo, hi] where f(frequency) is largest, by golden-section search on a
    // logarithmic frequency axis; f must be unimodal in the interval. To find a dip,
    // pass the negated function.
    template <typename F>
    double findPeak (F&& f, double lo, double hi, double relativeTolerance = 1e-9)
    {
        const double invPhi = (std::sqrt (5.0) - 1.0) / 2.0;
        double a = std::log (lo), b = std::log (hi);
        double c = b - invPhi * (b - a), d = a + invPhi * (b - a);
        double fc = f (std::exp (c)), fd = f (std::exp (d));

        while (b - a > relativeTolerance)
        {
            if (fc > fd)
            {
                b = d; d = c; fd = fc;
                c = b - invPhi * (b - a);
                fc = f (std::exp (c));
            }
            else
            {
                a = c; c = d; fc = fd;
                d = a + invPhi * (b - a);
                fd = f (std::exp (d));
            }
        }

        return std::exp (0.5 * (a + b));
    }

    // Frequency in [lo, hi] where f(frequency) crosses level, by bisection on a logarithmic
    // frequency axis. f(lo) - level and f(hi) - level must have opposite signs; returns NaN
    // otherwise.
    template <typename F>
    double findCrossing (F&& f, double level, double lo, double hi, double relativeTolerance = 1e-10)
    {
        double a = std::log (lo), b = std::log (hi);
        const bool risingAtLo = f (lo) < level;

        if (risingAtLo == (f (hi) < level))
            return std::nan ("");

        while (b - a > relativeTolerance)
        {
            const double m = 0.5 * (a + b);

            if ((f (std::exp (m)) < level) == risingAtLo)
                a = m;
            else
                b = m;
        }

        return std::exp (0.5 * (a + b));
    }
}
