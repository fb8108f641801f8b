#include "ProcessorFixture.h"

#include "dsp/FilterResponse.h"
#include "processor/BandResponse.h"

#include <complex>
#include <limits>
#include <memory>

// High accuracy through the processor: the latency it reports is the delay it adds,
// the curve at the top of the band is the analogue one, a change while playing
// crossfades without a jump, and off (or at rates that need no resampling) it
// changes nothing.
namespace
{
    using Stereo = std::vector<std::vector<float>>;

    void set (EqualizerProcessor& p, int index, const char* text)
    {
        p.setParameter (index, p.valueForText (index, text));
    }

    // Every section but the ones a case sets switched off or flat.
    void flatten (EqualizerProcessor& p, bool q7)
    {
        if (q7)
        {
            using namespace orvo_q7;
            for (int i : { highCutFreq, lowCutFreq })
                set (p, i, "Off");
            for (int i : { highGain, highMidGain, lowMidGain, lowGain })
                set (p, i, "0");
        }
        else
        {
            using namespace orvo_q3;
            for (int i : { highCutFreq, lowCutFreq, highFreq, midFreq, lowFreq })
                set (p, i, "Off");
        }
    }

    // Frames of the processor's response to a unit impulse, in blocks of `block`.
    std::vector<float> impulseResponse (EqualizerProcessor& p, int frames, int block = 512)
    {
        ProcessorDriver driver { p };
        Stereo audio (2, std::vector<float> ((size_t) frames, 0.0f));
        audio[0][0] = audio[1][0] = 1.0f;
        std::vector<float> out;

        for (int start = 0; start < frames; start += block)
        {
            Stereo part (2);

            for (int c = 0; c < 2; ++c)
                part[(size_t) c].assign (audio[(size_t) c].begin() + start,
                                         audio[(size_t) c].begin() + std::min (frames, start + block));

            driver.process (part);
            out.insert (out.end(), part[0].begin(), part[0].end());
        }

        return out;
    }

    double magnitudeDb (const std::vector<float>& ir, double frequency, double rate)
    {
        std::complex<double> sum = 0.0;

        for (size_t i = 0; i < ir.size(); ++i)
            sum += (double) ir[i] * std::polar (1.0, -2.0 * 3.14159265358979323846 * frequency * (double) i / rate);

        return 20.0 * std::log10 (std::abs (sum));
    }

    std::unique_ptr<EqualizerProcessor> makeProcessor (bool q7)
    {
        if (q7)
            return std::make_unique<Orvo_q7AudioProcessor>();

        return std::make_unique<Orvo_q3AudioProcessor>();
    }

    // Lets every switch arrive and every ramp land.
    void settle (EqualizerProcessor& p)
    {
        ProcessorDriver { p }.run (12 * p.switchStepSpacing() + 16384);
    }
}

