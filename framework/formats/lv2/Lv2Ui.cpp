// The LV2 editor: the product's editor embedded in the host's X11 window, on the
// host's UI thread. Every change the editor makes to a parameter (an edit, a preset
// load, an A/B switch or copy, a restored state) goes to the host's port through
// the UI's write function, inside a touch where the host offers one, so the host
// shows, automates and saves it.
#include "formats/lv2/Lv2Features.h"
#include "formats/lv2/Lv2Instance.h"
#include "formats/lv2/Lv2Ports.h"
#include "processor/PanelUnits.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <mutex>

namespace
{
    // A wrapper component that owns the product's editor and sits in the host's parent window.
    // Parameter callbacks only queue changes; idle() hands them to the host, so the write and
    // touch functions are called from nowhere else.
    class Lv2Editor : public juce::Component,
                      private juce::ComponentListener,
                      private juce::AudioProcessorParameter::Listener
    {
    public:
        Lv2Editor (EqualizerProcessor& p, LV2UI_Write_Function writeFunction, LV2UI_Controller controllerIn,
                   LV2UI_Widget parent, const LV2UI_Resize* resizeIn, const LV2UI_Touch* touchIn)
            : processor (p), write (writeFunction), controller (controllerIn), resize (resizeIn), touch (touchIn)
        {
            // The callbacks add an entry only while there is spare capacity, so these reserves are
            // the queue's limit and no push allocates. Both vectors need one, because
            // sendChangesToHost() swaps their buffers.
            pending.reserve (4096);
            taken.reserve (4096);

            // Listening starts before the editor exists, so that a change made while it is being
            // built is queued too.
            for (auto* parameter : processor.getParameters())
                parameter->addListener (this);

            editor.reset (processor.createEditorIfNeeded());

            if (editor != nullptr)
            {
                addAndMakeVisible (*editor);
                editor->addComponentListener (this);
                setSize (editor->getWidth(), editor->getHeight());
            }

            setOpaque (true);
            // This creates the native window inside the host's parent, so getWindowHandle() has
            // something to return once the constructor is done. The size was set before, and the
            // host is told of it afterwards.
            addToDesktop (0, parent);
            setVisible (true);
            tellHostTheSize();
        }

        ~Lv2Editor() override
        {
            // Both kinds of callback are detached before the editor goes, so its destruction can't
            // call back into this half-destroyed object.
            for (auto* parameter : processor.getParameters())
                parameter->removeListener (this);

            if (editor != nullptr)
                editor->removeComponentListener (this);

            editor.reset();
        }

        void idle()
        {
            // Messages go first, so that an edit they cause reaches the host in this same idle
            // call.
            messages->processPendingMessages();
            sendChangesToHost();
        }

        void paint (juce::Graphics& g) override          { g.fillAll (juce::Colours::black); }

    private:
        struct Change
        {
            int parameter;
            enum Kind { begin, value, end } kind;
            // The new value for a value change, in the processor's normalised form; begin and end
            // leave it at 0.
            float normalised;
        };

        // Listener calls come on the message thread, and on any thread a host
        // restores the state from; the host's write function may only be called
        // from its UI thread, so the changes wait for the next idle call.
        void parameterValueChanged (int parameter, float v) override
        {
            const std::lock_guard<std::mutex> hold (lock);

            // Only the newest entry may be overwritten, which keeps the order of gestures and of
            // different parameters. Begin, 0.2, 0.3, end on one parameter is sent as begin, 0.3,
            // end.
            if (! pending.empty() && pending.back().parameter == parameter && pending.back().kind == Change::value)
                pending.back().normalised = v;
            else if (pending.size() < pending.capacity())
                pending.push_back ({ parameter, Change::value, v });
        }

        void parameterGestureChanged (int parameter, bool starting) override
        {
            const std::lock_guard<std::mutex> hold (lock);

            if (pending.size() < pending.capacity())
                pending.push_back ({ parameter, starting ? Change::begin : Change::end, 0.0f });
        }

        void sendChangesToHost()
        {
            {
                const std::lock_guard<std::mutex> hold (lock);
                // Swapping keeps the lock short and leaves it free during the host calls below. If
                // a host answered a write by setting a parameter, the callback would lock this
                // mutex again on the same thread and deadlock. The vector swapped in is empty, as
                // each run ends by clearing it.
                taken.swap (pending);
            }

            for (const auto& change : taken)
            {
                // Only table parameters have a port of their own. An index equal to
                // numParameters() would otherwise land on the enabled port.
                if (! juce::isPositiveAndBelow (change.parameter, processor.product.numParameters()))
                    continue;

                const auto port = lv2_ports::parameterPort (change.parameter);

                if (change.kind == Change::value)
                {
                    const auto& row = processor.product.parameters[(size_t) change.parameter];
                    // The port is declared in panel units, so the normalised value is converted
                    // with the same function that wrote the port's default. Format 0 means a plain
                    // float, hence the size.
                    const auto number = (float) panel_units::fromValue (row, change.normalised);
                    write (controller, port, sizeof (float), 0, &number);
                }
                else if (touch != nullptr)
                {
                    touch->touch (touch->handle, port, change.kind == Change::begin);
                }
            }

            taken.clear();
        }

        // The editor sets its own size (its zoom); the host's window follows.
        void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
        {
            if (wasResized)
                tellHostTheSize();
        }

        // The wrapper takes the editor's size first, then passes that size on. Resizing the
        // wrapper does not come back here, as the listener is on the editor alone.
        void tellHostTheSize()
        {
            if (editor == nullptr)
                return;

            setSize (editor->getWidth(), editor->getHeight());

            if (resize != nullptr)
                resize->ui_resize (resize->handle, getWidth(), getHeight());
        }

        // Declared first and so destroyed last among the members: this thread remains the message
        // thread while the editor is torn down.
        juce::SharedResourcePointer<HostDrivenMessages> messages;
        EqualizerProcessor& processor;
        LV2UI_Write_Function write;
        LV2UI_Controller controller;
        const LV2UI_Resize* resize;
        const LV2UI_Touch* touch;
        std::unique_ptr<juce::AudioProcessorEditor> editor;

        // Guards pending, which other threads may fill; taken is used only by sendChangesToHost().
        std::mutex lock;
        std::vector<Change> pending, taken;
    };

