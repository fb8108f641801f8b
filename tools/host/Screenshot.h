#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// Pictures of a hosted plug-in's editor, taken on the current X display.
namespace host
{
    // A bare X server (no window manager) lacks two atoms that JUCE looks up without
    // creating them; they are made here, before any JUCE window or plug-in exists.
    // False, with error set, when there is no display.
    bool prepareDisplay (juce::String& error);

    // Opens the plug-in's editor in a window, lets it draw, and reads back what the
    // window shows; with a hover point, the display's pointer first rests there for
    // a second, as a user's would. Invalid, with error set, when the plug-in has no
    // editor or the point lies outside it.
    juce::Image captureEditor (juce::AudioPluginInstance&, std::optional<juce::Point<int>> hover, juce::String& error);

    // Opens the editors of all the plug-ins at once (or, for comparison, none) and
    // leaves everything alone for a while; the share of one core the whole process
    // used meanwhile, in percent (after a second to settle), or a negative value
    // with error set.
    double idleEditorsLoad (const juce::Array<juce::AudioPluginInstance*>&, double seconds, bool withEditors,
                            juce::String& error);
}