TEST (HighAccuracy, ReportsTheDelayItAdds)
{
    struct Case { double rate; int factor; };

    for (const auto& c : { Case { 44100.0, 4 }, Case { 48000.0, 4 }, Case { 88200.0, 2 }, Case { 96000.0, 2 },
                           Case { 176400.0, 1 }, Case { 192000.0, 1 } })
    {
        SCOPED_TRACE (c.rate);

        for (bool q7 : { false, true })
        {
            auto p = makeProcessor (q7);
            p->setHighAccuracy (true);
            ProcessorDriver { *p }.prepare (c.rate);
            flatten (*p, q7);
            ProcessorDriver { *p }.prepare (c.rate);

            EXPECT_EQ (Oversampler::factorForRate (c.rate), c.factor);
            EXPECT_EQ (p->getLatencySamples(), p->highAccuracyLatency());
            EXPECT_EQ (p->getLatencySamples() > 0, c.factor > 1);

            // Flat sections: the response is the resampler's, symmetric about its delay.
            const auto ir = impulseResponse (*p, 4096);
            const auto peak = std::max_element (ir.begin(), ir.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
            EXPECT_EQ ((int) (peak - ir.begin()), p->getLatencySamples());
            EXPECT_GT (*peak, 0.9f);

            p->setHighAccuracy (false);
            EXPECT_EQ (p->getLatencySamples(), 0);
        }
    }
}

// The analogue network's gain in dB: the bilinear transform maps the prototype's
// j*2*pi*f exactly onto a digital frequency, so the section's own coefficients at a
// rate of the highest band, read there, give the prototype of that band's values.
template <typename Module>
double analogueDb (const Module& section, double frequency)
{
    const double rate = section.sampleRate;
    const double digital = rate / filter_response::pi * std::atan (filter_response::pi * frequency / rate);
    return filter_response::targetDb (section, digital) + 20.0 * std::log10 (section.outputGain);
}

// The customer's figures: ORVO-Q3's 16 kHz shelf at full boost and its 18 kHz high
// cut, at 16 and 20 kHz, against the analogue network.
TEST (HighAccuracy, TheTopOfTheBandFollowsTheAnalogueCurve)
{
    struct Case { const char* what; int parameter; const char* position; int gain; double frequency, tolerance; };

    using namespace orvo_q3;
    const Case cases[] {
        { "16 kHz shelf, full boost", highFreq, "16 kHz", highGain, 16000.0, 0.5 },
        { "18 kHz high cut", highCutFreq, "18 kHz", -1, 20000.0, 1.5 },
    };

    for (double rate : { 44100.0, 48000.0 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + " at " + juce::String (rate));
            double heard[2] {};
            Sections reference;

            for (bool high : { false, true })
            {
                Orvo_q3AudioProcessor p;
                p.setHighAccuracy (high);
                ProcessorDriver { p }.prepare (rate);
                flatten (p, false);
                set (p, c.parameter, c.position);

                if (c.gain >= 0)
                    p.setParameter (c.gain, 1.0f);

                settle (p);
                heard[high] = magnitudeDb (impulseResponse (p, 16384), c.frequency, rate);

                // The readout beside a gain tells what is heard.
                if (c.gain >= 0)
                {
                    EXPECT_NEAR (*band_response::sectionGainDb (p, c.gain, c.frequency), heard[high], 0.1);
                }

                for (int s = 0; s < 4; ++s)
                {
                    reference.section (s).setSampleRate (192000.0f);
                    reference.section (s).reset();
                }

                for (int i = 0; i < numParameters; ++i)
                    if (p.product.parameters[(size_t) i].section >= 0)
                        reference.setting (i) = p.currentValue (i);

                for (int s = 0; s < 4; ++s)
                    reference.section (s).updateCoefficients();
            }

            const double analogue = c.gain >= 0 ? analogueDb (reference.highLow, c.frequency)
                                                : analogueDb (reference.highCut, c.frequency);
            EXPECT_NEAR (heard[1], analogue, c.tolerance);
            EXPECT_GT (std::abs (heard[0] - analogue), 2.0 * c.tolerance);   // what it was without
        }
    }
}

// A change of the setting while a tone plays: no frame jumps further than the
// tone itself moves from one frame to the next, in either direction, and also when
// the setting turns back in the middle of a crossfade.
TEST (HighAccuracy, ChangingWhilePlayingNeverJumps)
{
    const double rate = 48000.0, tone = 1000.0;
    const int block = 256;
    const float amplitude = 0.5f;

    for (bool q7 : { false, true })
    {
        auto p = makeProcessor (q7);
        ProcessorDriver driver { *p };
        driver.prepare (rate, 2, 2, block);

        // Seconds at which the setting changes; 0.51 turns back mid-crossfade.
        const std::vector<std::pair<double, bool>> changes { { 0.2, true }, { 0.5, false }, { 0.51, true },
                                                             { 0.53, false }, { 0.9, true } };
        const int frames = (int) (1.2 * rate);
        double worst = 0.0;
        float previous = 0.0f;

        for (int start = 0; start < frames; start += block)
        {
            for (const auto& change : changes)
                if (start == (int) (change.first * rate) / block * block)
                    p->setHighAccuracy (change.second);

            Stereo part (2, std::vector<float> ((size_t) block));

            for (int i = 0; i < block; ++i)
                part[0][(size_t) i] = part[1][(size_t) i]
                    = amplitude * (float) std::sin (2.0 * 3.14159265358979323846 * tone * (start + i) / rate);

            driver.process (part);

            for (int i = 0; i < block; ++i)
            {
                if (start + i > 0)
                    worst = std::max (worst, (double) std::abs (part[0][(size_t) i] - previous));

                previous = part[0][(size_t) i];
            }
        }

        // The steepest a 1 kHz tone of this level gets, with room for the sections'
        // own gain at 1 kHz (the defaults are near flat there).
        const double steepest = amplitude * 2.0 * 3.14159265358979323846 * tone / rate;
        EXPECT_LT (worst, 1.5 * steepest) << (q7 ? "ORVO-Q7" : "ORVO-Q3");
    }
}

