/*
 * Builds test input from a generator seeded anew on every call, so equal arguments give equal
 * blocks within one build.
 */
#pragma once

#include <random>
#include <vector>

// Reproducible white noise, uniform in -amplitude..amplitude.
inline std::vector<float> noise (int count, unsigned seed = 1, float amplitude = 1.0f)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    std::vector<float> v ((size_t) count);

    for (auto& x : v)
        x = dist (rng);

    return v;
}
