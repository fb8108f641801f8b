// orvo-host: a small command-line host for batch work and checks, for plug-ins in
// VST2, VST3 and LV2.
#include "host/AudioFiles.h"
#include "host/HighAccuracyState.h"
#include "host/PluginHost.h"
#include "host/PresetFiles.h"
#include "host/Screenshot.h"
#include "host/TestSignal.h"
#include "orvo-q3/Orvo_q3Parameters.h"
#include "orvo-q7/Orvo_q7Parameters.h"
#include "persistence/EditorSettings.h"
#include "persistence/FileWriting.h"

#include <cstdlib>
#include <iostream>
#include <optional>

namespace
{
    // Goes to standard output when help is asked for or no arguments are given. Elsewhere it is
    // appended to a failure message on standard error. parse and the command functions enforce
    // what it says by hand, so a new option has to be added in both places.
    const char* const usage =
        "usage:\n"
        "  PLUGIN: a VST2 .so, a .vst3 bundle, an .lv2 bundle, an LV2 URI (found on LV2_PATH) or a .clap file\n"
        "  orvo-host info PLUGIN\n"
        "  orvo-host render PLUGIN [INPUT] -o OUTPUT [options]\n"
        "      INPUT: WAV, AIFF or FLAC; without it a built-in test signal (sweep and tone)\n"
        "      --set NAME=VALUE   set a parameter (name or index): a normalised value from 0 to 1, or the\n"
        "                         text the plug-in shows (\"1.6 kHz\", +3, -6 dB, On); repeatable\n"
        "      --state FILE       restore a state saved by 'state save' first\n"
        "      --preset FILE      apply a preset file (after --state, before --set)\n"
        "      --rate HZ          sample rate of the test signal (default 48000)\n"
        "      --block N          block size (default 512)\n"
        "      --high-accuracy    turn the instance's High Accuracy on (after --state, which\n"
        "                         otherwise decides it); the output is later by its latency\n"
        "  orvo-host state save PLUGIN FILE [--preset FILE] [--set NAME=VALUE ...] [--high-accuracy]\n"
        "  orvo-host state load PLUGIN FILE      restore FILE and print the result\n"
        "  orvo-host preset save PLUGIN FILE [--state FILE] [--preset FILE] [--set NAME=VALUE ...]\n"
        "      write the resulting settings as a preset file (High Accuracy is no part of one)\n"
        "  orvo-host screenshot PLUGIN -o FILE.png [--zoom PERCENT] [--hover X,Y] [--state FILE] [--preset FILE] [--set NAME=VALUE ...]\n"
        "                  [--high-accuracy]\n"
        "      open the plug-in's editor on the X display and save what it shows\n"
        "      --hover X,Y        rest the pointer on that point of the picture first, as a user\n"
        "                         does to see a control's readout\n"
        "  orvo-host idle PLUGIN [PLUGIN ...] [--seconds N] [--zoom PERCENT]\n"
        "      the share of one core the process uses with the plug-ins loaded, then with\n"
        "      their editors open together and idle, N seconds each (default 10)\n"
        "      --zoom PERCENT     open the editors at 100, 125, 150, 175 or 200 % (the user's own\n"
        "                         setting is left as it is)\n";

    // What parse fills and the commands read. The member initialisers are the defaults for options
    // that are not given.
    struct Options
    {
        // positional[0] is the command word itself, so a command's own arguments start at index 1.
        // settings keeps the NAME=VALUE texts in the order they were given.
        juce::StringArray positional, settings;
        juce::String output, stateFile, presetFile;
        std::optional<juce::Point<int>> hover;
        double rate = 48000.0, seconds = 10.0;
        // A zoom of 0 means that none was asked for. main then leaves the user's configuration
        // alone.
        int block = 512, zoom = 0;
        bool highAccuracy = false;
    };

