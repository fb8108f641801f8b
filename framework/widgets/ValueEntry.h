#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// An in-window field for typing a control's value. It opens over the control with
// the current text selected; Return hands the text to onEnter, which answers with
// why it could not read it (the field then stays open and says so) or with nothing
// (the field closes); Escape closes it without a change.
class ValueEntry : public juce::Component,
                   private juce::TextEditor::Listener
{
public:
    ValueEntry (juce::Colour background, juce::Colour text, juce::Colour accent);

    // Opens over control, which must share the entry's parent.
    void open (const juce::Component& control, const juce::String& title, const juce::String& current);
    void close();

    std::function<std::optional<juce::String> (const juce::String&)> onEnter;

    juce::TextEditor& field() noexcept                   { return field_; }
    const juce::String& problem() const noexcept         { return problem_; }

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int width = 230, height = 70;

private:
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override   { close(); }

    const juce::Colour background_, text_, accent_;
    juce::TextEditor field_;
    juce::String title_, problem_;
};
