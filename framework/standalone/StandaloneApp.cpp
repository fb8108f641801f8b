// The standalone application of a product: the plug-in played through JUCE's
// device manager, in a window of our own in the product's look, with an entry
// point of our own. It answers --help and --version without touching the display,
// stops with a message where no display can be opened (JUCE's own application
// crashes there), and takes JACK when a JACK server runs.
// Compiled into each product's standalone target, which defines the JucePlugin_ names.
// Ahead of the plug-in client headers, which redefine Component as a macro.
#include "standalone/StandaloneWindow.h"

#include <juce_core/system/juce_TargetPlatform.h>
#include <juce_audio_plugin_client/utility/juce_CheckSettingMacros.h>
#include <juce_audio_plugin_client/utility/juce_IncludeSystemHeaders.h>
#include <juce_audio_plugin_client/utility/juce_IncludeModuleHeaders.h>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "persistence/FileWriting.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace
{
    const char* const appName = JucePlugin_Name;

    void printUsage (std::FILE* out)
    {
        std::fprintf (out,
                      "%s %s: the equalizer as an application of its own.\n"
                      "\n"
                      "Usage: %s [--help] [--version]\n"
                      "\n"
                      "Plays the audio input through the equalizer to the output. Audio goes through\n"
                      "JACK when a JACK server is running, otherwise through ALSA; Options > Audio\n"
                      "Settings chooses the device. The device settings and the equalizer's last state\n"
                      "are kept in ~/.config/%s.settings and come back at the next start.\n",
                      appName, JucePlugin_VersionString, appName, appName);
    }

    // Opens the display the window will use, or says why it cannot. The two window
    // manager atoms are made here for a bare X server, where JUCE would otherwise
    // fail on its first window; on a desktop they exist already. The connection
    // stays open so that they live as long as the application.
    bool prepareDisplay()
    {
        static Display* display = XOpenDisplay (nullptr);

        if (display == nullptr)
        {
            const char* name = std::getenv ("DISPLAY");

            if (name != nullptr && *name != 0)
                std::fprintf (stderr, "%s: cannot open the X display \"%s\": the application needs a graphical session.\n",
                              appName, name);
            else
                std::fprintf (stderr, "%s: cannot open the X display (DISPLAY is not set): the application needs a"
                                      " graphical session.\n", appName);

            std::fprintf (stderr, "Start it on the desktop, or set DISPLAY to a running X server.\n");
            return false;
        }

        for (const char* atom : { "WM_PROTOCOLS", "WM_STATE" })
            XInternAtom (display, atom, False);

        XSync (display, False);
        return true;
    }

    // Set when the session asks the application to end (logout, `kill`): the
    // application then quits as from its close button, keeping its state.
    volatile std::sig_atomic_t terminationRequested = 0;

    void requestTermination (int) { terminationRequested = 1; }

    // The processor and the devices it plays through, as the window sees them.
    class Session : public StandaloneSession
    {
    public:
        explicit Session (juce::PropertySet& settings)
            : holder (&settings, false, {}, nullptr, {}, false)
        {
        }

        juce::AudioProcessor& processor() override          { return *holder.processor; }
        juce::AudioDeviceManager& devices() override        { return holder.deviceManager; }
        juce::Value& inputMuted() override                  { return holder.getMuteInputValue(); }
        bool inputCanFeedBack() const override              { return holder.getProcessorHasPotentialFeedbackLoop(); }

        void resetProcessor() override
        {
            holder.stopPlaying();
            holder.deletePlugin();

            if (auto* settings = holder.settings.get())
                settings->removeValue ("filterState");

            holder.createPlugin();
            holder.startPlaying();
        }

        juce::File lastStateFile() const override           { return holder.getLastFile(); }

        void setLastStateFile (const juce::File& file) override
        {
            if (auto* settings = holder.settings.get())
                settings->setValue ("lastStateFile", file.getFullPathName());
        }

        juce::StandalonePluginHolder holder;
    };

    class StandaloneApp : public juce::JUCEApplication,
                          private juce::Timer
    {
    public:
        StandaloneApp()
        {
            juce::PropertiesFile::Options options;
            options.applicationName = appName;
            options.filenameSuffix = ".settings";
            options.folderName = "~/.config";
            options.millisecondsBeforeSaving = -1;   // saved here, through the checked writer
            properties.setStorageParameters (options);
        }

        const juce::String getApplicationName() override      { return appName; }
        const juce::String getApplicationVersion() override   { return JucePlugin_VersionString; }
        bool moreThanOneInstanceAllowed() override            { return true; }
        void anotherInstanceStarted (const juce::String&) override {}

        void initialise (const juce::String&) override
        {
            auto* settings = properties.getUserSettings();
            const bool firstRun = settings->getXmlValue ("audioSetup") == nullptr;

            session = std::make_unique<Session> (*settings);

            if (firstRun)
                preferJack (session->devices());

            window = std::make_unique<StandaloneWindow> (appName, *session);

            // Menus and anything else that asks for the default look get the product's.
            juce::LookAndFeel::setDefaultLookAndFeel (&window->look());
            window->addToDesktop();
            placeWindow (*settings);
            window->setVisible (true);
            startTimer (200);
        }

        // Every way out keeps the equalizer's state for the next start: the close
        // button, the desktop's quit, Ctrl+C in a terminal and a termination request.
        void shutdown() override
        {
            stopTimer();

            if (window != nullptr)
            {
                auto* settings = properties.getUserSettings();
                settings->setValue ("windowX", window->getX());
                settings->setValue ("windowY", window->getY());
                session->holder.savePluginState();
                session->holder.stopPlaying();
            }

            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            window = nullptr;
            session = nullptr;   // saves the device settings
            saveSettings();
        }

        void systemRequestedQuit() override
        {
            quit();
        }

    private:
        // Where the window stood at the last quit, kept on the screen; centred at first.
        void placeWindow (juce::PropertySet& settings)
        {
            const auto& displays = juce::Desktop::getInstance().getDisplays();
            auto bounds = window->getBounds();

            if (settings.containsKey ("windowX") && settings.containsKey ("windowY"))
            {
                bounds.setPosition (settings.getIntValue ("windowX"), settings.getIntValue ("windowY"));

                if (auto* display = displays.getDisplayForRect (bounds))
                    bounds = bounds.constrainedWithin (display->userArea);
            }
            else if (auto* display = displays.getPrimaryDisplay())
            {
                bounds.setCentre (display->userArea.getCentre());
            }

            window->setTopLeftPosition (bounds.getPosition());
        }

        void timerCallback() override
        {
            if (terminationRequested != 0)
            {
                stopTimer();
                systemRequestedQuit();
                return;
            }

            // Device changes reach the disk a few seconds after they were made.
            if (++ticks % 15 == 0)
            {
                session->holder.saveAudioDeviceState();
                saveSettings();
            }
        }

        // The settings as JUCE's own writer lays them out, written whole or not at
        // all: a disk that fills up keeps the previous file, and the user hears of
        // it once, on standard error.
        void saveSettings()
        {
            auto* settings = properties.getUserSettings();

            if (settings == nullptr || ! settings->needsToBeSaved())
                return;

            juce::XmlElement document ("PROPERTIES");
            const auto& values = settings->getAllProperties();

            for (int i = 0; i < values.size(); ++i)
            {
                auto* entry = document.createNewChildElement ("VALUE");
                entry->setAttribute ("name", values.getAllKeys()[i]);

                if (auto xml = juce::parseXML (values.getAllValues()[i]))
                    entry->addChildElement (xml.release());
                else
                    entry->setAttribute ("val", values.getAllValues()[i]);
            }

            const auto saved = persistence::writeFileAtomically (settings->getFile(), document.toString());

            // Marked as saved either way: JUCE would otherwise write the file itself
            // when the settings close, and a full disk would leave it cut off.
            settings->setNeedsToBeSaved (false);

            if (! saved && ! failureReported)
            {
                failureReported = true;
                std::fprintf (stderr, "%s: the settings could not be saved to %s: %s; the previous ones are kept.\n", appName,
                              settings->getFile().getFullPathName().toRawUTF8(), saved.reason.toRawUTF8());
            }
        }

        // JUCE lists ALSA before JACK; a running JACK server is the user's choice of
        // audio system, so the first start follows it. Later starts restore the
        // device saved with the settings.
        static void preferJack (juce::AudioDeviceManager& devices)
        {
            for (auto* type : devices.getAvailableDeviceTypes())
                if (type->getTypeName() == "JACK" && ! type->getDeviceNames (false).isEmpty())
                    devices.setCurrentAudioDeviceType (type->getTypeName(), true);
        }

        juce::ApplicationProperties properties;
        std::unique_ptr<Session> session;
        std::unique_ptr<StandaloneWindow> window;
        int ticks = 0;
        bool failureReported = false;
    };
}

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new StandaloneApp();
}

int main (int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--help") == 0 || std::strcmp (argv[i], "-h") == 0)
        {
            printUsage (stdout);
            return 0;
        }

        if (std::strcmp (argv[i], "--version") == 0)
        {
            std::printf ("%s %s\n", appName, JucePlugin_VersionString);
            return 0;
        }

        std::fprintf (stderr, "%s: unknown option \"%s\"\n\n", appName, argv[i]);
        printUsage (stderr);
        return 2;
    }

    if (! prepareDisplay())
        return 1;

    // From here on a termination request waits for the application to quit cleanly.
    std::signal (SIGTERM, requestTermination);

    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
