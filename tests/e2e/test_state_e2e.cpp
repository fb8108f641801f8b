// Host state through the built plug-ins, and the command-line host's preset and
// screenshot commands.
#include "ToolRun.h"
#include "persistence/PersistenceFixture.h"

#include "host/PluginHost.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

namespace
{
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // A failed load therefore still returns, and the caller has to check the instance before using
    // it.
    host::LoadedPlugin load (const char* path)
    {
        juce::String error;
        auto loaded = host::loadPlugin (path, 44100.0, 512, error);
        EXPECT_NE (loaded.instance, nullptr) << error;
        return loaded;
    }

    // Everything a host sees of the programs: per program its name and values.
    juce::StringArray hostView (juce::AudioPluginInstance& plugin)
    {
        juce::StringArray view;
        // Parameters show the values of the current program only, so the loop switches through
        // them all and the original choice is put back at the end.
        const int current = plugin.getCurrentProgram();

        for (int k = 0; k < plugin.getNumPrograms(); ++k)
        {
            plugin.setCurrentProgram (k);
            juce::String line;
            line << plugin.getProgramName (k) << ":";

            for (auto* parameter : plugin.getParameters())
                line << " " << juce::String (parameter->getValue(), 6);

            view.add (line);
        }

        plugin.setCurrentProgram (current);
        return view;
    }

    using HostRun = ToolRun;

    // The tool's path becomes the first element of the command and the arguments follow as
    // separate strings, so paths with spaces need no quoting here.
    HostRun runTool (const char* tool, const juce::StringArray& arguments)
    {
        juce::StringArray command { tool };
        command.addArray (arguments);
        return runCommand (command);
    }

    HostRun runHost (const juce::StringArray& arguments) { return runTool (ORVO_HOST_EXE, arguments); }

    // The first list is taken by value, so the caller's settings stay as they are and can be used
    // again.
    juce::StringArray joined (juce::StringArray first, const juce::StringArray& second)
    {
        first.addArray (second);
        return first;
    }

    // Gives each test a folder of its own, made before the body and deleted with its contents
    // afterwards, even when an ASSERT ends the test early.
    struct HostPresets : ::testing::Test
    {
        // Picks a name not yet taken in the temp directory, so leftovers of another run are not
        // reused.
        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("orvo-presets", "");

        HostPresets()  { folder.createDirectory(); }
        ~HostPresets() override  { folder.deleteRecursively(); }

        juce::String path (const char* name) const  { return folder.getChildFile (name).getFullPathName(); }
    };
}

TEST (StateE2E, StateChunkOfOneInstanceRestoresIntoAnother)
{
    // Each plug-in is paired with its product's parameter table, which tells switches, stepped and
    // continuous parameters apart.
    const std::pair<const char*, const ProductInfo*> products[] = { { ORVO_Q3_PLUGIN, &orvo_q3::productInfo() },
                                                                    { ORVO_Q7_PLUGIN, &orvo_q7::productInfo() } };

    for (auto [path, product] : products)
    {
        SCOPED_TRACE (path);
        auto source = load (path), target = load (path);
        ASSERT_TRUE (source.instance != nullptr && target.instance != nullptr);
        auto& from = *source.instance;

        // Values a document keeps exactly: switches off or on, switch positions, short decimals.
        for (int k : { 0, 3, 11 })
        {
            from.setCurrentProgram (k);
            const auto& parameters = from.getParameters();

            for (int i = 0; i < parameters.size(); ++i)
            {
                // The table is read with the host's parameter index, so both must list the
                // parameters in the same order.
                const auto& row = product->parameters[(size_t) i];
                // Adding the program number shifts the pattern, so the same parameter gets
                // different values in different programs.
                const int n = i + k;
                // For n = 8, a switch gets 0, a parameter of 5 steps gets 8 % 6 = 2 and so 2 / 5 =
                // 0.4, and a continuous one gets 0.0123 + 3 / 8 = 0.3873. The results stay within
                // 0 to 1.
                parameters[i]->setValue (row.kind == ParameterKind::toggle    ? (float) (n % 2)
                                         : row.kind == ParameterKind::stepped ? (float) (n % (row.steps + 1)) / (float) row.steps
                                                                               : 0.0123f + (float) (n % 5) / 8.0f);
            }
        }

        // A fresh instance would hardly stand at program 3 by itself, so the check below shows
        // that the chunk carries the selection too.
        from.setCurrentProgram (3);
        // Without the last argument the chunk covers the whole bank: the programs and which one is
        // current.
        host::setChunk (*target.instance, host::getChunk (from));

        EXPECT_EQ (target.instance->getCurrentProgram(), 3);
        EXPECT_EQ (hostView (*target.instance), hostView (from));
        // The target must also write the same bytes again, which catches state that names and
        // values do not show.
        EXPECT_EQ (host::getChunk (*target.instance), host::getChunk (from));

        // The current program alone lands in the target's current program.
        auto third = load (path);
        // A different program from the source's 3, so the values must follow the target's
        // selection and not a number from the chunk.
        third.instance->setCurrentProgram (7);
        host::setChunk (*third.instance, host::getChunk (from, true), true);
        EXPECT_EQ (host::getChunk (*third.instance, true), host::getChunk (from, true));
        EXPECT_EQ (hostView (*third.instance)[7], hostView (from)[3]);
    }
}

