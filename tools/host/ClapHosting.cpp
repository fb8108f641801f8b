/*
 * Loads a CLAP plug-in from a shared library and presents it to JUCE as a stereo plug-in instance
 * with parameters, state, latency and an embedded X11 editor. loadClapPlugin opens the library and
 * gives it to a ClapInstance, whose create starts the plug-in and builds its parameters. Parameter
 * changes wait in one event list until process or flush delivers them; what the plug-in sends back
 * from process updates the cached values. The plug-in's own calls come in through the clap_host
 * struct, whose host_data leads back to the instance. The instance must outlive its editor.
 */
#include "host/ClapHosting.h"

#include <clap/entry.h>
#include <clap/plugin-factory.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/timer-support.h>

#include <dlfcn.h>

namespace host
{
    namespace
    {
        // The events of one call: parameter values at frame 0 going in, and
        // whatever the plug-in says of its own parameters coming out.
        struct EventList
        {
            std::vector<clap_event_param_value> values;

            // Both structs carry this as their context, so an EventList has to stay where it was
            // built: a copy's lists would still lead to the original's values.
            clap_input_events in { this, size, get };
            clap_output_events out { this, push };

            static uint32_t size (const clap_input_events* list)
            {
                return (uint32_t) static_cast<EventList*> (list->ctx)->values.size();
            }

            static const clap_event_header* get (const clap_input_events* list, uint32_t index)
            {
                // The header is the first member of the event, so its address is also that of the
                // whole event, and the plug-in can cast back once it knows the type. The pointer
                // holds only while values does not grow.
                return &static_cast<EventList*> (list->ctx)->values[index].header;
            }

            static bool push (const clap_output_events* list, const clap_event_header* event)
            {
                // Type numbers mean something only within their event space, so both are checked
                // before the cast. Matching events are copied; other kinds are dropped, though the
                // answer is true for them as well.
                if (event->space_id == CLAP_CORE_EVENT_SPACE_ID && event->type == CLAP_EVENT_PARAM_VALUE)
                    static_cast<EventList*> (list->ctx)->values.push_back (*reinterpret_cast<const clap_event_param_value*> (event));

                return true;
            }
        };

        class ClapInstance;

        // One parameter, 0..1 across the range the plug-in gives it.
        class ClapParameter : public juce::HostedAudioProcessorParameter
        {
        public:
            ClapParameter (ClapInstance& o, const clap_param_info& i) : owner (o), info (i) {}

            // Maps 0..1 linearly to the plug-in's own range and rounds a stepped parameter to a
            // whole value. In a range of 0 to 7, 0.4 gives 2.8 and so 3.
            double plain (float normalised) const
            {
                const double v = info.min_value + (double) normalised * (info.max_value - info.min_value);
                return stepped() ? std::round (v) : v;
            }

            // The way back from plain, held within 0..1: 3 in a range of 0 to 7 gives about 0.43,
            // which plain turns into 3 again. A range without width answers 0 instead of dividing
            // by zero.
            float normalised (double plainValue) const
            {
                const double span = info.max_value - info.min_value;
                return span > 0.0 ? (float) juce::jlimit (0.0, 1.0, (plainValue - info.min_value) / span) : 0.0f;
            }

            bool stepped() const                        { return (info.flags & CLAP_PARAM_IS_STEPPED) != 0; }
            float getValue() const override             { return value; }
            void setValue (float v) override;
            float getDefaultValue() const override      { return normalised (info.default_value); }
            juce::String getName (int length) const override { return juce::String::fromUTF8 (info.name).substring (0, length); }
            juce::String getLabel() const override      { return {}; }
            juce::String getParameterID() const override { return juce::String ((juce::int64) info.id); }
            juce::String getText (float v, int length) const override;
            float getValueForText (const juce::String& text) const override;
            bool isDiscrete() const override            { return stepped(); }
            bool isBoolean() const override             { return stepped() && info.max_value - info.min_value == 1.0; }

            int getNumSteps() const override
            {
                // Both ends count: a stepped range of 0 to 7 has 8 steps.
                return stepped() ? (int) (info.max_value - info.min_value) + 1 : juce::AudioProcessor::getDefaultNumParameterSteps();
            }

            ClapInstance& owner;
            // A copy taken when the parameter was made. Its id, not its place in the list, names
            // the parameter in later calls to the plug-in.
            const clap_param_info info;
            // Last known value, 0..1, written by setValue, readValues and take; getValue answers
            // from here without asking the plug-in.
            float value = 0.0f;
        };

