#pragma once

// The packed chain runner, written once for any register width. Include it only from
// a source file that compiles it for one instruction set (under #pragma GCC target)
// and defines that set's operations in an anonymous namespace: every function here
// is either a template of those operations or static, so each instruction set gets
// its own copy and no copy of one leaks into the other.
//
// One register holds lanes / 2 stereo sections, a pair of lanes (left, right) each,
// or lanes mono sections, a lane each. The sections of a register are consecutive in
// the chain, so section J works `skew` frames behind section J - 1 and takes its
// input from what that section wrote `skew` steps before. Within a register the lanes
// never wait for one another, and the gap of `skew` steps covers the path from one
// section's input to its output. Every step a sweep takes beyond the block's frames is
// work on no frame, so short blocks take a shorter gap (skewFor).
//
// The arithmetic is that of the plain sections with two liberties, which keep every
// output within a millionth of the block's peak of theirs:
//  - multiplies and adds are fused, and the sum is regrouped so that the recursion
//    waits only on its newest output: one fused multiply-add and the flush's final
//    add per frame, instead of a multiply, every addition and both flush steps;
//  - the flush subtracts its 1e-20 with the older terms, off that path. The last add
//    of 1e-20 still leaves either zero or a magnitude above about 1e-36, never a
//    denormal.
// The ramps are exactly those of the sections (one step per frame, landing on the
// targets), so the coefficients and mix handed back are the same bits.
// A section of lower order than its register runs with zero coefficients in the
// extra places, which adds nothing.
//
// The operations O provide (Vec: lanes doubles, Ints: lanes 64-bit integers, lane
// masks as the bits of an unsigned):
//   lanes, set1, add, sub, mul, fmadd (a * b + c), fnmadd (c - a * b), blend (a, m, b:
//   b where m is set), maskAdd (src, m, a, b: a + b where m is set, else src),
//   place (v, m, x: x where m is set), placePair (v, m, left, right: left in the even
//   lanes of m, right in the odd ones), load / store (aligned doubles), loadInts,
//   set1Ints, less (a < b per lane), equal, ordered (the lanes that are not NaN),
//   inputs<W> (input, lagged), storeRow.

