// The standalone application's window around the real editor, with audio devices
// made up by the test: the status bar says what to do without a device, the audio
// settings open inside the window with no MIDI, and the choices there reach the
// devices; the state goes to a file and back through the in-window browser.
#include "widgets/GuiTestSupport.h"
#include "persistence/PersistenceFixture.h"

#include "standalone/StandaloneWindow.h"

namespace
{
    // A device that opens unless told to fail, at the rates and sizes it offers.
    class FakeDevice : public juce::AudioIODevice
    {
    public:
        // An empty failure means the device opens. Any other text makes each open() fail with it,
        // for as long as the object lives.
        FakeDevice (const juce::String& name, juce::String failure)
            : juce::AudioIODevice (name, "Test"), failure_ (std::move (failure)) {}

        juce::StringArray getOutputChannelNames() override  { return { "Left", "Right" }; }
        juce::StringArray getInputChannelNames() override   { return { "Left", "Right" }; }
        juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0, 96000.0 }; }
        juce::Array<int> getAvailableBufferSizes() override { return { 128, 256, 512 }; }
        int getDefaultBufferSize() override                 { return 256; }

        // Follows JUCE's convention that an empty string means success. A failing device returns
        // before anything is stored, so it stays closed with no active channels.
        juce::String open (const juce::BigInteger& ins, const juce::BigInteger& outs, double rate, int size) override
        {
            if (failure_.isNotEmpty())
                return failure_;

            ins_ = ins;
            outs_ = outs;
            // A rate or size of zero or less means no preference, so getCurrentSampleRate() and
            // getCurrentBufferSizeSamples() report usable numbers after a successful open.
            rate_ = rate > 0.0 ? rate : 48000.0;
            size_ = size > 0 ? size : 256;
            open_ = true;
            return {};
        }

        void close() override                               { open_ = false; }
        bool isOpen() override                              { return open_; }
        // The callback is stored before it is told, so isPlaying() is already true inside
        // audioDeviceAboutToStart(). No audio thread runs behind this, so no blocks are ever
        // delivered.
        void start (juce::AudioIODeviceCallback* c) override { callback_ = c; if (c != nullptr) c->audioDeviceAboutToStart (this); }
        // The pointer is cleared before the callback hears of it, so a second stop() does nothing
        // and the callback is told once.
        void stop() override                                { if (auto* c = std::exchange (callback_, nullptr)) c->audioDeviceStopped(); }
        bool isPlaying() override                           { return callback_ != nullptr; }
        juce::String getLastError() override                { return failure_; }
        int getCurrentBufferSizeSamples() override          { return size_; }
        double getCurrentSampleRate() override              { return rate_; }
        int getCurrentBitDepth() override                   { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return outs_; }
        juce::BigInteger getActiveInputChannels() const override  { return ins_; }
        int getOutputLatencyInSamples() override            { return 0; }
        int getInputLatencyInSamples() override             { return 0; }

    private:
        juce::String failure_;
        // What the last successful open() was given; close() leaves these and the rate and size as
        // they were.
        juce::BigInteger ins_, outs_;
        double rate_ = 0.0;
        int size_ = 0;
        bool open_ = false;
        juce::AudioIODeviceCallback* callback_ = nullptr;
    };

    // The only audio system the device manager knows: the devices named, each
    // failing with its reason where one is given.
    class FakeSystem : public juce::AudioIODeviceType
    {
    public:
        // Maps each device name to its failure, empty for one that opens. The map sorts by name,
        // so the lists follow the alphabet and not the order in the test: "Broken" comes before
        // "Card A".
        explicit FakeSystem (std::map<juce::String, juce::String> devices)
            : juce::AudioIODeviceType ("Test audio"), devices_ (std::move (devices)) {}

        // The device list is fixed at construction, so there is nothing to look for.
        void scanForDevices() override {}

        // The flag for inputs or outputs is ignored: both lists hold the same names at the same
        // positions.
        juce::StringArray getDeviceNames (bool) const override
        {
            juce::StringArray names;

            for (const auto& [name, failure] : devices_)
                names.add (name);

            return names;
        }

        // The first device that opens, as a system's default would.
        int getDefaultDeviceIndex (bool) const override
        {
            // With "Broken", "Card A" and "Card B", the failing first entry moves the index to 1,
            // so the manager starts on "Card A".
            int index = 0;

            for (const auto& [name, failure] : devices_)
            {
                if (failure.isEmpty())
                    return index;

                ++index;
            }

            // Reached when the list is empty or no device opens. Index 0 then makes the manager
            // try the first one, if there is one, and get its failure.
            return 0;
        }
        int getIndexOfDevice (juce::AudioIODevice* d, bool) const override { return d != nullptr ? getDeviceNames (false).indexOf (d->getName()) : -1; }
        bool hasSeparateInputsAndOutputs() const override   { return true; }

        // One object serves both directions and the output name wins; the input name counts only
        // when no output is chosen. The caller owns the result, and an unknown or empty name gives
        // null.
        juce::AudioIODevice* createDevice (const juce::String& output, const juce::String& input) override
        {
            const auto name = output.isNotEmpty() ? output : input;
            const auto found = devices_.find (name);
            return found != devices_.end() ? new FakeDevice (name, found->second) : nullptr;
        }

    private:
        std::map<juce::String, juce::String> devices_;
    };

    // Holds what the window works on: processor, device manager and mute value. The window keeps
    // working with this session, so each test declares the session first and it is destroyed last.
    class FakeSession : public StandaloneSession
    {
    public:
        explicit FakeSession (std::map<juce::String, juce::String> devices, bool startMuted = true)
            : processor_ (std::make_unique<Orvo_q3AudioProcessor>())
        {
            muted_ = startMuted;
            // The fake type must be added before initialise(): JUCE creates the platform's own
            // device types only while its list is empty, and the tests would otherwise see the
            // real sound cards.
            devices_.addAudioDeviceType (std::make_unique<FakeSystem> (std::move (devices)));
            // Two inputs, two outputs, no saved setup, and a fall back to the default device. The
            // returned error is dropped, since having no device is a case the tests want.
            devices_.initialise (2, 2, nullptr, true);
        }

        // Closes the device while the processor and the manager are both still alive.
        ~FakeSession() override                           { devices_.closeAudioDevice(); }

        juce::AudioProcessor& processor() override        { return *processor_; }
        juce::AudioDeviceManager& devices() override      { return devices_; }
        juce::Value& inputMuted() override                { return muted_; }
        bool inputCanFeedBack() const override            { return true; }
        // The new processor is built before the old one is destroyed. References from processor()
        // or equalizer() dangle afterwards, and the old editor must be gone by then, because a
        // JUCE processor may not die before its editor.
        void resetProcessor() override                    { processor_ = std::make_unique<Orvo_q3AudioProcessor>(); ++resets; }
        juce::File lastStateFile() const override         { return last; }
        void setLastStateFile (const juce::File& f) override { last = f; }

        Orvo_q3AudioProcessor& equalizer()                { return *processor_; }

        // Kept in memory only, so a test can read which file the window reported.
        juce::File last;
        int resets = 0;

    private:
        // Declared before the device manager and so destroyed after it.
        std::unique_ptr<Orvo_q3AudioProcessor> processor_;
        juce::AudioDeviceManager devices_;
        juce::Value muted_;
    };

    // Every text a component and its children show: labels, buttons and lists
    // with all their entries.
    juce::StringArray textsIn (juce::Component& root)
    {
        juce::StringArray texts;
        // A std::function rather than auto, because the lambda has to call itself by name for the
        // children.
        const std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
        {
            texts.add (c.getName());

            if (auto* label = dynamic_cast<juce::Label*> (&c))
                texts.add (label->getText());
            else if (auto* button = dynamic_cast<juce::Button*> (&c))
                texts.add (button->getButtonText());
            else if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
            {
                // The text shown may be missing from the entries, as with a placeholder, so it is
                // collected separately. Texts can appear twice, which does no harm to callers that
                // only search them.
                texts.add (box->getText());
                texts.add (box->getTextWhenNothingSelected());

                for (int i = 0; i < box->getNumItems(); ++i)
                    texts.add (box->getItemText (i));
            }

            // Hidden children are visited too, so a text counts even while its panel is closed.
            for (auto* child : c.getChildren())
                visit (*child);
        };

        visit (root);
        texts.removeEmptyStrings();
        return texts;
    }

    // Keeps the order of the list, so a position found here is the index that
    // setSelectedItemIndex() takes.
    juce::StringArray itemsOf (juce::ComboBox& box)
    {
        juce::StringArray items;

        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (box.getItemText (i));

        return items;
    }

    struct StandaloneWindowTest : ::testing::Test
    {
        TemporaryHome home;
    };
}

