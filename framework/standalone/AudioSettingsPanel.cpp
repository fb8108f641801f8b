/*
 * Shows the audio device settings as an overlay card and applies each choice to the device manager
 * at once. The manager holds the real state: refresh rebuilds every list from it, after each
 * choice and whenever the manager announces a change. A choice travels from a box through its
 * handler to the manager, and any error is kept in lastProblem_ for the status line. Item ids
 * carry the meaning of the entries, so the code that fills a list and the code that reads it must
 * agree on them.
 */
#include "standalone/AudioSettingsPanel.h"

#include "panels/ModalPanel.h"
#include "standalone/StandaloneLook.h"

namespace
{
    constexpr int noInputId = 1;        // the input list's first entry; devices follow
    constexpr int firstDeviceId = 2;

    // 512 samples at 48000 Hz give 512 * 1000 / 48000, shown as "10.7 ms". The duration is left
    // out when the rate is not known, which also avoids a division by zero.
    juce::String bufferText (int samples, double rate)
    {
        auto text = juce::String (samples) + " samples";

        if (rate > 0.0)
            text << " (" << juce::String (samples * 1000.0 / rate, 1) << " ms)";

        return text;
    }
}

namespace audioStatus
{
    juce::String noDeviceMessage()
    {
        return "No audio device could be opened. Start JACK or connect a sound card, then choose it in Audio Settings.";
    }

    juce::String describe (const juce::AudioDeviceManager& devices)
    {
        auto* device = devices.getCurrentAudioDevice();

        if (device == nullptr)
            return noDeviceMessage();

        const auto rate = device->getCurrentSampleRate();
        return "Playing through " + device->getName() + " at " + juce::String (juce::roundToInt (rate)) + " Hz, "
             + bufferText (device->getCurrentBufferSizeSamples(), rate) + ".";
    }
}

AudioSettingsPanel::AudioSettingsPanel (juce::AudioDeviceManager& devices, juce::Value& inputMuted, bool offerInputMute,
                                        StandaloneLook& look)
    : WindowPanel ("audioSettingsPanel", look), devices_ (devices), offerInputMute_ (offerInputMute)
{
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (true, true);

    title_.setFont (look_.font (17.0f, true));
    title_.setColour (juce::Label::textColourId, look_.palette().text);
    addAndMakeVisible (title_);

    for (auto* label : { &systemLabel_, &outputLabel_, &inputLabel_, &rateLabel_, &bufferLabel_ })
    {
        label->setFont (look_.font (14.0f));
        label->setJustificationType (juce::Justification::centredRight);
        label->setColour (juce::Label::textColourId, look_.palette().text.withAlpha (0.85f));
        addAndMakeVisible (*label);
    }

    // These handlers open devices. refresh changes the boxes with dontSendNotification, so that
    // rebuilding a list does not run them.
    system_.onChange = [this] { chooseSystem(); };
    output_.onChange = [this] { chooseDevice (false); };
    input_.onChange = [this] { chooseDevice (true); };
    rate_.onChange = [this] { chooseRate(); };
    buffer_.onChange = [this] { chooseBuffer(); };

    // An attached label places itself to the left of its box and follows it, which is why resized
    // lays out only the boxes.
    systemLabel_.attachToComponent (&system_, true);
    outputLabel_.attachToComponent (&output_, true);
    inputLabel_.attachToComponent (&input_, true);
    rateLabel_.attachToComponent (&rate_, true);
    bufferLabel_.attachToComponent (&buffer_, true);

    for (auto* box : { &system_, &output_, &input_, &rate_, &buffer_ })
        addAndMakeVisible (*box);

    mute_.setClickingTogglesState (true);
    // The button shares the caller's value: a click changes it, and a change made elsewhere shows
    // on the button.
    mute_.getToggleStateValue().referTo (inputMuted);
    addChildComponent (mute_);
    mute_.setVisible (offerInputMute_);

    status_.setFont (look_.font (13.0f));
    status_.setJustificationType (juce::Justification::centredLeft);
    status_.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (status_);

    close_.onClick = [this] { hidePanel(); };
    addAndMakeVisible (close_);

    // Registered once the controls are set up, because a change message leads to refresh, which
    // uses them.
    devices_.addChangeListener (this);
    refresh();
}

AudioSettingsPanel::~AudioSettingsPanel()
{
    // Otherwise the manager would keep a pointer to a destroyed panel.
    devices_.removeChangeListener (this);
}