// Off, the samples are those of a processor that never heard of it, however often it
// was on before; at rates that need no resampling, on changes nothing at all.
TEST (HighAccuracy, OffOrNotNeededChangesNothing)
{
    const auto noiseBlocks = [] (EqualizerProcessor& p, double rate, bool toggleFirst)
    {
        ProcessorDriver driver { p };

        if (toggleFirst)
        {
            p.setHighAccuracy (true);
            driver.prepare (rate);
            driver.run (48000);
            p.setHighAccuracy (false);
        }

        driver.prepare (rate);
        Stereo audio { noise (8192, 1, 0.5f), noise (8192, 2, 0.5f) };
        driver.process (audio);
        return audio;
    };

    for (bool q7 : { false, true })
    {
        auto never = makeProcessor (q7), wasOn = makeProcessor (q7);
        EXPECT_EQ (noiseBlocks (*never, 44100.0, false), noiseBlocks (*wasOn, 44100.0, true));

        auto off = makeProcessor (q7), on = makeProcessor (q7);
        on->setHighAccuracy (true);
        EXPECT_EQ (noiseBlocks (*off, 192000.0, false), noiseBlocks (*on, 192000.0, false));
        EXPECT_EQ (on->getLatencySamples(), 0);
    }
}

// Switched off or bypassed by the host, the output keeps the latency the host
// compensates, so the track does not jump ahead.
TEST (HighAccuracy, BypassKeepsTheLatency)
{
    Orvo_q3AudioProcessor p;
    p.setHighAccuracy (true);
    ProcessorDriver driver { p };
    driver.prepare (44100.0);
    const int latency = p.getLatencySamples();
    ASSERT_GT (latency, 0);

    for (bool hostBypass : { false, true })
    {
        SCOPED_TRACE (hostBypass ? "host bypass" : "power switch off");
        p.setParameter (orvo_q3::bypass, hostBypass ? 1.0f : 0.0f);

        auto input = noise (2048, 3, 0.5f);
        juce::AudioBuffer<float> buffer (2, 2048);
        buffer.copyFrom (0, 0, input.data(), 2048);
        buffer.copyFrom (1, 0, input.data(), 2048);
        juce::MidiBuffer midi;
        driver.run (4096);

        if (hostBypass)
            p.processBlockBypassed (buffer, midi);
        else
            p.processBlock (buffer, midi);

        for (int i = latency; i < 2048; ++i)
            ASSERT_EQ (buffer.getSample (0, i), input[(size_t) (i - latency)]) << i;
    }
}

// The document of a state chunk, after its eight bytes of tag and length.
static juce::String documentText (const juce::MemoryBlock& chunk)
{
    return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9);
}