    // Sorts the arguments into options and positional words in one pass, so the two may be mixed
    // freely. Ranges are checked after the loop. On false, error holds the message and o may be
    // partly filled.
    bool parse (const juce::StringArray& args, Options& o, juce::String& error)
    {
        for (int i = 0; i < args.size(); ++i)
        {
            const auto& a = args[i];
            const bool hasValue = i + 1 < args.size();

            // Checking for a missing value here, once for all options that take one, is what lets
            // the branches below use args[++i] without a test. An option with a value must be in
            // this list as well as in the chain.
            if ((a == "--set" || a == "-o" || a == "--state" || a == "--preset" || a == "--rate" || a == "--block"
                 || a == "--seconds" || a == "--zoom" || a == "--hover")
                && ! hasValue)
            {
                error = a + " needs a value";
                return false;
            }

            // The ++i consumes the value, so the loop never looks at it as an argument of its own.
            // A value may therefore begin with a dash.
            if (a == "--set")        o.settings.add (args[++i]);
            else if (a == "-o")      o.output = args[++i];
            else if (a == "--state") o.stateFile = args[++i];
            else if (a == "--preset") o.presetFile = args[++i];
            else if (a == "--rate")  o.rate = args[++i].getDoubleValue();
            else if (a == "--block") o.block = args[++i].getIntValue();
            else if (a == "--seconds") o.seconds = args[++i].getDoubleValue();
            else if (a == "--zoom")  o.zoom = args[++i].getIntValue();
            else if (a == "--high-accuracy") o.highAccuracy = true;
            else if (a == "--hover")
            {
                // The tokens are trimmed before the digit check, so "400, 220" passes as one
                // quoted argument. "400", "400,220,1", "-5,10" and "1.5,2" are refused, by the
                // count of parts or by the digits-only rule.
                auto xy = juce::StringArray::fromTokens (args[++i], ",", {});
                xy.trim();
                const auto isCount = [] (const juce::String& t) { return t.isNotEmpty() && t.containsOnly ("0123456789"); };

                if (xy.size() != 2 || ! isCount (xy[0]) || ! isCount (xy[1]))
                {
                    error = "--hover needs a point of the picture, such as 400,220";
                    return false;
                }

                o.hover = juce::Point<int> (xy[0].trim().getIntValue(), xy[1].trim().getIntValue());
            }
            else if (a.startsWith ("-"))
            {
                error = "unknown option " + a;
                return false;
            }
            else o.positional.add (a);
        }

        // Applies to every command, also to those that play nothing, because load takes the rate
        // and block size too. Text that is no number reads as 0 and is refused here: "--block abc"
        // gives block 0.
        if (o.rate < 8000.0 || o.rate > 768000.0 || o.block < 1 || o.block > 65536)
        {
            error = "rate must be 8000..768000 Hz and block 1..65536";
            return false;
        }

        if (o.zoom != 0 && ! persistence::isEditorZoomStep (o.zoom))
        {
            error = "zoom must be 100, 125, 150, 175 or 200";
            return false;
        }

        return true;
    }

    // Returns the exit code 1, so a caller can report and leave in one statement: return fail
    // (error).
    int fail (const juce::String& message)
    {
        std::cerr << "orvo-host: " << message << "\n";
        return 1;
    }

