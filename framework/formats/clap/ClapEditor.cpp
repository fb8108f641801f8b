/*
 * Wraps the processor's editor in a component of the same size that sits in the host's window.
 * Sizes travel both ways: one from the host is matched to a zoom step and set on the editor, while
 * a resize that starts in the editor arrives through the component listener and goes to the host
 * as a request. The sizingForHost flag tells the two apart, so that a host's own resize is not
 * sent back to it.
 */
#include "formats/clap/ClapEditor.h"

#include "editor/EqualizerEditor.h"
#include "persistence/EditorSettings.h"

#include <cstdlib>
#include <cstring>

namespace
{
    // The editor's size at a zoom step: the table's 800 × 300 pixels, scaled.
    juce::Point<int> sizeAtZoom (int percent)
    {
        const float scale = (float) percent / 100.0f;
        return { juce::roundToInt (800.0f * scale), juce::roundToInt (300.0f * scale) };
    }

    // Only the width is compared. On a tie the step listed first stays, since a later one must be
    // strictly nearer.
    int nearestZoom (std::uint32_t width)
    {
        int best = persistence::editorZoomSteps.front();

        for (int step : persistence::editorZoomSteps)
            if (std::abs (sizeAtZoom (step).x - (int) width) < std::abs (sizeAtZoom (best).x - (int) width))
                best = step;

        return best;
    }
}

ClapEditor::ClapEditor (EqualizerProcessor& processor, const clap_host_t* h)
    : host (h)
{
    if (host != nullptr && host->get_extension != nullptr)
        hostGui = static_cast<const clap_host_gui_t*> (host->get_extension (host, CLAP_EXT_GUI));

    editor.reset (processor.createEditorIfNeeded());

    if (editor != nullptr)
    {
        addAndMakeVisible (*editor);
        editor->addComponentListener (this);
        setSize (editor->getWidth(), editor->getHeight());
    }

    setOpaque (true);
}

ClapEditor::~ClapEditor()
{
    // Stops listening while the editor still exists, so its teardown cannot call back into this
    // half-destroyed object.
    if (editor != nullptr)
        editor->removeComponentListener (this);

    editor.reset();
}

bool ClapEditor::setParent (const clap_window_t& window)
{
    if (window.api == nullptr || std::strcmp (window.api, CLAP_WINDOW_API_X11) != 0 || window.x11 == 0)
        return false;

    // The X11 window id travels as JUCE's native parent handle, and style flags of 0 ask for no
    // title bar or border.
    addToDesktop (0, (void*) (std::uintptr_t) window.x11);
    setVisible (true);
    return true;
}

bool ClapEditor::showInHost (bool shouldShow)
{
    setVisible (shouldShow);
    return true;
}

bool ClapEditor::adjustSize (std::uint32_t& w, std::uint32_t& h) const
{
    const auto size = sizeAtZoom (nearestZoom (w));
    w = (std::uint32_t) size.x;
    h = (std::uint32_t) size.y;
    return true;
}

// Accepts only the exact size of a zoom step: 801 × 300 is refused, because no step gives that
// width together with that height. A size that has been through adjustSize passes.
bool ClapEditor::setSizeFromHost (std::uint32_t w, std::uint32_t h)
{
    auto* equalizerEditor = dynamic_cast<EqualizerEditor*> (editor.get());

    if (equalizerEditor == nullptr)
        return w == width() && h == height();

    const int zoom = nearestZoom (w);

    if (sizeAtZoom (zoom) != juce::Point<int> ((int) w, (int) h))
        return false;

    // setZoom can resize the editor and so call componentMovedOrResized before it returns; the
    // flag holds back request_resize until this scope ends.
    const juce::ScopedValueSetter<bool> fromHost (sizingForHost, true);
    equalizerEditor->setZoom (zoom);
    followEditor();
    return true;
}

// The editor sets its own size (its zoom); the host's window follows.
void ClapEditor::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (! wasResized)
        return;

    // Must come before the request, since width() and height() read this component's size and not
    // the editor's.
    followEditor();

    if (! sizingForHost && hostGui != nullptr && hostGui->request_resize != nullptr)
        hostGui->request_resize (host, width(), height());
}

void ClapEditor::followEditor()
{
    if (editor != nullptr)
        setSize (editor->getWidth(), editor->getHeight());
}
