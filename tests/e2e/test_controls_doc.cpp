#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// The user documentation of the controls is generated from the parameter tables.
TEST (Documentation, ControlsListMatchesTheParameterTables)
{
    juce::ChildProcess generator;
    ASSERT_TRUE (generator.start (ORVO_CONTROLS_DOC_EXE));
    const auto generated = generator.readAllProcessOutput();
    const auto committed = juce::File (ORVO_SOURCE_DIR).getChildFile ("docs/CONTROLS.md").loadFileAsString();

    EXPECT_EQ (generated, committed) << "regenerate with: build/tools/orvo-controls-doc > docs/CONTROLS.md";
}
