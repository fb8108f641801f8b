#include "ProcessorFixture.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Every section on, at mid positions with some boost; preparing loads it at once.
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
    }

    int firstGain (EqualizerProcessor& p)
    {
        int i = 0;

        while (i < p.getNumParameters() && ! p.getParameterName (i).endsWith ("Gain"))
            ++i;

        return i;
    }

    // processBlock against each section's own scalar processStereo / processMono, at
    // unity output gain, so the two must agree within a millionth of each block's
    // peak (the cascade runner fuses and regroups sums); gains move between blocks to
    // keep ramps running.
    template <typename Processor, typename Info>
    void compareWithScalarSections (Info productInfo)
    {
        const std::pair<int, int> layouts[] = { { 2, 2 }, { 1, 2 }, { 1, 1 } };

        for (double rate : { 44100.0, 96000.0, 192000.0 })
            for (auto [inputs, outputs] : layouts)
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, " << inputs << " in " << outputs << " out");
                Processor fast, scalar;
                juce::MidiBuffer midi;

                for (auto* p : { &fast, &scalar })
                {
                    switchEverythingOn (*p);
                    ProcessorDriver { *p }.prepare (rate, inputs, outputs);
                }

                const int gain = firstGain (fast);

                for (int block = 0; block < 8; ++block)
                {
                    if (block % 3 == 1)
                        for (auto* p : { &fast, &scalar })
                            p->setParameter (gain, block % 2 == 0 ? 0.9f : 0.3f);

                    // Pending updates taken in by an empty block, so that the scalar
                    // sections below start from the same place.
                    for (auto* p : { &fast, &scalar })
                    {
                        juce::AudioBuffer<float> empty (outputs, 0);
                        p->processBlock (empty, midi);
                    }

                    const int n = block == 2 ? 3 : 700;
                    std::vector<std::vector<float>> channels;

                    for (int c = 0; c < outputs; ++c)
                        channels.push_back (c < inputs ? noise (n, (unsigned) (block * 2 + c + 1), 0.5f) : std::vector<float> ((size_t) n, 0.0f));

                    auto expected = channels;
                    ProcessorDriver { fast }.process (channels);

                    for (int s = 0; s < productInfo().numSections; ++s)
                    {
                        auto& section = scalar.sections.section (s);

                        if (inputs == 2)
                            section.processStereo (expected[0].data(), expected[1].data(), n);
                        else
                            section.processMono (expected[0].data(), n);
                    }

                    if (outputs == 2 && inputs == 1)
                        expected[1] = expected[0];

                    for (int c = 0; c < outputs; ++c)
                        ASSERT_LE (deviation (expected[(size_t) c], channels[(size_t) c]), 1e-6)
                            << "block " << block << " channel " << c;
                }
            }
    }
}

TEST (CascadeLayouts, ProcessBlockMatchesTheScalarSectionsInEveryLayout)
{
    compareWithScalarSections<Orvo_q3AudioProcessor> (orvo_q3::productInfo);
    compareWithScalarSections<Orvo_q7AudioProcessor> (orvo_q7::productInfo);
}