TEST (StateE2E, LegacyProgramChunkThroughTheHost)
{
    auto loaded = load (ORVO_Q3_PLUGIN);
    ASSERT_NE (loaded.instance, nullptr);
    Orvo_q3AudioProcessor q3;
    LegacyBytes chunk (696);
    // One value per parameter, in the plug-in's order. The ones checked below are 0 at index 0,
    // 0.5 at index 1 and 0.75 at index 11.
    std::vector<float> values { 0.0f, 0.5f, 0.5f, 0.25f, 0, 0, 0.5f, 0, 0.5f, 0, 0, 0.75f };
    writeLegacyRecord (chunk, 0, q3, 1, 0, "Vintage.to3p", "", values, values);

    // The last argument marks the data as a single program, which goes into the current one, here
    // program 0.
    host::setChunk (*loaded.instance, juce::MemoryBlock (chunk.data(), (size_t) chunk.size()), true);
    const auto& parameters = loaded.instance->getParameters();
    EXPECT_EQ (parameters[0]->getValue(), 1.0f);              // stored bypass flag 0: processing on
    // Half of 5 steps is 2.5, which ends at position 2, and the host sees 2 / 5 = 0.4.
    EXPECT_EQ (parameters[1]->getValue(), 0.4f);              // 0.5 of 5 steps: position 2
    EXPECT_EQ (parameters[11]->getValue(), 0.75f);
    // The record stores the name with its file extension, and the host sees it without.
    EXPECT_EQ (loaded.instance->getProgramName (0), "Vintage");
}

TEST_F (HostPresets, SavedPresetRendersLikeItsSettings)
{
    // The same list goes to the save and to the render without a preset, so both describe the same
    // sound.
    const juce::StringArray settings { "--set", "outputVol=0.75", "--set", "midFreq=0.5", "--set", "midQ=1", "--set", "highGain=0.3" };

    auto save = runHost (joined ({ "preset", "save", ORVO_Q3_PLUGIN, path ("p.to3p") }, settings));
    ASSERT_EQ (save.exitCode, 0) << save.output;

    // The file is the one the plug-in itself saves for these settings.
    Orvo_q3AudioProcessor q3;
    q3.setParameter (indexOf (q3, "outputVol"), 0.75f);
    q3.setParameter (indexOf (q3, "midFreq"), 0.5f);
    q3.setParameter (indexOf (q3, "midQ"), 1.0f);
    q3.setParameter (indexOf (q3, "highGain"), 0.3f);

    const auto expected = folder.getChildFile ("expected.to3p");
    ASSERT_TRUE (persistence::savePreset (q3, expected));
    EXPECT_EQ (folder.getChildFile ("p.to3p").loadFileAsString(), expected.loadFileAsString());

    const auto withPreset = runHost ({ "render", ORVO_Q3_PLUGIN, "-o", path ("a.wav"), "--preset", path ("p.to3p") });
    const auto withSettings = runHost (joined ({ "render", ORVO_Q3_PLUGIN, "-o", path ("b.wav") }, settings));
    // The preset sets outputVol to 0.75, so the 0.5 given here has to win over it and change the
    // audio.
    const auto overridden = runHost ({ "render", ORVO_Q3_PLUGIN, "-o", path ("c.wav"), "--preset", path ("p.to3p"), "--set", "outputVol=0.5" });
    ASSERT_EQ (withPreset.exitCode, 0) << withPreset.output;
    ASSERT_EQ (withSettings.exitCode, 0) << withSettings.output;
    ASSERT_EQ (overridden.exitCode, 0) << overridden.output;

    juce::MemoryBlock a, b, c;
    folder.getChildFile ("a.wav").loadFileAsData (a);
    folder.getChildFile ("b.wav").loadFileAsData (b);
    folder.getChildFile ("c.wav").loadFileAsData (c);
    // Without a minimum size, two empty files would pass as equal.
    EXPECT_GT (a.getSize(), 1000u);
    // Compares the whole files byte by byte, so rendering has to give the same result on each run.
    EXPECT_EQ (a, b);
    EXPECT_NE (a, c);

    // A preset read and saved again comes out unchanged.
    ASSERT_EQ (runHost ({ "preset", "save", ORVO_Q3_PLUGIN, path ("q.to3p"), "--preset", path ("p.to3p") }).exitCode, 0);
    EXPECT_EQ (folder.getChildFile ("q.to3p").loadFileAsString(), expected.loadFileAsString());
}

