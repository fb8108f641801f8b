#pragma once

#include "Section.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>

// Runs a chain of sections over a block, giving what their own processStereo /
// processMono give, only faster:
//  - both channels of a stereo section share every coefficient and ramp step, so
//    they travel as one packed pair of doubles;
//  - all sections of a known chain run in one loop, section s on frame t - s, so the
//    recursions of the sections overlap instead of each waiting on its own latency;
//  - with AVX-512 or AVX2 and FMA, several sections share one register and the sums
//    are fused and regrouped (PackedSweep.h): every output stays within a millionth
//    of the block's peak of the plain sections'; the SSE2 code gives their bits;
//  - a silent block through a chain at rest is left as it is, and a tail that has
//    died away (every state value below 1e-30 after a silent block) is set to zero so
//    that the chain comes to rest after sound too.
namespace cascade
{
    // One channel: plain doubles.
    struct MonoLanes
    {
        using V = double;
        static constexpr int channels = 1;

        static V broadcast (double v)                    { return v; }
        static V load (const float* p)                  { return (double) *p; }
        static void store (float* p, V v)               { *p = (float) v; }
        static V pack (const double* h, int, int i)     { return h[i]; }
        static void unpack (double* h, int, int i, V v) { h[i] = v; }
        static double first (V v)                       { return v; }
    };

    // Two channels as one SSE2 register, left in the low lane, read from and written
    // to interleaved frames.
    struct StereoLanes
    {
        using V = __m128d;
        static constexpr int channels = 2;

        static V broadcast (double v) { return _mm_set1_pd (v); }

