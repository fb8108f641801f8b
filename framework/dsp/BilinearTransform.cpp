#include "BilinearTransform.h"

#include <algorithm>

// Also evaluated at compile time, for the table below.
constexpr double factorialOf (int n)
{
    return n <= 1 ? 1.0 : n * factorialOf (n - 1);
}

double factorial (int n)
{
    return factorialOf (n);
}

namespace
{
    constexpr double binomial (int p, int q)
    {
        return factorialOf (p) / (factorialOf (q) * factorialOf (p - q));
    }

    double powerBySquaring (double base, int exponent)
    {
        double result = 1.0;

        while (exponent > 0)
        {
            if (exponent & 1)
                result *= base;

            base *= base;
            exponent >>= 1;
        }

        return result;
    }

    // The integer weight of s^i in the coefficient of z^-n at order N.
    constexpr double weight (int N, int n, int i)
    {
        double d = 0.0;

        for (int j = std::max (0, n + i - N); j <= std::min (i, n); ++j)
            d += ((j & 1) ? -1.0 : 1.0) * binomial (i, j) * binomial (N - i, n - j);

        return d;
    }

    // The weights of the orders the filters use, worked out by the compiler:
    // coefficients are computed on the audio thread whenever a control moves. Every
    // weight is a small integer, exact in a double, so the table holds the very
    // values the function above gives.
    constexpr int tabulatedOrder = 4;

    struct Weights
    {
        double d[tabulatedOrder + 1][tabulatedOrder + 1][tabulatedOrder + 1] {};

        constexpr Weights()
        {
            for (int N = 0; N <= tabulatedOrder; ++N)
                for (int n = 0; n <= N; ++n)
                    for (int i = 0; i <= N; ++i)
                        d[N][n][i] = weight (N, n, i);
        }
    };

    constexpr Weights weights;
}

double bilinearCoefficient (const double* c, int N, int n, double rate)
{
    const double k = 2.0 * rate;
    const bool tabulated = N >= 0 && N <= tabulatedOrder && n >= 0 && n <= N;
    double result = 0.0;

    for (int i = 0; i <= N; ++i)
        result += c[i] * powerBySquaring (k, i) * (tabulated ? weights.d[N][n][i] : weight (N, n, i));

    return result;
}

void bilinearCoefficients (const double* c, int N, double rate, double* out)
{
    if (N < 0 || N > tabulatedOrder)
    {
        for (int n = 0; n <= N; ++n)
            out[n] = bilinearCoefficient (c, N, n, rate);

        return;
    }

    // The same products as above, each power worked out once for all n.
    const double k = 2.0 * rate;
    double scaled[tabulatedOrder + 1];

    for (int i = 0; i <= N; ++i)
        scaled[i] = c[i] * powerBySquaring (k, i);

    for (int n = 0; n <= N; ++n)
    {
        double result = 0.0;

        for (int i = 0; i <= N; ++i)
            result += scaled[i] * weights.d[N][n][i];

        out[n] = result;
    }
}