TEST_F (StandaloneWindowTest, WithoutADeviceTheWindowSaysWhatToDo)
{
    // An empty map leaves the manager with nothing to open.
    FakeSession session ({});
    ASSERT_EQ (session.devices().getCurrentAudioDevice(), nullptr);
    StandaloneWindow window ("ORVO-Q3", session);
    auto& content = window.content();

    auto& bar = content.statusBar();
    EXPECT_TRUE (bar.isVisible());
    EXPECT_TRUE (bar.showsProblem());
    EXPECT_EQ (bar.getMessage(), "No audio device could be opened. Start JACK or connect a sound card, then choose it in Audio Settings.");
    ASSERT_NE (content.editor(), nullptr);
    // The bar adds its height to the window instead of covering the editor, which starts right
    // below it.
    EXPECT_EQ (content.getHeight(), content.editor()->getHeight() + (int) StandaloneStatusBar::height);
    EXPECT_EQ (content.editor()->getY(), (int) StandaloneStatusBar::height);

    // The bar's button opens the settings, which say the same and list nothing to choose.
    bar.settingsButton().triggerClick();
    // triggerClick() only posts the click, so messages must run before the panel can appear.
    pumpUntil ([&] { return content.audioSettings().isVisible(); });
    auto& panel = content.audioSettings();
    EXPECT_TRUE (panel.statusText().startsWith ("No audio device could be opened. Start JACK or connect a sound card"));
    EXPECT_FALSE (panel.outputBox().isEnabled());
    EXPECT_EQ (panel.outputBox().getTextWhenNothingSelected(), "No device found");
    EXPECT_FALSE (panel.rateBox().isEnabled());

    // Looks through the hidden parts as well for the "<< none >>" wording of JUCE's stock device
    // selector.
    for (const auto& text : textsIn (window))
        EXPECT_FALSE (text.contains ("<<") || text.containsIgnoreCase ("none")) << text;
}

