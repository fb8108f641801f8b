/*
 * Runs whole processors the way a host does, prepare first and then blocks of audio, and checks
 * the samples and the state that come out. Several tests feed a block of ones, so that the output
 * is the gain factor of each sample. Order decides what is heard: a volume set before prepare
 * applies at once, one set afterwards ramps in. The last tests leave audio aside and look at bus
 * layouts, programs and the messages sent to the host.
 */
#include "ProcessorFixture.h"

TEST (AudioPath, PowerOffPassesStereoBitForBitAndCopiesMonoToBothOutputs)
{
    Orvo_q3AudioProcessor p;
    ProcessorDriver driver { p };
    driver.prepare (48000.0);
    p.setParameter (3, 1.0f);    // would change the sound if it ran
    p.setParameter (11, 0.9f);
    p.setParameter (0, 0.0f);

    std::vector<std::vector<float>> stereo { noise (512, 1, 0.5f), noise (512, 2, 0.5f) };
    const auto original = stereo;
    driver.process (stereo);
    EXPECT_EQ (stereo, original);

    driver.prepare (48000.0, 1, 2);
    // The right channel starts as silence, so noise found there afterwards can only be the copy of
    // the left one.
    std::vector<std::vector<float>> monoToStereo { noise (300, 3, 0.5f), std::vector<float> (300, 0.0f) };
    driver.process (monoToStereo);
    EXPECT_EQ (monoToStereo[0], noise (300, 3, 0.5f));
    EXPECT_EQ (monoToStereo[1], monoToStereo[0]);
}

TEST (AudioPath, DefaultSettingsAreExactlyTransparent)
{
    for (double rate : { 32000.0, 44100.0, 96000.0, 192000.0 })
    {
        Orvo_q7AudioProcessor p;
        ProcessorDriver driver { p };
        driver.prepare (rate);
        // 4096 frames are eight times the 512 announced in prepare, so this also covers a block
        // longer than promised.
        std::vector<std::vector<float>> block { noise (4096, 5, 0.5f), noise (4096, 6, 0.5f) };
        const auto original = block;
        driver.process (block);
        EXPECT_EQ (block, original) << rate;
    }
}

TEST (AudioPath, PhaseFadesThroughZeroToTheInverseOverItsRamp)
{
    // The ramp length is a power of two and lasts between 16 and about 30 ms: 512 / 32000 is 16
    // ms, 1024 / 34050 about 30 ms.
    const std::pair<double, int> cases[] = { { 32000.0, 512 }, { 34050.0, 1024 }, { 44100.0, 1024 }, { 48000.0, 1024 },
                                             { 68000.0, 2048 }, { 136000.0, 4096 } };
    for (auto [rate, length] : cases)
    {
        Orvo_q3AudioProcessor p;
        ProcessorDriver driver { p };
        driver.prepare (rate);
        p.setParameter (10, 1.0f);
        const auto g = driver.gains (length + 100);

        // The factor falls by 2 / length per sample and crosses zero in the middle. With a length
        // of 512, g[246] is 1 - 247 * 2 / 512, about 0.035, and g[266] about -0.043.
        EXPECT_GT (g[(size_t) length / 2 - 10], 0.0f) << rate;
        EXPECT_LT (g[(size_t) length / 2 + 10], 0.0f) << rate;
        EXPECT_NEAR (g[(size_t) length - 1], -1.0f, 1e-5f) << rate;

        for (float v : g)
            ASSERT_TRUE (v >= -1.0f && v <= 1.0f) << rate;

        // No snapping: once the ramp has run, the factor stays where the additions left it.
        EXPECT_EQ (g[(size_t) length + 50], g[(size_t) length - 1]) << rate;
    }
}

TEST (AudioPath, VolumeRampsLinearlyToItsDecibelFactor)
{
    Orvo_q3AudioProcessor p;
    ProcessorDriver driver { p };
    driver.prepare (44100.0);
    p.setParameter (11, 1.0f);
    const auto g = driver.gains (2100);

    // Full volume is +20 dB, a factor of 10, so each of the 2048 steps adds 9 / 2048, and the
    // first sample already carries one. Halfway the factor is 5.5: the ramp is straight in the
    // factor, not in decibels.
    EXPECT_NEAR (g[0], 1.0f + 9.0f / 2048, 1e-5f);
    EXPECT_NEAR (g[1023], 1.0f + 9.0f * 1024 / 2048, 1e-4f);
    EXPECT_NEAR (g[2047], 10.0f, 1e-4f);
    EXPECT_EQ (g[2099], g[2047]);

    // Factors after prepare (no ramp) at both ends and at +10 dB.
    for (auto [v, factor] : { std::pair<float, float> { 0.0f, 0.099999994f }, { 0.75f, 3.1622777f }, { 0.5f, 1.0f } })
    {
        // Here the value is set before prepare, which takes it over without a ramp, so the fourth
        // sample already has the final factor.
        p.setParameter (11, v);
        driver.prepare (44100.0);
        EXPECT_EQ (driver.gains (4)[3], factor) << v;
    }
}

