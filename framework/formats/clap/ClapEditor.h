#pragma once

#include "processor/EqualizerProcessor.h"

#include <clap/ext/gui.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The product's editor embedded in the host's X11 window, on the host's main
// thread (JUCE's message thread while the host's timer pumps it). Its size is the
// editor's zoom: the host may choose any of the zoom steps, and a zoom chosen in
// the editor asks the host for the new size.
class ClapEditor : public juce::Component,
                   private juce::ComponentListener
{
public:
    ClapEditor (EqualizerProcessor&, const clap_host_t*);
    ~ClapEditor() override;

    bool hasEditor() const noexcept                  { return editor != nullptr; }
    bool setParent (const clap_window_t&);
    bool showInHost (bool shouldShow);

    std::uint32_t width() const noexcept             { return (std::uint32_t) getWidth(); }
    std::uint32_t height() const noexcept            { return (std::uint32_t) getHeight(); }

    // The zoom step nearest a size the host proposes, as its size.
    bool adjustSize (std::uint32_t& w, std::uint32_t& h) const;
    bool setSizeFromHost (std::uint32_t w, std::uint32_t h);

    void paint (juce::Graphics& g) override          { g.fillAll (juce::Colours::black); }

private:
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override;
    void followEditor();

    const clap_host_t* host;
    const clap_host_gui_t* hostGui = nullptr;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool sizingForHost = false;
};