        static V load (const float* p)
        {
            return _mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p))));
        }

        static void store (float* p, V v)
        {
            _mm_storel_epi64 (reinterpret_cast<__m128i*> (p), _mm_castps_si128 (_mm_cvtpd_ps (v)));
        }

        // h is a section's history, stride doubles from one channel to the next.
        static V pack (const double* h, int stride, int i) { return _mm_set_pd (h[stride + i], h[i]); }

        static void unpack (double* h, int stride, int i, V v)
        {
            _mm_storel_pd (h + i, v);
            _mm_storeh_pd (h + stride + i, v);
        }

        static double first (V v) { return _mm_cvtsd_f64 (v); }
    };

    // A section's state while a block runs, held in locals so that it stays in
    // registers. Every step is that of FxSZOrder::filter and Section::mixed.
    template <int K, class L>
    class Lane
    {
        using V = typename L::V;
        static constexpr int numCoefficients = 2 * K + 1;
        static constexpr int stride = 2 * K;

    public:
        explicit Lane (Section<K>& sectionToRun) : s (sectionToRun)
        {
            for (int i = 0; i < numCoefficients; ++i)
                c[i] = L::broadcast (s.current[i]);

            for (int i = 0; i < K; ++i)
            {
                x[i] = L::pack (s.history[0], stride, i);
                y[i] = L::pack (s.history[0], stride, K + i);
            }

            counter = s.rampCounter;
            length = s.rampLength;
            mix = s.mixCurrent;
            gain = L::broadcast (s.outputGain);
            refreshMix();
        }

        void save()
        {
            for (int i = 0; i < numCoefficients; ++i)
                s.current[i] = L::first (c[i]);

            for (int i = 0; i < K; ++i)
            {
                L::unpack (s.history[0], stride, i, x[i]);
                L::unpack (s.history[0], stride, K + i, y[i]);
            }

            s.rampCounter = (short) counter;
            s.mixCurrent = mix;
            ++s.stateVersion;
        }

        // One frame in place.
        inline void run (float* frame)
        {
            if (counter < length)
                advance();

            const V in = L::load (frame);
            const V out = filter (in);

            if (wetOnly)          // x * 0 + y * 1, times 1, is y
                L::store (frame, out);
            else if (dryOnly)     // x * 1 + y * 0, times 1
                L::store (frame, in + out * L::broadcast (0.0));
            else
                L::store (frame, (in * dry + out * wet) * gain);
        }

    private:
        Section<K>& s;
        V c[numCoefficients];    // a1..aK, b0..bK
        V x[K], y[K];            // newest first
        V gain, dry, wet;
        double mix;
        int counter, length;
        bool wetOnly = false, dryOnly = false;

        void refreshMix()
        {
            dry = L::broadcast (1.0 - mix);
            wet = L::broadcast (mix);
            const bool steady = counter >= length;
            const bool unitGain = s.outputGain == 1.0;
            wetOnly = steady && unitGain && mix == 1.0;
            dryOnly = steady && unitGain && mix == 0.0;
        }

        // FxSZOrder::advanceRamp and Section::advanceMix: the last step lands on the targets.
        void advance()
        {
            if (++counter == length)
            {
                for (int i = 0; i < numCoefficients; ++i)
                    c[i] = L::broadcast (s.target[i]);

                mix = s.mixTarget;
            }
            else
            {
                for (int i = 0; i < numCoefficients; ++i)
                    c[i] = c[i] + L::broadcast (s.increment[i]);

                mix += s.mixStep;
            }

            refreshMix();
        }

        inline V filter (V in)
        {
            V out = c[K] * in;

            for (int n = 1; n <= K; ++n)
                out = out + c[K + n] * x[n - 1];

            for (int n = 1; n <= K; ++n)
                out = out - c[n - 1] * y[n - 1];

            const V tiny = L::broadcast (1e-20);
            out = (out - tiny) + tiny;

            for (int n = K - 1; n > 0; --n)
            {
                x[n] = x[n - 1];
                y[n] = y[n - 1];
            }

            x[0] = in;
            y[0] = out;
            return out;
        }
    };

    // The sections of one chain, each run on its own frame of a skewed sweep: at step
    // t section I works on frame t - I, reading what section I - 1 wrote one step
    // before. No section waits for another within a step.
    template <class L, int... Ks>
    struct Sweep
    {
        static constexpr int count = (int) sizeof... (Ks);

        template <size_t... I>
        static void run (FxSZBase* const* sections, float* frames, int n, std::index_sequence<I...>)
        {
            std::tuple<Lane<Ks, L>...> lanes (static_cast<Section<Ks>&> (*sections[I])...);
            constexpr int ch = L::channels;

            auto guarded = [&] (int t)
            {
                ((t - (int) I >= 0 && t - (int) I < n ? std::get<I> (lanes).run (frames + ch * (t - (int) I)) : void()), ...);
            };

            const int end = n + count - 1;
            int t = 0;

            for (; t < std::min (count - 1, end); ++t)
                guarded (t);

            for (; t < n; ++t)
                (std::get<I> (lanes).run (frames + ch * (t - (int) I)), ...);

            for (; t < end; ++t)
                guarded (t);

            (std::get<I> (lanes).save(), ...);
        }

        static void run (FxSZBase* const* sections, float* frames, int n)
        {
            run (sections, frames, n, std::make_index_sequence<sizeof... (Ks)>());
        }
    };

    template <class L>
    void runOne (FxSZBase& section, float* frames, int n)
    {
        FxSZBase* one[] = { &section };

        switch (section.sectionOrder())
        {
            case 2:  Sweep<L, 2>::run (one, frames, n); break;
            case 3:  Sweep<L, 3>::run (one, frames, n); break;
            default: Sweep<L, 4>::run (one, frames, n); break;
        }
    }

    // Chains of these orders run in one sweep (the products' chains); any other chain
    // runs section by section.
    template <class L>
    void runChain (FxSZBase* const* sections, const int* orders, int count, float* frames, int n)
    {
        auto is = [&] (std::initializer_list<int> shape)
        {
            return (int) shape.size() == count && std::equal (shape.begin(), shape.end(), orders);
        };

        if (is ({ 3, 3, 2, 2, 3, 3 }))
            Sweep<L, 3, 3, 2, 2, 3, 3>::run (sections, frames, n);
        else if (is ({ 3, 4, 2, 3 }))
            Sweep<L, 3, 4, 2, 3>::run (sections, frames, n);
        else
            for (int s = 0; s < count; ++s)
                runOne<L> (*sections[s], frames, n);
    }

    // What a packed run leaves for the next block: its registers, when there is
    // somewhere to keep them, and whether every section's state is then known to be
    // finite (only where nothing ramped and the block started from kept registers).
    enum class Outcome { dropped, kept, keptFinite };