        // The plug-in's latency is read at each activation and whenever it says the
        // latency changed; a restart it asks for runs on the message thread, with the
        // audio callback held off, or at once after a state load that asked for it.
        class ClapInstance : public juce::AudioPluginInstance,
                             private juce::AsyncUpdater
        {
        public:
            // Takes over the open library and its initialised entry, which the destructor gives
            // back. The plug-in itself exists only after create.
            ClapInstance (void* library, const clap_plugin_entry* entry, const juce::File& file)
                : juce::AudioPluginInstance (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
                  library_ (library), entry_ (entry), file_ (file)
            {
                // The plug-in keeps a pointer to host_, and the callbacks cast host_data back to
                // this object, so the instance must not move.
                host_.host_data = this;
                host_.get_extension = [] (const clap_host* h, const char* id) -> const void*
                {
                    auto& self = *static_cast<ClapInstance*> (h->host_data);
                    // Compared as text, since the plug-in passes its own copy of the id. A null
                    // answer says that this host does not offer the extension.
                    const juce::String name (id);

                    if (name == CLAP_EXT_PARAMS)        return &self.hostParams_;
                    if (name == CLAP_EXT_TIMER_SUPPORT) return &self.hostTimers_;
                    if (name == CLAP_EXT_GUI)           return &self.hostGui_;
                    if (name == CLAP_EXT_LATENCY)       return &self.hostLatency_;
                    return nullptr;
                };
                host_.request_restart = [] (const clap_host* h)
                {
                    // Only notes the request, because a restart deactivates the plug-in and that
                    // must not happen inside one of its own calls. handleAsyncUpdate does the work
                    // later.
                    auto& self = *static_cast<ClapInstance*> (h->host_data);
                    self.restartRequested_ = true;
                    self.triggerAsyncUpdate();
                };
                host_.request_process = [] (const clap_host*) {};
                host_.request_callback = [] (const clap_host*) {};
            }

            ~ClapInstance() override
            {
                // Pending restarts and timers go first, as both would call into the plug-in; then
                // it is stopped and destroyed while its code is still loaded.
                cancelPendingUpdate();
                tickers_.clear();

                if (plugin_ != nullptr)
                {
                    releaseResources();
                    plugin_->destroy (plugin_);
                }

                // Matches the init that loadClapPlugin made before building the instance, so it is
                // also due after a failed create. The library closes last.
                entry_->deinit();
                dlclose (library_);
            }

            bool create (juce::String& error)
            {
                const auto* factory = static_cast<const clap_plugin_factory*> (entry_->get_factory (CLAP_PLUGIN_FACTORY_ID));
                // Takes the factory's first plug-in, index 0, whatever else the library offers.
                const clap_plugin_descriptor* descriptor = factory != nullptr && factory->get_plugin_count (factory) > 0
                                                         ? factory->get_plugin_descriptor (factory, 0) : nullptr;

                // Each test needs the one before it. When init fails, plugin_ is already set, so
                // the destructor still destroys the plug-in.
                if (descriptor == nullptr
                    || (plugin_ = factory->create_plugin (factory, &host_, descriptor->id)) == nullptr
                    || ! plugin_->init (plugin_))
                {
                    error = "the CLAP plug-in " + file_.getFullPathName() + " would not start";
                    return false;
                }

                descriptor_ = descriptor;
                // CLAP allows these questions only after init. A pointer stays null when the
                // plug-in lacks the extension.
                gui_ = static_cast<const clap_plugin_gui*> (plugin_->get_extension (plugin_, CLAP_EXT_GUI));
                timers_ = static_cast<const clap_plugin_timer_support*> (plugin_->get_extension (plugin_, CLAP_EXT_TIMER_SUPPORT));
                params_ = static_cast<const clap_plugin_params*> (plugin_->get_extension (plugin_, CLAP_EXT_PARAMS));
                state_ = static_cast<const clap_plugin_state*> (plugin_->get_extension (plugin_, CLAP_EXT_STATE));
                latency_ = static_cast<const clap_plugin_latency*> (plugin_->get_extension (plugin_, CLAP_EXT_LATENCY));

                for (uint32_t i = 0; params_ != nullptr && i < params_->count (plugin_); ++i)
                {
                    clap_param_info info {};

                    // A parameter whose info cannot be read is left out, so places in JUCE's list
                    // can differ from the plug-in's indices.
                    if (params_->get_info (plugin_, i, &info))
                        addHostedParameter (std::make_unique<ClapParameter> (*this, info));
                }

                // The cached values start at 0, so the plug-in's real ones are fetched before
                // anyone asks.
                readValues();
                return true;
            }

            // A value for the next call: process while active, else the plug-in's flush.
            void queue (const ClapParameter& parameter, double plainValue)
            {
                clap_event_param_value event {};
                event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
                event.param_id = parameter.info.id;
                event.cookie = parameter.info.cookie;
                // In CLAP, -1 for note, port, channel and key is a wildcard: the value is meant
                // for the whole parameter, not for a single note.
                event.note_id = -1;
                event.port_index = event.channel = event.key = -1;
                event.value = plainValue;
                pending_.values.push_back (event);

                // Without processing there is no next block to carry the value, so flush delivers
                // it now, with anything still waiting. While processing, values collect until
                // processBlock has passed them on.
                if (! processing_ && params_ != nullptr)
                {
                    EventList answers;
                    params_->flush (plugin_, &pending_.in, &answers.out);
                    pending_.values.clear();
                }
            }

            const clap_plugin* plugin() const             { return plugin_; }
            const clap_plugin_params* params() const      { return params_; }

            //==============================================================================
            const juce::String getName() const override   { return descriptor_->name; }

            void fillInPluginDescription (juce::PluginDescription& d) const override
            {
                d.name = d.descriptiveName = descriptor_->name;
                d.pluginFormatName = "CLAP";
                d.category = "Effect";
                d.manufacturerName = descriptor_->vendor != nullptr ? descriptor_->vendor : "";
                d.version = descriptor_->version != nullptr ? descriptor_->version : "";
                d.fileOrIdentifier = file_.getFullPathName();
                // JUCE wants a number where CLAP has a text id; the hash gives the same number for
                // the same id on every load.
                d.uniqueId = d.deprecatedUid = juce::String (descriptor_->id).hashCode();
                d.isInstrument = false;
                d.numInputChannels = d.numOutputChannels = 2;
            }

            void prepareToPlay (double sampleRate, int blockSize) override
            {
                // CLAP activates only an inactive plug-in, so a running one is stopped first. That
                // also lets handleAsyncUpdate restart it by calling this method again.
                releaseResources();
                input_.setSize (2, blockSize);
                rate_ = sampleRate;
                blockSize_ = blockSize;
                // This activation settles any earlier restart request. The flag is cleared before
                // activate, so a request made during activation still counts.
                restartRequested_ = false;

                // Promises blocks of 1 to blockSize frames, with a size of 0 raised to 1. If
                // activation fails, both flags stay false and processBlock leaves the audio as it
                // came.
                if (plugin_->activate (plugin_, sampleRate, 1, (uint32_t) juce::jmax (1, blockSize)))
                {
                    active_ = true;
                    processing_ = plugin_->start_processing (plugin_);
                    readLatency();
                }
            }

            void releaseResources() override
            {
                // The reverse order of prepareToPlay. The flags record how far activation got, so
                // a second call does nothing.
                if (processing_)
                    plugin_->stop_processing (plugin_);

                if (active_)
                    plugin_->deactivate (plugin_);

                processing_ = active_ = false;
            }

            void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
            {
                const int n = buffer.getNumSamples();

                // The audio passes unchanged when the plug-in is not processing, there are fewer
                // than two channels, or the block is longer than input_ was sized for. Queued
                // values then wait for a block that is processed.
                if (! processing_ || buffer.getNumChannels() < 2 || n > input_.getNumSamples())
                    return;

                // The plug-in reads this copy and writes into the caller's buffer, so its input
                // and output never share memory.
                for (int c = 0; c < 2; ++c)
                    input_.copyFrom (c, 0, buffer, c, 0, n);

                float* in[2] { input_.getWritePointer (0), input_.getWritePointer (1) };
                float* out[2] { buffer.getWritePointer (0), buffer.getWritePointer (1) };
                clap_audio_buffer inputs { in, nullptr, 2, 0, 0 }, outputs { out, nullptr, 2, 0, 0 };
                EventList answers;

                clap_process process {};
                process.steady_time = steadyTime_;
                process.frames_count = (uint32_t) n;
                process.audio_inputs = &inputs;
                process.audio_outputs = &outputs;
                process.audio_inputs_count = process.audio_outputs_count = 1;
                process.in_events = &pending_.in;
                process.out_events = &answers.out;
                plugin_->process (plugin_, &process);
                // Counts frames over the life of the instance and is not reset by a restart:
                // blocks of 512 start at 0, 512, 1024 and so on.
                steadyTime_ += n;
                // The plug-in has had these; left in the list, they would be sent again with every
                // block.
                pending_.values.clear();
                take (answers);
            }

            using juce::AudioPluginInstance::processBlock;

            void getStateInformation (juce::MemoryBlock& block) override
            {
                juce::MemoryOutputStream stream (block, false);
                clap_ostream out { &stream, [] (const clap_ostream* s, const void* data, uint64_t size) -> int64_t
                {
                    // CLAP expects the number of bytes written, or -1 for a failure.
                    return static_cast<juce::MemoryOutputStream*> (s->ctx)->write (data, (size_t) size) ? (int64_t) size : -1;
                } };

                if (state_ != nullptr)
                    state_->save (plugin_, &out);
            }

            void setStateInformation (const void* data, int size) override
            {
                juce::MemoryInputStream stream (data, (size_t) size, false);
                clap_istream in { &stream, [] (const clap_istream* s, void* buffer, uint64_t bytes) -> int64_t
                {
                    // Answers the bytes read, and 0 at the end of the data, which CLAP takes as
                    // the end of the stream. The cap of 2^30 bytes keeps the request within an
                    // int.
                    return static_cast<juce::MemoryInputStream*> (s->ctx)->read (buffer, (int) juce::jmin<uint64_t> (bytes, 1u << 30));
                } };

                // A loaded state can change any parameter, so the cache is read afresh; after a
                // failed load it stays as it was.
                if (state_ != nullptr && state_->load (plugin_, &in))
                    readValues();

                // On the message thread, a restart asked for during the load happens before this
                // returns, so the caller finds the new latency. On another thread it waits for the
                // message loop.
                if (juce::MessageManager::existsAndIsCurrentThread())
                    handleUpdateNowIfNeeded();
            }

            double getTailLengthSeconds() const override       { return 0.0; }
            bool acceptsMidi() const override                  { return false; }
            bool producesMidi() const override                 { return false; }
            bool hasEditor() const override
            {
                return gui_ != nullptr && gui_->is_api_supported (plugin_, CLAP_WINDOW_API_X11, false);
            }

            juce::AudioProcessorEditor* createEditor() override;

            const clap_plugin_gui* gui() const            { return gui_; }
            // Set by the open editor and cleared when it closes; while it is empty, the plug-in's
            // resize requests go nowhere.
            std::function<void (int, int)> onResizeRequest;
            int getNumPrograms() override                      { return 1; }
            int getCurrentProgram() override                   { return 0; }
            void setCurrentProgram (int) override              {}
            const juce::String getProgramName (int) override   { return {}; }
            void changeProgramName (int, const juce::String&) override {}

            bool isBusesLayoutSupported (const BusesLayout& layouts) const override
            {
                // processBlock hands over exactly two channels each way, so nothing but stereo is
                // accepted.
                return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
                    && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
            }

        private:
            void readLatency()
            {
                setLatencySamples (latency_ != nullptr ? (int) latency_->get (plugin_) : 0);
            }

            // Outside any of the plug-in's calls, on the main thread.
            void handleAsyncUpdate() override
            {
                // A prepareToPlay since the request has already cleared the flag, and then the
                // plug-in is not restarted a second time.
                if (! restartRequested_.exchange (false))
                    return;

                if (active_)
                {
                    // prepareToPlay deactivates before it activates; the lock keeps an audio
                    // callback that takes it from running a block in between.
                    const juce::ScopedLock audioHeldOff (getCallbackLock());
                    prepareToPlay (rate_, blockSize_);
                }
                else
                {
                    // Nothing is running that could be restarted, so only the latency is read
                    // again.
                    readLatency();
                }
            }

            // What the plug-in holds now, as the parameters show it.
            void readValues()
            {
                for (auto* p : getParameters())
                {
                    // The cast holds because create adds no other kind of parameter. Without the
                    // params extension the list is empty, and params_ is not touched.
                    auto& parameter = *static_cast<ClapParameter*> (p);
                    double v = 0.0;

                    if (params_->get_value (plugin_, parameter.info.id, &v))
                        parameter.value = parameter.normalised (v);
                }
            }

            // Writes straight into the cache, because setValue would queue the plug-in's own
            // values back to it. When a parameter comes up twice, the last event wins.
            void take (const EventList& answers)
            {
                for (const auto& event : answers.values)
                    for (auto* p : getParameters())
                        if (auto& parameter = *static_cast<ClapParameter*> (p); parameter.info.id == event.param_id)
                            parameter.value = parameter.normalised (event.value);
            }

            void* library_;
            const clap_plugin_entry* entry_;
            const juce::File file_;
            // The four null callbacks are filled in by the constructor, before create passes this
            // struct to the plug-in.
            clap_host host_ { CLAP_VERSION_INIT, nullptr, "orvo-host", "Tirsal", "https://www.tirsal.com", "1.1.5",
                              nullptr, nullptr, nullptr, nullptr };
            clap_host_latency hostLatency_ { [] (const clap_host* h)
            {
                auto& self = *static_cast<ClapInstance*> (h->host_data);

                // Still null while create_plugin runs, since the pointer is assigned only when
                // that call returns.
                if (self.plugin_ != nullptr)
                    self.readLatency();
            } };
            clap_host_params hostParams_ { [] (const clap_host*, clap_param_rescan_flags) {},
                                           [] (const clap_host*, clap_id, clap_param_clear_flags) {},
                                           [] (const clap_host*) {} };

            // The plug-in's timers tick from this host's message loop, on its main thread.
            struct Ticker : juce::Timer
            {
                ClapInstance* owner = nullptr;
                clap_id id = CLAP_INVALID_ID;
                void timerCallback() override
                {
                    // The plug-in can register a timer from its init, before create has fetched
                    // this extension, and it may not have the extension at all.
                    if (owner->timers_ != nullptr)
                        owner->timers_->on_timer (owner->plugin_, id);
                }
            };

            std::vector<std::unique_ptr<Ticker>> tickers_;
            clap_host_timer_support hostTimers_ {
                [] (const clap_host* h, uint32_t period, clap_id* id)
                {
                    auto& self = *static_cast<ClapInstance*> (h->host_data);
                    auto ticker = std::make_unique<Ticker>();
                    ticker->owner = &self;
                    // Ids are 1, 2, 3 and so on, and stay unique because tickers are not removed
                    // from the list before the instance goes.
                    ticker->id = *id = (clap_id) self.tickers_.size() + 1;
                    // A period of 0 is raised to 1 ms.
                    ticker->startTimer ((int) juce::jmax (1u, period));
                    self.tickers_.push_back (std::move (ticker));
                    return true;
                },
                [] (const clap_host* h, clap_id id)
                {
                    // The ticker is stopped but kept. Erasing id 1 of two would leave a list of
                    // one, and the next timer would get id 2 again; it would also delete a ticker
                    // that is unregistered from its own callback.
                    for (auto& ticker : static_cast<ClapInstance*> (h->host_data)->tickers_)
                        if (ticker->id == id)
                            ticker->stopTimer();

                    return true;
                } };
            clap_host_gui hostGui_ {
                [] (const clap_host*) {},
                [] (const clap_host* h, uint32_t width, uint32_t height)
                {
                    auto& self = *static_cast<ClapInstance*> (h->host_data);

                    if (self.onResizeRequest)
                        self.onResizeRequest ((int) width, (int) height);

                    return true;
                },
                [] (const clap_host*) { return true; },
                [] (const clap_host*) { return true; },
                [] (const clap_host*, bool) {} };
            const clap_plugin_gui* gui_ = nullptr;
            const clap_plugin_timer_support* timers_ = nullptr;
            const clap_plugin* plugin_ = nullptr;
            const clap_plugin_descriptor* descriptor_ = nullptr;
            const clap_plugin_params* params_ = nullptr;
            const clap_plugin_state* state_ = nullptr;
            const clap_plugin_latency* latency_ = nullptr;
            EventList pending_;
            juce::AudioBuffer<float> input_;
            bool active_ = false, processing_ = false;
            std::atomic<bool> restartRequested_ { false };
            // Rate and block size of the last prepareToPlay, kept so that a restart can repeat it.
            double rate_ = 44100.0;
            int blockSize_ = 512;
            int64_t steadyTime_ = 0;
        };

        // The plug-in's editor inside a component of this host: made when the
        // component is, placed in the host's window once that window is on the
        // screen, as big as the plug-in asks.
        class ClapEditorHost : public juce::AudioProcessorEditor
        {
        public:
            explicit ClapEditorHost (ClapInstance& p) : juce::AudioProcessorEditor (p), plugin (p)
            {
                const auto* gui = plugin.gui();
                // The size that remains when the plug-in's editor cannot be made.
                uint32_t w = 800, h = 300;
                made = gui->create (plugin.plugin(), CLAP_WINDOW_API_X11, false);

                if (made)
                    gui->get_size (plugin.plugin(), &w, &h);

                setSize ((int) w, (int) h);
                plugin.onResizeRequest = [this] (int width, int height) { setSize (width, height); };
            }

            ~ClapEditorHost() override
            {
                // Comes first, so that a resize request made while the plug-in takes its editor
                // down does not reach a component that is being destroyed.
                plugin.onResizeRequest = nullptr;

                if (made)
                {
                    plugin.gui()->hide (plugin.plugin());
                    plugin.gui()->destroy (plugin.plugin());
                }
            }

            void parentHierarchyChanged() override
            {
                auto* peer = getPeer();

                // This runs at every change of parents, but a native window to embed in exists
                // only once there is a peer, and a placed editor is not placed again.
                if (! made || placed || peer == nullptr)
                    return;

                clap_window window {};
                window.api = CLAP_WINDOW_API_X11;
                window.x11 = (clap_xwnd) (juce::pointer_sized_uint) peer->getNativeHandle();
                // show follows only a successful set_parent. If either fails, placed stays false
                // and the next change of parents tries again.
                placed = plugin.gui()->set_parent (plugin.plugin(), &window) && plugin.gui()->show (plugin.plugin());
            }

            void paint (juce::Graphics& g) override   { g.fillAll (juce::Colours::black); }

        private:
            ClapInstance& plugin;
            bool made = false, placed = false;
        };

        juce::AudioProcessorEditor* ClapInstance::createEditor()
        {
            return hasEditor() ? new ClapEditorHost (*this) : nullptr;
        }

        void ClapParameter::setValue (float v)
        {
            // The cache keeps the value as given, within 0..1, while the plug-in gets it in its
            // own range: for steps 0 to 7, 0.4 reads back as 0.4 though the plug-in receives 3.
            value = juce::jlimit (0.0f, 1.0f, v);
            owner.queue (*this, plain (value));
        }

        juce::String ClapParameter::getText (float v, int length) const
        {
            char text[256] {};

            if (owner.params()->value_to_text (owner.plugin(), info.id, plain (v), text, sizeof (text)))
                return juce::String::fromUTF8 (text).substring (0, length);

            // When the plug-in gives no text, the number itself is shown with two decimals.
            return juce::String (plain (v), 2);
        }

        float ClapParameter::getValueForText (const juce::String& text) const
        {
            double v = 0.0;
            // Text the plug-in cannot read answers the current value, so a typing error changes
            // nothing.
            return owner.params()->text_to_value (owner.plugin(), info.id, text.toRawUTF8(), &v) ? normalised (v) : value;
        }
    }