TEST_F (StandaloneWindowTest, SettingsOpenInsideTheWindowWithoutMidi)
{
    REQUIRE_DISPLAY();
    // Has the same name as the lock in the screenshot test, so the two never use the display
    // together. Declared before the window, it is released only after the window has gone.
    juce::InterProcessLock screen ("orvo-tests-screen");
    screen.enter();
    FakeSession session ({ { "Card A", {} }, { "Card B", {} } });
    StandaloneWindow window ("ORVO-Q3", session);
    window.addToDesktop();
    window.setVisible (true);
    pumpMessages (50);
    // Counted once the window itself is on the desktop, so any increase later would be a separate
    // window opened for the settings.
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();

    // Stands in for a choice in the options menu, without opening a popup that would wait for the
    // mouse.
    window.handleOptionsResult (StandaloneWindow::audioSettingsItem);
    pumpMessages (50);

    auto& panel = window.content().audioSettings();
    EXPECT_TRUE (panel.isShowing());
    EXPECT_EQ (panel.getTopLevelComponent(), &window);
    EXPECT_EQ (panel.getBounds(), window.content().getLocalBounds());
    // The argument false accepts the panel anywhere in the modal stack, not just at its front.
    EXPECT_TRUE (panel.isCurrentlyModal (false));
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);

    // The card fits inside the window, with every control on it.
    for (auto* c : std::initializer_list<juce::Component*> { &panel.systemBox(), &panel.outputBox(), &panel.inputBox(),
                                                              &panel.rateBox(), &panel.bufferBox(), &panel.muteButton(),
                                                              &panel.closeButton() })
        EXPECT_TRUE (panel.cardBounds().contains (c->getBounds())) << c->getName();

    EXPECT_TRUE (panel.getLocalBounds().contains (panel.cardBounds()));

    juce::StringArray menuTexts;
    const auto menu = StandaloneWindow::buildOptionsMenu();

    // The iterator is not told to recurse, so this reads the top level of the menu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        menuTexts.add (it.getItem().text);

    menuTexts.addArray (textsIn (panel));

    for (const auto& text : menuTexts)
        EXPECT_FALSE (text.containsIgnoreCase ("midi")) << text;

    EXPECT_EQ (itemsOf (panel.systemBox()), juce::StringArray ({ "Test audio" }));
    EXPECT_EQ (itemsOf (panel.outputBox()), juce::StringArray ({ "Card A", "Card B" }));
    // "No input" comes first here, which puts each device one place further down than in the
    // output list.
    EXPECT_EQ (itemsOf (panel.inputBox()), juce::StringArray ({ "No input", "Card A", "Card B" }));

    // The title bar stays in reach, the editor waits.
    EXPECT_TRUE (panel.canModalEventBeSentToComponent (&window.optionsButton()));
    EXPECT_FALSE (panel.canModalEventBeSentToComponent (window.content().editor()));

    // Escape gives the window back.
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (panel.isCurrentlyModal (false));
}

