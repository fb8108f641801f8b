#include "Cascade.h"

#if defined (__x86_64__) && defined (__GNUC__)

#include <immintrin.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// Chains on AVX-512: one register of eight doubles holds four stereo sections, a pair
// of lanes (left, right) each, or eight mono sections, a lane each. The sections of a
// register are consecutive in the chain, so section J works `skew` frames behind
// section J - 1 and takes its input from what that section wrote `skew` steps before.
// Within a register the lanes never wait for one another, and the gap of `skew` steps
// covers the path from one section's input to its output: three steps when nothing
// ramps, four when the ramps and the full mix lengthen it. Every step a sweep takes
// beyond the block's frames is work on no frame, so the gap is kept as short as the
// path allows.
//
// Each lane does exactly the arithmetic of its section: the same multiplies and
// additions in the same order, the denormal flush, the wet/dry mix and the output
// rounded to float. A section of lower order than its register runs with zero
// coefficients in the extra places; adding a zero product changes a sum only in the
// sign of an exact zero, and the flush turns every zero into +0.

#pragma GCC push_options
#pragma GCC target ("avx512f,avx512vl,avx512dq")
// GCC 12 takes the deliberately undefined source of the conversion intrinsics for
// an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

namespace
{
    constexpr int rowFloats = 8;                   // one register: one step's outputs, as floats
    constexpr int steadySkew = 3, rampingSkew = 4; // steps between neighbouring sections
    constexpr int maxSkew = rampingSkew;
    constexpr int maxGroups = CascadeRunner::maxSections / 4;   // registers, at four stereo sections each
    constexpr int chunk = 512;                     // frames per sweep; the scratch (about 40 KB) is on the stack
    constexpr int maxLag = CascadeRunner::maxSections * maxSkew;
    constexpr int rowCount = chunk + maxLag + maxSkew;

    using Vec = __m512d;

    // Up to 8 / W sections as the lanes of one register, W lanes each (one per
    // channel), all run at order K.
    template <int K, int W>
    struct Group
    {
        static constexpr int numCoefficients = 2 * K + 1;   // a1..aK, b0..bK
        static constexpr int capacity = 8 / W;              // sections in one register
        static constexpr auto laneBits = (unsigned) (1 << W) - 1;

        Vec c[numCoefficients], increment[numCoefficients], target[numCoefficients];
        Vec x[K], y[K];                                     // newest first
        Vec mix, mixStep, mixTarget, dry, gain;
        __m512i start, stop, rampEnd, landing;              // in steps, per lane
        std::int64_t rampUntil = 0;                         // no lane ramps from here on
        bool steady = false;                                // no ramp, every mix 0 or 1
        bool unitGain = false;                              // every output gain 1
        __mmask8 dryLanes = 0;                              // with `steady`: the lanes at mix 0

        FxSZBase* sections[capacity] = {};