#if defined (__x86_64__) && defined (__GNUC__)
    // A chain of at most eight sections in registers of eight (AVX-512) or four (AVX2)
    // doubles; ch1 is null for mono. `kept`, when not null, is where the registers are
    // kept between blocks, and `same` has a bit for each section whose lanes there
    // still hold.
    Outcome runPackedAvx512 (FxSZBase* const* sections, const int* orders, int count, float* ch0, float* ch1, int n,
                             void* kept, unsigned same);
    Outcome runPackedAvx2 (FxSZBase* const* sections, const int* orders, int count, float* ch0, float* ch1, int n,
                           void* kept, unsigned same);

    inline bool processorHasAvx512()
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl") && __builtin_cpu_supports ("avx512dq");
    }

    inline bool processorHasAvx2()
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    }
#else
    inline bool processorHasAvx512() { return false; }
    inline bool processorHasAvx2() { return false; }
#endif

    // Every sample +0.0; stops at the first run of frames that holds anything else.
    inline bool isBitwiseZero (const float* x, int n)
    {
        constexpr int run = 32;
        int i = 0;

        for (;;)
        {
            const int end = n - i < run ? n : i + run;
            std::uint32_t any = 0;

            for (; i < end; ++i)
            {
                std::uint32_t bits;
                std::memcpy (&bits, x + i, sizeof bits);
                any |= bits;
            }

            if (any != 0)
                return false;

            if (i >= n)
                return true;
        }
    }

    // Whether every value of a section's state passes `test`.
    template <int K, class Test>
    bool everyStateValue (const Section<K>& s, Test test)
    {
        for (const auto& h : s.history)
            for (double v : h)
                if (! test (v))
                    return false;

        return true;
    }

    template <int K>
    bool hasZeroState (const Section<K>& s)
    {
        return everyStateValue (s, [] (double v) { return v == 0.0; });
    }

    // A section at rest: its state exactly zero, and no ramp in flight or only one that
    // moves nothing (every step adds zero; the last one copies what is there already).
    template <int K>
    bool isAtRest (const Section<K>& s)
    {
        if (! hasZeroState (s))
            return false;

        if (s.rampCounter >= s.rampLength)
            return true;

        // Adding +0.0 to -0.0 would flip its sign, which a skip would not.
        auto still = [] (const double& value, const double& target, double step)
        {
            return step == 0.0 && std::memcmp (&value, &target, sizeof (double)) == 0
                   && ! (value == 0.0 && std::signbit (value) && ! std::signbit (step));
        };

        for (int i = 0; i < Section<K>::numCoefficients; ++i)
            if (! still (s.current[i], s.target[i], s.increment[i]))
                return false;

        return still (s.mixCurrent, s.mixTarget, s.mixStep);
    }

    // What n >= K frames of +0.0 do to a section at rest: every history value becomes
    // +0.0 and a still ramp takes its n steps.
    template <int K>
    void settle (Section<K>& s, int n)
    {
        s.clearHistory();

        if (s.rampCounter < s.rampLength)
            s.rampCounter = (short) std::min (s.rampLength, s.rampCounter + n);
    }

    // Below this magnitude a state that hears only silence is a dead tail (about
    // -600 dB): it may become exactly zero, so the silence shortcut can take over.
    constexpr double deadTail = 1e-30;

    // After a block whose input to this section was silent and in which it did not
    // ramp: a dead tail becomes zero, never while a ramp or a fade moves the section.
    template <int K>
    void cutDeadTail (Section<K>& s)
    {
        if (s.rampCounter < s.rampLength || s.updatePending)
            return;

        if (everyStateValue (s, [] (double v) { return std::abs (v) < deadTail; }))
            s.clearHistory();
    }

    template <class Visit>
    auto visit (FxSZBase& section, Visit&& v)
    {
        switch (section.sectionOrder())
        {
            case 2:  return v (static_cast<Section<2>&> (section));
            case 3:  return v (static_cast<Section<3>&> (section));
            default: return v (static_cast<Section<4>&> (section));
        }
    }

    template <int K>
    void begin (FxSZBase& section)
    {
        static_cast<Section<K>&> (section).beginCascadeBlock();
    }
}

