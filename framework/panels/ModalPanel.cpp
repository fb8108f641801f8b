/*
 * Passes JUCE's modal state between a panel and its parent: show takes it from the parent, hide
 * gives it back.
 */
#include "panels/ModalPanel.h"

namespace modalPanel
{
    void show (juce::Component& panel, bool nested)
    {
        if (auto* parent = panel.getParentComponent(); nested && parent != nullptr && parent->isCurrentlyModal (false))
            parent->exitModalState (0);

        // A second show must not enter the modal state again; it only makes the panel visible.
        if (! panel.isCurrentlyModal (false))
        {
            panel.enterModalState (true, nullptr, false);
            panel.setVisible (true);
            panel.grabKeyboardFocus();
        }

        panel.setVisible (true);
    }

    void hide (juce::Component& panel, bool nested)
    {
        panel.exitModalState (0);

        // The parent becomes modal here even if it was not so before show.
        if (auto* parent = panel.getParentComponent(); nested && parent != nullptr)
        {
            parent->enterModalState (true, nullptr, false);
            parent->setVisible (true);
            parent->grabKeyboardFocus();
        }

        panel.setVisible (false);
    }
}