// A preset from the preset folder's subfolders becomes the plug-in's active preset by
// its path there, as the preset menu would load it.
TEST_F (HostPresets, APresetFromThePresetFolderIsTheActivePreset)
{
    TemporaryHome home;
    Orvo_q3AudioProcessor q3;
    // The preset sits one level below the preset folder, so the path expected at the end has to
    // keep the subfolder.
    const auto kick = persistence::presetFolder (q3.product).getChildFile ("Drums/Kick.to3p");
    ASSERT_TRUE (kick.getParentDirectory().createDirectory());
    ASSERT_TRUE (persistence::savePreset (q3, kick));

    // The tool gets the full path and has to work out by itself that it lies in the preset folder.
    const auto save = runHost ({ "state", "save", ORVO_Q3_PLUGIN, path ("state.bin"), "--preset", kick.getFullPathName() });
    ASSERT_EQ (save.exitCode, 0) << save.output;

    juce::MemoryBlock state;
    ASSERT_TRUE (folder.getChildFile ("state.bin").loadFileAsData (state));
    // A processor in the test reads the state the tool wrote, so the active path is checked
    // through the saved data and not through the tool's output.
    q3.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (q3.getActivePresetPath(), "Drums/Kick.to3p");
}

TEST_F (HostPresets, BadPresetFilesAreRefusedWithAReason)
{
    Orvo_q3AudioProcessor q3;
    Orvo_q7AudioProcessor q7;
    persistence::savePreset (q7, folder.getChildFile ("q7.to7p"));
    // The temporary vector lives until the end of this statement, long enough for writeBytes() to
    // read from its data pointer.
    writeBytes (folder.getChildFile ("old.to3p"), legacyPreset (q3, std::vector<float> (12, 0.5f)).data(), 84);
    folder.getChildFile ("text.to3p").replaceWithText ("hello");

    const struct { const char* file; const char* reason; } cases[] = {
        { "missing.to3p", "no such preset file" },
        { "text.to3p", "is not a preset document" },
        { "old.to3p", "binary presets of earlier versions" },
        { "q7.to7p", "is a preset of \"com.tirsal.ORVO-Q7\", not of \"com.tirsal.ORVO-Q3\"" },
    };

    for (const auto& c : cases)
    {
        // The cases share one output path, so a file left by one refused preset would show in the
        // check below.
        const auto run = runHost ({ "render", ORVO_Q3_PLUGIN, "-o", path ("out.wav"), "--preset", path (c.file) });
        EXPECT_EQ (run.exitCode, 1) << c.file;
        EXPECT_TRUE (run.output.contains (c.reason)) << run.output;
        EXPECT_FALSE (folder.getChildFile ("out.wav").exists());
    }

    // A preset of a newer version still applies, with a warning.
    persistence::savePreset (q3, folder.getChildFile ("newer.to3p"));
    const auto newer = folder.getChildFile ("newer.to3p");
    // Only the version changes in an otherwise good preset. If the saved text ever spells the
    // version differently, nothing is replaced and the check for the warning fails.
    newer.replaceWithText (newer.loadFileAsString().replace ("presetVersion=\"2.0\"", "presetVersion=\"3.0\""));
    const auto run = runHost ({ "preset", "save", ORVO_Q3_PLUGIN, path ("again.to3p"), "--preset", newer.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("warning")) << run.output;
}

// A tool that cannot write its output says why on standard error and exits with 1,
// leaving what was there before.
TEST_F (HostPresets, AnOutputThatCannotBeWrittenFailsLoudlyAndKeepsTheOldFile)
{
    // A plain file under this name makes it impossible to create a folder there, so paths below it
    // cannot be written.
    const auto blocked = folder.getChildFile ("blocked");
    ASSERT_TRUE (blocked.replaceWithText ("a file where a folder should be"));
    const auto old = folder.getChildFile ("state.bin");
    ASSERT_TRUE (old.replaceWithText ("the old state"));
    // An existing folder under the exact name of the second case's output file.
    ASSERT_TRUE (folder.getChildFile ("state.bin.d").createDirectory());

    const struct { juce::StringArray arguments; const char* reason; } cases[] {
        { { "state", "save", ORVO_Q3_PLUGIN, path ("blocked/state.bin") }, "a file stands where a folder should be" },
        { { "state", "save", ORVO_Q3_PLUGIN, path ("state.bin.d") }, "a folder of that name is in the way" },
        { { "render", ORVO_Q3_PLUGIN, "-o", path ("blocked/out.wav") }, "a file stands where a folder should be" },
    };

    for (const auto& c : cases)
    {
        const auto run = runHost (c.arguments);
        EXPECT_EQ (run.exitCode, 1) << run.output;
        EXPECT_TRUE (run.output.contains (c.reason)) << run.output;
    }

    EXPECT_EQ (old.loadFileAsString(), "the old state");
}

// The installer attempts both products when one cannot be installed, says what
// failed and why, and exits with 1; once the folder is fixed, a second run finishes.
TEST (Installer, OneProductFailingStillInstallsTheOtherAndSaysWhy)
{
    TemporaryHome home;
    const auto q3 = persistence::presetFolder (orvo_q3::productInfo());
    const auto q7 = persistence::presetFolder (orvo_q7::productInfo());
    // Only the parent becomes a folder. The file then takes the place of the preset folder itself,
    // which blocks Q3 and leaves Q7's folder free.
    ASSERT_TRUE (q3.getParentDirectory().createDirectory());
    ASSERT_TRUE (q3.replaceWithText ("a file where the preset folder should be"));

    auto run = runTool (ORVO_CONTENT_EXE, { "install-presets", ORVO_FACTORY_PRESETS });
    EXPECT_EQ (run.exitCode, 1) << run.output;
    // The message is matched in pieces, because the path between them depends on the temporary
    // home.
    EXPECT_TRUE (run.output.contains ("ORVO-Q3: cannot write ")) << run.output;
    EXPECT_TRUE (run.output.contains (".to3p: a file stands where a folder should be")) << run.output;
    EXPECT_TRUE (run.output.contains ("failed; everything else is installed")) << run.output;
    EXPECT_TRUE (q7.getChildFile ("Init.to7p").existsAsFile());

    ASSERT_TRUE (q3.deleteFile());
    // Q7's presets are already there from the first run, so the exit code 0 also shows that
    // installing over them is no failure.
    run = runTool (ORVO_CONTENT_EXE, { "install-presets", ORVO_FACTORY_PRESETS });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (q3.getChildFile ("Init.to3p").existsAsFile());
}

// A screenshot with the pointer resting on a gain knob shows that knob's readout
// above it, in the VST2 plug-in and in the CLAP one, whose editor this host embeds
// itself; a point outside the picture is refused.
TEST_F (HostPresets, AScreenshotCanShowAControlsReadout)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test script starts Xvfb)";

    // The screen is shared: test programs running side by side take turns.
    juce::InterProcessLock screen ("orvo-tests-screen");
    screen.enter();
    TemporaryHome home;   // the editors find no zoom and no presets of the user's

    for (const char* plugin : { ORVO_Q3_PLUGIN, ORVO_Q3_CLAP })
    {
        // Taken without a pointer as the reference; both pictures are written anew for each
        // plug-in.
        ASSERT_EQ (runHost ({ "screenshot", plugin, "-o", path ("plain.png") }).exitCode, 0) << plugin;
        const auto hovered = runHost ({ "screenshot", plugin, "-o", path ("hover.png"), "--hover", "400,235" });
        ASSERT_EQ (hovered.exitCode, 0) << hovered.output;

        const auto plain = juce::ImageFileFormat::loadFrom (juce::File (path ("plain.png")));
        const auto hover = juce::ImageFileFormat::loadFrom (juce::File (path ("hover.png")));
        ASSERT_TRUE (plain.isValid() && hover.isValid()) << plugin;

        // Where the readout stands (between the Q switch and the knob's scale), and
        // where nothing changes (the low band's knobs, far from it).
        const auto differing = [&] (juce::Rectangle<int> area)
        {
            int n = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    n += plain.getPixelAt (x, y) != hover.getPixelAt (x, y) ? 1 : 0;

            return n;
        };

        // The area is centred on the pointer's x of 400 and ends above its y of 235. It has 120 x
        // 18 = 2160 pixels, of which more than 500 must change, so a stray pixel or two is not
        // enough.
        EXPECT_GT (differing ({ 340, 184, 120, 18 }), 500) << plugin;
        // Not one of these 22000 pixels may change, so hovering must not redraw other controls
        // differently.
        EXPECT_EQ (differing ({ 200, 60, 100, 220 }), 0) << plugin;
    }

    // x = 900 lies beyond the width of 800 while y = 10 is within the height, so a single
    // coordinate outside is enough for the refusal.
    const auto outside = runHost ({ "screenshot", ORVO_Q3_PLUGIN, "-o", path ("x.png"), "--hover", "900,10" });
    EXPECT_EQ (outside.exitCode, 1);
    EXPECT_TRUE (outside.output.contains ("the hover point lies outside the 800 x 300 picture")) << outside.output;
    EXPECT_FALSE (juce::File (path ("x.png")).exists());
}