#include "Cascade.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace packed
{
    using cascade::Outcome;

    constexpr int maxSkew = 6;
    constexpr int chunk = 512;                       // frames per sweep; the scratch is on the stack

    // Steps between neighbouring sections. A longer gap lets each step start sooner
    // after the last but adds (sections - 1) * skew steps of filling and draining per
    // chunk, which a short block feels.
    static inline int skewFor (int frames)
    {
        return frames < 256 ? 4 : maxSkew;
    }

    constexpr int maxLag = CascadeRunner::maxSections * maxSkew;
    constexpr int rowCount = chunk + maxLag + maxSkew;
    constexpr double flushOffset = 1e-20;            // FxSZOrder::filter's denormal flush

    // What a group's step may skip: `still` when the group neither ramps nor fades
    // (its mix 0 or 1) from here on, so the ramps stay out of the loop and its
    // registers; `glide` between two landings, where every lane takes a plain ramp
    // step (zero where it does not ramp) and no lane lands; `any` checks.
    namespace Mode
    {
        constexpr int any = 0, still = 1, glide = 2;

        // Beside the modes, for every group of a sweep: every lane fully wet at a gain
        // of 1 throughout, so that a step writes the filter's output as it is.
        constexpr int wet = 1 << 16;
    }

    template <class O>
    struct Shape
    {
        static constexpr int rowFloats = O::lanes;   // one step's outputs, as floats
        static constexpr int maxGroups = CascadeRunner::maxSections / (O::lanes / 2);
        using Rows = float (*)[rowCount * rowFloats];
    };

    // Up to lanes / W sections as the lanes of one register, W lanes each (one per
    // channel), all run at order K.
    template <class O, int K, int W>
    struct Group
    {
        using Vec = typename O::Vec;
        using Ints = typename O::Ints;
        static constexpr int lanes = O::lanes;
        static constexpr int numCoefficients = 2 * K + 1;   // a1..aK, b0..bK
        static constexpr int capacity = lanes / W;          // sections in one register
        static constexpr unsigned laneBits = (1u << W) - 1;       // one section's lanes

        Vec c[numCoefficients], increment[numCoefficients], target[numCoefficients];
        Vec x[K], y[K];                                     // newest first
        Vec xFrom[K], yFrom[K], xTo[K], yTo[K];             // see resume and hold
        Vec cFrom[numCoefficients], cTo[numCoefficients], mixFrom, mixTo;
        unsigned held = 0;                                  // lanes whose state waits in xTo, yTo
        Vec mix, mixStep, mixTarget, dry, gain;
        Ints rampEnd, landing;                              // in steps, per lane
        std::int64_t rampUntil = 0;                         // no lane ramps from here on
        std::int64_t landingStep[lanes];                    // landing, or -1 for a lane that does not ramp
        std::int64_t nextLanding = -1;                      // the next step a lane lands on (plan)
        bool glides = false;                                // a lane ramps on past this step (plan)
        bool steady = false;                                // no ramp, every mix 0 or 1
        bool mixSteady = false;                             // every mix 0 or 1 and staying there
        bool unitGain = false;                              // every output gain 1
        bool rampsOn = false;                               // after save: a ramp goes on past the block
        unsigned dryLanes = 0;                              // with `steady`: the lanes at mix 0

        FxSZBase* sections[capacity] = {};

        // The registers as a block handed them back, kept so that the next block need
        // not gather them again from the sections that have not changed since
        // (CascadeRunner::Kept). `still`: no ramp went on past the block, so that the
        // block's flags hold too.
        struct Kept
        {
            Vec c[numCoefficients], x[K], y[K], mix, gain;
            unsigned dryLanes;
            bool mixSteady, unitGain, still;
        };

        // After save: all of it, or only the state when the rest was taken from `kept`
        // (restore).
        void keep (Kept& kept, bool stateOnly) const
        {
            kept.still = ! rampsOn;

            for (int i = 0; i < K; ++i)
            {
                kept.x[i] = x[i];
                kept.y[i] = y[i];
            }

            if (stateOnly)
                return;

            for (int i = 0; i < numCoefficients; ++i)
                kept.c[i] = c[i];

            kept.mix = mix;
            kept.gain = gain;
            kept.dryLanes = dryLanes;
            kept.mixSteady = mixSteady;
            kept.unitGain = unitGain;
        }

        // What load does, from what the last block kept, for a group whose sections have
        // not changed since and do not ramp.
        void restore (const Kept& kept, FxSZBase* const* chain, int first, int count)
        {
            for (int i = 0; i < numCoefficients; ++i)
                c[i] = kept.c[i];

            for (int i = 0; i < K; ++i)
            {
                x[i] = xFrom[i] = kept.x[i];
                y[i] = yFrom[i] = kept.y[i];
            }

            mix = kept.mix;
            dry = O::sub (O::set1 (1.0), mix);
            gain = kept.gain;
            dryLanes = kept.dryLanes;
            mixSteady = kept.mixSteady;
            unitGain = kept.unitGain;
            steady = mixSteady;
            rampUntil = 0;
            rampsOn = false;
            held = 0;

            for (int j = 0; j < capacity; ++j)
                sections[j] = j < count ? chain[first + j] : nullptr;
        }

        // Takes over the state of sections [first, first + count) of the chain, which
        // start on step first * skew. Increments and targets matter only in the lanes
        // of a section that ramps. The lanes of the sections in `same` come from `kept`
        // unless they ramp: those sections have not changed since it was kept.
        void load (FxSZBase* const* chain, int first, int count, int skew, const Kept* kept, unsigned same)
        {
            // A lane without a section passes its input on fully wet with zero
            // coefficients; nothing reads what it writes. Each section's values go
            // straight into its lanes of the registers.
            const Vec zero = O::set1 (0.0), one = O::set1 (1.0);

            if (kept == nullptr || same == 0)
            {
                same = 0;

                for (int i = 0; i < numCoefficients; ++i)
                    c[i] = zero;

                for (int i = 0; i < K; ++i)
                    x[i] = y[i] = zero;

                mix = gain = one;
            }
            else
            {
                for (int i = 0; i < numCoefficients; ++i)
                    c[i] = kept->c[i];

                for (int i = 0; i < K; ++i)
                {
                    x[i] = kept->x[i];
                    y[i] = kept->y[i];
                }

                mix = kept->mix;
                gain = kept->gain;
            }

            for (int i = 0; i < numCoefficients; ++i)
                increment[i] = target[i] = zero;

            mixTarget = mix;
            mixStep = zero;

            alignas (64) std::int64_t re[lanes];
            rampUntil = 0;
            mixSteady = unitGain = true;
            dryLanes = 0;

            for (int j = 0; j < capacity; ++j)
            {
                sections[j] = j < count ? chain[first + j] : nullptr;
                const std::int64_t from = (std::int64_t) (first + j) * skew;

                for (int lane = W * j; lane < W * j + W; ++lane)
                    re[lane] = 0;

                if (sections[j] == nullptr)
                    continue;

                const unsigned own = laneBits << (W * j);

                // One value in all of the section's lanes, or one per channel.
                auto each = [own] (Vec v, double left, double right)
                {
                    return W == 2 ? O::placePair (v, own, left, right) : O::place (v, own, left);
                };

                cascade::visit (*sections[j], [&] (auto& s)
                {
                    constexpr int k = std::remove_reference_t<decltype (s)>::order;

                    if constexpr (k <= K)
                    {
                        const auto& h0 = s.history[0];
                        const auto& h1 = s.history[W - 1];
                        const bool ramps = s.rampCounter < s.rampLength;
                        const bool gather = ramps || ((same >> j) & 1) == 0;

                        for (int i = 0; i < k && gather; ++i)
                        {
                            c[i] = O::place (c[i], own, s.current[i]);
                            x[i] = each (x[i], h0[i], h1[i]);
                            y[i] = each (y[i], h0[k + i], h1[k + i]);
                        }

                        for (int i = 0; i <= k && gather; ++i)
                            c[K + i] = O::place (c[K + i], own, s.current[k + i]);

                        // Only a ramping section's lanes hold steps; every other
                        // lane steps by zero (see glide).
                        if (ramps)
                        {
                            for (int i = 0; i < k; ++i)
                            {
                                increment[i] = O::place (increment[i], own, s.increment[i]);
                                target[i] = O::place (target[i], own, s.target[i]);
                            }

                            for (int i = 0; i <= k; ++i)
                            {
                                increment[K + i] = O::place (increment[K + i], own, s.increment[k + i]);
                                target[K + i] = O::place (target[K + i], own, s.target[k + i]);
                            }

                            mixStep = O::place (mixStep, own, s.mixStep);
                            mixTarget = O::place (mixTarget, own, s.mixTarget);
                        }

                        if (gather)
                        {
                            mix = O::place (mix, own, s.mixCurrent);
                            gain = O::place (gain, own, s.outputGain);
                        }

                        if (ramps)
                        {
                            for (int lane = W * j; lane < W * j + W; ++lane)
                                re[lane] = from + (s.rampLength - s.rampCounter);

                            rampUntil = re[W * j] > rampUntil ? re[W * j] : rampUntil;
                        }

                        const bool mixStays = ! ramps || (s.mixStep == 0.0 && s.mixTarget == s.mixCurrent);
                        mixSteady = mixSteady && (s.mixCurrent == 1.0 || s.mixCurrent == 0.0) && mixStays;
                        unitGain = unitGain && s.outputGain == 1.0;
                        dryLanes |= s.mixCurrent == 0.0 ? own : 0u;
                    }
                });
            }

            for (int i = 0; i < K; ++i)
            {
                xFrom[i] = x[i];
                yFrom[i] = y[i];
            }

            for (int i = 0; i < numCoefficients; ++i)
                cFrom[i] = c[i];

            mixFrom = mix;
            held = 0;
            dry = O::sub (one, mix);
            rampEnd = O::loadInts (re);

            for (int lane = 0; lane < lanes; ++lane)
                landingStep[lane] = re[lane] -= 1;

            landing = O::loadInts (re);
            steady = rampUntil == 0 && mixSteady;
        }

        // For a restored group in a sweep in which another group ramps: what load gives
        // a group in which nothing ramps, so that its steps may glide by zero.
        void stayStill()
        {
            const Vec zero = O::set1 (0.0);

            for (int i = 0; i < numCoefficients; ++i)
                increment[i] = target[i] = zero;

            mixStep = zero;
            mixTarget = mix;
            rampEnd = O::set1Ints (0);
            landing = O::set1Ints (-1);

            for (int lane = 0; lane < lanes; ++lane)
                landingStep[lane] = -1;
        }

        // A section's lanes also work before its first frame and after its last, on
        // values nobody reads (the sweep's edges). What they change is put back as it
        // was loaded when its first frame comes (resume) and kept aside when its last
        // one is done (hold): two blends per register a section, where masking every
        // step of the edges would cost two on each. With `ramps` that is the
        // coefficients and the mix as well as the state, since their ramps step on.
        // Both are spelt out register by register: a helper taking the registers'
        // addresses made GCC keep the groups in memory, and every sweep twice as slow.
        template <bool ramps>
        void resume (int j)
        {
            const unsigned own = laneBits << (W * j);

            for (int i = 0; i < K; ++i)
            {
                x[i] = O::blend (x[i], own, xFrom[i]);
                y[i] = O::blend (y[i], own, yFrom[i]);
            }

            if constexpr (ramps)
            {
                for (int i = 0; i < numCoefficients; ++i)
                    c[i] = O::blend (c[i], own, cFrom[i]);

                mix = O::blend (mix, own, mixFrom);
                dry = O::sub (O::set1 (1.0), mix);
            }
        }

        template <bool ramps>
        void hold (int j)
        {
            const unsigned own = laneBits << (W * j);

            for (int i = 0; i < K; ++i)
            {
                xTo[i] = O::blend (xTo[i], own, x[i]);
                yTo[i] = O::blend (yTo[i], own, y[i]);
            }

            if constexpr (ramps)
            {
                for (int i = 0; i < numCoefficients; ++i)
                    cTo[i] = O::blend (cTo[i], own, c[i]);

                mixTo = O::blend (mixTo, own, mix);
            }

            held |= own;
        }

        // Whether every section's filter state is finite: x - x is NaN for a NaN or
        // an infinity, and zero otherwise.
        bool hasFiniteState() const
        {
            unsigned occupied = 0;

            for (int j = 0; j < capacity; ++j)
                occupied |= sections[j] != nullptr ? laneBits << (W * j) : 0u;

            Vec sum = O::set1 (0.0);

            for (int i = 0; i < K; ++i)
                sum = O::add (sum, O::add (O::sub (x[i], x[i]), O::sub (y[i], y[i])));

            return (O::ordered (sum) & occupied) == occupied;
        }

        // Hands the state back after n frames.
        void save (int n)
        {
            for (int i = 0; i < K && held != 0; ++i)
            {
                x[i] = O::blend (x[i], held, xTo[i]);
                y[i] = O::blend (y[i], held, yTo[i]);
            }

            for (int i = 0; i < numCoefficients && held != 0 && rampUntil > 0; ++i)
                c[i] = O::blend (c[i], held, cTo[i]);

            if (held != 0 && rampUntil > 0)
                mix = O::blend (mix, held, mixTo);

            alignas (64) double cv[numCoefficients][lanes], xv[K][lanes], yv[K][lanes], mv[lanes];

            for (int i = 0; i < K; ++i)
            {
                O::store (xv[i], x[i]);
                O::store (yv[i], y[i]);
            }

            // Only a ramp that goes on past the block hands back coefficients and mix.
            for (int i = 0; i < numCoefficients && rampUntil > 0; ++i)
                O::store (cv[i], c[i]);

            if (rampUntil > 0)
                O::store (mv, mix);

            rampsOn = false;

            for (int j = 0; j < capacity; ++j)
            {
                if (sections[j] == nullptr)
                    continue;

                cascade::visit (*sections[j], [&] (auto& s)
                {
                    constexpr int k = std::remove_reference_t<decltype (s)>::order;
                    const int lane = W * j;
                    ++s.stateVersion;

                    for (int i = 0; i < k && i < K; ++i)
                        for (int ch = 0; ch < W; ++ch)
                        {
                            s.history[ch][i] = xv[i][lane + ch];
                            s.history[ch][k + i] = yv[i][lane + ch];
                        }

                    // Without a ramp the coefficients and the mix are where they were;
                    // a ramp that landed left them on the targets.
                    if (s.rampCounter >= s.rampLength)
                        return;

                    if (s.rampLength - s.rampCounter > n)
                    {
                        rampsOn = true;

                        for (int i = 0; i < k && i < K; ++i)
                            s.current[i] = cv[i][lane];

                        for (int i = 0; i <= k && i <= K; ++i)
                            s.current[k + i] = cv[K + i][lane];

                        s.mixCurrent = mv[lane];
                        s.rampCounter = (short) (s.rampCounter + n);
                        return;
                    }

                    for (int i = 0; i < s.numCoefficients; ++i)
                        s.current[i] = s.target[i];

                    s.mixCurrent = s.mixTarget;
                    s.rampCounter = (short) s.rampLength;
                });
            }
        }

        // One step: the lanes take their inputs (the chain's input for the first
        // section, the previous section's output from `skew` steps back for the others),
        // and write their outputs as floats to this step's row.
        // `mode`: what the caller knows of the steps it takes (see Mode).
        template <int mode, bool wet>
        __attribute__ ((always_inline)) inline void step (std::int64_t t, const float* input, const float* lagged, float* row)
        {
            constexpr bool still = mode == Mode::still;
            const Ints now = O::set1Ints (t);

            if constexpr (mode == Mode::glide)
                glide<wet>();
            else if (mode == Mode::any && t < rampUntil)
            {
                if (t == nextLanding)
                {
                    advance (now);
                    plan (t + 1);
                }
                else if (glides)
                    glide<wet>();
            }

            const Vec in = O::template inputs<W> (input, lagged);

            // The older terms first, in two independent sums; the newest output joins
            // last, so that only one fused step and the flush's add lie on the recursion.
            Vec fromInputs = O::mul (c[2 * K], x[K - 1]);

            for (int n = K - 1; n >= 1; --n)
                fromInputs = O::fmadd (c[K + n], x[n - 1], fromInputs);

            fromInputs = O::fmadd (c[K], in, fromInputs);

            Vec fromOutputs = O::set1 (-flushOffset);

            for (int n = K; n >= 2; --n)
                fromOutputs = O::fnmadd (c[n - 1], y[n - 1], fromOutputs);

            Vec out = O::fnmadd (c[0], y[0], O::add (fromInputs, fromOutputs));
            out = O::add (out, O::set1 (flushOffset));

            for (int n = K - 1; n > 0; --n)
            {
                x[n] = x[n - 1];
                y[n] = y[n - 1];
            }

            x[0] = in;
            y[0] = out;

            // A fully wet lane's mix is the filter's output, a dry one's its input; a
            // gain of 1 changes nothing.
            Vec mixed = out;

            if constexpr (! wet)
            {
                if (! (still || mixSteady))
                    mixed = O::fmadd (out, mix, O::mul (in, dry));
                else if (dryLanes != 0)
                    mixed = O::blend (out, dryLanes, in);

                if (! unitGain)
                    mixed = O::mul (mixed, gain);
            }

            O::storeRow (row, mixed);
        }

        // From step t on: whether any lane takes plain ramp steps until the next
        // landing, and when that is.
        void plan (std::int64_t t)
        {
            glides = false;
            nextLanding = -1;

            for (int lane = 0; lane < lanes; ++lane)
            {
                if (landingStep[lane] < t)
                    continue;

                glides = glides || landingStep[lane] > t;

                nextLanding = nextLanding < 0 || landingStep[lane] < nextLanding ? landingStep[lane] : nextLanding;
            }
        }

    private:
        // A plain ramp step for the lanes that ramp on, between landings. Every other
        // lane's steps are zero there (it never ramped, or it landed and its steps were
        // cleared), so the additions need no mask: a masked addition costs more. Adding
        // zero only turns a -0.0 into +0.0; such a lane's coefficients are not handed
        // back, or are handed back from the targets, and a zero coefficient of either
        // sign gives the same outputs, so kept registers may hold either.
        template <bool wet>
        __attribute__ ((always_inline)) inline void glide()
        {
            for (int i = 0; i < numCoefficients; ++i)
                c[i] = O::add (c[i], increment[i]);

            if (! wet && ! mixSteady)
            {
                mix = O::add (mix, mixStep);
                dry = O::sub (O::set1 (1.0), mix);
            }
        }

        // One ramp step for the lanes still ramping; the last step lands on the targets
        // and clears the lane's steps.
        __attribute__ ((always_inline)) inline void advance (Ints now)
        {
            const unsigned ramping = O::less (now, rampEnd);
            const unsigned lands = ramping & O::equal (now, landing);
            const unsigned moves = ramping & ~lands;

            for (int i = 0; i < numCoefficients; ++i)
                c[i] = O::maskAdd (c[i], moves, c[i], increment[i]);

            mix = O::maskAdd (mix, moves, mix, mixStep);

            if (lands != 0)
            {
                const Vec zero = O::set1 (0.0);

                for (int i = 0; i < numCoefficients; ++i)
                {
                    c[i] = O::blend (c[i], lands, target[i]);
                    increment[i] = O::blend (increment[i], lands, zero);
                }

                mix = O::blend (mix, lands, mixTarget);
                mixStep = O::blend (mixStep, lands, zero);
            }

            dry = O::sub (O::set1 (1.0), mix);
        }
    };

    template <class F, int... I>
    __attribute__ ((always_inline)) inline void forEach (F&& f, std::integer_sequence<int, I...>)
    {
        (f (std::integral_constant<int, I>()), ...);
    }

    // Steps [t, end) by f (t), U at a time: a group's history moves on by one register
    // each step, so with U its order the moves become a renaming of registers.
    template <int U, class F>
    __attribute__ ((always_inline)) inline void unrolled (int& t, int end, F&& f)
    {
        for (; t + U <= end; t += U)
            forEach ([&] (auto i) __attribute__ ((always_inline)) { f (t + decltype (i)::value); },
                     std::make_integer_sequence<int, U>());

        for (; t < end; ++t)
            f (t);
    }

    // The steps of a sweep, every one a plain step. Section s starts on step s * skew
    // and stops n steps later; at those steps its lanes are resumed and held
    // (Group::resume, hold). Without `everyStep` a group's first section needs no
    // resuming and its last no holding: the group runs from the one's start to the
    // other's stop. Between the last start and the first stop, where every group works
    // on every step, `middle` takes the steps; `edges` takes the others, skipping
    // groups outside their run. With `everyStep` every group works on every step, and
    // `middle` takes them all.
    template <bool everyStep, class Groups, class Middle, class Edges>
    __attribute__ ((always_inline)) inline void sweepSteps (Groups& groups, int count, int n, int skew, int steps, int lag,
                                                            Middle&& middle, Edges&& edges)
    {
        constexpr int capacity = std::remove_reference_t<decltype (groups[0])>::capacity;
        int started = 1, stopped = 0;     // sections that have started, stopped
        int t = 0;

        while (t < steps)
        {
            for (; started < count && started * skew == t; ++started)
            {
                auto& group = groups[started / capacity];

                if (started % capacity == 0 && ! everyStep)
                    continue;

                if (group.rampUntil > 0)
                    group.template resume<true> (started % capacity);
                else
                    group.template resume<false> (started % capacity);
            }

            for (; stopped < count && stopped * skew + n == t; ++stopped)
            {
                auto& group = groups[stopped / capacity];

                if (stopped == count - 1 || (stopped % capacity == capacity - 1 && ! everyStep))
                    continue;

                if (group.rampUntil > 0)
                    group.template hold<true> (stopped % capacity);
                else
                    group.template hold<false> (stopped % capacity);
            }

            const int nextStart = started < count ? started * skew : steps;
            const int nextStop = stopped < count ? stopped * skew + n : steps;
            const int end = std::min (nextStart, nextStop);

            if (everyStep || (t >= lag && end <= n))
                middle (t, end);
            else
                edges (t, end);
        }
    }

    // The chain over the frames (interleaved for stereo, zero beyond n), its output
    // left in the rows of the last group: frame f of the chain is step
    // f + (count - 1) * skew.
    // With `kept` (null for none) the registers are kept for the next block, and the
    // lanes of the sections in `same` (a bit per section) are taken from it.
    template <class O, int K, int W, int G>
    Outcome sweep (FxSZBase* const* chain, int count, const float* frames, typename Shape<O>::Rows rows, int n,
                   void* keptRegisters, unsigned same)
    {
        using Gr = Group<O, K, W>;
        using Kept = typename Gr::Kept;
        static_assert (sizeof (Kept) * G <= sizeof (CascadeRunner::Kept::registers) && alignof (Kept) <= 64);
        auto* kept = static_cast<Kept*> (keptRegisters);
        constexpr int capacity = Gr::capacity;
        constexpr int rowFloats = Shape<O>::rowFloats;
        const int skew = skewFor (n);
        Gr groups[G];

        const int lag = (count - 1) * skew;
        const int steps = n + lag;

        // Without ramps group g works from its first section's first step to its last
        // section's last one and skips the steps outside; its rows that no step writes
        // read as silence. With ramps every group works on every step (sweepSteps).
        int from[G], to[G];
        bool restored[G], allRestored = true;

        for (int g = 0; g < G; ++g)
        {
            // A group whose sections all stand as they were kept, none of them ramping,
            // takes its registers as they are.
            const int first = g * capacity;
            const unsigned own = (1u << std::min (capacity, count - first)) - 1;
            const unsigned keeps = kept != nullptr ? (same >> first) & own : 0u;
            restored[g] = keeps == own && kept[g].still;
            allRestored = allRestored && restored[g];

            if (restored[g])
                groups[g].restore (kept[g], chain, first, count - first);
            else
                groups[g].load (chain, first, count - first, skew, kept != nullptr ? &kept[g] : nullptr, keeps);

            from[g] = g * capacity * skew;
            to[g] = (std::min (count, (g + 1) * capacity) - 1) * skew + n;
            std::memset (rows[g], 0, sizeof (float) * rowFloats * (size_t) (from[g] + skew));

            if (to[g] < steps)
                std::memset (rows[g] + rowFloats * (to[g] + skew), 0, sizeof (float) * rowFloats * (size_t) (steps - to[g]));
        }

        bool allSteady = true;

        for (int g = 0; g < G; ++g)
            allSteady = allSteady && groups[g].steady;

        // Where every lane of every group is fully wet at a gain of 1, the steps leave
        // out the mixing and the flags that choose it.
        bool allWet = true;

        for (int g = 0; g < G; ++g)
            allWet = allWet && groups[g].mixSteady && groups[g].unitGain && groups[g].dryLanes == 0;

        auto body = [&] (auto wetness) __attribute__ ((always_inline)) -> Outcome
        {
            // Row r of a group holds step r - skew. The groups are unrolled at compile
            // time, so that their state stays in registers on every kind of step. `modes`
            // holds each group's Mode, two bits a group.
            auto runBounded = [&] (auto bounded, auto modes, int t) __attribute__ ((always_inline))
            {
                constexpr bool checksRun = decltype (bounded)::value;

                auto one = [&] (auto g) __attribute__ ((always_inline))
                {
                    constexpr int i = decltype (g)::value;
                    constexpr int mode = (decltype (modes)::value >> (2 * i)) & 3;

                    if (checksRun && (t < from[i] || t >= to[i]))
                        return;

                    const float* input = i == 0 ? frames + W * t : rows[i > 0 ? i - 1 : 0] + rowFloats * t + W * (capacity - 1);
                    groups[i].template step<mode, (decltype (modes)::value & Mode::wet) != 0> (t, input, rows[i] + rowFloats * t, rows[i] + rowFloats * (t + skew));
                };

                forEach (one, std::make_integer_sequence<int, G>());
            };


            constexpr auto all = [] (int mode)
            {
                int modes = 0;

                for (int g = 0; g < G; ++g)
                    modes |= mode << (2 * g);

                return modes;
            };

            constexpr int wet = decltype (wetness)::value;
            using Checked = std::integral_constant<int, all (Mode::any) | wet>;
            using Still = std::integral_constant<int, all (Mode::still) | wet>;
            using Gliding = std::integral_constant<int, all (Mode::glide) | wet>;

            bool rampFree = true;

            for (int g = 0; g < G; ++g)
                rampFree = rampFree && groups[g].rampUntil == 0;

            // Steps with modes fixed for the whole sweep.
            auto plain = [&] (auto modes) __attribute__ ((always_inline))
            {
                sweepSteps<false> (
                    groups, count, n, skew, steps, lag,
                    [&] (int& t, int end) __attribute__ ((always_inline))
                    { unrolled<K> (t, end, [&] (int u) __attribute__ ((always_inline))
                                   { runBounded (std::false_type(), modes, u); }); },
                    [&] (int& t, int end) __attribute__ ((always_inline))
                    {
                        for (; t < end; ++t)
                            runBounded (std::true_type(), modes, t);
                    });
            };

            if (rampFree)
            {
                if (allSteady)
                    plain (Still());
                else
                    plain (Checked());

                // Taken from the kept registers, only the filter state can have changed
                // since the last block: then it is all that needs a finiteness check.
                bool finite = allRestored;

                for (int g = 0; g < G; ++g)
                {
                    groups[g].save (n);

                    if (kept != nullptr)
                        groups[g].keep (kept[g], restored[g]);

                    finite = finite && groups[g].hasFiniteState();
                }

                return kept == nullptr ? Outcome::dropped : finite ? Outcome::keptFinite : Outcome::kept;
            }

            for (int g = 0; g < G; ++g)
                if (restored[g])
                    groups[g].stayStill();

            // While anything ramps every group works on every step, so that one loop of
            // each kind takes them all: a step on which a lane lands checks every group;
            // from landing to landing each group either glides or (its ramp over, its mix
            // steady) runs still.
            auto spans = [&] (int& t, int last) __attribute__ ((always_inline))
            {
                while (t < last)
                {
                    int end = last;
                    bool lands = false;
                    unsigned moves = 0;

                    for (int g = 0; g < G; ++g)
                    {
                        const auto& group = groups[g];

                        if (t < group.rampUntil && group.nextLanding >= t)
                        {
                            lands = lands || group.nextLanding == t;
                            end = group.nextLanding < end ? (int) group.nextLanding : end;
                        }

                        if (t < group.rampUntil || ! group.mixSteady)
                            moves |= 1u << g;
                    }

                    if (lands)
                    {
                        runBounded (std::false_type(), Checked(), t++);
                        continue;
                    }

                    auto span = [&] (auto modes) __attribute__ ((always_inline))
                    {
                        unrolled<K> (t, end, [&] (int u) __attribute__ ((always_inline))
                                     { runBounded (std::false_type(), modes, u); });
                    };

                    if constexpr (G == 2)
                    {
                        switch (moves)
                        {
                            case 0:  span (Still()); break;
                            case 1:  span (std::integral_constant<int, Mode::glide | Mode::still << 2 | wet>()); break;
                            case 2:  span (std::integral_constant<int, Mode::still | Mode::glide << 2 | wet>()); break;
                            default: span (Gliding()); break;
                        }
                    }
                    else if (moves == 0)
                        span (Still());
                    else
                        span (Gliding());
                }
            };

            for (int g = 0; g < G; ++g)
                groups[g].plan (0);

            sweepSteps<true> (groups, count, n, skew, steps, lag, spans, spans);

            for (int g = 0; g < G; ++g)
            {
                groups[g].save (n);

                if (kept != nullptr)
                    groups[g].keep (kept[g], restored[g]);
            }

            return kept == nullptr ? Outcome::dropped : Outcome::kept;
        };

        return allWet ? body (std::integral_constant<int, Mode::wet>()) : body (std::integral_constant<int, 0>());
    }

    template <class O, int K, int W>
    Outcome sweepGroups (FxSZBase* const* chain, int count, const float* frames, typename Shape<O>::Rows rows, int n,
                         void* kept, unsigned same)
    {
        constexpr int capacity = Group<O, K, W>::capacity;
        const int groups = (count + capacity - 1) / capacity;

        constexpr int most = (CascadeRunner::maxSections + capacity - 1) / capacity;

        if (groups <= 1)
            return sweep<O, K, W, 1> (chain, count, frames, rows, n, kept, same);
        else if constexpr (most >= 2)
        {
            if (groups == 2)
                return sweep<O, K, W, 2> (chain, count, frames, rows, n, kept, same);
            else if constexpr (most >= 4)
            {
                if (groups == 3)
                    return sweep<O, K, W, 3> (chain, count, frames, rows, n, kept, same);
                else
                    return sweep<O, K, W, 4> (chain, count, frames, rows, n, kept, same);
            }
        }

        return Outcome::dropped;
    }

    template <class O, int W>
    Outcome sweepOrder (int order, FxSZBase* const* chain, int count, const float* frames, typename Shape<O>::Rows rows,
                        int n, void* kept, unsigned same)
    {
        switch (order)
        {
            case 2:  return sweepGroups<O, 2, W> (chain, count, frames, rows, n, kept, same);
            case 3:  return sweepGroups<O, 3, W> (chain, count, frames, rows, n, kept, same);
            default: return sweepGroups<O, 4, W> (chain, count, frames, rows, n, kept, same);
        }
    }

    // One chunk of a chain whose sections take W lanes each; frames holds the chunk,
    // interleaved for stereo, with room for the lag behind it.
    template <class O, int W>
    Outcome runChunk (FxSZBase* const* sections, int count, int order, float* frames, float* ch0, float* ch1, int m,
                      void* kept, unsigned same)
    {
        constexpr int capacity = Group<O, 2, W>::capacity;
        constexpr int rowFloats = Shape<O>::rowFloats;
        alignas (64) float rows[Shape<O>::maxGroups][rowCount * rowFloats];

        const int skew = skewFor (m);
        const int lag = (count - 1) * skew;
        std::memset (frames + W * m, 0, sizeof (float) * W * (size_t) lag);
        const Outcome outcome = sweepOrder<O, W> (order, sections, count, frames, rows, m, kept, same);

        const float* out = rows[(count - 1) / capacity] + rowFloats * (lag + skew) + W * ((count - 1) % capacity);
        int i = 0;

        // Four frames at a time, each read within the one store that wrote its row: a
        // wider read across rows would wait for the stores still in flight.
        if constexpr (W == 2)
            for (; i + 4 <= m; i += 4)
            {
                auto pairs = [&] (int f)
                {
                    const __m128 low = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (out + rowFloats * f)));
                    return _mm_loadh_pi (low, reinterpret_cast<const __m64*> (out + rowFloats * (f + 1)));
                };

                const __m128 first = pairs (i), second = pairs (i + 2);
                _mm_storeu_ps (ch0 + i, _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0)));
                _mm_storeu_ps (ch1 + i, _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1)));
            }

        for (; i < m; ++i)
        {
            ch0[i] = out[rowFloats * i];

            if (W == 2)
                ch1[i] = out[rowFloats * i + 1];
        }

        return outcome;
    }

    // The whole block, a chunk at a time.
    template <class O>
    Outcome run (FxSZBase* const* sections, const int* orders, int count, float* ch0, float* ch1, int n, void* kept, unsigned same)
    {
        Outcome outcome = Outcome::dropped;

        if (count <= 0)
            return outcome;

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
                outcome = runChunk<O, 1> (sections, count, order, frames, ch0 + begin, nullptr, m, kept, same);
                same = outcome != Outcome::dropped ? ~0u : 0u;
                continue;
            }

            for (int i = 0; i < m; ++i)
            {
                frames[2 * i] = ch0[begin + i];
                frames[2 * i + 1] = ch1[begin + i];
            }

            outcome = runChunk<O, 2> (sections, count, order, frames, ch0 + begin, ch1 + begin, m, kept, same);
            same = outcome != Outcome::dropped ? ~0u : 0u;
        }

        return outcome;
    }
}
