#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "host/Screenshot.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // The editor tests share the command-line host's preparation of the X display
    // (atoms a bare server lacks, X errors that must not end the process); without
    // a display those tests skip themselves.
    juce::String noDisplay;
    host::prepareDisplay (noDisplay);

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