        // Takes over the state of sections [first, first + count) of the chain, which
        // run n frames from step first * skew. Increments and targets matter only when
        // a section of the chain ramps.
        void load (FxSZBase* const* chain, int first, int count, int n, int skew, bool anyRamp)
        {
            rampUntil = 0;

            for (int j = 0; j < capacity; ++j)
                sections[j] = j < count ? chain[first + j] : nullptr;

            // A lane without a section passes its input on fully wet with zero
            // coefficients; nothing reads what it writes.
            for (int i = 0; i < numCoefficients; ++i)
                c[i] = increment[i] = target[i] = _mm512_setzero_pd();

            for (int i = 0; i < K; ++i)
                x[i] = y[i] = _mm512_setzero_pd();

            mix = mixTarget = gain = _mm512_set1_pd (1.0);
            mixStep = _mm512_setzero_pd();

            alignas (64) std::int64_t st[8], sp[8], re[8] = {};

            for (int j = 0; j < capacity; ++j)
            {
                const std::int64_t from = (std::int64_t) (first + j) * skew;
                for (int lane = W * j; lane < W * j + W; ++lane)
                {
                    st[lane] = from;
                    sp[lane] = from + n;
                }

                if (sections[j] == nullptr)
                    continue;

                // Section j's lanes: one value in all, or a value per channel.
                const auto own = (__mmask8) (laneBits << (W * j));
                auto both = [own] (Vec& v, double value) { v = _mm512_mask_broadcastsd_pd (v, own, _mm_set_sd (value)); };
                auto each = [own] (Vec& v, double left, double right)
                {
                    v = W == 2 ? _mm512_mask_broadcast_f64x2 (v, own, _mm_set_pd (right, left))
                               : _mm512_mask_broadcastsd_pd (v, own, _mm_set_sd (left));
                };

                cascade::visit (*sections[j], [&] (auto& s)
                {
                    constexpr int k = std::remove_reference_t<decltype (s)>::order;

                    if constexpr (k <= K)
                    {
                        const auto& h0 = s.history[0];
                        const auto& h1 = s.history[W - 1];

                        for (int i = 0; i < k; ++i)
                        {
                            both (c[i], s.current[i]);
                            each (x[i], h0[i], h1[i]);
                            each (y[i], h0[k + i], h1[k + i]);
                        }

                        for (int i = 0; i <= k; ++i)
                            both (c[K + i], s.current[k + i]);

                        if (anyRamp)
                        {
                            for (int i = 0; i < k; ++i)
                            {
                                both (increment[i], s.increment[i]);
                                both (target[i], s.target[i]);
                            }

                            for (int i = 0; i <= k; ++i)
                            {
                                both (increment[K + i], s.increment[k + i]);
                                both (target[K + i], s.target[k + i]);
                            }
                        }

                        both (mix, s.mixCurrent);
                        both (mixStep, s.mixStep);
                        both (mixTarget, s.mixTarget);
                        both (gain, s.outputGain);

                        if (s.rampCounter < s.rampLength)
                        {
                            for (int lane = W * j; lane < W * j + W; ++lane)
                                re[lane] = from + (s.rampLength - s.rampCounter);

                            rampUntil = re[W * j] > rampUntil ? re[W * j] : rampUntil;
                        }
                    }
                });
            }

            dry = _mm512_sub_pd (_mm512_set1_pd (1.0), mix);
            start = _mm512_load_si512 (st);
            stop = _mm512_load_si512 (sp);
            rampEnd = _mm512_load_si512 (re);
            landing = _mm512_sub_epi64 (rampEnd, _mm512_set1_epi64 (1));

            alignas (64) double mv[8], gv[8];
            _mm512_store_pd (mv, mix);
            _mm512_store_pd (gv, gain);

            steady = rampUntil == 0;
            unitGain = true;
            dryLanes = 0;

            for (int lane = 0; lane < 8; ++lane)
            {
                steady = steady && (mv[lane] == 1.0 || mv[lane] == 0.0);
                unitGain = unitGain && gv[lane] == 1.0;
                dryLanes |= (__mmask8) ((mv[lane] == 0.0 ? 1 : 0) << lane);
            }
        }

        // Hands the state back after n frames.
        void save (int n)
        {
            alignas (64) double cv[numCoefficients][8], xv[K][8], yv[K][8], mv[8];

            for (int i = 0; i < numCoefficients; ++i)
                _mm512_store_pd (cv[i], c[i]);

            for (int i = 0; i < K; ++i)
            {
                _mm512_store_pd (xv[i], x[i]);
                _mm512_store_pd (yv[i], y[i]);
            }

            _mm512_store_pd (mv, mix);

            for (int j = 0; j < capacity; ++j)
            {
                if (sections[j] == nullptr)
                    continue;

                cascade::visit (*sections[j], [&] (auto& s)
                {
                    constexpr int k = std::remove_reference_t<decltype (s)>::order;
                    const int lane = W * j;

                    for (int i = 0; i < k && i < K; ++i)
                        for (int ch = 0; ch < W; ++ch)
                        {
                            s.history[ch][i] = xv[i][lane + ch];
                            s.history[ch][k + i] = yv[i][lane + ch];
                        }

                    // Without a ramp the coefficients and the mix are where they were.
                    if (rampUntil > 0)
                    {
                        for (int i = 0; i < k && i < K; ++i)
                            s.current[i] = cv[i][lane];

                        for (int i = 0; i <= k && i <= K; ++i)
                            s.current[k + i] = cv[K + i][lane];

                        s.mixCurrent = mv[lane];
                    }

                    if (s.rampCounter < s.rampLength)
                        s.rampCounter = (short) (s.rampLength - s.rampCounter > n ? s.rampCounter + n : s.rampLength);
                });
            }
        }

