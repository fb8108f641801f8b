#pragma once

#include "editor/EditHistory.h"
#include "editor/ExternalOpener.h"
#include "processor/EqualizerProcessor.h"
#include "artwork/ArtworkImage.h"
#include "artwork/ArtworkPack.h"
#include "artwork/DialogImages.h"
#include "layout/EditorLayout.h"
#include "widgets/TirsalLookAndFeel.h"
#include "widgets/ValueEntry.h"
#include "widgets/ValueReadout.h"

#include <map>
#include <memory>
#include <vector>

class TirsalAlertComponent;
class TirsalOrvoOverwriteComponent;
class TirsalOrvoPresetBrowser;
class TirsalOrvoPresetMenu;
class TirsalSplashScreen;

// The editor window both products share, built from a product's layout table and
// artwork: a fixed picture with film-strip controls, the title bar with the preset
// menu, A/B and power, the file menu and its panels, and the about box.
//
// The window's contents keep the table's 800 × 300 pixels and are scaled as one by
// the zoom (and by a host's or the desktop's scale): pictures, hit and step areas,
// drag distances, panels and menus grow together, and the pictures are drawn from
// the artwork's 2× copies wherever a pixel of the table covers more than one of
// the screen's.
//
// The editor talks to the processor only through the parameter objects (each edit
// wrapped in a change gesture, so hosts record automation in touch and latch
// modes) and the processor's change flags, which a 200 ms timer reads and clears in
// one step; High Accuracy, a setting of the instance and no parameter, through the
// processor's own setter, read again on every tick. Nothing runs a modal loop: menus
// and panels answer through callbacks.
class EqualizerEditor : public juce::AudioProcessorEditor,
                        public juce::Button::Listener,
                        public juce::Slider::Listener,
                        public juce::Label::Listener,
                        private juce::ComponentListener,
                        private juce::FocusChangeListener,
                        private juce::Timer
{
public:
    // accent: the product's own colour, for menus and selections.
    EqualizerEditor (EqualizerProcessor&, const layout::EditorLayout&, const ArtworkPack& productArtwork,
                     juce::Colour accent, ExternalOpener& = ExternalOpener::system());
    ~EqualizerEditor() override;

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void labelTextChanged (juce::Label*) override;

    // Ctrl+Z undoes the last edit made in this window, Ctrl+Shift+Z and Ctrl+Y redo.
    bool keyPressed (const juce::KeyPress&) override;
    EditHistory& history() noexcept              { return history_; }

    // One tick of the 200 ms refresh: controls from the processor's values when its
    // flags say so, and the preset name on the first three ticks after a preset change.
    void refresh();

    // The file menu as it opens, with the zoom and High Accuracy ticked, and what its
    // items do (0 = dismissed).
    static juce::PopupMenu buildFileMenu (int zoomPercent = 100, bool highAccuracy = false);
    void handleFileMenuResult (int item);

    // The window's size in percent of 800 × 300, one of persistence::editorZoomSteps.
    // A zoom chosen in the file menu is also stored for the windows opened after it.
    int zoom() const noexcept                    { return zoom_; }
    void setZoom (int percent);

    // A child by its component name ("lowKnob_").
    juce::Component* child (const juce::String& name) const;
    TirsalOrvoPresetMenu& presetMenu() const     { return *presetMenu_; }
    bool isPanelShaded() const                   { return powerOffShade_.isVisible(); }
    const ValueReadout& readout() const          { return *readout_; }

    // A control's own menu, as a right-click opens it: its name, "Enter value…",
    // "Reset to default", and the host's items for its parameter where the host
    // offers them; what the editor's items do.
    enum ControlMenuItem { enterValueItem = 1, resetItem = 2 };
    juce::PopupMenu buildControlMenu (int parameter);
    void handleControlMenuResult (juce::Component& control, int item);
    const ValueEntry& valueEntry() const         { return *entry_; }
    ValueEntry& valueEntry()                     { return *entry_; }

    // The ring around the control that has the keyboard focus (hidden when none has).
    const juce::Component& focusRing() const     { return focusRing_; }

    // How long the pointer rests on a control before its readout shows.
    static constexpr int hoverMilliseconds = 500;
    bool isWindowShaded() const                  { return aboutShade_.isVisible(); }

    // The title bar's marker that High Accuracy is on.
    const juce::Component& highAccuracyMarker() const { return highAccuracyMarker_; }

private:
    void timerCallback() override;

    // Everything the window shows, at the table's 800 × 300 pixels.
    struct Canvas : juce::Component
    {
        ArtworkImage background;
        void paint (juce::Graphics&) override;
    };

    // A dark veil over part of the window, never in the way of a click: over the
    // panel below the title bar while the power switch is off, so the state is plain
    // to see; over the whole window behind the about box, which then stands alone.
    struct Shade : juce::Component
    {
        explicit Shade (float a) : alpha (a) { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black.withAlpha (alpha)); }
        const float alpha;
    };

    void componentVisibilityChanged (juce::Component&) override;

    // The readout of a control the pointer rests on: it shows after a moment's rest
    // and goes when the pointer leaves or a button goes down. A right-click opens
    // the control's menu.
    struct HoverWatch : juce::MouseListener, juce::Timer
    {
        explicit HoverWatch (EqualizerEditor& e) : editor (e) {}
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void timerCallback() override;

        EqualizerEditor& editor;
        juce::Component* resting = nullptr;
        bool shown = false;
    };

    // Keys on a control that has the focus: Up/Right and Down/Left move it by one
    // position or step, Page Up/Down by five, Home back to its default; each press
    // is one change gesture.
    struct KeyControl : juce::KeyListener
    {
        explicit KeyControl (EqualizerEditor& e) : editor (e) {}
        bool keyPressed (const juce::KeyPress&, juce::Component* origin) override;

        EqualizerEditor& editor;
    };

    // "HQ" beside the file button while High Accuracy is on: the setting is no host
    // parameter, so no host shows it, and it costs latency and processing.
    struct HighAccuracyMarker : juce::Component
    {
        HighAccuracyMarker() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override;
        juce::Font font;
        juce::Colour colour;
    };

    struct FocusRing : juce::Component
    {
        FocusRing() { setInterceptsMouseClicks (false, false); }
        void paint (juce::Graphics&) override;
        juce::Colour colour;
        bool round = false;   // a circle around a knob, else a frame around a switch
    };

    void globalFocusChanged (juce::Component* focused) override;

    // Tab goes through the controls as the panel reads: rows from top to bottom,
    // each from left to right.
    void setFocusOrder();

    // One position or step of a control, for the wheel and the keys.
    double stepOf (const juce::Component& control, int parameter) const;

    // Why a typed text is no value of a parameter, with an example of one.
    juce::String entryHint (int parameter) const;

    // The readout beside a control, for holdMilliseconds (0: until hidden).
    void showReadout (juce::Component& control, int parameter, int holdMilliseconds = 1000);

    void createChild (const layout::Child&);
    void setControlFromProcessor (juce::Component&, int parameter);
    void loadSelectedPreset();
    void switchChannel (int channel);
    void showCopyCaption (bool bToA);
    void savePreset();
    void showSaveBrowser();
    void openUserManual();

    // A file that could not be read or written, in the alert panel.
    void showProblem (const juce::String& message);
    juce::File activePresetFile() const;

    EqualizerProcessor& processor;
    const layout::EditorLayout& layout;
    ArtworkPack productArt, dialogArt;
    DialogImages dialogImages;
    ExternalOpener& opener;
    EditHistory history_ { processor };
    std::unique_ptr<TirsalLookAndFeel> lookAndFeel_;
    Canvas canvas_;
    Shade powerOffShade_ { 0.45f }, aboutShade_ { 0.7f };
    std::unique_ptr<ValueReadout> readout_;
    std::unique_ptr<ValueEntry> entry_;
    HoverWatch hover_ { *this };
    KeyControl keys_ { *this };
    FocusRing focusRing_;
    HighAccuracyMarker highAccuracyMarker_;
    int zoom_ = 100;
    bool menuRefreshPending_ = true;
    int menuRefreshCount_ = 0;

    std::vector<std::unique_ptr<juce::Component>> children_;   // in creation order
    std::map<juce::Component*, int> parameterOf_;
    std::map<juce::Slider*, bool> dragging_;   // knobs held by the mouse, and whether their gesture began
    std::map<juce::Slider*, double> synced_;   // what each slider showed when it last agreed with the processor

    juce::Button* fileButton_ = nullptr;
    juce::Button* presetDecButton_ = nullptr;
    juce::Button* presetIncButton_ = nullptr;
    juce::Button* abButton_ = nullptr;
    juce::Button* abCopyButton_ = nullptr;
    juce::Button* aboutShowButton_ = nullptr;
    TirsalOrvoPresetMenu* presetMenu_ = nullptr;
    TirsalSplashScreen* aboutContainer_ = nullptr;
    TirsalOrvoPresetBrowser* savePresetBrowser_ = nullptr;
    TirsalOrvoOverwriteComponent* overwritePresetComponent_ = nullptr;
    TirsalAlertComponent* alert_ = nullptr;
    juce::String pendingProblem_;     // found while the window was made: told on its first tick

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqualizerEditor)
};