TEST_F (StandaloneWindowTest, ChoicesInTheSettingsReachTheDevice)
{
    // Starts unmuted, so that a playing device leaves the status bar with nothing to report.
    FakeSession session ({ { "Card A", {} }, { "Card B", {} }, { "Broken", "the device is busy" } }, false);
    StandaloneWindow window ("ORVO-Q3", session);
    auto& devices = session.devices();
    auto& panel = window.content().audioSettings();
    ASSERT_NE (devices.getCurrentAudioDevice(), nullptr);

    // A device that plays, unmuted: nothing to say above the editor.
    EXPECT_FALSE (window.content().statusBar().isVisible());
    EXPECT_EQ (window.content().getHeight(), window.content().editor()->getHeight());

    window.content().showAudioSettings();
    EXPECT_EQ (panel.outputBox().getText(), "Card A");
    EXPECT_EQ (itemsOf (panel.rateBox()), juce::StringArray ({ "44100 Hz", "48000 Hz", "96000 Hz" }));
    // Neither number was chosen by the test: with no saved setup JUCE takes the lowest offered
    // rate from 44100 up, and the size is the device's default. 256 / 44100 s is 5.8 ms.
    EXPECT_EQ (panel.bufferBox().getText(), "256 samples (5.8 ms)");   // at 44100 Hz

    // The item ids are the rates themselves, as the buffer sizes are below. The synchronous
    // notification runs the panel's handler before the next line checks the device.
    panel.rateBox().setSelectedId (96000, juce::sendNotificationSync);
    // The device is fetched anew for each check, because the manager may delete or replace it when
    // the setup changes.
    EXPECT_EQ (devices.getCurrentAudioDevice()->getCurrentSampleRate(), 96000.0);
    panel.bufferBox().setSelectedId (128, juce::sendNotificationSync);
    EXPECT_EQ (devices.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 128);
    // 128 / 96000 s is 1.33 ms, shown with one decimal.
    EXPECT_EQ (panel.statusText(), "Playing through Card A at 96000 Hz, 128 samples (1.3 ms).");

    const auto choose = [&] (const char* device)
    {
        // The position is looked up by name because the list is sorted: "Broken" is 0, "Card A" 1
        // and "Card B" 2.
        panel.outputBox().setSelectedItemIndex (itemsOf (panel.outputBox()).indexOf (device), juce::sendNotificationSync);
    };
    choose ("Card B");
    EXPECT_EQ (devices.getAudioDeviceSetup().outputDeviceName, "Card B");

    // A device that cannot be opened is named with its reason, and the window says so too.
    choose ("Broken");
    EXPECT_EQ (devices.getCurrentAudioDevice(), nullptr);
    // The panel has its text as soon as the choice returns, while the status bar needs the
    // manager's message to arrive first.
    EXPECT_TRUE (panel.statusText().contains ("the device is busy")) << panel.statusText();
    pumpMessages (30);   // the device manager's change message
    EXPECT_TRUE (window.content().statusBar().isVisible());
    EXPECT_TRUE (window.content().statusBar().showsProblem());

    // The muted input is a notice, not a problem, and the switch sits in the panel.
    choose ("Card A");
    pumpUntil ([&] { return ! window.content().statusBar().isVisible(); });
    EXPECT_FALSE (window.content().statusBar().isVisible());
    // Switches the session's mute value from false to true; the bar then appears although the
    // device still plays.
    panel.muteButton().triggerClick();
    pumpUntil ([&] { return window.content().statusBar().isVisible(); });
    EXPECT_TRUE ((bool) session.inputMuted().getValue());
    EXPECT_FALSE (window.content().statusBar().showsProblem());
    EXPECT_TRUE (window.content().statusBar().getMessage().contains ("muted")) << window.content().statusBar().getMessage();
}

