#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "standalone/StandaloneLook.h"

// A panel of the application's own over its window's content: a card in the
// product's look on the darkened content, modal while shown. It holds the content
// only, so the title bar (Options, close, minimise, dragging) stays in reach, and
// clicks beside the card go nowhere.
class WindowPanel : public juce::Component
{
public:
    WindowPanel (const juce::String& name, StandaloneLook& look) : juce::Component (name), look_ (look) {}

    // The card the controls sit on, in the panel's coordinates.
    virtual juce::Rectangle<int> cardBounds() const = 0;

    void paint (juce::Graphics& g) override
    {
        look_.paintPanelCard (g, getLocalBounds(), cardBounds().toFloat());
    }

    void mouseDown (const juce::MouseEvent&) override {}

    bool canModalEventBeSentToComponent (const juce::Component* target) override
    {
        auto* content = getParentComponent();
        return target != nullptr && content != nullptr && target != content && ! content->isParentOf (target);
    }

protected:
    StandaloneLook& look_;
};