    // A relative path is resolved against the working directory, while getChildFile takes an
    // absolute path as it is.
    juce::File fileArgument (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    // A web-style URI names an LV2 plug-in and is passed on untouched, since resolving it as a
    // path would destroy it. Anything else becomes an absolute path. On failure the result's
    // instance is null and callers print error.
    host::LoadedPlugin load (const juce::String& path, double rate, int block, juce::String& error)
    {
        const bool uri = path.startsWith ("http://") || path.startsWith ("https://");
        return host::loadPlugin (uri ? path : fileArgument (path).getFullPathName(), rate, block, error);
    }

    bool restoreState (juce::AudioPluginInstance& plugin, const juce::String& path, juce::String& error)
    {
        juce::MemoryBlock state;

        if (! fileArgument (path).loadFileAsData (state))
        {
            error = "cannot read state file " + path;
            return false;
        }

        host::setState (plugin, state);
        return true;
    }

    // The settings of a render or a preset: a saved state, then a preset, then single values.
    bool configure (juce::AudioPluginInstance& plugin, const Options& o, juce::String& error)
    {
        // An LV2 host hands control values to the plug-in with the audio, and JUCE's
        // hosting saves and restores the ports' values as the plug-in last took them
        // whenever it prepares: so it prepares first, and one silent block after the
        // settings hands them over, before anything saves or prepares again.
        const bool lv2 = plugin.getPluginDescription().pluginFormatName == "LV2";
        // The instance may report no block size yet. At least one sample is needed for handOver to
        // have a block to process.
        const int block = juce::jmax (1, plugin.getBlockSize());

        if (lv2)
            plugin.prepareToPlay (plugin.getSampleRate() > 0.0 ? plugin.getSampleRate() : 48000.0, block);

        // Each later source overrides the earlier one: if the state sets a gain to +3 and a --set
        // gives +6, the plug-in ends at +6.
        if (o.stateFile.isNotEmpty() && ! restoreState (plugin, o.stateFile, error))
            return false;

        if (o.presetFile.isNotEmpty())
        {
            juce::String warning;

            if (! host::applyPresetFile (plugin, fileArgument (o.presetFile), error, warning))
                return false;

            if (warning.isNotEmpty())
                std::cerr << "orvo-host: warning: " << warning << "\n";
        }

        // Runs even with no --set given, when the list is simply empty.
        if (! host::applySettings (plugin, o.settings, error))
            return false;

        // Runs one block of silence through the plug-in, which must be prepared at that moment.
        // The buffer has two channels or more, as many as the plug-in's outputs need, and its
        // length matches the block size given to prepareToPlay above.
        const auto handOver = [&plugin, block]
        {
            juce::AudioBuffer<float> silence (juce::jmax (2, plugin.getTotalNumOutputChannels()), block);
            silence.clear();
            juce::MidiBuffer midi;
            plugin.processBlock (silence, midi);
        };

        // High accuracy is no parameter: it goes through the state, which must
        // already hold the values above (in LV2 once they are handed over).
        if (o.highAccuracy)
        {
            // The first of two hand-overs in LV2. Without it the state that setHighAccuracy works
            // on would still hold the old values. The second one, below, follows the changed
            // state.
            if (lv2)
                handOver();

            if (! host::setHighAccuracy (plugin, true, error))
                return false;
        }

        if (lv2)
        {
            // Ends the preparation begun at the top of this function, so the caller gets the
            // instance released and can prepare it again at its own settings.
            handOver();
            plugin.releaseResources();
        }

        return true;
    }

    // The fraction must lie between 0 and 1: above 1 the count of dots would turn negative and
    // become a huge size. At 0.5 it draws 20 hashes, 20 dots and "50%". The carriage return
    // redraws the same line, and standard error keeps the bar out of the results on standard
    // output.
    void printProgress (double fraction)
    {
        const int width = 40, filled = (int) (fraction * width);
        std::cerr << "\r[" << std::string ((size_t) filled, '#') << std::string ((size_t) (width - filled), '.')
                  << "] " << (int) (fraction * 100.0) << "%" << std::flush;
    }

    // The audio is obtained before the plug-in is loaded, because the channel count and rate it is
    // set up with come from there. The buffer is processed in place and then written out.
    int render (const Options& o)
    {
        // The command word counts too: two positional words mean the built-in signal, three mean
        // an input file.
        if (o.positional.size() < 2 || o.positional.size() > 3 || o.output.isEmpty())
            return fail (juce::String ("render needs PLUGIN, an optional INPUT and -o OUTPUT\n") + usage);

        juce::AudioBuffer<float> audio;
        double rate = o.rate;
        juce::String error;

        if (o.positional.size() == 3)
        {
            if (! host::readAudioFile (fileArgument (o.positional[2]), audio, rate, error))
                return fail (error);
        }
        else
        {
            audio = host::makeTestSignal (rate);
        }

        auto loaded = load (o.positional[1], rate, o.block, error);

        if (loaded.instance == nullptr)
            return fail (error);

        auto& plugin = *loaded.instance;
        const int channels = audio.getNumChannels();
        // The layout is changed only while the instance is released. Input and output get the same
        // channel count, as one buffer serves for both. The rate and block size set here are also
        // the ones configure reads back for its LV2 preparation.
        plugin.releaseResources();
        plugin.setPlayConfigDetails (channels, channels, rate, o.block);

        if (! configure (plugin, o, error))
            return fail (error);

        plugin.prepareToPlay (rate, o.block);   // an LV2 plug-in starts again from the state configure handed over
        // Long files get a progress bar; every render reports its speed.
        const bool showProgress = audio.getNumSamples() > rate * 30.0;
        // The clock covers the processing alone, not loading, configuring or writing the file.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        // An empty function stands for no progress report. The bar appears above 30 s of audio,
        // which is 1,440,000 samples at 48 kHz.
        host::render (plugin, audio, o.block, showProgress ? printProgress : std::function<void (double)>());
        const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        plugin.releaseResources();

        if (showProgress)
            std::cerr << "\n";

        if (! host::writeFloatWav (fileArgument (o.output), audio, rate, error))
            return fail (error);

        const double duration = audio.getNumSamples() / rate;
        // Speed is audio time over processing time: 4 s rendered in 0.05 s prints 80.0x. The floor
        // of 1e-9 s avoids a division by zero when the clock shows no time passed.
        std::cout << "rendered " << juce::String (duration, 2) << " s of " << channels << "-channel audio at "
                  << rate << " Hz to " << o.output << " (" << juce::String (duration / juce::jmax (seconds, 1e-9), 1)
                  << "x real time)\n";
        return 0;
    }

    int state (const Options& o)
    {
        if (o.positional.size() != 4 || (o.positional[1] != "save" && o.positional[1] != "load"))
            return fail (juce::String ("state needs save|load, PLUGIN and FILE\n") + usage);

        juce::String error;
        auto loaded = load (o.positional[2], o.rate, o.block, error);

        if (loaded.instance == nullptr)
            return fail (error);

        // Loading takes the settings from FILE alone and does not go through configure.
        if (o.positional[1] == "load")
        {
            if (! restoreState (*loaded.instance, o.positional[3], error))
                return fail (error);

            std::cout << host::describe (loaded);

            // The line is printed only if the plug-in gives an answer at all; the inner value then
            // says on or off.
            if (const auto high = host::isHighAccuracy (*loaded.instance))
                std::cout << "High accuracy: " << (*high ? "on" : "off") << "\n";

            return 0;
        }

        if (! configure (*loaded.instance, o, error))
            return fail (error);

        // Taken after configure has returned, so that in LV2 the values have already been handed
        // over.
        const auto chunk = host::getState (*loaded.instance);

        if (const auto written = persistence::writeFileAtomically (fileArgument (o.positional[3]), chunk); ! written)
            return fail ("cannot write " + o.positional[3] + ": " + written.reason);

        return 0;
    }

    int preset (const Options& o)
    {
        if (o.positional.size() != 4 || o.positional[1] != "save")
            return fail (juce::String ("preset needs save, PLUGIN and FILE\n") + usage);

        // Refused before the plug-in is loaded, so that the option is not silently dropped from
        // the file.
        if (o.highAccuracy)
            return fail ("--high-accuracy belongs to an instance's state, not to a preset file: use it with state save");

        juce::String error;
        auto loaded = load (o.positional[2], o.rate, o.block, error);

        if (loaded.instance == nullptr)
            return fail (error);

        // The short circuit matters: nothing is written unless every setting was applied. Both
        // calls report through the same error.
        if (! configure (*loaded.instance, o, error)
            || ! host::savePresetFile (*loaded.instance, fileArgument (o.positional[3]), error))
            return fail (error);

        return 0;
    }
}

namespace
{
    int idle (const Options& o)
    {
        if (o.positional.size() < 2 || o.seconds <= 0.0)
            return fail (juce::String ("idle needs at least one PLUGIN and a positive --seconds\n") + usage);

        juce::String error;
        // Owns the instances while plugins holds bare pointers to them. When this vector grows,
        // the owning pointers move but the instances stay where they are, so the bare pointers
        // remain valid until the function returns.
        std::vector<host::LoadedPlugin> loaded;
        juce::Array<juce::AudioPluginInstance*> plugins;

        for (int i = 1; i < o.positional.size(); ++i)
        {
            loaded.push_back (load (o.positional[i], o.rate, o.block, error));

            if (loaded.back().instance == nullptr)
                return fail (error);

            plugins.add (loaded.back().instance.get());
        }

        // The same process with the plug-ins loaded but no window open is the baseline:
        // what is left is the editors' share.
        const double without = host::idleEditorsLoad (plugins, o.seconds, false, error);
        // Measured second, on the same instances. The command thus takes a little over twice
        // --seconds, about 20 s by default.
        const double with = host::idleEditorsLoad (plugins, o.seconds, true, error);

        if (with < 0.0 || without < 0.0)
            return fail (error);

        // The last figure is a plain difference: 1.15 % with editors and 0.40 % without gives 0.75
        // %. With a very small load, measuring noise can make it negative.
        std::cout << "plug-ins loaded, no editor: " << juce::String (without, 2) << " % of one core\n"
                  << "editors open and idle:      " << juce::String (with, 2) << " % of one core\n"
                  << "the editors' share:         " << juce::String (with - without, 2) << " % of one core\n";
        return 0;
    }

