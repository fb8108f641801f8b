#include "BilinearTransform.h"

#include <algorithm>

double factorial (int n)
{
    return n <= 1 ? 1.0 : n * factorial (n - 1);
}

namespace
{
    double binomial (int p, int q)
    {
        return factorial (p) / (factorial (q) * factorial (p - q));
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
}

double bilinearCoefficient (const double* c, int N, int n, double rate)
{
    const double k = 2.0 * rate;
    double result = 0.0;

    for (int i = 0; i <= N; ++i)
    {
        double d = 0.0;

        for (int j = std::max (0, n + i - N); j <= std::min (i, n); ++j)
            d += ((j & 1) ? -1.0 : 1.0) * binomial (i, j) * binomial (N - i, n - j);

        result += c[i] * powerBySquaring (k, i) * d;
    }

    return result;
}