void AudioSettingsPanel::showPanel()
{
    // An error from an earlier visit may no longer apply, so the status starts from the present
    // state.
    lastProblem_.clear();

    // Device names come from the latest scan, so devices connected since then appear only after a
    // new one.
    if (auto* type = devices_.getCurrentDeviceTypeObject())
        type->scanForDevices();

    refresh();

    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());

    toFront (false);
    modalPanel::show (*this, false);
}

void AudioSettingsPanel::hidePanel()
{
    modalPanel::hide (*this, false);
}

void AudioSettingsPanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The manager sends its change message later, after apply has returned. An error survives this
    // second refresh because it is kept in a member.
    refresh();
}

void AudioSettingsPanel::refresh()
{
    const auto setup = devices_.getAudioDeviceSetup();
    auto* type = devices_.getCurrentDeviceTypeObject();
    auto* device = devices_.getCurrentAudioDevice();

    system_.clear (juce::dontSendNotification);
    const auto& types = devices_.getAvailableDeviceTypes();

    for (int i = 0; i < types.size(); ++i)
    {
        // A combo box uses id 0 for "nothing selected", so ids start at 1 and chooseSystem
        // subtracts 1 again.
        system_.addItem (types[i]->getTypeName(), i + 1);

        if (types[i] == type)
            system_.setSelectedId (i + 1, juce::dontSendNotification);
    }

    const auto fill = [&] (juce::ComboBox& box, bool isInput, const juce::String& current)
    {
        box.clear (juce::dontSendNotification);
        const auto names = type != nullptr ? type->getDeviceNames (isInput) : juce::StringArray();

        if (isInput && ! names.isEmpty())
            box.addItem ("No input", noInputId);

        for (int i = 0; i < names.size(); ++i)
            box.addItem (names[i], firstDeviceId + i);

        // An output name that is not in the list leaves the box unselected, showing "Not open".
        // For the input, an open device without a listed input name means "No input" was chosen or
        // applies.
        if (const auto index = names.indexOf (current); index >= 0)
            box.setSelectedId (firstDeviceId + index, juce::dontSendNotification);
        else if (isInput && ! names.isEmpty() && device != nullptr)
            box.setSelectedId (noInputId, juce::dontSendNotification);

        box.setEnabled (! names.isEmpty());
        box.setTextWhenNothingSelected (names.isEmpty() ? "No device found" : "Not open");
    };

    fill (output_, false, setup.outputDeviceName);
    fill (input_, true, setup.inputDeviceName);
    // Systems that use one device for both directions have no input of their own to choose. The
    // row is only hidden; its space in the layout stays.
    inputLabel_.setVisible (type == nullptr || type->hasSeparateInputsAndOutputs());
    input_.setVisible (inputLabel_.isVisible());

    rate_.clear (juce::dontSendNotification);
    buffer_.clear (juce::dontSendNotification);

    if (device != nullptr)
    {
        const auto currentRate = device->getCurrentSampleRate();

        for (auto r : device->getAvailableSampleRates())
        {
            // The rounded rate is both the text and the item id, so chooseRate can read the rate
            // straight from the id.
            const auto id = juce::roundToInt (r);
            rate_.addItem (juce::String (id) + " Hz", id);
        }

        rate_.setSelectedId (juce::roundToInt (currentRate), juce::dontSendNotification);

        // The size is the item id. The milliseconds depend on the current rate, so these texts are
        // rebuilt along with it.
        for (auto size : device->getAvailableBufferSizes())
            buffer_.addItem (bufferText (size, currentRate), size);

        buffer_.setSelectedId (device->getCurrentBufferSizeSamples(), juce::dontSendNotification);
    }

    // Without a device the lists would be empty; they say why instead.
    rate_.setTextWhenNothingSelected ("No device open");
    buffer_.setTextWhenNothingSelected ("No device open");
    // A list with a single entry offers no choice and is disabled.
    rate_.setEnabled (rate_.getNumItems() > 1);
    buffer_.setEnabled (buffer_.getNumItems() > 1);

    showStatus (lastProblem_);
}

void AudioSettingsPanel::showStatus (const juce::String& problem)
{
    // A stored problem takes precedence over everything else, even while a device is open. With
    // neither a problem nor a device the user gets instructions, and otherwise a description of
    // the device.
    const bool bad = problem.isNotEmpty() || devices_.getCurrentAudioDevice() == nullptr;
    const auto text = devices_.getCurrentAudioDevice() == nullptr && problem.isEmpty()
                        ? "No audio device could be opened. Start JACK or connect a sound card, then choose it above."
                        : (problem.isNotEmpty() ? problem : audioStatus::describe (devices_));
    status_.setText (text, juce::dontSendNotification);
    status_.setColour (juce::Label::textColourId, bad ? look_.palette().accent : look_.palette().text.withAlpha (0.75f));
}

