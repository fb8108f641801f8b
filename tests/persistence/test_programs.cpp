// Host programs, A/B channels and the channel operations the editor calls.
#include "PersistenceFixture.h"
#include "processor/ProcessorFixture.h"

TEST (Programs, ProgramChangeAppliesTheActiveChannelAndIgnoresForeignIndices)
{
    Orvo_q3AudioProcessor q3;
    const int vol = indexOf (q3, "outputVol"), freq = indexOf (q3, "midFreq");
    q3.program (4).activeChannel = 1;
    q3.program (4).setValue (1, vol, 0.9f);
    q3.program (4).setValue (1, freq, 1.0f);

    q3.setCurrentProgram (4);
    EXPECT_EQ (q3.getCurrentProgram(), 4);
    EXPECT_EQ (q3.getParameter (vol), 0.9f);
    EXPECT_EQ (q3.currentValue (vol), 0.9f);
    EXPECT_EQ (q3.getParameterText (freq), "7.2 kHz");
    EXPECT_TRUE (q3.refreshNeeded && q3.channelChanged && q3.presetChanged);

    for (int index : { 12, -1, 1000 })
    {
        q3.setCurrentProgram (index);
        EXPECT_EQ (q3.getCurrentProgram(), 4);
        EXPECT_EQ (q3.currentValue (vol), 0.9f);
    }

    EXPECT_EQ (q3.getNumPrograms(), 12);
    EXPECT_EQ (q3.getProgramName (12), "");
}

TEST (Programs, CopyThenSwitchChangesNothingAudible)
{
    Orvo_q3AudioProcessor q3;
    const int vol = indexOf (q3, "outputVol"), gain = indexOf (q3, "midGain");
    q3.setParameter (vol, 0.7f);
    q3.setParameter (gain, 0.2f);
    q3.setActivePresetPath ("A.to3p");

    q3.copyChannel (0, 1);
    EXPECT_EQ (q3.program (0).value (1, vol), 0.7f);
    EXPECT_EQ (q3.getPresetPath (1), "Init.to3p");             // paths are not copied
    EXPECT_EQ (q3.program (0).activeChannel.load(), 0);

    q3.presetChanged = q3.refreshNeeded = false;
    q3.switchChannel (1);
    EXPECT_EQ (q3.program (0).activeChannel.load(), 1);
    EXPECT_EQ (q3.getParameter (vol), 0.7f);
    EXPECT_EQ (q3.currentValue (gain), 0.2f);
    EXPECT_EQ (q3.getActivePresetPath(), "Init.to3p");
    EXPECT_TRUE (q3.presetChanged && q3.refreshNeeded);

    // Indices that name no channel are ignored.
    q3.copyChannel (2, 0);
    q3.copyChannel (0, -1);
    EXPECT_EQ (q3.program (0).value (0, vol), 0.7f);
}

TEST (Programs, SwitchingMakesTheOtherChannelLive)
{
    Orvo_q3AudioProcessor q3;
    const int freq = indexOf (q3, "midFreq"), vol = indexOf (q3, "outputVol");
    q3.program (0).setValue (1, freq, 2.0f / 6.0f);
    q3.program (0).setValue (1, vol, 0.25f);

    q3.switchChannel (1);
    EXPECT_EQ (q3.getParameter (freq), 2.0f / 6.0f);
    EXPECT_EQ (q3.getParameterText (freq), "0.7 kHz");          // shown at once; the section follows with the audio
    EXPECT_EQ (q3.appliedValue (freq), 0.0f);
    EXPECT_EQ (q3.currentValue (vol), 0.25f);

    q3.switchChannel (0);
    EXPECT_EQ (q3.currentValue (vol), 0.5f);
    EXPECT_EQ (q3.program (0).value (1, vol), 0.25f);          // B keeps its values
}

TEST (Programs, NamesAreTheActivePresetFileWithoutExtension)
{
    const struct { const char* path; const char* name; } cases[] = {
        { "Init.to3p", "Init" },        { "Sub\\Lead.to3p", "Lead" },   { "a/b.c.to3p", "b.c" },
        { "NoExtension", "NoExtension" }, { "Sub/", "Sub" },            { ".to3p", ".to3p" },
        { "", "ORVO-Q3" },              // the preset folder itself
    };

    for (const auto& c : cases)
    {
        Orvo_q3AudioProcessor q3;
        q3.program (7).activeChannel = 1;
        q3.program (7).setPresetPath (1, c.path);
        EXPECT_EQ (q3.getProgramName (7), c.name) << c.path;
        EXPECT_EQ (q3.getProgramName (6), "Init");
    }
}

// Hosts of the newer formats create a plug-in, prepare it and only then restore the
// session (JUCE's LV2 wrapper always does). Such a restore is where the audio starts:
// the first block plays the restored settings at once, as if they had been there
// when preparing, instead of sweeping over from the defaults. Later restores ramp.
TEST (Programs, AStateRestoredBeforeTheFirstBlockPlaysAtOnceInTheNewerFormats)
{
    Orvo_q3AudioProcessor source;
    source.setParameter (source.product.outputIndex, 0.75f);   // +10 dB
    source.setParameter (orvo_q3::midFreq, 0.5f);
    source.setParameter (orvo_q3::midGain, 1.0f);
    const auto state = stateOf (source);

    const auto firstBlock = [&] (juce::AudioProcessor::WrapperType type, bool restoreBeforePreparing)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        Orvo_q3AudioProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        ProcessorDriver driver { processor };

        if (restoreBeforePreparing)
            processor.setStateInformation (state.getData(), (int) state.getSize());

        driver.prepare (48000.0);

        if (! restoreBeforePreparing)
            processor.setStateInformation (state.getData(), (int) state.getSize());

        auto signal = std::vector<std::vector<float>> (2, noise (512, 5, 0.25f));
        driver.process (signal);
        return signal[0];
    };

    const auto atRest = firstBlock (juce::AudioProcessor::wrapperType_LV2, true);

    for (auto type : { juce::AudioProcessor::wrapperType_LV2, juce::AudioProcessor::wrapperType_VST3 })
        EXPECT_EQ (firstBlock (type, false), atRest) << type;

    // In VST2 a restore is a change like any other: the values ramp in.
    EXPECT_NE (firstBlock (juce::AudioProcessor::wrapperType_VST, false), atRest);
}