TEST_F (StandaloneWindowTest, StateGoesToAFileAndBackInsideTheWindow)
{
    FakeSession session ({});
    StandaloneWindow window ("ORVO-Q3", session);
    auto& content = window.content();
    auto& files = content.stateFiles();
    auto& eq = session.equalizer();
    const int gain = indexOf (eq, "lowGain");
    const auto file = home.folder.getChildFile ("state.bin");

    // Three gains tell the steps apart: 0.8 goes into the first save, 0.2 into the second, and 0.5
    // is only there to be overwritten by loading.
    eq.setParameter (gain, 0.8f);
    window.handleOptionsResult (StandaloneWindow::saveStateItem);
    ASSERT_TRUE (files.isVisible());
    ASSERT_TRUE (files.isSaving());
    EXPECT_EQ (files.getTopLevelComponent(), &window);
    // Acts as the user's pick in the browser. For a file that does not exist yet it saves at once
    // and closes the panel.
    files.chooseFile (file);
    EXPECT_FALSE (files.isVisible());
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (session.last, file);

    // Saving over it asks first: the file stays until Replace.
    eq.setParameter (gain, 0.2f);
    // Read back instead of assumed to be 0.2, so the comparison after loading does not depend on
    // how the parameter stores it.
    const float replaced = eq.getParameter (gain);
    // Reads the file afresh on each call, so the bytes before and after a save can be compared.
    const auto contents = [&]
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    };
    const auto saved = contents();
    content.showSaveState();
    // The file exists now, so this pick only raises the question and turns the action button into
    // "Replace".
    files.chooseFile (file);
    EXPECT_TRUE (files.isVisible());
    EXPECT_TRUE (files.messageText().contains ("exists already")) << files.messageText();
    EXPECT_EQ (files.actionButton().getButtonText(), "Replace");
    EXPECT_EQ (contents(), saved);
    files.actionButton().triggerClick();
    pumpUntil ([&] { return ! files.isVisible(); });
    EXPECT_NE (contents(), saved);

    // Loading brings the settings back; a file that cannot be read keeps the panel open.
    eq.setParameter (gain, 0.5f);
    // The gain is 0.5 at this point, so getting the replaced value back proves that it came from
    // the file.
    content.showLoadState();
    files.chooseFile (file);
    EXPECT_EQ (eq.getParameter (gain), replaced);

    const auto empty = home.folder.getChildFile ("empty.bin");
    // A file of zero bytes exists and can be picked, but holds no state to read.
    ASSERT_TRUE (empty.create());
    content.showLoadState();
    files.chooseFile (empty);
    EXPECT_TRUE (files.isVisible());
    EXPECT_EQ (files.messageText(), "\"empty.bin\" could not be read.");
    EXPECT_TRUE (files.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (files.isVisible());
}

TEST_F (StandaloneWindowTest, ResetShowsAnEditorOfTheNewProcessor)
{
    FakeSession session ({});
    StandaloneWindow window ("ORVO-Q3", session);
    // The processor is replaced during this call, so the checks below ask the session and the
    // window again instead of keeping references from before.
    window.handleOptionsResult (StandaloneWindow::resetItem);

    EXPECT_EQ (session.resets, 1);
    ASSERT_NE (window.content().editor(), nullptr);
    EXPECT_EQ (&window.content().editor()->processor, &session.processor());
    // The processor must also regard this editor as its active one, not merely be referred to by
    // it.
    EXPECT_EQ (session.processor().getActiveEditor(), window.content().editor());
}
