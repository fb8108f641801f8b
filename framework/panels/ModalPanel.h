#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How an in-window panel takes and gives back the modal state. A nested panel
// takes it over from a modal parent while shown and hands it back when closed, so
// exactly one panel at a time receives the mouse and the keys. No modal loop runs:
// the host's message loop keeps going.
namespace modalPanel
{
    void show (juce::Component& panel, bool nested);
    void hide (juce::Component& panel, bool nested);
}