        // One step: the lanes take their inputs (the chain's input for the first lane,
        // the previous lane's output from `skew` steps back for the others), and write
        // their outputs as floats to this step's row. On the edges of the sweep some
        // lanes have no frame to work on; `edge` keeps their state as it is.
        // `still`: the caller knows that `steady` holds, so the mix and the ramps stay
        // out of the loop and its registers.
        template <bool edge, bool still>
        __attribute__ ((always_inline)) inline void step (std::int64_t t, const float* input, const float* lagged, float* row)
        {
            const __m512i now = _mm512_set1_epi64 (t);
            const __mmask8 active = edge ? (__mmask8) (_mm512_cmpge_epi64_mask (now, start) & _mm512_cmplt_epi64_mask (now, stop))
                                         : (__mmask8) 0xff;

            if (! still && t < rampUntil)
                advance (now, active);

            // The first section's input in the first W lanes, every other section's
            // from the lanes of the one before it.
            const __m256i order = W == 2 ? _mm256_setr_epi32 (8, 9, 0, 1, 2, 3, 4, 5) : _mm256_setr_epi32 (8, 0, 1, 2, 3, 4, 5, 6);
            const __m128 first = W == 2 ? _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (input))) : _mm_load_ss (input);
            const __m256 inputs = _mm256_permutex2var_ps (_mm256_loadu_ps (lagged), order, _mm256_castps128_ps256 (first));
            const Vec in = _mm512_cvtps_pd (inputs);

            Vec out = _mm512_mul_pd (c[K], in);

            for (int n = 1; n <= K; ++n)
                out = _mm512_add_pd (out, _mm512_mul_pd (c[K + n], x[n - 1]));

            for (int n = 1; n <= K; ++n)
                out = _mm512_sub_pd (out, _mm512_mul_pd (c[n - 1], y[n - 1]));

            const Vec tiny = _mm512_set1_pd (1e-20);
            out = _mm512_add_pd (_mm512_sub_pd (out, tiny), tiny);

            for (int n = K - 1; n > 0; --n)
            {
                x[n] = edge ? _mm512_mask_mov_pd (x[n], active, x[n - 1]) : x[n - 1];
                y[n] = edge ? _mm512_mask_mov_pd (y[n], active, y[n - 1]) : y[n - 1];
            }

            x[0] = edge ? _mm512_mask_mov_pd (x[0], active, in) : in;
            y[0] = edge ? _mm512_mask_mov_pd (y[0], active, out) : out;

            // A fully wet lane's mix is the filter's output (in * 0 + out * 1 is out, as
            // the flush never leaves a -0), a dry one's in * 1 + out * 0; a gain of 1
            // changes nothing.
            Vec mixed = out;

            if (! (still || steady))
                mixed = _mm512_add_pd (_mm512_mul_pd (in, dry), _mm512_mul_pd (out, mix));
            else if (dryLanes != 0)
                mixed = _mm512_mask_add_pd (out, dryLanes, in, _mm512_mul_pd (out, _mm512_setzero_pd()));

            if (! unitGain)
                mixed = _mm512_mul_pd (mixed, gain);

