#include "Oversampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined (__x86_64__) && defined (__GNUC__)
#include <immintrin.h>
#endif

namespace
{
    constexpr double pi = 3.141592653589793238;

    // The attenuation each filter is designed for. Kaiser's estimate of the length
    // falls short for short filters, so the design asks for 10 dB more than the
    // 110 dB every stage is measured to reach; and with both filters in the path, a
    // residue has passed two of them before it can fold back into the band.
    constexpr double stopDecibels = 120.0;

    // Outputs are made in runs of this many, so buffers carry this much slack.
    constexpr int run = 32;

    int roundUpToRun (int n)             { return (n + run - 1) / run * run; }

    // Flat to 20 kHz at 44.1 kHz and above; at lower rates the same share of the band.
    double passEdgeFor (double hostRate)  { return std::min (20000.0, hostRate * (20000.0 / 44100.0)); }

    double besselI0 (double x)
    {
        double sum = 1.0, term = 1.0;

        for (int k = 1; k < 200 && term > 1.0e-20 * sum; ++k)
        {
            const double h = x / (2.0 * k);
            term *= h * h;
            sum += term;
        }

        return sum;
    }

    //==============================================================================
    // y[j] = sum of taps[t] * b[j + t] for j < n, rounded up to whole runs; the taps
    // are symmetric, so each pair of frames is added before the multiply.
    using FirKernel = void (*) (const float* b, const float* taps, int numTaps, float* y, int n);

    void firPlain (const float* b, const float* taps, int numTaps, float* y, int n)
    {
        const int half = numTaps / 2;

        for (int j = 0; j < n; ++j)
        {
            float acc = (numTaps & 1) != 0 ? taps[half] * b[j + half] : 0.0f;

            for (int t = 0; t < half; ++t)
                acc += taps[t] * (b[j + t] + b[j + numTaps - 1 - t]);

            y[j] = acc;
        }
    }

#if defined (__x86_64__) && defined (__GNUC__)
    // Four registers of outputs at once keep the fused multiply-adds from waiting on
    // one another. The design makes an even number of taps.
    __attribute__ ((target ("avx2,fma")))
    void firAvx2 (const float* b, const float* taps, int numTaps, float* y, int n)
    {
        const int half = numTaps / 2;

        for (int j = 0; j < n; j += run)
        {
            __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;

            for (int t = 0; t < half; ++t)
            {
                const __m256 c = _mm256_broadcast_ss (taps + t);
                const float* p = b + j + t;
                const float* q = b + j + numTaps - 1 - t;
                a0 = _mm256_fmadd_ps (c, _mm256_add_ps (_mm256_loadu_ps (p), _mm256_loadu_ps (q)), a0);
                a1 = _mm256_fmadd_ps (c, _mm256_add_ps (_mm256_loadu_ps (p + 8), _mm256_loadu_ps (q + 8)), a1);
                a2 = _mm256_fmadd_ps (c, _mm256_add_ps (_mm256_loadu_ps (p + 16), _mm256_loadu_ps (q + 16)), a2);
                a3 = _mm256_fmadd_ps (c, _mm256_add_ps (_mm256_loadu_ps (p + 24), _mm256_loadu_ps (q + 24)), a3);
            }

            _mm256_storeu_ps (y + j, a0);
            _mm256_storeu_ps (y + j + 8, a1);
            _mm256_storeu_ps (y + j + 16, a2);
            _mm256_storeu_ps (y + j + 24, a3);
        }
    }

    // Two registers of outputs, and the taps taken in pairs into two sets of sums,
    // so that four chains of fused multiply-adds are in flight and the loads, not
    // the additions' latency, set the pace.
    // Two registers of outputs, and the taps taken in pairs into two sets of sums,
    // so that four chains of fused multiply-adds are in flight and the loads, not
    // the additions' latency, set the pace.
    __attribute__ ((target ("avx512f")))
    inline void accumulatePair (const float* b, int j, int t, int numTaps, __m512 c, __m512& s0, __m512& s1)
    {
        const float* p = b + j + t;
        const float* q = b + j + numTaps - 1 - t;
        s0 = _mm512_fmadd_ps (c, _mm512_add_ps (_mm512_loadu_ps (p), _mm512_loadu_ps (q)), s0);
        s1 = _mm512_fmadd_ps (c, _mm512_add_ps (_mm512_loadu_ps (p + 16), _mm512_loadu_ps (q + 16)), s1);
    }

