// processBlock cost per sample frame for both products, beside bare references:
// a loop doing only the output multiply, and a plain double-precision cascade of
// the same filter orders (direct form, no ramps, no mix).
#include <benchmark/benchmark.h>

#include "orvo-q3/Orvo_q3AudioProcessor.h"
#include "orvo-q7/Orvo_q7AudioProcessor.h"
#include "dsp/Oversampler.h"

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

namespace
{
    constexpr int blockSize = 512;   // and the most any benchmark takes

    juce::AudioBuffer<float> noiseBlock (int channels, int frames = blockSize)
    {
        juce::AudioBuffer<float> buffer (channels, frames);
        std::mt19937 random (1);
        std::uniform_real_distribution<float> sample (-0.5f, 0.5f);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, sample (random));

        return buffer;
    }

    // The frequency switches and gain knobs of every section, found once by name.
    struct Controls
    {
        explicit Controls (EqualizerProcessor& p)
        {
            for (int i = 0; i < p.getNumParameters(); ++i)
            {
                const auto name = p.getParameterName (i);

                if (name.endsWith ("Freq"))
                    freqs.push_back (i);
                else if (name.endsWith ("Gain"))
                    gains.push_back (i);
            }
        }

        void set (EqualizerProcessor& p, float freq, float gain) const
        {
            for (int i : freqs)
                p.setParameter (i, freq);

            for (int i : gains)
                p.setParameter (i, gain);
        }

        std::vector<int> freqs, gains;
    };

    // Every section on, at mid positions with some boost; preparing loads it at once.
    void switchEverythingOn (EqualizerProcessor& p, const Controls& controls)
    {
        controls.set (p, 0.6f, 0.7f);
    }

    // ramping: one gain knob turning; allRamping: every knob and switch of every
    // section moving, so that each section starts a ramp in every block (each switch
    // steps on the first frame of every block); sweep: the switch with the most
    // positions moving end to end and back for good, one step every 50 ms of audio,
    // which splits the block it lands in. silence: noise once, then
    // silent blocks from one second on, when the tails have died away; rest: silent blocks from the start,
    // every state exactly zero (an idle track). highAccuracy: every section on, steady,
    // run at the raised rate between the resamplers.
    enum class Load { idle, allOn, ramping, silence, rest, allRamping, sweep, highAccuracy };

    template <typename Processor>
    void processorBench (benchmark::State& state)
    {
        const int channels = (int) state.range (0);
        const double rate = (double) state.range (1);
        const auto load = (Load) state.range (2);
        const int block = (int) state.range (3);

        Processor p;
        p.setPlayConfigDetails (channels, channels, rate, block);

        const Controls controls (p);

        if (load != Load::idle)
            switchEverythingOn (p, controls);

        p.setHighAccuracy (load == Load::highAccuracy);

        p.prepareToPlay (rate, block);
        auto input = noiseBlock (channels, block);
        auto buffer = input;
        juce::MidiBuffer midi;
        const int gainIndex = controls.gains.front();
        const int sweepIndex = *std::max_element (controls.freqs.begin(), controls.freqs.end(), [&] (int a, int b)
        {
            return p.product.parameters[(size_t) a].steps < p.product.parameters[(size_t) b].steps;
        });

        if (load == Load::rest)
            input.clear();

        // Sound, then a second of silence before the measured blocks of silence.
        if (load == Load::silence)
        {
            p.processBlock (buffer, midi);
            input.clear();

            for (int frames = 0; frames < (int) rate; frames += block)
            {
                buffer.makeCopyOf (input, true);
                p.processBlock (buffer, midi);
            }
        }

        bool flip = false;

        for (auto _ : state)
        {
            if (load == Load::ramping)
                p.setParameter (gainIndex, (flip = ! flip) ? 0.8f : 0.7f);   // every block restarts a ramp

            if (load == Load::allRamping)
            {
                flip = ! flip;
                controls.set (p, flip ? 0.7f : 0.6f, flip ? 0.8f : 0.7f);   // each switch steps on the first frame
            }

            if (load == Load::sweep && p.appliedValue (sweepIndex) == p.currentValue (sweepIndex))
                p.setParameter (sweepIndex, p.currentValue (sweepIndex) < 0.5f ? 1.0f : 0.0f);

            buffer.makeCopyOf (input, true);

            p.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        state.SetItemsProcessed (state.iterations() * block);
    }

    // The least any equalizer must do: one multiply per sample.
    void bareMultiply (benchmark::State& state)
    {
        const int channels = (int) state.range (0);
        auto buffer = noiseBlock (channels);
        float g = 0.999f;

        for (auto _ : state)
        {
            for (int c = 0; c < channels; ++c)
            {
                auto* x = buffer.getWritePointer (c);

                for (int i = 0; i < blockSize; ++i)
                    x[i] *= g;
            }

            g = 2.0f - g;
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        state.SetItemsProcessed (state.iterations() * blockSize);
    }

    // One direct-form section of a bare cascade: fixed stable coefficients, double
    // state for two channels.
    template <int K>
    struct BareSection
    {
        double b[K + 1], a[K];
        double x[2][K] {}, y[2][K] {};   // newest first

        BareSection()
        {
            b[0] = 0.5;
            for (int k = 1; k <= K; ++k)
                b[k] = 0.1;
            a[0] = -0.1;
            for (int k = 1; k < K; ++k)
                a[k] = 0.0;
        }

        static double step (const double* b, const double* a, double in, double* x, double* y)
        {
            double out = b[0] * in;

            for (int k = 0; k < K; ++k)
                out += b[k + 1] * x[k];

            for (int k = 0; k < K; ++k)
                out -= a[k] * y[k];

            for (int k = K - 1; k > 0; --k)
            {
                x[k] = x[k - 1];
                y[k] = y[k - 1];
            }

            x[0] = in;
            y[0] = out;
            return out;
        }

        // The whole block through this section, both channels in the same loop,
        // the state in locals so that it stays in registers.
        void run (double* left, double* right, int channels, int n)
        {
            double xl[K], yl[K], xr[K], yr[K];

            for (int k = 0; k < K; ++k)
            {
                xl[k] = x[0][k]; yl[k] = y[0][k];
                xr[k] = x[1][k]; yr[k] = y[1][k];
            }

            if (channels == 1)
            {
                for (int i = 0; i < n; ++i)
                    left[i] = step (b, a, left[i], xl, yl);
            }
            else
            {
                for (int i = 0; i < n; ++i)
                {
                    left[i] = step (b, a, left[i], xl, yl);
                    right[i] = step (b, a, right[i], xr, yr);
                }
            }

            for (int k = 0; k < K; ++k)
            {
                x[0][k] = xl[k]; y[0][k] = yl[k];
                x[1][k] = xr[k]; y[1][k] = yr[k];
            }
        }
    };

    // The best plain scalar cascade of the given orders, the reference for the
    // products: each section over the whole block in its own loop, both channels in
    // that loop, the order fixed at compile time, double state and double samples
    // between the sections, no ramps, no mix, no intrinsics.
    template <int... orders>
    void bareCascade (benchmark::State& state)
    {
        const int channels = (int) state.range (0);
        const int block = (int) state.range (1);
        std::tuple<BareSection<orders>...> sections;
        auto buffer = noiseBlock (channels, block);
        double left[blockSize], right[blockSize];

        for (auto _ : state)
        {
            for (int c = 0; c < channels; ++c)
            {
                const float* x = buffer.getReadPointer (c);
                double* d = c == 0 ? left : right;

                for (int i = 0; i < block; ++i)
                    d[i] = x[i];
            }

            std::apply ([&] (auto&... s) { (s.run (left, right, channels, block), ...); }, sections);

            for (int c = 0; c < channels; ++c)
            {
                float* x = buffer.getWritePointer (c);
                const double* d = c == 0 ? left : right;

                for (int i = 0; i < block; ++i)
                    x[i] = (float) d[i];
            }

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        state.SetItemsProcessed (state.iterations() * block);
    }

    // Hosts often call with short blocks, where what a block costs beyond its frames
    // shows: steady stereo at 64 and 128 frames too, and at 8, where that cost is
    // nearly all there is.
    void productArguments (benchmark::internal::Benchmark* b)
    {
        b->ArgNames ({ "channels", "rate", "load", "block" });

        for (int channels : { 1, 2 })
        {
            b->Args ({ channels, 48000, (int) Load::idle, blockSize });

            for (int rate : { 44100, 48000, 96000 })
                for (auto load : { Load::allOn, Load::ramping, Load::silence, Load::rest, Load::allRamping })
                    b->Args ({ channels, rate, (int) load, blockSize });

            b->Args ({ channels, 48000, (int) Load::sweep, blockSize });
        }

        for (int block : { 8, 64, 128 })
            b->Args ({ 2, 48000, (int) Load::allOn, block });

        for (int rate : { 44100, 48000, 96000 })
            b->Args ({ 2, rate, (int) Load::highAccuracy, blockSize });
    }

    // The resampling alone, up and back for each channel of a block: what high
    // accuracy adds beyond running the sections at the raised rate.
    void resamplerRoundTrip (benchmark::State& state)
    {
        const int channels = (int) state.range (0);
        const double rate = (double) state.range (1);
        Oversampler os;
        os.prepare (rate, blockSize, channels);
        auto buffer = noiseBlock (channels);
        std::vector<float> high ((size_t) (blockSize * os.factor()));

        for (auto _ : state)
        {
            for (int c = 0; c < channels; ++c)
            {
                os.up (c, buffer.getReadPointer (c), blockSize, high.data());
                os.down (c, high.data(), blockSize, buffer.getWritePointer (c));
            }

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        state.SetItemsProcessed (state.iterations() * blockSize);
    }

    void bareArguments (benchmark::internal::Benchmark* b)
    {
        b->ArgNames ({ "channels", "block" })->Args ({ 1, blockSize })->Args ({ 2, blockSize })->Args ({ 2, 64 })->Args ({ 2, 128 });
    }
}

BENCHMARK (bareMultiply)->ArgName ("channels")->Arg (1)->Arg (2);
BENCHMARK (resamplerRoundTrip)->ArgNames ({ "channels", "rate" })->Args ({ 2, 44100 })->Args ({ 2, 48000 })->Args ({ 2, 96000 });
BENCHMARK (processorBench<Orvo_q3AudioProcessor>)->Apply (productArguments);
BENCHMARK (bareCascade<3, 4, 2, 3>)->Apply (bareArguments);     // ORVO-Q3's filter orders
BENCHMARK (processorBench<Orvo_q7AudioProcessor>)->Apply (productArguments);
BENCHMARK (bareCascade<3, 3, 2, 2, 3, 3>)->Apply (bareArguments);   // ORVO-Q7's

BENCHMARK_MAIN();
