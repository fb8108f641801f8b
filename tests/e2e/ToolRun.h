#pragma once

#include <juce_core/juce_core.h>

// One of our command-line tools run to its end: its exit code and all it printed.
struct ToolRun
{
    int exitCode;
    juce::String output;
};

inline ToolRun runCommand (const juce::StringArray& command)
{
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, "cannot start " + command.joinIntoString (" ") };

    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return { (int) process.getExitCode(), output };
}