    __attribute__ ((target ("avx512f")))
    void firAvx512 (const float* b, const float* taps, int numTaps, float* y, int n)
    {
        const int half = numTaps / 2;

        for (int j = 0; j < n; j += run)
        {
            __m512 a0 = _mm512_setzero_ps(), a1 = a0, b0 = a0, b1 = a0;
            int t = 0;

            for (; t + 2 <= half; t += 2)
            {
                accumulatePair (b, j, t, numTaps, _mm512_set1_ps (taps[t]), a0, a1);
                accumulatePair (b, j, t + 1, numTaps, _mm512_set1_ps (taps[t + 1]), b0, b1);
            }

            if (t < half)
                accumulatePair (b, j, t, numTaps, _mm512_set1_ps (taps[t]), a0, a1);

            _mm512_storeu_ps (y + j, _mm512_add_ps (a0, b0));
            _mm512_storeu_ps (y + j + 16, _mm512_add_ps (a1, b1));
        }
    }

    FirKernel chooseKernel()
    {
        __builtin_cpu_init();

        if (__builtin_cpu_supports ("avx512f"))
            return firAvx512;

        if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
            return firAvx2;

        return firPlain;
    }
#else
    FirKernel chooseKernel()             { return firPlain; }
#endif

    //==============================================================================
    // The two phases of the higher rate to one stream and back: as much of the
    // resampling's time as its filters, one frame at a time.
    using Interleave = void (*) (const float* even, const float* odd, float* out, int n);
    using Deinterleave = void (*) (const float* in, float* even, float* odd, int n);

    void interleavePlain (const float* even, const float* odd, float* out, int n)
    {
        for (int j = 0; j < n; ++j)
        {
            out[2 * j] = even[j];
            out[2 * j + 1] = odd[j];
        }
    }

    void deinterleavePlain (const float* in, float* even, float* odd, int n)
    {
        for (int j = 0; j < n; ++j)
        {
            even[j] = in[2 * j];
            odd[j] = in[2 * j + 1];
        }
    }

#if defined (__x86_64__) && defined (__GNUC__)
    __attribute__ ((target ("avx2")))
    void interleaveAvx2 (const float* even, const float* odd, float* out, int n)
    {
        int j = 0;

        for (; j + 8 <= n; j += 8)
        {
            const __m256 a = _mm256_loadu_ps (even + j), b = _mm256_loadu_ps (odd + j);
            const __m256 lo = _mm256_unpacklo_ps (a, b), hi = _mm256_unpackhi_ps (a, b);
            _mm256_storeu_ps (out + 2 * j, _mm256_permute2f128_ps (lo, hi, 0x20));
            _mm256_storeu_ps (out + 2 * j + 8, _mm256_permute2f128_ps (lo, hi, 0x31));
        }

        interleavePlain (even + j, odd + j, out + 2 * j, n - j);
    }

    __attribute__ ((target ("avx2")))
    void deinterleaveAvx2 (const float* in, float* even, float* odd, int n)
    {
        int j = 0;

        for (; j + 8 <= n; j += 8)
        {
            const __m256 v0 = _mm256_loadu_ps (in + 2 * j), v1 = _mm256_loadu_ps (in + 2 * j + 8);
            const __m256 t0 = _mm256_permute2f128_ps (v0, v1, 0x20), t1 = _mm256_permute2f128_ps (v0, v1, 0x31);
            _mm256_storeu_ps (even + j, _mm256_shuffle_ps (t0, t1, _MM_SHUFFLE (2, 0, 2, 0)));
            _mm256_storeu_ps (odd + j, _mm256_shuffle_ps (t0, t1, _MM_SHUFFLE (3, 1, 3, 1)));
        }

        deinterleavePlain (in + 2 * j, even + j, odd + j, n - j);
    }