    // The handle is the Lv2Editor pointer that the instantiate function below returned, converted
    // to void* directly. Handing out a base class pointer there would make this cast wrong.
    Lv2Editor* editorOf (LV2UI_Handle handle)       { return static_cast<Lv2Editor*> (handle); }
}

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (std::uint32_t index)
{
    // The descriptor keeps a pointer to this text, so the string is static as well and is built
    // before it.
    static const std::string uri = std::string (orvoLv2Uri) + lv2_ports::uiSuffix;

    static const LV2UI_Descriptor descriptor {
        uri.c_str(),
        [] (const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function write, LV2UI_Controller controller,
            LV2UI_Widget* widget, const LV2_Feature* const* features) -> LV2UI_Handle
        {
            auto* plugin = lv2Feature<Lv2Instance*> (features, LV2_INSTANCE_ACCESS_URI);
            auto parent = lv2Feature<LV2UI_Widget> (features, LV2_UI__parent);

            if (plugin == nullptr || parent == nullptr)
                return nullptr;

            // Stops the plug-in's own message thread and makes this one the message thread before
            // the editor is constructed. The editor's member of the same type would come too late,
            // since the juce::Component base is built before any member.
            const juce::SharedResourcePointer<HostDrivenMessages> messages;
            auto* ui = new Lv2Editor (plugin->processor(), write, controller, parent,
                                      lv2Feature<const LV2UI_Resize*> (features, LV2_UI__resize),
                                      lv2Feature<const LV2UI_Touch*> (features, LV2_UI__touch));
            *widget = (LV2UI_Widget) ui->getWindowHandle();
            return ui;
        },
        [] (LV2UI_Handle handle)
        {
            // Keeps the message thread here until the delete is complete; the base class
            // destructor runs after the editor's own share has been released. The plug-in's thread
            // restarts when the last share goes.
            const juce::SharedResourcePointer<HostDrivenMessages> messages;
            delete editorOf (handle);
        },
        // The editor reads the processor itself; the ports' echo tells it nothing new.
        [] (LV2UI_Handle, std::uint32_t, std::uint32_t, std::uint32_t, const void*) {},
        [] (const char* extension) -> const void*
        {
            // Returning 0 asks the host to go on calling idle. The resize function takes no notice
            // of the host's size, since the size comes from the editor.
            static const LV2UI_Idle_Interface idle { [] (LV2UI_Handle handle) { editorOf (handle)->idle(); return 0; } };
            static const LV2UI_Resize resize { nullptr, [] (LV2UI_Feature_Handle, int, int) { return 0; } };

            if (std::strcmp (extension, LV2_UI__idleInterface) == 0) return &idle;
            if (std::strcmp (extension, LV2_UI__resize) == 0)        return &resize;
            return nullptr;
        }
    };

    return index == 0 ? &descriptor : nullptr;
}
