#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include "standalone/WindowPanel.h"

// The audio settings inside the application's window: the audio system (ALSA or
// JACK), the output and input devices, the sample rate and the buffer size, and
// whether the input stays muted. An equalizer takes no MIDI, so none is offered.
// Modal while shown; Escape or Close hides it. Every choice applies at once, and a
// device that cannot be opened is named with the reason.
class AudioSettingsPanel : public WindowPanel,
                           private juce::ChangeListener
{
public:
    // offerInputMute: the processor has inputs and outputs, so a live microphone
    // can reach the speakers.
    AudioSettingsPanel (juce::AudioDeviceManager&, juce::Value& inputMuted, bool offerInputMute, StandaloneLook&);
    ~AudioSettingsPanel() override;

    // Looks for devices again (a sound card plugged in since) and shows the panel
    // over its parent.
    void showPanel();
    void hidePanel();

    juce::ComboBox& systemBox() noexcept         { return system_; }
    juce::ComboBox& outputBox() noexcept         { return output_; }
    juce::ComboBox& inputBox() noexcept          { return input_; }
    juce::ComboBox& rateBox() noexcept           { return rate_; }
    juce::ComboBox& bufferBox() noexcept         { return buffer_; }
    juce::ToggleButton& muteButton() noexcept    { return mute_; }
    juce::TextButton& closeButton() noexcept     { return close_; }
    juce::String statusText() const              { return status_.getText(); }

    juce::Rectangle<int> cardBounds() const override;

    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    // Fills every list from what the device manager has now.
    void refresh();
    void chooseSystem();
    void chooseDevice (bool input);
    void chooseRate();
    void chooseBuffer();
    void apply (const juce::AudioDeviceManager::AudioDeviceSetup&);
    void showStatus (const juce::String& problem = {});

    juce::AudioDeviceManager& devices_;
    const bool offerInputMute_;
    juce::String lastProblem_;

    juce::Label title_ { "title", "Audio Settings" };
    juce::Label systemLabel_ { {}, "Audio system" }, outputLabel_ { {}, "Output" }, inputLabel_ { {}, "Input" },
                rateLabel_ { {}, "Sample rate" }, bufferLabel_ { {}, "Buffer size" };
    juce::ComboBox system_ { "system" }, output_ { "output" }, input_ { "input" }, rate_ { "sampleRate" },
                   buffer_ { "bufferSize" };
    juce::ToggleButton mute_ { "Mute the input (a live microphone can howl through the speakers)" };
    juce::Label status_ { "status" };
    juce::TextButton close_ { "Close" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSettingsPanel)
};

// The two lines the window and the panel show when no device could be opened.
namespace audioStatus
{
    juce::String noDeviceMessage();
    juce::String describe (const juce::AudioDeviceManager&);
}
