// The factory presets: what the build writes, how they sound, and how they are
// installed beside the user's own presets.
#include "PersistenceFixture.h"

#include "orvo-q3/Orvo_q3FactoryPresets.h"
#include "orvo-q7/Orvo_q7FactoryPresets.h"
#include "persistence/FactoryLibrary.h"

#include <cmath>
#include <complex>
#include <limits>
#include <set>

namespace
{
    struct Library
    {
        TestedProduct product;
        const std::vector<FactoryPreset>& presets;
    };

    std::vector<Library> libraries()
    {
        auto products = bothProducts();
        return { { products[0], orvo_q3::factoryPresets() }, { products[1], orvo_q7::factoryPresets() } };
    }

    float expectedValue (const ParameterRow& row, const FactoryPreset& preset)
    {
        for (const auto& [name, value] : preset.values)
            if (juce::String (name) == row.name)
                return persistence::factoryValue (row, value).value_or (-1.0f);

        return row.defaultValue;
    }

    // The left channel's response to an impulse through the whole processor, long
    // enough for the lowest corner to have died away; empty when any output sample
    // is not finite.
    std::vector<double> impulseResponse (EqualizerProcessor& processor, double rate)
    {
        constexpr int length = 32768;
        processor.prepareToPlay (rate, length);   // the sections take the settings at once

        juce::AudioBuffer<float> buffer (2, length);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        buffer.setSample (1, 0, 1.0f);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        std::vector<double> samples;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                if (! std::isfinite (buffer.getSample (c, i)))
                    return {};

        for (int i = 0; i < length; ++i)
            samples.push_back (buffer.getSample (0, i));

        return samples;
    }

    // Level in dB of an impulse response at hz.
    double levelDb (const std::vector<double>& samples, double rate, double hz)
    {
        const auto step = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * hz / rate);
        std::complex<double> turn = 1.0, sum = 0.0;

        for (const auto s : samples)
        {
            sum += s * turn;
            turn *= step;
        }

        return 10.0 * std::log10 (std::norm (sum) + 1.0e-30);
    }

    // Where a curve comes closest to breaking a claim, or breaks it most (margin
    // below 0), looking every 1/24 octave of the band from end to end.
    struct Worst
    {
        double margin, hz, level;
    };

    Worst worstOf (const PresetClaim& claim, const std::vector<double>& samples, double rate, double trim)
    {
        const int steps = std::max (1, (int) std::ceil (24.0 * std::log2 (claim.toHz / claim.fromHz)));
        Worst worst { std::numeric_limits<double>::max(), 0.0, 0.0 };

        for (int k = 0; k <= steps; ++k)
        {
            const double hz = claim.fromHz * std::pow (claim.toHz / claim.fromHz, (double) k / steps);
            const double level = levelDb (samples, rate, hz) - trim;
            const double margin = claim.shape == PresetClaim::boost ? level - claim.dB
                                : claim.shape == PresetClaim::cut   ? -level - claim.dB
                                                                    : claim.dB - std::abs (level);
            if (margin < worst.margin)
                worst = { margin, hz, level };
        }

        return worst;
    }
}

TEST (FactoryPresets, EveryBuiltPresetLoadsItsTableValues)
{
    for (const auto& library : libraries())
    {
        auto processor = library.product.create();
        const auto folder = juce::File (ORVO_FACTORY_PRESETS).getChildFile (library.product.name);
        std::set<juce::String> folders;

        ASSERT_GE (library.presets.size(), 25u) << library.product.name;
        EXPECT_EQ (juce::String (library.presets[0].name) + "/" + library.presets[0].folder, "Init/");
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, true, "*").size(), (int) library.presets.size())
            << "a file for every preset, and no other";

        for (const auto& preset : library.presets)
        {
            const auto file = folder.getChildFile (persistence::factoryPresetPath (processor->product, preset));
            auto fresh = library.product.create();
            ASSERT_EQ (persistence::loadPreset (*fresh, file), persistence::presetLoaded) << file.getFullPathName();
            folders.insert (preset.folder);

            for (int i = 0; i < fresh->getNumParameters(); ++i)
            {
                const auto& row = fresh->product.parameters[(size_t) i];
                EXPECT_EQ (fresh->getParameter (i), expectedValue (row, preset)) << preset.name << " " << row.name;
            }
        }

        EXPECT_GE (folders.size(), 7u) << "presets sorted into folders by task";
    }
}

