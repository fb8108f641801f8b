#include "ProcessorFixture.h"

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

// The audio thread processes while a host thread automates every parameter and
// changes programs and the message thread runs its timer, reads texts, switches
// channels and turns high accuracy on and off.
// Under ThreadSanitizer this must report nothing; in any build the output stays finite,
// and once everything has settled every section stands where its value says.
// Where the section stands for each parameter once everything has settled.
void expectSectionsStandOnTheirValues (EqualizerProcessor& p)
{
    for (int i = 0; i < p.getNumParameters(); ++i)
    {
        const auto& row = p.product.parameters[(size_t) i];

        if (row.section < 0)
            continue;

        const float value = p.currentValue (i), setting = p.sectionSetting (i);

        if (row.kind == ParameterKind::stepped)
        {
            const double position = row.singlePrecisionRounding ? (double) (value * (float) row.steps)
                                                                : (double) value * row.steps;
            EXPECT_EQ (std::lround ((double) setting * row.steps), std::lround (position)) << row.name;
        }
        else
            EXPECT_EQ (setting, value) << row.name;
    }
}

template <typename Processor>
void stress()
{
    Processor p;
    ProcessorDriver driver { p };
    driver.prepare (44100.0, 2, 2, 64);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    bool finite = true;

    std::thread audio ([&]
    {
        std::vector<std::vector<float>> block { noise (64, 1, 0.5f), noise (64, 2, 0.5f) };

        while (! stop)
        {
            for (auto& channel : block)
                for (auto& x : channel)
                    x = std::isfinite (x) && std::fabs (x) < 4.0f ? x * 0.5f + 0.1f : 0.1f;

            driver.process (block);

            for (auto& channel : block)
                for (float x : channel)
                    finite = finite && std::isfinite (x);

            ++blocks;
        }
    });

    std::thread host ([&]
    {
        std::mt19937 random (7);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        const int n = p.getNumParameters();

        for (int i = 0; i < 4000 && ! stop; ++i)
        {
            p.setParameter (i % n, value (random));

            if (i % 500 == 0)
                p.setCurrentProgram ((i / 500) % 12);
        }
    });

    std::thread message ([&]
    {
        for (int i = 0; i < 300; ++i)
        {
            p.timerCallback();
            p.getParameterText (i % p.getNumParameters());
            p.getProgramName (i % 12);
            p.refreshNeeded = false;

            if (i % 50 == 0)
                p.switchChannel ((i / 50) % 2);

            // High accuracy on and off, the sound crossfading between the two paths.
            if (i % 30 == 0)
                p.setHighAccuracy ((i / 30) % 2 == 0);
        }

        p.setHighAccuracy (false);
    });

    host.join();
    message.join();

    while (blocks < 200)
        std::this_thread::yield();

    stop = true;
    audio.join();
    EXPECT_TRUE (finite);

    // Let every switch arrive and the last updates reach the sections.
    driver.settleSwitches();

    expectSectionsStandOnTheirValues (p);
}

TEST (Concurrency, Q3ProcessesWhileEverythingElseChanges) { stress<Orvo_q3AudioProcessor>(); }
TEST (Concurrency, Q7ProcessesWhileEverythingElseChanges) { stress<Orvo_q7AudioProcessor>(); }

// A switch set again while a block runs its move, also just before the move's last
// step, ends on the newest value: one set between the blocks is not enough to
// show this, so the host sets while the audio thread processes, block after block.
template <typename Processor>
void setSwitchesDuringTheirMoves()
{
    Processor p;
    ProcessorDriver driver { p };
    driver.prepare (44100.0, 2, 2, 4096);
    std::vector<int> switches;

    for (int i = 0; i < p.getNumParameters(); ++i)
        if (p.product.parameters[(size_t) i].kind == ParameterKind::stepped)
            switches.push_back (i);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        while (! stop)
        {
            driver.run (4096, 4096);
            ++blocks;
        }
    });

    std::mt19937 random (11);
    std::uniform_real_distribution<float> value (0.0f, 1.0f);

    for (int i = 0; i < 1500; ++i)
    {
        p.setParameter (switches[(size_t) i % switches.size()], value (random));

        for (const int seen = blocks.load(); blocks.load() == seen && i % 3 == 0;)
            std::this_thread::yield();
    }

    stop = true;
    audio.join();
    driver.settleSwitches();
    expectSectionsStandOnTheirValues (p);
}

TEST (Concurrency, Q3SwitchesSetDuringTheirMovesEndOnTheirValues) { setSwitchesDuringTheirMoves<Orvo_q3AudioProcessor>(); }
TEST (Concurrency, Q7SwitchesSetDuringTheirMovesEndOnTheirValues) { setSwitchesDuringTheirMoves<Orvo_q7AudioProcessor>(); }