TEST (AudioPath, MonoInStereoOutRunsMonoAndCopies)
{
    Orvo_q3AudioProcessor p;
    ProcessorDriver driver { p };
    p.setParameter (11, 0.25f);
    driver.prepare (44100.0, 1, 2);

    // The 7.0 in the second channel acts as leftover data in the output buffer, which the copy has
    // to overwrite.
    std::vector<std::vector<float>> block { noise (256, 9, 0.5f), std::vector<float> (256, 7.0f) };
    driver.process (block);
    EXPECT_EQ (block[1], block[0]);
    EXPECT_NEAR (block[0][10], noise (256, 9, 0.5f)[10] * 0.31622776f, 1e-6f);

    driver.prepare (44100.0, 1, 1);
    std::vector<std::vector<float>> mono { noise (256, 9, 0.5f) };
    driver.process (mono);
    EXPECT_EQ (mono[0], block[0]);
}

TEST (AudioPath, RampsPauseWhileOffAndChangesMadeWhileOffRampInAfterwards)
{
    Orvo_q7AudioProcessor p;
    ProcessorDriver driver { p };
    driver.prepare (48000.0);
    p.setParameter (16, 1.0f);
    const auto first = driver.gains (1000);

    p.setParameter (0, 0.0f);
    // 5000 samples would be more than enough to finish the 2048-sample ramp, so going on with the
    // very next step proves that it stood still.
    driver.gains (5000);
    p.setParameter (0, 1.0f);
    const auto resumed = driver.gains (1048);
    EXPECT_NEAR (resumed[0], first[999] + 9.0f / 2048, 1e-4f);
    EXPECT_NEAR (resumed[1047], 10.0f, 1e-4f);

    p.setParameter (0, 0.0f);
    p.setParameter (16, 0.5f);
    driver.gains (3000);
    p.setParameter (0, 1.0f);
    // The way from 10 back to 1 begins only now. A straight line gives 5.5 at back[1023]; the
    // bounds of 2 and 9 rule out a jump and a standstill.
    const auto back = driver.gains (2048);
    EXPECT_LT (back[1023], 9.0f);
    EXPECT_GT (back[1023], 2.0f);
    EXPECT_NEAR (back[2047], 1.0f, 1e-4f);
}

TEST (AudioPath, EmptyBlockStillRestartsRampsAndConsumesSectionUpdates)
{
    Orvo_q3AudioProcessor p;
    ProcessorDriver driver { p };
    driver.prepare (44100.0);
    p.setParameter (10, 1.0f);
    p.setParameter (8, 1.0f);
    // The block holds no samples, yet the call has to take over both changes. It uses up none of
    // the phase ramp, which still needs its full 1024 samples afterwards.
    driver.gains (0);
    EXPECT_FALSE (p.hasPendingSectionUpdates());
    EXPECT_EQ (p.sections.highLow.lowGain, 1.0f);
    EXPECT_FALSE (p.sections.highLow.updatePending);   // the empty call fixed the ramp increments

    const auto g = driver.gains (1024);
    EXPECT_NEAR (g[1023], -1.0f, 1e-5f);
}

TEST (AudioPath, OnlyTheSupportedLayoutsAreAccepted)
{
    Orvo_q3AudioProcessor p;
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();
    const std::tuple<juce::AudioChannelSet, juce::AudioChannelSet, bool> cases[] = {
        { stereo, stereo, true }, { mono, stereo, true }, { mono, mono, true },
        { stereo, mono, false }, { juce::AudioChannelSet::create5point1(), stereo, false } };

    for (auto& [in, out, ok] : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), ok) << in.getDescription() << " -> " << out.getDescription();
    }

    EXPECT_EQ (p.getInputChannelName (0), "1");
    EXPECT_EQ (p.getOutputChannelName (1), "2");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi() || p.producesMidi());
}

TEST (AudioPath, ProgramChangeMakesTheNewValuesLive)
{
    Orvo_q3AudioProcessor p;
    p.setParameter (3, 0.9f);
    p.setCurrentProgram (1);
    EXPECT_EQ (p.getCurrentProgram(), 1);
    EXPECT_EQ (p.getParameter (3), 0.5f);
    EXPECT_EQ (p.currentValue (3), 0.5f);
    p.setCurrentProgram (0);
    EXPECT_EQ (p.currentValue (3), 0.9f);

    // Twelve programs have the indices 0 to 11, so 12 is the first one outside.
    p.setCurrentProgram (12);
    p.setCurrentProgram (-1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (5), "Init");
}

TEST (AudioPath, ChannelSwitchTellsTheHostToRefreshItsDisplay)
{
    Orvo_q3AudioProcessor p;
    std::vector<int> opcodes;
    p.handleVstHostCallbackAvailable ([&] (juce::int32 opcode, juce::int32, juce::pointer_sized_int, void*, float)
                                      -> juce::pointer_sized_int { opcodes.push_back (opcode); return 0; });
    p.setParameter (6, 0.8f);
    p.copyChannel (0, 1);
    // Channel 0 moves on to 0.2 after the copy, so the 0.8 read after the switch can only come
    // from channel 1.
    p.setParameter (6, 0.2f);
    p.switchChannel (1);

    EXPECT_EQ (p.getParameter (6), 0.8f);
    EXPECT_EQ (p.currentValue (6), 0.8f);
    EXPECT_TRUE (p.presetChanged);
    // The opcode may arrive among others, so the list is searched rather than compared as a whole.
    EXPECT_NE (std::find (opcodes.begin(), opcodes.end(), 42), opcodes.end());
}