    std::unique_ptr<juce::AudioPluginInstance> loadClapPlugin (const juce::File& file, double sampleRate, int blockSize,
                                                               juce::String& error)
    {
        // RTLD_NOW resolves the library's functions here, so a missing one fails the load and not
        // a later call; RTLD_LOCAL keeps its symbols from libraries loaded afterwards.
        void* library = file.existsAsFile() ? dlopen (file.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL) : nullptr;
        const auto* entry = library != nullptr ? static_cast<const clap_plugin_entry*> (dlsym (library, "clap_entry")) : nullptr;

        if (entry == nullptr || ! clap_version_is_compatible (entry->clap_version)
            || ! entry->init (file.getFullPathName().toRawUTF8()))
        {
            // The loader's own message is added only when dlopen was tried and failed; for a
            // missing file there is none to ask for.
            error = "no CLAP plug-in found at " + file.getFullPathName()
                  + (library == nullptr && file.existsAsFile() ? juce::String (": ") + juce::String (dlerror()) : juce::String());

            // The entry's init has not succeeded on this path, so the library is closed without a
            // deinit.
            if (library != nullptr)
                dlclose (library);

            return nullptr;
        }

        // From here on the instance owns the library and the entry, so a failed create needs no
        // clean-up below: its destructor does it.
        auto instance = std::make_unique<ClapInstance> (library, entry, file);

        if (! instance->create (error))
            return nullptr;

        // Records the channels, rate and block size only; the plug-in becomes active in
        // prepareToPlay.
        instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        return instance;
    }
}