void AudioSettingsPanel::chooseSystem()
{
    const auto& types = devices_.getAvailableDeviceTypes();
    // With nothing selected the id is 0 and the index -1, which the range check below turns away.
    const auto index = system_.getSelectedId() - 1;

    if (! juce::isPositiveAndBelow (index, types.size()))
        return;

    // The scan comes before the switch, because a device type must have been scanned before its
    // names are asked for.
    types[index]->scanForDevices();
    lastProblem_.clear();
    devices_.setCurrentAudioDeviceType (types[index]->getTypeName(), true);

    // A failure is reported only if the system lists outputs. With none, the general message from
    // showStatus applies.
    if (devices_.getCurrentAudioDevice() == nullptr && ! types[index]->getDeviceNames (false).isEmpty())
        lastProblem_ = "The devices of " + types[index]->getTypeName() + " could not be opened.";

    refresh();
}

void AudioSettingsPanel::chooseDevice (bool input)
{
    auto setup = devices_.getAudioDeviceSetup();
    auto& box = input ? input_ : output_;
    // An empty name asks the manager for no device in that direction. Only the input list has this
    // entry; output ids start at firstDeviceId.
    const auto name = box.getSelectedId() == noInputId ? juce::String() : box.getText();

    if (input)
    {
        setup.inputDeviceName = name;
        // The channel selection belonged to the previous device and may not fit the new one, so
        // the defaults are used.
        setup.useDefaultInputChannels = true;
    }
    else
    {
        setup.outputDeviceName = name;
        setup.useDefaultOutputChannels = true;
    }

    apply (setup);
}

void AudioSettingsPanel::chooseRate()
{
    // Starting from the current setup leaves the devices and the buffer size as they are.
    auto setup = devices_.getAudioDeviceSetup();
    setup.sampleRate = rate_.getSelectedId();
    apply (setup);
}

void AudioSettingsPanel::chooseBuffer()
{
    auto setup = devices_.getAudioDeviceSetup();
    setup.bufferSize = buffer_.getSelectedId();
    apply (setup);
}

void AudioSettingsPanel::apply (const juce::AudioDeviceManager::AudioDeviceSetup& setup)
{
    // The error text is empty on success. After a failure, refresh sets the boxes back to what the
    // manager reports rather than leaving the refused choice on show.
    const auto error = devices_.setAudioDeviceSetup (setup, true);
    lastProblem_ = error.isNotEmpty() ? "The device could not be opened: " + error : juce::String();
    refresh();
}

juce::Rectangle<int> AudioSettingsPanel::cardBounds() const
{
    // The heights follow from resized: 236 is 20 for margins, 34 for the title, 5 * 30 for the
    // rows and 32 for the bottom strip. The mute row takes 30 more, which leaves 28 of the 262 for
    // the strip, enough for the 26 pixel button. In a small parent the card shrinks.
    return getLocalBounds().withSizeKeepingCentre (juce::jmin (560, getWidth() - 16), juce::jmin (offerInputMute_ ? 262 : 236, getHeight() - 8));
}

void AudioSettingsPanel::resized()
{
    auto card = cardBounds().reduced (18, 10);
    title_.setBounds (card.removeFromTop (28).withTrimmedLeft (-4));
    card.removeFromTop (6);

    constexpr int labelWidth = 120, rowHeight = 24, gap = 6;

    for (auto* box : { &system_, &output_, &input_, &rate_, &buffer_ })
    {
        // The trimmed space on the left is where the attached label goes.
        box->setBounds (card.removeFromTop (rowHeight).withTrimmedLeft (labelWidth + 8));
        card.removeFromTop (gap);
    }

    if (offerInputMute_)
    {
        mute_.setBounds (card.removeFromTop (rowHeight).withTrimmedLeft (labelWidth + 6));
        card.removeFromTop (gap);
    }

    auto bottom = card.removeFromBottom (32);
    close_.setBounds (bottom.removeFromRight (90).withSizeKeepingCentre (90, 26));
    bottom.removeFromRight (12);
    // The status takes the width left beside the button, so the button must be cut off first.
    status_.setBounds (bottom.withTrimmedLeft (-4));
}

bool AudioSettingsPanel::keyPressed (const juce::KeyPress& key)
{
    // Choices are already applied, so both keys just close the panel. Returning true keeps the key
    // from being passed on.
    if (key == juce::KeyPress::escapeKey || key == juce::KeyPress::returnKey)
    {
        hidePanel();
        return true;
    }

    return false;
}
