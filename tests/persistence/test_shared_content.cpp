// Content a package installs for every user (/usr/share/tirsal/presets and the
// manual below /usr/share/doc): how it reaches one user's folders.
#include "PersistenceFixture.h"

#include "orvo-q3/Orvo_q3FactoryPresets.h"
#include "persistence/FactoryLibrary.h"

// On first use the shared presets fill the user's folder; later uses write
// nothing, keep what the user changed and bring back nothing the user deleted,
// which only restoring on request does.
TEST (SharedContent, APackagesPresetsReachTheUserOnceAndStayAsTheUserLeavesThem)
{
    TemporaryHome home;
    Orvo_q3AudioProcessor processor;
    const auto& product = processor.product;
    const auto shared = home.systemShare().getChildFile ("tirsal/presets/ORVO-Q3");
    const auto target = persistence::presetFolder (product);
    const auto record = persistence::factoryRecord (product);
    const int n = (int) orvo_q3::factoryPresets().size();
    juce::String error;

    EXPECT_EQ (persistence::sharedFactoryPresets (product), juce::File());
    EXPECT_EQ (persistence::installSharedFactoryPresets (product).added, 0);
    EXPECT_FALSE (target.getChildFile ("Init.to3p").exists());

    ASSERT_TRUE (persistence::writeFactoryPresets (processor, orvo_q3::factoryPresets(), shared, error)) << error;
    EXPECT_EQ (persistence::sharedFactoryPresets (product), shared);
    EXPECT_EQ (persistence::installSharedFactoryPresets (product).added, n);
    EXPECT_TRUE (target.getChildFile ("Drums/Kick Weight.to3p").existsAsFile());

    // Opening a window again finds everything in place and rewrites not even the record.
    const auto past = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
    ASSERT_TRUE (record.setLastModificationTime (past));
    EXPECT_EQ (persistence::installSharedFactoryPresets (product).unchanged, n);
    EXPECT_EQ (record.getLastModificationTime().toMilliseconds() / 1000, past.toMilliseconds() / 1000);

    // The user deletes one factory preset and reworks another.
    const auto deleted = target.getChildFile ("Drums/Kick Weight.to3p");
    const auto reworked = target.getChildFile ("Bass/Bass Growl.to3p");
    ASSERT_TRUE (deleted.deleteFile());
    ASSERT_EQ (persistence::loadPreset (processor, reworked), persistence::presetLoaded);
    processor.setParameter (orvo_q3::lowGain, 0.95f);
    ASSERT_TRUE (persistence::savePreset (processor, reworked));
    const auto mine = reworked.loadFileAsString();

    const auto later = persistence::installSharedFactoryPresets (product);
    EXPECT_EQ (later.leftOut, juce::StringArray ("Drums/Kick Weight.to3p"));
    EXPECT_EQ (later.kept, juce::StringArray ("Bass/Bass Growl.to3p"));
    EXPECT_FALSE (deleted.exists());
    EXPECT_EQ (reworked.loadFileAsString(), mine);

    // Restoring on request brings the deleted one back and still keeps the user's work.
    const auto restored = persistence::installFactoryPresets (product, shared, target, record);
    EXPECT_EQ (restored.added, 1);
    EXPECT_TRUE (deleted.existsAsFile());
    EXPECT_EQ (reworked.loadFileAsString(), mine);

    // A home install's copy comes before the package's.
    const auto own = home.folder.getChildFile (".local/share/tirsal/presets/ORVO-Q3");
    ASSERT_TRUE (own.createDirectory());
    EXPECT_EQ (persistence::sharedFactoryPresets (product), own);
}