            _mm256_storeu_ps (row, _mm512_cvtpd_ps (mixed));
        }

    private:
        // One ramp step for the lanes still ramping; the last step lands on the targets.
        __attribute__ ((always_inline)) inline void advance (__m512i now, __mmask8 active)
        {
            const __mmask8 ramping = _mm512_mask_cmplt_epi64_mask (active, now, rampEnd);
            const __mmask8 lands = _mm512_mask_cmpeq_epi64_mask (ramping, now, landing);
            const __mmask8 moves = ramping & (__mmask8) ~lands;

            for (int i = 0; i < numCoefficients; ++i)
                c[i] = _mm512_mask_add_pd (c[i], moves, c[i], increment[i]);

            mix = _mm512_mask_add_pd (mix, moves, mix, mixStep);

            if (lands != 0)
            {
                for (int i = 0; i < numCoefficients; ++i)
                    c[i] = _mm512_mask_mov_pd (c[i], lands, target[i]);

                mix = _mm512_mask_mov_pd (mix, lands, mixTarget);
            }

            dry = _mm512_sub_pd (_mm512_set1_pd (1.0), mix);
        }
    };

    template <class F, int... I>
    __attribute__ ((always_inline)) inline void forEach (F&& f, std::integer_sequence<int, I...>)
    {
        (f (std::integral_constant<int, I>()), ...);
    }

    // The chain over the frames (interleaved for stereo, zero beyond n), its output
    // left in the rows of the last group: frame f of the chain is step
    // f + (count - 1) * skew.
    template <int K, int W, int G, bool ramping>
    void sweep (FxSZBase* const* chain, int count, const float* frames, float (*rows)[rowCount * rowFloats], int n)
    {
        constexpr int capacity = Group<K, W>::capacity;
        constexpr int skew = ramping ? rampingSkew : steadySkew;
        Group<K, W> groups[G];

        for (int g = 0; g < G; ++g)
        {
            groups[g].load (chain, g * capacity, count - g * capacity, n, skew, ramping);
            std::memset (rows[g], 0, sizeof (float) * rowFloats * skew);
        }

        const int lag = (count - 1) * skew;
        const int steps = n + lag;

        bool allSteady = true;

        for (int g = 0; g < G; ++g)
            allSteady = allSteady && groups[g].steady;

        // Row r of a group holds step r - skew. The groups are unrolled at compile
        // time, so that their state stays in registers on every kind of step.
        auto run = [&] (auto edge, auto still, int t)
        {
            auto one = [&] (auto g)
            {
                constexpr int i = decltype (g)::value;
                const float* input = i == 0 ? frames + W * t : rows[i > 0 ? i - 1 : 0] + rowFloats * t + W * (capacity - 1);
                groups[i].template step<decltype (edge)::value, decltype (still)::value> (
                    t, input, rows[i] + rowFloats * t, rows[i] + rowFloats * (t + skew));
            };

            forEach (one, std::make_integer_sequence<int, G>());
        };

        int t = 0;

        for (; t < lag && t < steps; ++t)
            run (std::true_type(), std::false_type(), t);

        if (allSteady)
            for (; t < n; ++t)
                run (std::false_type(), std::true_type(), t);
        else
            for (; t < n; ++t)
                run (std::false_type(), std::false_type(), t);

        for (; t < steps; ++t)
            run (std::true_type(), std::false_type(), t);

        for (int g = 0; g < G; ++g)
            groups[g].save (n);
    }

    template <int K, int W, bool ramping>
    void sweepGroups (FxSZBase* const* chain, int count, const float* frames, float (*rows)[rowCount * rowFloats], int n)
    {
        if constexpr (W == 1)
            sweep<K, W, 1, ramping> (chain, count, frames, rows, n);
        else if (count <= Group<K, W>::capacity)
            sweep<K, W, 1, ramping> (chain, count, frames, rows, n);
        else
            sweep<K, W, 2, ramping> (chain, count, frames, rows, n);
    }

    template <int W, bool ramping>
    void sweepOrder (int order, FxSZBase* const* chain, int count, const float* frames, float (*rows)[rowCount * rowFloats], int n)
    {
        switch (order)
        {
            case 2:  sweepGroups<2, W, ramping> (chain, count, frames, rows, n); break;
            case 3:  sweepGroups<3, W, ramping> (chain, count, frames, rows, n); break;
            default: sweepGroups<4, W, ramping> (chain, count, frames, rows, n); break;
        }
    }

    // One chunk of a chain whose sections take W lanes each; frames holds the chunk,
    // interleaved for stereo, with room for the lag behind it.
    template <int W>
    void runChunk (FxSZBase* const* sections, int count, int order, float* frames, float* ch0, float* ch1, int m)
    {
        constexpr int capacity = Group<2, W>::capacity;
        alignas (64) float rows[maxGroups][rowCount * rowFloats];

        bool ramping = false;

        for (int s = 0; s < count; ++s)
            ramping = ramping || cascade::visit (*sections[s], [] (auto& section) { return section.rampCounter < section.rampLength; });

        const int skew = ramping ? rampingSkew : steadySkew;
        const int lag = (count - 1) * skew;
        std::memset (frames + W * m, 0, sizeof (float) * W * (size_t) lag);

        if (ramping)
            sweepOrder<W, true> (order, sections, count, frames, rows, m);
        else
            sweepOrder<W, false> (order, sections, count, frames, rows, m);

        const float* out = rows[(count - 1) / capacity] + rowFloats * (lag + skew) + W * ((count - 1) % capacity);

        for (int i = 0; i < m; ++i)
        {
            ch0[i] = out[rowFloats * i];

            if (W == 2)
                ch1[i] = out[rowFloats * i + 1];
        }
    }
}

void cascade::runPacked (FxSZBase* const* sections, const int* orders, int count, float* ch0, float* ch1, int n)
{
    if (count <= 0)
        return;

    int order = 2;

    for (int s = 0; s < count; ++s)
        order = orders[s] > order ? orders[s] : order;

    alignas (64) float frames[2 * (chunk + maxLag)];

    for (int begin = 0; begin < n; begin += chunk)
    {
        const int m = n - begin < chunk ? n - begin : chunk;

        if (ch1 == nullptr)
        {
            std::memcpy (frames, ch0 + begin, sizeof (float) * (size_t) m);
            runChunk<1> (sections, count, order, frames, ch0 + begin, nullptr, m);
            continue;
        }

        for (int i = 0; i < m; ++i)
        {
            frames[2 * i] = ch0[begin + i];
            frames[2 * i + 1] = ch1[begin + i];
        }

        runChunk<2> (sections, count, order, frames, ch0 + begin, ch1 + begin, m);
    }
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

#endif
