/*
 * Runs the same packed chain with eight lanes, handing PackedSweep.h operations built on AVX-512.
 * Lane masks go directly into mask registers, so a masked add or placement needs no separate
 * blend, and comparisons already return the bits the sweep combines. The local operations type
 * gives the runner its own instantiations for this target. The processor must support the F, VL
 * and DQ subsets and FMA.
 */
#include "Cascade.h"

#if defined (__x86_64__) && defined (__GNUC__)

#include <immintrin.h>

// The packed runner on AVX-512: eight doubles to a register, four stereo or eight mono
// sections.
#pragma GCC push_options
#pragma GCC target ("avx512f,avx512vl,avx512dq,fma")
// GCC 12 takes the deliberately undefined source of the conversion intrinsics for
// an uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

#include "PackedSweep.h"

namespace
{
    struct Avx512
    {
        using Vec = __m512d;
        using Ints = __m512i;
        // Sets the group size in the sweep: five stereo sections need (5 + 3) / 4 = 2 groups, the
        // second with three places empty.
        static constexpr int lanes = 8;

        static Vec set1 (double v)                    { return _mm512_set1_pd (v); }
        static Vec add (Vec a, Vec b)                 { return _mm512_add_pd (a, b); }
        static Vec sub (Vec a, Vec b)                 { return _mm512_sub_pd (a, b); }
        static Vec mul (Vec a, Vec b)                 { return _mm512_mul_pd (a, b); }
        static Vec fmadd (Vec a, Vec b, Vec c)        { return _mm512_fmadd_pd (a, b, c); }
        static Vec fnmadd (Vec a, Vec b, Vec c)       { return _mm512_fnmadd_pd (a, b, c); }
        static Vec blend (Vec a, unsigned m, Vec b)   { return _mm512_mask_mov_pd (a, (__mmask8) m, b); }
        static Vec maskAdd (Vec src, unsigned m, Vec a, Vec b) { return _mm512_mask_add_pd (src, (__mmask8) m, a, b); }
        static Vec place (Vec v, unsigned m, double x) { return _mm512_mask_broadcastsd_pd (v, (__mmask8) m, _mm_set_sd (x)); }
        // _mm_set_pd takes the high element first, so left lands in the even lanes; m = 0x0C
        // writes lanes 2 and 3 only.
        static Vec placePair (Vec v, unsigned m, double left, double right) { return _mm512_mask_broadcast_f64x2 (v, (__mmask8) m, _mm_set_pd (right, left)); }
        static Vec load (const double* p)             { return _mm512_load_pd (p); }
        static void store (double* p, Vec v)          { _mm512_store_pd (p, v); }
        static Ints loadInts (const std::int64_t* p)  { return _mm512_load_si512 (p); }
        static Ints set1Ints (std::int64_t v)         { return _mm512_set1_epi64 (v); }
        static unsigned less (Ints a, Ints b)         { return _mm512_cmplt_epi64_mask (a, b); }
        static unsigned equal (Ints a, Ints b)        { return _mm512_cmpeq_epi64_mask (a, b); }
        // Only a NaN is unordered with itself, so its lane's bit is clear.
        static unsigned ordered (Vec v)               { return _mm512_cmp_pd_mask (v, v, _CMP_ORD_Q); }

        // The chain's input in the first W lanes, the lagged row's first 8 - W floats after it.
        template <int W>
        static Vec inputs (const float* input, const float* lagged)
        {
            // Indices 0 to 7 pick from the lagged row and 8 upwards from the input. The row's last
            // W floats are left out; the next group takes them as its input.
            const __m256i order = W == 2 ? _mm256_setr_epi32 (8, 9, 0, 1, 2, 3, 4, 5) : _mm256_setr_epi32 (8, 0, 1, 2, 3, 4, 5, 6);
            const __m128 first = W == 2 ? _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (input))) : _mm_load_ss (input);
            // The cast leaves the upper half undefined, which is harmless because the order
            // reaches only elements 8 and 9.
            return _mm512_cvtps_pd (_mm256_permutex2var_ps (_mm256_loadu_ps (lagged), order, _mm256_castps128_ps256 (first)));
        }

        static void storeRow (float* row, Vec v) { _mm256_storeu_ps (row, _mm512_cvtpd_ps (v)); }
    };
}

// A null ch1 selects mono. Blocks run in chunks of up to 512 frames: 1200 become 512, 512 and 176,
// and the outcome returned is the last chunk's.
cascade::Outcome cascade::runPackedAvx512 (FxSZBase* const* sections, const int* orders, int count, float* ch0, float* ch1, int n,
                              void* kept, unsigned same)
{
    return packed::run<Avx512> (sections, orders, count, ch0, ch1, n, kept, same);
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

#endif