// Every preset is a curve of its own, and none of them drives the output to
// infinity or NaN.
TEST (FactoryPresets, NoTwoSoundAlikeAndEachRendersFiniteAudio)
{
    for (const auto& library : libraries())
    {
        std::vector<std::vector<double>> curves;

        for (const auto& preset : library.presets)
        {
            auto processor = library.product.create();
            juce::String error;
            ASSERT_TRUE (persistence::applyFactoryPreset (*processor, preset, error)) << error;
            const auto samples = impulseResponse (*processor, 48000.0);
            ASSERT_FALSE (samples.empty()) << preset.name;
            std::vector<double> levels;

            for (int k = 0; k < 48; ++k)
                levels.push_back (levelDb (samples, 48000.0, 20.0 * std::pow (1000.0, k / 47.0)));

            curves.push_back (levels);
        }

        for (size_t a = 0; a < curves.size(); ++a)
            for (size_t b = a + 1; b < curves.size(); ++b)
            {
                // Polarity alone changes no level: the phase preset is told apart by its sign.
                double largest = 0.0;

                for (size_t k = 0; k < curves[a].size(); ++k)
                    largest = std::max (largest, std::abs (curves[a][k] - curves[b][k]));

                const bool phaseOnly = juce::String (library.presets[a].name) == "Init"
                                       && juce::String (library.presets[b].name) == "Phase Flip";
                EXPECT_TRUE (largest > 0.5 || phaseOnly)
                    << library.product.name << ": " << library.presets[a].name << " and " << library.presets[b].name
                    << " differ by at most " << largest << " dB";
            }
    }
}

// Every preset does what its name says: each claim of its row holds from end to
// end of its band, at both common rates, on the curve less the preset's output trim.
TEST (FactoryPresets, EachDoesWhatItsRowClaims)
{
    const char* shapes[] { "boost", "cut", "flat" };

    for (const auto& library : libraries())
        for (const auto& preset : library.presets)
        {
            const auto where = juce::String (library.product.name) + " \"" + preset.name + "\"";
            EXPECT_TRUE (juce::String (preset.intent).isNotEmpty() && ! preset.claims.empty()) << where;
            double trim = 0.0;

            for (const auto& [name, value] : preset.values)
                if (juce::String (name) == "outputVol")
                    trim = value;

            for (const auto& claim : preset.claims)
                EXPECT_TRUE (claim.fromHz >= 10.0 && claim.fromHz < claim.toHz && claim.toHz <= 20000.0
                             && claim.dB > 0.0) << where << ": a claim outside the audio band or of no size";

            for (const double rate : { 48000.0, 44100.0 })
            {
                auto processor = library.product.create();
                juce::String error;
                ASSERT_TRUE (persistence::applyFactoryPreset (*processor, preset, error)) << error;
                const auto samples = impulseResponse (*processor, rate);
                ASSERT_FALSE (samples.empty()) << where;

                for (const auto& claim : preset.claims)
                {
                    const auto worst = worstOf (claim, samples, rate, trim);
                    EXPECT_GE (worst.margin, 0.0)
                        << where << " at " << rate << " Hz: " << shapes[claim.shape] << " " << claim.dB << " dB from "
                        << claim.fromHz << " to " << claim.toHz << " Hz, but " << worst.level << " dB at "
                        << worst.hz << " Hz";
                }
            }
        }
}

