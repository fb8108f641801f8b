#pragma once

#include "processor/EqualizerProcessor.h"

#include <vector>

// The editor's undo and redo. A step is one whole edit made in the editor: a drag,
// a burst of wheel notches or key presses on one control, a typed value or reset, a
// preset load, an A/B switch or copy. It holds the current program's two channels
// (values, preset names, which one is active) before and after; undoing or redoing
// puts them back through the parameters, each change inside a change gesture of its
// own, so the host hears of it. Parameter gestures begin and end steps by
// themselves; the editor brackets its other edits with begin and end. Changes
// from the host (automation, programs, restores) make no step. Message thread only.
class EditHistory : private juce::AudioProcessorParameter::Listener
{
public:
    explicit EditHistory (EqualizerProcessor&, int maxSteps = 100);
    ~EditHistory() override;

    // Brackets one edit; nested brackets make one step.
    void begin();
    void end();

    bool undo();
    bool redo();
    bool canUndo() const noexcept                { return next > 0; }
    bool canRedo() const noexcept                { return next < steps.size(); }
    int size() const noexcept                    { return (int) steps.size(); }

    // Edits of one control that follow each other closer than this make one step.
    static constexpr juce::uint32 burstMilliseconds = 500;

private:
    struct Snapshot
    {
        int channel = 0;
        std::vector<float> values[2];
        juce::String paths[2];

        bool operator== (const Snapshot&) const;
        std::vector<int> changedFrom (const Snapshot&) const;
    };

    struct Step
    {
        Snapshot before, after;
        std::vector<int> changed;   // parameters of the active channel that the step moved
        juce::uint32 endedAt = 0;
    };

    Snapshot take() const;
    void apply (const Snapshot&);

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override;

    EqualizerProcessor& processor;
    const size_t maxSteps;
    std::vector<Step> steps;
    size_t next = 0;              // steps[0 .. next) can be undone, steps[next ..) redone
    int depth = 0;
    Snapshot opened;
    bool applying = false;
};
