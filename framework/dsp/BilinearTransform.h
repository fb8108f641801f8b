#pragma once

// n! by recursion, in floating point.
double factorial (int n);

// Coefficient of z^-n of the bilinear transform (no pre-warping) of the order-N
// analogue polynomial c (ascending powers of s), multiplied through by (1 + z^-1)^N.
double bilinearCoefficient (const double* c, int N, int n, double rate);

// All N + 1 coefficients at once, each exactly as bilinearCoefficient gives it.
void bilinearCoefficients (const double* c, int N, double rate, double* out);