TEST (FactoryPresets, ValuesOutsideAControlAreRefused)
{
    const ParameterRow stepped { "s", ParameterKind::stepped, 6, 0.0f, {} }, gain { "g", ParameterKind::gain, 0, 0.5f, {} },
                       output { "o", ParameterKind::output, 0, 0.5f, {} }, toggle { "t", ParameterKind::toggle, 0, 0.0f, {} };

    const struct { const ParameterRow& row; double value; float expected; } cases[] {
        { stepped, 0, 0.0f }, { stepped, 3, 0.5f }, { stepped, 6, 1.0f }, { stepped, 7, -1.0f }, { stepped, 2.5, -1.0f },
        { stepped, -1, -1.0f }, { gain, -10, 0.0f }, { gain, 5, 0.75f }, { gain, 10.5, -1.0f },
        { output, -20, 0.0f }, { output, 6, 0.65f }, { output, 21, -1.0f }, { toggle, 1, 1.0f }, { toggle, 0.5, -1.0f },
        { gain, std::nan (""), -1.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (persistence::factoryValue (c.row, c.value).value_or (-1.0f), c.expected) << c.row.name << " " << c.value;

    Orvo_q3AudioProcessor processor;
    juce::String error;
    EXPECT_FALSE (persistence::applyFactoryPreset (processor, { "", "Odd", { { "midFreqq", 1 } } }, error));
    EXPECT_TRUE (error.contains ("midFreqq")) << error;
}

// Installing adds what is missing and updates what the user left as installed,
// but never replaces a file the user changed; a second run changes nothing.
TEST (FactoryPresets, InstallingKeepsTheUsersWork)
{
    TemporaryHome home;
    Orvo_q3AudioProcessor processor;
    const auto& presets = orvo_q3::factoryPresets();
    const auto built = home.folder.getChildFile ("build");
    const auto target = persistence::presetFolder (processor.product);
    const auto record = persistence::factoryRecord (processor.product);
    const int n = (int) presets.size();
    juce::String error;
    ASSERT_TRUE (persistence::writeFactoryPresets (processor, presets, built, error)) << error;

    auto report = persistence::installFactoryPresets (processor.product, built, target, record);
    EXPECT_EQ (report.added, n);
    EXPECT_TRUE (report.kept.isEmpty() && report.failed.isEmpty());

    // The default program's preset exists now, and nothing is edited in it.
    Orvo_q3AudioProcessor fresh;
    EXPECT_FALSE (persistence::presetDocumentDiffers (fresh, juce::parseXML (target.getChildFile ("Init.to3p"))));

    report = persistence::installFactoryPresets (processor.product, built, target, record);
    EXPECT_EQ (report.unchanged, n);
    EXPECT_EQ (report.added + report.updated, 0);

    // The user reworks one preset and deletes another; a new version changes a third.
    const auto mine = target.getChildFile ("Drums/Kick Weight.to3p");
    ASSERT_EQ (persistence::loadPreset (processor, mine), persistence::presetLoaded);
    processor.setParameter (orvo_q3::lowGain, 0.95f);
    ASSERT_TRUE (persistence::savePreset (processor, mine));
    const auto myText = mine.loadFileAsString();
    ASSERT_TRUE (target.getChildFile ("Bass/Bass Growl.to3p").deleteFile());
    const FactoryPreset changed { "Vocals", "Vocal Air", { { "highFreq", 3 }, { "highGain", 4 } } };
    ASSERT_TRUE (persistence::writeFactoryPresets (processor, { changed }, built, error)) << error;

    for (int run = 0; run < 2; ++run)
    {
        report = persistence::installFactoryPresets (processor.product, built, target, record);
        EXPECT_EQ (report.kept, juce::StringArray ("Drums/Kick Weight.to3p"));
        EXPECT_EQ (report.added, run == 0 ? 1 : 0);
        EXPECT_EQ (report.updated, run == 0 ? 1 : 0);
        EXPECT_EQ (mine.loadFileAsString(), myText);
        EXPECT_TRUE (target.getChildFile ("Vocals/Vocal Air.to3p").hasIdenticalContentTo (built.getChildFile ("Vocals/Vocal Air.to3p")));
    }

    // A user's own preset that happens to carry a new factory preset's name is kept
    // too; an empty or cut-off file (a failed install of old) is no one's work and is
    // repaired.
    const auto theirs = target.getChildFile ("Utility/Telephone.to3p");
    ASSERT_TRUE (persistence::savePreset (processor, theirs));
    const auto theirText = theirs.loadFileAsString();
    const auto emptied = target.getChildFile ("Bass/Bass Growl.to3p");
    const auto cutOff = target.getChildFile ("Vocals/Vocal Air.to3p");
    ASSERT_TRUE (emptied.deleteFile() && emptied.create());
    ASSERT_TRUE (cutOff.replaceWithText (cutOff.loadFileAsString().substring (0, 100)));
    record.deleteFile();
    report = persistence::installFactoryPresets (processor.product, built, target, record);
    EXPECT_TRUE (report.kept.contains ("Utility/Telephone.to3p"));
    EXPECT_EQ (theirs.loadFileAsString(), theirText);
    report.repaired.sort (false);
    EXPECT_EQ (report.repaired, juce::StringArray ("Bass/Bass Growl.to3p", "Vocals/Vocal Air.to3p"));
    EXPECT_TRUE (emptied.hasIdenticalContentTo (built.getChildFile ("Bass/Bass Growl.to3p")));
    EXPECT_TRUE (cutOff.hasIdenticalContentTo (built.getChildFile ("Vocals/Vocal Air.to3p")));
}