class CascadeRunner
{
public:
    static constexpr int maxSections = 8;
    static constexpr int chunk = 256;   // frames per sweep: the interleaving scratch lives on the stack

    enum class InstructionSet { sse2, avx2, avx512 };

    static bool processorRuns (InstructionSet set)
    {
        return set == InstructionSet::sse2 || (set == InstructionSet::avx2 && cascade::processorHasAvx2())
               || (set == InstructionSet::avx512 && cascade::processorHasAvx512());
    }

    // What the packed runs keep of a chain's registers after a block, so that the next
    // block need not gather them again from the sections that have not changed since
    // (stateVersion): most of what a short block costs beyond its frames, and much of
    // what a block costs in which one knob turns. One per chain, owned by whoever runs
    // it.
    struct Kept
    {
        alignas (64) unsigned char registers[4096];
        FxSZBase* sections[maxSections] = {};
        std::uint32_t versions[maxSections] = {};
        int orders[maxSections] = {};
        int count = 0;
        bool stereo = false, valid = false;
        bool finiteState = false;   // after the last block: every section's state is finite
        InstructionSet set = InstructionSet::sse2;

        // A bit for each section whose lanes still hold; none unless the chain is laid
        // out as it was.
        unsigned same (FxSZBase* const* chain, int chainCount, bool stereoBlock, InstructionSet blockSet) const
        {
            if (! valid || count != chainCount || stereo != stereoBlock || set != blockSet)
                return 0;

            unsigned bits = 0;

            for (int s = 0; s < count; ++s)
            {
                if (sections[s] != chain[s])
                    return 0;

                bits |= versions[s] == chain[s]->stateVersion ? 1u << s : 0u;
            }

            return bits;
        }

        void take (FxSZBase* const* chain, const int* chainOrders, int chainCount, bool stereoBlock, InstructionSet blockSet,
                   bool finite)
        {
            for (int s = 0; s < chainCount; ++s)
            {
                sections[s] = chain[s];
                versions[s] = chain[s]->stateVersion;
                orders[s] = chainOrders[s];
            }

            count = chainCount;
            stereo = stereoBlock;
            set = blockSet;
            valid = true;
            finiteState = finite;
        }
    };

    // Asked once, when the library loads, never on the audio thread.
    static inline const InstructionSet best = processorRuns (InstructionSet::avx512) ? InstructionSet::avx512
                                              : processorRuns (InstructionSet::avx2) ? InstructionSet::avx2
                                                                                     : InstructionSet::sse2;

