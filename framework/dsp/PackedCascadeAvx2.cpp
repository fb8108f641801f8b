#include "Cascade.h"

#if defined (__x86_64__) && defined (__GNUC__)

#include <immintrin.h>

// The packed runner on AVX2 with FMA: four doubles to a register, two stereo or four
// mono sections.
#pragma GCC push_options
#pragma GCC target ("avx2,fma")

#include "PackedSweep.h"

namespace
{
    struct Avx2
    {
        using Vec = __m256d;
        using Ints = __m256i;
        static constexpr int lanes = 4;

        // A lane mask as a register: all bits set where the mask is.
        static Vec expand (unsigned m)
        {
            // Lane i tests bit i: m = 5 leaves 1, 0, 4, 0 after the AND, and comparing with 1, 2,
            // 4, 8 fills lanes 0 and 2.
            const __m256i bit = _mm256_setr_epi64x (1, 2, 4, 8);
            return _mm256_castsi256_pd (_mm256_cmpeq_epi64 (_mm256_and_si256 (_mm256_set1_epi64x (m), bit), bit));
        }

        static Vec set1 (double v)                    { return _mm256_set1_pd (v); }
        static Vec add (Vec a, Vec b)                 { return _mm256_add_pd (a, b); }
        static Vec sub (Vec a, Vec b)                 { return _mm256_sub_pd (a, b); }
        static Vec mul (Vec a, Vec b)                 { return _mm256_mul_pd (a, b); }
        static Vec fmadd (Vec a, Vec b, Vec c)        { return _mm256_fmadd_pd (a, b, c); }
        static Vec fnmadd (Vec a, Vec b, Vec c)       { return _mm256_fnmadd_pd (a, b, c); }
        static Vec blend (Vec a, unsigned m, Vec b)   { return _mm256_blendv_pd (a, b, expand (m)); }
        static Vec maskAdd (Vec src, unsigned m, Vec a, Vec b) { return blend (src, m, _mm256_add_pd (a, b)); }
        static Vec place (Vec v, unsigned m, double x) { return blend (v, m, _mm256_set1_pd (x)); }
        static Vec placePair (Vec v, unsigned m, double left, double right) { return blend (v, m, _mm256_setr_pd (left, right, left, right)); }
        static Vec load (const double* p)             { return _mm256_load_pd (p); }
        // Faults unless p is 32-byte aligned; Group::save's arrays are alignas (64) with rows of
        // 32 bytes.
        static void store (double* p, Vec v)          { _mm256_store_pd (p, v); }
        static Ints loadInts (const std::int64_t* p)  { return _mm256_load_si256 (reinterpret_cast<const __m256i*> (p)); }
        static Ints set1Ints (std::int64_t v)         { return _mm256_set1_epi64x (v); }
        // AVX2 compares 64-bit integers only for equal and greater, so a < b is asked as b > a.
        static unsigned less (Ints a, Ints b)         { return (unsigned) _mm256_movemask_pd (_mm256_castsi256_pd (_mm256_cmpgt_epi64 (b, a))); }
        static unsigned equal (Ints a, Ints b)        { return (unsigned) _mm256_movemask_pd (_mm256_castsi256_pd (_mm256_cmpeq_epi64 (a, b))); }
        static unsigned ordered (Vec v)               { return (unsigned) _mm256_movemask_pd (_mm256_cmp_pd (v, v, _CMP_ORD_Q)); }

        // The chain's input in the first W lanes, the lagged row's first 4 - W floats after it.
        template <int W>
        static Vec inputs (const float* input, const float* lagged)
        {
            if constexpr (W == 2)
            {
                // Reads just two floats from each source, giving left, right, lagged 0, lagged 1.
                const __m128 in = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (input)));
                const __m128 lag = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (lagged)));
                return _mm256_cvtps_pd (_mm_movelh_ps (in, lag));
            }
            else
            {
                // Shifting by one float frees lane 0 for the input: input, lagged 0, 1, 2. Lagged
                // 3 drops out here; the next group reads it as its own input.
                const __m128 lag = _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (_mm_loadu_ps (lagged)), 4));
                return _mm256_cvtps_pd (_mm_move_ss (lag, _mm_load_ss (input)));
            }
        }

        static void storeRow (float* row, Vec v) { _mm_storeu_ps (row, _mm256_cvtpd_ps (v)); }
    };
}

cascade::Outcome cascade::runPackedAvx2 (FxSZBase* const* sections, const int* orders, int count, float* ch0, float* ch1, int n,
                            void* kept, unsigned same)
{
    return packed::run<Avx2> (sections, orders, count, ch0, ch1, n, kept, same);
}

#pragma GCC pop_options

#endif
