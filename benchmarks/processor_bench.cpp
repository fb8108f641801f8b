// processBlock cost per sample frame for both products, beside bare references:
// a loop doing only the output multiply, and a plain double-precision cascade of
// the same filter orders (direct form, no ramps, no mix).
#include <benchmark/benchmark.h>

#include "orvo-q3/Orvo_q3AudioProcessor.h"
#include "orvo-q7/Orvo_q7AudioProcessor.h"

#include <random>

namespace
{
    constexpr int blockSize = 512;

    juce::AudioBuffer<float> noiseBlock (int channels)
    {
        juce::AudioBuffer<float> buffer (channels, blockSize);
        std::mt19937 random (1);
        std::uniform_real_distribution<float> sample (-0.5f, 0.5f);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, sample (random));

        return buffer;
    }

    // Every section on, at mid positions with some boost.
    void switchEverythingOn (EqualizerProcessor& p)
    {
        for (int i = 0; i < p.getNumParameters(); ++i)
        {
            const auto name = p.getParameterName (i);

            if (name.endsWith ("Freq"))
                p.setParameter (i, 0.6f);
            else if (name.endsWith ("Gain"))
                p.setParameter (i, 0.7f);
        }

        for (int tick = 0; tick < 12; ++tick)
            p.timerCallback();
    }

    enum class Load { idle, allOn, ramping, silence };

    template <typename Processor>
    void processorBench (benchmark::State& state)
    {
        const int channels = (int) state.range (0);
        const double rate = (double) state.range (1);
        const auto load = (Load) state.range (2);

        Processor p;
        p.setPlayConfigDetails (channels, channels, rate, blockSize);

        if (load != Load::idle)
            switchEverythingOn (p);

        p.prepareToPlay (rate, blockSize);
        auto input = noiseBlock (channels);
        auto buffer = input;
        juce::MidiBuffer midi;
        int gainIndex = 0;

        while (gainIndex < p.getNumParameters() && ! p.getParameterName (gainIndex).endsWith ("Gain"))
            ++gainIndex;

        if (load == Load::silence)
        {
            p.processBlock (buffer, midi);
            input.clear();
        }

        bool flip = false;

        for (auto _ : state)
        {
            if (load == Load::ramping)
                p.setParameter (gainIndex, (flip = ! flip) ? 0.8f : 0.7f);   // every block restarts a ramp

            if (load != Load::silence)
                buffer.makeCopyOf (input, true);

            p.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        state.SetItemsProcessed (state.iterations() * blockSize);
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

    // A plain cascade of direct-form sections of the given orders with fixed stable
    // coefficients: the cost a filter chain of the same size cannot avoid.
    template <int... orders>
    void bareCascade (benchmark::State& state)
    {
        const int channels = (int) state.range (0);
        constexpr int sections = sizeof... (orders);
        const int order[] = { orders... };
        double coefficients[sections][9] {}, history[2][sections][8] {};

        for (int s = 0; s < sections; ++s)
        {
            coefficients[s][0] = 0.5;                       // b0
            coefficients[s][order[s] + 1] = -0.1;           // a1 (after b0..bK)
            for (int k = 1; k <= order[s]; ++k)
                coefficients[s][k] = 0.1;                   // b1..bK
        }

        auto buffer = noiseBlock (channels);

        for (auto _ : state)
        {
            for (int c = 0; c < channels; ++c)
            {
                auto* x = buffer.getWritePointer (c);

                for (int i = 0; i < blockSize; ++i)
                {
                    double v = x[i];

                    for (int s = 0; s < sections; ++s)
                    {
                        const int K = order[s];
                        const double* co = coefficients[s];
                        double* h = history[c][s];
                        double y = co[0] * v;

                        for (int k = 1; k <= K; ++k)
                            y += co[k] * h[k - 1] - co[K + k] * h[K + k - 1];

                        for (int k = K - 1; k > 0; --k)
                        {
                            h[k] = h[k - 1];
                            h[K + k] = h[K + k - 1];
                        }

                        h[0] = v;
                        h[K] = y;
                        v = y;
                    }

                    x[i] = (float) v;
                }
            }

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        state.SetItemsProcessed (state.iterations() * blockSize);
    }

    void productArguments (benchmark::internal::Benchmark* b)
    {
        b->ArgNames ({ "channels", "rate", "load" });

        for (int channels : { 1, 2 })
        {
            b->Args ({ channels, 48000, (int) Load::idle });

            for (int rate : { 44100, 96000 })
                for (auto load : { Load::allOn, Load::ramping, Load::silence })
                    b->Args ({ channels, rate, (int) load });
        }
    }
}

BENCHMARK (bareMultiply)->ArgName ("channels")->Arg (1)->Arg (2);
BENCHMARK (processorBench<Orvo_q3AudioProcessor>)->Apply (productArguments);
BENCHMARK (bareCascade<3, 4, 2, 3>)->ArgName ("channels")->Arg (1)->Arg (2);     // ORVO-Q3's filter orders
BENCHMARK (processorBench<Orvo_q7AudioProcessor>)->Apply (productArguments);
BENCHMARK (bareCascade<3, 3, 2, 2, 3, 3>)->ArgName ("channels")->Arg (1)->Arg (2);   // ORVO-Q7's

BENCHMARK_MAIN();