    // Runs the sections in order over the block, in place; ch1 is null for mono.
    // With SSE2, bit for bit what calling each section's processStereo / processMono
    // does; with AVX2 or AVX-512 within a millionth of each block's peak. Tails that
    // have died away after silence become zero on every path. `set` must be one that
    // the processor runs. With `kept` the registers of a block are kept for the next:
    // the same results, sooner.
    static void process (FxSZBase* const* sections, int count, float* ch0, float* ch1, int n,
                         InstructionSet set = best, Kept* kept = nullptr)
    {
        // Kept registers hold for every section that has not changed since they were
        // kept. When that is all of them, the orders are known and no update is
        // pending, so no ramp starts.
        const bool stereo = ch1 != nullptr;
        const unsigned same = kept != nullptr ? kept->same (sections, count, stereo, set) : 0u;
        const bool reuse = count > 0 && count <= maxSections && same == (1u << count) - 1;
        int orders[maxSections];

        if (kept != nullptr)
            kept->valid = kept->finiteState = false;

        if (reuse)
            std::copy (kept->orders, kept->orders + count, orders);
        else if (! begin (sections, count, orders))
        {
            for (int s = 0; s < count; ++s)
                ch1 != nullptr ? sections[s]->processStereo (ch0, ch1, n) : (void) sections[s]->processMono (ch0, n);

            return;
        }

        if (n <= 0)
            return;

        const bool silentInput = cascade::isBitwiseZero (ch0, n) && (ch1 == nullptr || cascade::isBitwiseZero (ch1, n));

        if (silentInput && isRestingSilence (sections, count, n))
        {
            for (int s = 0; s < count; ++s)
                cascade::visit (*sections[s], [n] (auto& section) { cascade::settle (section, n); });

            return;
        }

        // A section hears silence when the chain's input is silent and every section
        // before it started the block with a zero state. A section that ramps at any
        // time in the block keeps its tail.
        bool zeroState[maxSections] = {}, still[maxSections] = {};
        void* registers = kept != nullptr ? kept->registers : nullptr;
        auto outcome = cascade::Outcome::dropped;

        if (silentInput)
            for (int s = 0; s < count; ++s)
                cascade::visit (*sections[s], [&] (auto& section)
                {
                    zeroState[s] = cascade::hasZeroState (section);
                    still[s] = section.rampCounter >= section.rampLength;
                });

#if defined (__x86_64__) && defined (__GNUC__)
        if (set == InstructionSet::avx512)
            outcome = cascade::runPackedAvx512 (sections, orders, count, ch0, ch1, n, registers, same);
        else if (set == InstructionSet::avx2)
            outcome = cascade::runPackedAvx2 (sections, orders, count, ch0, ch1, n, registers, same);
        else
#endif
            run (sections, orders, count, ch0, ch1, n);

        if (outcome != cascade::Outcome::dropped)
            kept->take (sections, orders, count, stereo, set, outcome == cascade::Outcome::keptFinite);

        for (int s = 0; s < count && silentInput; ++s)
        {
            if (still[s])
                cascade::visit (*sections[s], [] (auto& section) { cascade::cutDeadTail (section); });

            if (! zeroState[s])
                break;
        }
    }

    // The input is all +0.0, no ramp is in flight and every state is exactly zero:
    // the full path would give +0.0 throughout and leave +0.0 states once the block
    // is at least as long as the highest order.
    static bool isRestingSilence (FxSZBase* const* sections, int count, const float* ch0, const float* ch1, int n)
    {
        return cascade::isBitwiseZero (ch0, n) && (ch1 == nullptr || cascade::isBitwiseZero (ch1, n))
               && isRestingSilence (sections, count, n);
    }

private:
    // The orders of a chain that the runner drives directly, each section starting the
    // ramp an update asks for; false for any other chain.
    static bool begin (FxSZBase* const* sections, int count, int* orders)
    {
        bool direct = count <= maxSections;

        for (int s = 0; s < count && direct; ++s)
        {
            orders[s] = sections[s]->sectionOrder();
            direct = orders[s] >= 2 && orders[s] <= 4;
        }

        if (! direct)
            return false;

        for (int s = 0; s < count; ++s)
        {
            switch (orders[s])
            {
                case 2:  cascade::begin<2> (*sections[s]); break;
                case 3:  cascade::begin<3> (*sections[s]); break;
                default: cascade::begin<4> (*sections[s]); break;
            }
        }

        return true;
    }

    // isRestingSilence for an input known to be silent.
    static bool isRestingSilence (FxSZBase* const* sections, int count, int n)
    {
        if (n < 4)
            return false;

        for (int s = 0; s < count; ++s)
            if (! cascade::visit (*sections[s], [] (auto& section) { return cascade::isAtRest (section); }))
                return false;

        return true;
    }

    // The block through a chain of known orders: mono in place, stereo as interleaved
    // pairs, a chunk at a time.
    static void run (FxSZBase* const* sections, const int* orders, int count, float* ch0, float* ch1, int n)
    {
        if (ch1 == nullptr)
        {
            cascade::runChain<cascade::MonoLanes> (sections, orders, count, ch0, n);
            return;
        }

        alignas (16) float frames[2 * chunk];

        for (int start = 0; start < n; start += chunk)
        {
            const int m = std::min (chunk, n - start);

            for (int i = 0; i < m; ++i)
            {
                frames[2 * i] = ch0[start + i];
                frames[2 * i + 1] = ch1[start + i];
            }

            cascade::runChain<cascade::StereoLanes> (sections, orders, count, frames, m);

            for (int i = 0; i < m; ++i)
            {
                ch0[start + i] = frames[2 * i];
                ch1[start + i] = frames[2 * i + 1];
            }
        }
    }
};