    int screenshot (const Options& o)
    {
        if (o.positional.size() != 2 || o.output.isEmpty())
            return fail (juce::String ("screenshot needs PLUGIN and -o FILE.png\n") + usage);

        juce::String error;
        auto loaded = load (o.positional[1], o.rate, o.block, error);

        // The null test must stay first, since configure is given the dereferenced instance.
        // Either failure leaves its message in error.
        if (loaded.instance == nullptr || ! configure (*loaded.instance, o, error))
            return fail (error);

        const auto picture = host::captureEditor (*loaded.instance, o.hover, error);

        if (! picture.isValid())
            return fail (error);

        // The picture is encoded in memory first, so a failed encoding never touches an existing
        // output file.
        juce::MemoryOutputStream png;

        if (! juce::PNGImageFormat().writeImageToStream (picture, png))
            return fail ("cannot encode the picture as PNG");

        if (const auto written = persistence::writeFileAtomically (fileArgument (o.output), png.getData(), png.getDataSize()); ! written)
            return fail ("cannot write " + o.output + ": " + written.reason);

        return 0;
    }
}

// JUCE's hosting code logs every plug-in load; the tool prints only its own results.
struct QuietLogger : juce::Logger
{
    void logMessage (const juce::String&) override {}
};

int main (int argc, char* argv[])
{
    juce::String displayError;

    // Reads the raw argument because the display has to be prepared before JUCE is initialised
    // below, and so before the arguments are parsed. The other commands skip this and can run
    // without a display.
    const bool needsDisplay = argc > 1 && (juce::String (argv[1]) == "screenshot" || juce::String (argv[1]) == "idle");

    if (needsDisplay && ! host::prepareDisplay (displayError))
        return fail (displayError);

    juce::ScopedJuceInitialiser_GUI juce;
    QuietLogger quiet;
    // JUCE does not take ownership of the logger. The guard below is declared after quiet and so
    // runs before quiet is destroyed, which keeps JUCE from holding a dangling pointer.
    juce::Logger::setCurrentLogger (&quiet);
    const juce::ScopeGuard restoreLogger { [] { juce::Logger::setCurrentLogger (nullptr); } };
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    Options o;
    juce::String error;

    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h")
    {
        std::cout << usage;
        // Help that was asked for is a success; calling the tool with nothing is an error, though
        // both print the same text.
        return args.isEmpty() ? 1 : 0;
    }

    if (! parse (args, o, error))
        return fail (error + "\n" + usage);

    // StringArray gives an empty string for an index out of range. With options but no command,
    // this is empty and ends at "unknown command"; the look at positional[1] below relies on the
    // same behaviour.
    const auto& command = o.positional[0];

    // Where the plug-in's own state decides it, or nothing plays, the option would do nothing.
    if (o.highAccuracy && (command == "info" || command == "idle" || (command == "state" && o.positional[1] == "load")))
        return fail ("--high-accuracy is for render, state save and screenshot");

    // The editors read their zoom from the user's config folder: for --zoom, this
    // process gets one of its own for as long as it runs.
    const juce::TemporaryFile configFolder ("orvo-host-config");
    // TemporaryFile can remove a file or an empty folder but not one with contents, hence the
    // recursive deletion. It is declared after configFolder and so runs first. Without --zoom
    // there is nothing to delete.
    const juce::ScopeGuard removeConfig { [&configFolder] { configFolder.getFile().deleteRecursively(); } };

    if (o.zoom != 0)
    {
        // Has to happen before a command loads a plug-in, so that the editors find the new folder.
        // The final 1 replaces a value already set, for this process only.
        setenv ("XDG_CONFIG_HOME", configFolder.getFile().getFullPathName().toRawUTF8(), 1);

        // Written for both products, as it is not yet known which one the command will open, and
        // idle may open both.
        for (const auto* product : { &orvo_q3::productInfo(), &orvo_q7::productInfo() })
            if (! persistence::writeEditorZoom (*product, o.zoom))
                return fail ("cannot write the zoom into " + configFolder.getFile().getFullPathName());
    }

    if (command == "info")
    {
        if (o.positional.size() != 2)
            return fail (usage);

        auto loaded = load (o.positional[1], o.rate, o.block, error);

        if (loaded.instance == nullptr)
            return fail (error);

        std::cout << host::describe (loaded);
        return 0;
    }

    // What a command returns is the exit code of the process: 0 for success, 1 through fail.
    if (command == "render") return render (o);
    if (command == "state")  return state (o);
    if (command == "preset") return preset (o);
    if (command == "screenshot") return screenshot (o);
    if (command == "idle") return idle (o);

    return fail ("unknown command " + command + "\n" + usage);
}