    __attribute__ ((target ("avx512f")))
    void interleaveAvx512 (const float* even, const float* odd, float* out, int n)
    {
        const __m512i lo = _mm512_setr_epi32 (0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        const __m512i hi = _mm512_setr_epi32 (8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
        int j = 0;

        for (; j + 16 <= n; j += 16)
        {
            const __m512 a = _mm512_loadu_ps (even + j), b = _mm512_loadu_ps (odd + j);
            _mm512_storeu_ps (out + 2 * j, _mm512_permutex2var_ps (a, lo, b));
            _mm512_storeu_ps (out + 2 * j + 16, _mm512_permutex2var_ps (a, hi, b));
        }

        interleavePlain (even + j, odd + j, out + 2 * j, n - j);
    }

    __attribute__ ((target ("avx512f")))
    void deinterleaveAvx512 (const float* in, float* even, float* odd, int n)
    {
        const __m512i evens = _mm512_setr_epi32 (0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        const __m512i odds = _mm512_setr_epi32 (1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
        int j = 0;

        for (; j + 16 <= n; j += 16)
        {
            const __m512 v0 = _mm512_loadu_ps (in + 2 * j), v1 = _mm512_loadu_ps (in + 2 * j + 16);
            _mm512_storeu_ps (even + j, _mm512_permutex2var_ps (v0, evens, v1));
            _mm512_storeu_ps (odd + j, _mm512_permutex2var_ps (v0, odds, v1));
        }

        deinterleavePlain (in + 2 * j, even + j, odd + j, n - j);
    }

    bool hasAvx512()                     { __builtin_cpu_init(); return __builtin_cpu_supports ("avx512f"); }
    bool hasAvx2()                       { __builtin_cpu_init(); return __builtin_cpu_supports ("avx2"); }

    Interleave chooseInterleave()        { return hasAvx512() ? interleaveAvx512 : hasAvx2() ? interleaveAvx2 : interleavePlain; }
    Deinterleave chooseDeinterleave()    { return hasAvx512() ? deinterleaveAvx512 : hasAvx2() ? deinterleaveAvx2 : deinterleavePlain; }
#else
    Interleave chooseInterleave()        { return interleavePlain; }
    Deinterleave chooseDeinterleave()    { return deinterleavePlain; }
#endif

    // Asked once, when the library loads, never on the audio thread.
    const FirKernel fir = chooseKernel();
    const Interleave interleave = chooseInterleave();
    const Deinterleave deinterleave = chooseDeinterleave();

    // Slides the last `keep` frames of a history to its front once `n` new ones
    // follow them.
    void keepTail (std::vector<float>& history, int keep, int n) noexcept
    {
        std::memmove (history.data(), history.data() + n, sizeof (float) * (size_t) keep);
    }
}

//==============================================================================
int HalfbandStage::delayFor (double inputRate, double passEdge, double stopDb, bool evenDelay)
{
    // Kaiser's estimate of the length for this attenuation over this transition,
    // the transition a share of the higher rate.
    const double transition = (inputRate - 2.0 * passEdge) / (2.0 * inputRate);
    const double length = (stopDb - 7.95) / (14.36 * std::max (transition, 1.0e-3));
    int m = std::max (1, (int) std::ceil (length / 2.0));

    if (evenDelay && (m & 1) != 0)
        ++m;

    return m;
}

void HalfbandStage::design (double inputRate, double passEdge, double stopDb, bool evenDelay,
                            int maxInputFrames, int numChannels)
{
    centre = delayFor (inputRate, passEdge, stopDb, evenDelay);

    // Taps at an odd distance from the centre carry the filter; those at an even
    // distance are zero but the centre's own half.
    const double beta = 0.1102 * (stopDb - 8.7);
    const double i0Beta = besselI0 (beta);
    tapsPhase = (centre + 1) & 1;
    taps.clear();

    for (int k = tapsPhase; k <= 2 * centre; k += 2)
    {
        const double d = k - centre;
        const double r = d / centre;
        const double window = besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / i0Beta;
        taps.push_back ((float) (std::sin (pi * d / 2.0) / (pi * d) * window));
    }

    // The taps' phase sums to one half exactly, so that a constant passes at unity
    // both ways.
    double sum = 0.0;

    for (float t : taps)
        sum += t;

    doubledTaps.resize (taps.size());

    for (size_t i = 0; i < taps.size(); ++i)
    {
        taps[i] = (float) (taps[i] * (0.5 / sum));
        doubledTaps[i] = 2.0f * taps[i];
    }

    centreShift = (centre + 1 - tapsPhase) / 2;

    const int numTaps = (int) taps.size();
    const int capacity = roundUpToRun (std::max (1, maxInputFrames)) + run;
    channels.assign ((size_t) numChannels, {});

    for (auto& c : channels)
    {
        c.upHistory.assign ((size_t) (numTaps + capacity), 0.0f);
        c.downTaps.assign ((size_t) (numTaps + tapsPhase + capacity), 0.0f);
        c.downCentre.assign ((size_t) (centreShift + capacity), 0.0f);
    }

    scratch.assign ((size_t) capacity, 0.0f);
}

void HalfbandStage::reset()
{
    for (auto& c : channels)
        for (auto* v : { &c.upHistory, &c.downTaps, &c.downCentre })
            std::fill (v->begin(), v->end(), 0.0f);
}

// Zero-stuffed and filtered at twice the rate: the taps' phase of the output is the
// filter over the input, the other phase the input itself, delayed to the centre.
void HalfbandStage::up (int channel, const float* in, int n, float* out) noexcept
{
    auto& history = channels[(size_t) channel].upHistory;
    const int numTaps = (int) taps.size();
    float* x = history.data() + numTaps;   // x[j - i] for i up to numTaps
    std::memcpy (x, in, sizeof (float) * (size_t) n);

    fir (x - (numTaps - 1), doubledTaps.data(), numTaps, scratch.data(), n);

    const float* delayed = x - (centre - (1 - tapsPhase)) / 2;

    if (tapsPhase == 0)
        interleave (scratch.data(), delayed, out, n);
    else
        interleave (delayed, scratch.data(), out, n);

    keepTail (history, numTaps, n);
}

// Filtered and decimated: the frames of the taps' phase through the filter, plus
// half the one frame of the other phase that meets the centre.
void HalfbandStage::down (int channel, const float* in, int n, float* out) noexcept
{
    auto& c = channels[(size_t) channel];
    const int numTaps = (int) taps.size();
    const int tapsHistory = numTaps - 1 + tapsPhase;
    float* s = c.downTaps.data() + tapsHistory;
    float* m = c.downCentre.data() + centreShift;

    if (tapsPhase == 0)
        deinterleave (in, s, m, n);
    else
        deinterleave (in, m, s, n);

    fir (c.downTaps.data(), taps.data(), numTaps, scratch.data(), n);

    for (int j = 0; j < n; ++j)
        out[j] = scratch[(size_t) j] + 0.5f * c.downCentre[(size_t) j];

    keepTail (c.downTaps, tapsHistory, n);
    keepTail (c.downCentre, centreShift, n);
}

//==============================================================================
int Oversampler::factorForRate (double hostRate)
{
    const auto rate = (float) hostRate;
    return rate < 88200.0f ? 4 : rate <= 96000.0f ? 2 : 1;
}

int Oversampler::latencyForRate (double hostRate)
{
    const int f = factorForRate (hostRate);
    const double edge = passEdgeFor (hostRate);

    if (f == 1)
        return 0;

    const int first = HalfbandStage::delayFor (hostRate, edge, stopDecibels, false);
    return f == 2 ? first : first + HalfbandStage::delayFor (2.0 * hostRate, edge, stopDecibels, true) / 2;
}

void Oversampler::prepare (double hostRate, int maxHostFrames, int numChannels)
{
    factor_ = factorForRate (hostRate);
    latency_ = latencyForRate (hostRate);
    maxFrames = std::max (1, maxHostFrames);
    const double edge = passEdgeFor (hostRate);

    if (factor_ == 1)
        return;

    lower.design (hostRate, edge, stopDecibels, false, maxFrames, numChannels);

    if (factor_ == 4)
    {
        upper.design (2.0 * hostRate, edge, stopDecibels, true, 2 * maxFrames, numChannels);
        middle.assign ((size_t) (2 * maxFrames), 0.0f);
    }
}

void Oversampler::reset()
{
    lower.reset();
    upper.reset();
}

void Oversampler::up (int channel, const float* in, int n, float* out) noexcept
{
    if (factor_ == 2)
        lower.up (channel, in, n, out);
    else
    {
        lower.up (channel, in, n, middle.data());
        upper.up (channel, middle.data(), 2 * n, out);
    }
}

void Oversampler::down (int channel, const float* in, int n, float* out) noexcept
{
    if (factor_ == 2)
        lower.down (channel, in, n, out);
    else
    {
        upper.down (channel, in, 2 * n, middle.data());
        lower.down (channel, middle.data(), n, out);
    }
}