TEST (HighAccuracy, TheHostStateCarriesIt)
{
    Orvo_q7AudioProcessor p;
    p.setHighAccuracy (true);
    juce::MemoryBlock state;
    p.getStateInformation (state);
    EXPECT_TRUE (documentText (state).contains ("quality=\"high\""));

    Orvo_q7AudioProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (restored.isHighAccuracy());

    // A document without the attribute (older ones, or one saved with it off) turns it off.
    Orvo_q7AudioProcessor plain;
    juce::MemoryBlock offState;
    plain.getStateInformation (offState);
    EXPECT_FALSE (documentText (offState).contains ("quality"));
    restored.setStateInformation (offState.getData(), (int) offState.getSize());
    EXPECT_FALSE (restored.isHighAccuracy());
    EXPECT_EQ (restored.getLatencySamples(), 0);

    // The current program's chunk, a preset in the host's eyes, leaves it out.
    juce::MemoryBlock program;
    p.getCurrentProgramStateInformation (program);
    EXPECT_FALSE (documentText (program).contains ("quality"));
}

// LV2 hosts prepare first and restore the session after: nothing has been heard yet,
// so the first block is already on the restored path, with no crossfade from the other.
TEST (HighAccuracy, ARestoreBeforeTheFirstBlockHoldsAtOnce)
{
    Orvo_q3AudioProcessor saved;
    saved.setHighAccuracy (true);
    flatten (saved, false);
    juce::MemoryBlock state;
    saved.getStateInformation (state);

    Orvo_q3AudioProcessor p;
    ProcessorDriver { p }.prepare (48000.0);
    p.setStateInformation (state.getData(), (int) state.getSize());
    const auto ir = impulseResponse (p, 512);
    const auto peak = std::max_element (ir.begin(), ir.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
    EXPECT_EQ ((int) (peak - ir.begin()), p.getLatencySamples());
    EXPECT_GT (*peak, 0.9f);
}

// The raised rate is worked a chunk at a time whatever the host's blocks: blocks of
// one frame or of odd sizes, and a mono track, sound as 512-frame stereo blocks do.
TEST (HighAccuracy, BlockSizesAndMonoSoundTheSame)
{
    const auto render = [] (int channels, const std::vector<int>& blocks)
    {
        Orvo_q7AudioProcessor p;
        p.setHighAccuracy (true);
        ProcessorDriver driver { p };
        driver.prepare (44100.0, channels, channels);
        set (p, orvo_q7::highFreq, "15 kHz");
        p.setParameter (orvo_q7::highGain, 1.0f);
        driver.prepare (44100.0, channels, channels);

        const auto input = noise (6000, 4, 0.5f);
        std::vector<float> out;

        for (size_t start = 0, b = 0; start < input.size(); ++b)
        {
            const size_t n = std::min ((size_t) blocks[b % blocks.size()], input.size() - start);
            Stereo part ((size_t) channels, std::vector<float> (input.begin() + (long) start, input.begin() + (long) (start + n)));
            driver.process (part);
            out.insert (out.end(), part[0].begin(), part[0].end());
            start += n;
        }

        return out;
    };

    const auto reference = render (2, { 512 });
    ASSERT_EQ (reference.size(), 6000u);
    EXPECT_GT (deviation (noise (6000, 4, 0.5f), reference), 0.5);   // the boost is heard
    EXPECT_LT (deviation (reference, render (2, { 1, 7, 1, 300, 2048 })), 1.0e-6);
    EXPECT_LT (deviation (reference, render (1, { 64, 1000 })), 1.0e-6);
}

// A NaN in the input poisons the resampler's filters as well as the sections: both
// start afresh, and the block after it is sound again.
TEST (HighAccuracy, RecoversFromANonFiniteInput)
{
    Orvo_q3AudioProcessor p;
    p.setHighAccuracy (true);
    ProcessorDriver driver { p };
    driver.prepare (48000.0);
    set (p, orvo_q3::midFreq, "1.6 kHz");   // a section whose recursion carries the NaN on
    p.setParameter (orvo_q3::midGain, 1.0f);
    driver.prepare (48000.0);

    Stereo poisoned { noise (512, 1, 0.5f), noise (512, 2, 0.5f) };
    poisoned[0][100] = std::numeric_limits<float>::quiet_NaN();
    driver.process (poisoned);

    Stereo next { noise (512, 3, 0.5f), noise (512, 4, 0.5f) };
    driver.process (next);

    for (const auto& channel : next)
        for (float x : channel)
            ASSERT_TRUE (std::isfinite (x));
}
