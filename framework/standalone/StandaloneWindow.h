#pragma once

#include "standalone/AudioSettingsPanel.h"
#include "standalone/StandaloneLook.h"
#include "standalone/StateFilePanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

// What the window shows and acts on: the processor playing through the audio
// devices, kept by the application.
class StandaloneSession
{
public:
    virtual ~StandaloneSession() = default;

    virtual juce::AudioProcessor& processor() = 0;
    virtual juce::AudioDeviceManager& devices() = 0;
    virtual juce::Value& inputMuted() = 0;

    // The processor has inputs and outputs: a live microphone can reach the speakers.
    virtual bool inputCanFeedBack() const = 0;

    // A new processor at its default state. The window has let go of the old
    // processor's editor before it asks.
    virtual void resetProcessor() = 0;

    // The file the state was last saved to or loaded from, and where to remember it.
    virtual juce::File lastStateFile() const = 0;
    virtual void setLastStateFile (const juce::File&) = 0;
};

// The bar above the editor that tells what needs doing: no audio device could be
// opened, or the input is muted. Hidden while all is well.
class StandaloneStatusBar : public juce::Component
{
public:
    enum { height = 32 };

    explicit StandaloneStatusBar (StandaloneLook&);

    void setMessage (const juce::String& text, bool isProblem);
    juce::String getMessage() const              { return text_.getText(); }
    bool showsProblem() const noexcept           { return problem_; }
    juce::TextButton& settingsButton() noexcept  { return settings_; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    StandaloneLook& look_;
    juce::Label text_ { "statusText" };
    juce::TextButton settings_ { "Audio Settings..." };
    bool problem_ = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneStatusBar)
};

// Everything below the title bar: the status bar, the product's editor, and the
// panels that open over them.
class StandaloneContent : public juce::Component,
                          private juce::ComponentListener,
                          private juce::ChangeListener,
                          private juce::Value::Listener
{
public:
    StandaloneContent (StandaloneSession&, StandaloneLook&, std::unique_ptr<juce::AudioProcessorEditor>);
    ~StandaloneContent() override;

    // Lets go of the editor before the processor goes, and shows one for the new.
    void dropEditor();
    void setEditor (std::unique_ptr<juce::AudioProcessorEditor>);

    void showAudioSettings();
    void showSaveState();
    void showLoadState();

    juce::AudioProcessorEditor* editor() const noexcept { return editor_.get(); }
    StandaloneStatusBar& statusBar() noexcept    { return status_; }
    AudioSettingsPanel& audioSettings() noexcept { return settingsPanel_; }
    StateFilePanel& stateFiles() noexcept        { return statePanel_; }

    // Shows or hides the status bar for the devices and the mute switch as they are now.
    void updateStatus();

    void resized() override;

private:
    void componentMovedOrResized (juce::Component&, bool, bool) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void valueChanged (juce::Value&) override;
    void fitToEditor();

    StandaloneSession& session_;
    StandaloneLook& look_;
    std::unique_ptr<juce::AudioProcessorEditor> editor_;
    StandaloneStatusBar status_;
    AudioSettingsPanel settingsPanel_;
    StateFilePanel statePanel_;
    juce::Value muted_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneContent)
};

// The application's window: a title bar in the product's look holding the
// Options button and the product's name, over the content. Dialogs open inside it.
class StandaloneWindow : public juce::DocumentWindow
{
public:
    enum OptionsItem { audioSettingsItem = 1, saveStateItem, loadStateItem, resetItem };

    // The look comes from the processor's editor. The window goes on the desktop
    // when told (addToDesktop), so that it can be made and tested without a display.
    StandaloneWindow (const juce::String& title, StandaloneSession&);
    ~StandaloneWindow() override;

    static juce::PopupMenu buildOptionsMenu();
    void handleOptionsResult (int item);
    void resetToDefaultState();

    StandaloneContent& content() noexcept        { return *content_; }
    juce::TextButton& optionsButton() noexcept   { return options_; }
    StandaloneLook& look() noexcept              { return *look_; }

    void closeButtonPressed() override;
    void resized() override;

    // What the close button does; the application quits by default.
    std::function<void()> onClose;

private:
    StandaloneSession& session_;
    std::unique_ptr<StandaloneLook> look_;
    std::unique_ptr<StandaloneContent> content_;
    juce::TextButton options_ { "Options" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneWindow)
};
