/*
 * Records edits as pairs of snapshots of the current program's two channels and puts one of the
 * pair back on undo or redo. A parameter gesture or an explicit bracket enters begin, which takes
 * the first snapshot; the outermost end takes the second and stores both. steps and next form one
 * line of history: undo moves next back, redo moves it on, and a new edit cuts off what lies
 * beyond it. While apply runs, applying keeps its own gestures from being recorded.
 */
#include "editor/EditHistory.h"

EditHistory::EditHistory (EqualizerProcessor& p, int maximum)
    : processor (p), maxSteps ((size_t) juce::jmax (1, maximum))
{
    for (auto* parameter : processor.getParameters())
        parameter->addListener (this);
}

EditHistory::~EditHistory()
{
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);
}

bool EditHistory::Snapshot::operator== (const Snapshot& other) const
{
    return channel == other.channel && values[0] == other.values[0] && values[1] == other.values[1]
           && paths[0] == other.paths[0] && paths[1] == other.paths[1];
}

std::vector<int> EditHistory::Snapshot::changedFrom (const Snapshot& earlier) const
{
    std::vector<int> changed;

    for (size_t i = 0; i < values[channel].size(); ++i)
        if (values[channel][i] != earlier.values[channel][i])
            changed.push_back ((int) i);

    return changed;
}

EditHistory::Snapshot EditHistory::take() const
{
    const auto& program = processor.program (processor.getCurrentProgram());
    Snapshot s;
    s.channel = program.active();

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < program.size(); ++i)
            s.values[c].push_back (program.value (c, i));

        s.paths[c] = program.presetPath (c);
    }

    return s;
}

void EditHistory::parameterGestureChanged (int, bool starting)
{
    if (applying)
        return;

    if (starting)
        begin();
    else
        end();
}

void EditHistory::begin()
{
    if (depth++ == 0)
        opened = take();
}

void EditHistory::end()
{
    // An end without a begin is ignored, and an inner end only lowers depth.
    if (depth == 0 || --depth > 0)
        return;

    auto closed = take();

    if (closed == opened)
        return;

    Step step { opened, closed, closed.changedFrom (opened), juce::Time::getMillisecondCounter() };
    // Undone steps go before a new one is added: with five steps and next at 3, the last two are
    // dropped.
    steps.resize (next);

    // A burst on one control (wheel notches, a held key) stays one step.
    if (! steps.empty())
    {
        auto& last = steps.back();

        // Both steps must have moved the same single parameter and must join without a gap, so a
        // change made in between that shows in the snapshots starts a new step. The unsigned
        // difference stays right when the millisecond counter wraps.
        if (last.changed == step.changed && step.changed.size() == 1 && last.after == step.before
            && step.endedAt - last.endedAt < burstMilliseconds)
        {
            last.after = std::move (step.after);
            last.endedAt = step.endedAt;
            return;
        }
    }

    steps.push_back (std::move (step));

    if (steps.size() > maxSteps)
        steps.erase (steps.begin());

    next = steps.size();
}

bool EditHistory::undo()
{
    if (! canUndo() || depth > 0)
        return false;

    apply (steps[--next].before);
    return true;
}

bool EditHistory::redo()
{
    if (! canRedo() || depth > 0)
        return false;

    apply (steps[next++].after);
    return true;
}

void EditHistory::apply (const Snapshot& s)
{
    const juce::ScopedValueSetter<bool> quiet (applying, true);
    auto& program = processor.program (processor.getCurrentProgram());

    if (program.active() != s.channel)
        processor.switchChannel (s.channel);

    const int other = 1 - s.channel;

    // The parameters stand for the active channel, so the other channel's values are written
    // straight into the program.
    for (int i = 0; i < program.size(); ++i)
        program.setValue (other, i, s.values[other][(size_t) i]);

    program.setPresetPath (other, s.paths[other]);
    program.setPresetPath (s.channel, s.paths[s.channel]);

    for (int i = 0; i < program.size(); ++i)
    {
        auto* parameter = processor.getParameters()[i];
        const float value = s.values[s.channel][(size_t) i];

        // Unchanged parameters are skipped, so the host hears only of those that move.
        if (parameter->getValue() != value)
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (value);
            parameter->endChangeGesture();
        }
    }

    processor.presetChanged = true;
    processor.channelChanged = true;
    processor.refreshNeeded = true;
    processor.notifyHostDisplayChanged();
}
