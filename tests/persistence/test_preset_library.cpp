// The preset library below a temporary documents folder.
#include "PersistenceFixture.h"

namespace
{
    // deviceVersion stays at 9.9 and DeviceName at x in each text, so a status that changes
    // between presetVersion 2.0 and 2.5 comes from that attribute alone.
    juce::String presetText (const char* productId, const char* presetVersion, const char* outputVol)
    {
        return juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tirsalPatch version=\"1.0\"><DeviceName>x</DeviceName>")
             + "<Properties deviceProductID=\"" + productId + "\" deviceVersion=\"9.9\" presetVersion=\"" + presetVersion + "\">"
             + "<Value property=\"outputVol\" type=\"number\">" + outputVol + "</Value>"
             + "<Value property=\"midQ\" type=\"boolean\">true</Value></Properties></tirsalPatch>";
    }

    // The order of the members matters. home comes first because folder is worked out while the
    // fixture is built and has to land below the temporary home; folder, vol and midQ in turn read
    // from q3. folder stays fixed from then on, whatever happens to the settings.
    struct PresetLibrary : ::testing::Test
    {
        TemporaryHome home;
        Orvo_q3AudioProcessor q3;
        const juce::File folder = persistence::presetFolder (q3.product);
        const int vol = indexOf (q3, "outputVol"), midQ = indexOf (q3, "midQ");
    };
}

TEST_F (PresetLibrary, FoldersLieBelowTheDocumentsFolderOfHome)
{
    const auto documents = home.folder.getChildFile ("Documents");
    EXPECT_EQ (folder, documents.getChildFile ("Tirsal/Presets/ORVO-Q3"));
    EXPECT_EQ (persistence::presetFolder (Orvo_q7AudioProcessor().product), documents.getChildFile ("Tirsal/Presets/ORVO-Q7"));
    EXPECT_EQ (persistence::userManualPath (q3.product), documents.getChildFile ("Tirsal/User Manuals/ORVO-Q Manual.pdf"));

    // A documents folder named in the user's XDG settings takes precedence.
    const auto xdg = home.folder.getChildFile ("Dokumente");
    xdg.createDirectory();
    home.folder.getChildFile (".config/user-dirs.dirs").create();
    home.folder.getChildFile (".config/user-dirs.dirs").replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    // The path is asked for anew, since folder still holds the one worked out before the settings
    // file existed.
    EXPECT_EQ (persistence::presetFolder (q3.product), xdg.getChildFile ("Tirsal/Presets/ORVO-Q3"));
}

TEST_F (PresetLibrary, EnsurePresetFolderCreatesOnlyWhatIsMissing)
{
    // The fixture has already worked out folder, so this also shows that asking for the path
    // creates nothing on disk.
    EXPECT_FALSE (home.folder.getChildFile ("Documents").exists());
    persistence::ensurePresetFolder (q3.product);
    ASSERT_TRUE (folder.isDirectory());

    const auto existing = folder.getChildFile ("Mine.to3p");
    existing.replaceWithText ("keep");
    persistence::ensurePresetFolder (q3.product);
    EXPECT_EQ (existing.loadFileAsString(), "keep");
}

TEST_F (PresetLibrary, LoadPresetReportsEveryStatus)
{
    Orvo_q7AudioProcessor q7;
    q7.setParameter (q7.product.outputIndex, 0.9f);
    // The saves come first because they create the preset folder, which replaceWithText further
    // down needs.
    persistence::savePreset (q7, folder.getChildFile ("FromQ7.to7p"));

    Orvo_q3AudioProcessor source;
    source.setParameter (vol, 0.8f);
    source.setParameter (midQ, 1.0f);
    persistence::savePreset (source, folder.getChildFile ("Saved.to3p"));

    writeBytes (folder.getChildFile ("Legacy.to3p"), legacyPreset (q3, { 0.0f, 1.0f, 0, 0.5f, 0, 1.0f, 0.5f, 0, 0.5f, 0, 0, 0.8f }).data(), 84);
    folder.getChildFile ("Text.to3p").replaceWithText ("not a document at all");
    folder.getChildFile ("Other.to3p").replaceWithText ("<somethingElse><Properties/></somethingElse>");
    // The root element is right here, but without Properties the file counts as no preset, just
    // like one with a foreign root.
    folder.getChildFile ("Bare.to3p").replaceWithText ("<tirsalPatch><DeviceName>ORVO-Q3</DeviceName></tirsalPatch>");
    // A newer preset is still loaded, values and all; only the status tells it apart from the one
    // with version 2.0.
    folder.getChildFile ("Newer.to3p").replaceWithText (presetText ("com.tirsal.ORVO-Q3", "2.5", "0.8"));
    folder.getChildFile ("Same.to3p").replaceWithText (presetText ("com.tirsal.ORVO-Q3", "2.0", "0.8"));

    const struct { const char* file; int status; } cases[] = {
        { "Missing.to3p", persistence::noPreset },        { "Text.to3p", persistence::noPreset },
        { "Other.to3p", persistence::noPreset },          { "Bare.to3p", persistence::noPreset },
        { "FromQ7.to7p", persistence::otherProduct },     { "Saved.to3p", persistence::presetLoaded },
        { "Same.to3p", persistence::presetLoaded },       { "Newer.to3p", persistence::newerPresetLoaded },
        { "Legacy.to3p", persistence::legacyPresetLoaded },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        Orvo_q3AudioProcessor target;
        // Program 2 and channel 1 are both away from the defaults, so a load that wrote to program
        // 0 or channel 0 would be noticed below.
        target.setCurrentProgram (2);
        target.switchChannel (1);
        EXPECT_EQ (persistence::loadPreset (target, folder.getChildFile (c.file)), c.status);

        const bool loaded = c.status == persistence::presetLoaded || c.status == persistence::newerPresetLoaded
                         || c.status == persistence::legacyPresetLoaded;
        EXPECT_EQ (target.program (2).value (1, vol), loaded ? 0.8f : 0.5f);
        EXPECT_EQ (target.currentValue (midQ), loaded ? 1.0f : 0.0f);
        EXPECT_EQ (target.program (2).value (0, vol), 0.5f);   // only the active channel
    }
}

TEST_F (PresetLibrary, SavePresetWritesTheActiveChannelAndCreatesFolders)
{
    q3.switchChannel (1);
    // Channel 0 keeps the default 0.5, so a save that took the wrong channel would bring back 0.5
    // instead of 0.3.
    q3.setParameter (vol, 0.3f);
    q3.setParameter (indexOf (q3, "midFreq"), 0.5f);
    const auto file = folder.getChildFile ("Drums/Kick/Punch.to3p");

    ASSERT_TRUE (persistence::savePreset (q3, file));

    // The target has channel 0 active while the file came from channel 1: a preset is not tied to
    // the channel it was saved from.
    Orvo_q3AudioProcessor target;
    EXPECT_EQ (persistence::loadPreset (target, file), persistence::presetLoaded);

    // Exact equality is meant: a value written to the file must read back as the same float.
    for (int i = 0; i < q3.product.numParameters(); ++i)
        EXPECT_EQ (target.getParameter (i), q3.getParameter (i)) << i;

    // An existing file is replaced without asking.
    q3.setParameter (vol, 0.6f);
    ASSERT_TRUE (persistence::savePreset (q3, file));
    EXPECT_EQ (persistence::loadPreset (target, file), persistence::presetLoaded);
    EXPECT_EQ (target.getParameter (vol), 0.6f);
}

TEST_F (PresetLibrary, PresetDocumentDiffersFromTheFifthDecimal)
{
    q3.setParameter (vol, 0.75f);
    q3.setParameter (midQ, 1.0f);
    q3.setParameter (indexOf (q3, "lowFreq"), 0.5f);
    const auto file = folder.getChildFile ("Base.to3p");
    persistence::savePreset (q3, file);

    // 0.749995 lies 0.000005 below the stored 0.75 and still counts as equal, while 0.751 is 0.001
    // above it and differs.
    const struct { const char* parameter; float value; bool differs; } cases[] = {
        { "outputVol", 0.75f, false },       { "outputVol", 0.751f, true },
        { "outputVol", 0.749995f, false },   { "midQ", 0.7f, false },       // any switch above 0 equals "true"
        { "midQ", 0.0f, true },              { "lowFreq", 0.75f, true },
    };

    for (const auto& c : cases)
    {
        Orvo_q3AudioProcessor current;
        // Loading first brings the processor in line with the file, so the parameter set next is
        // the only cause a difference can have.
        ASSERT_EQ (persistence::loadPreset (current, file), persistence::presetLoaded);
        current.setParameter (indexOf (current, c.parameter), c.value);
        EXPECT_EQ (persistence::presetDocumentDiffers (current, persistence::readDocumentFile (file)), c.differs)
            << c.parameter << " " << c.value;
    }

    EXPECT_FALSE (persistence::presetDocumentDiffers (q3, nullptr));
    // outputVol is 0 in this document and 0.75 in q3, so comparing the values would find a
    // difference; the foreign root element rules that out.
    EXPECT_FALSE (persistence::presetDocumentDiffers (q3, parse ("<other><Properties><Value property=\"outputVol\">0</Value></Properties></other>")));
}

TEST_F (PresetLibrary, BinaryPresetDiffersByAPositionOrTheFourthDecimal)
{
    const int freq = indexOf (q3, "midFreq"), gain = indexOf (q3, "midGain");
    std::vector<float> stored { 1.0f, 1.0f, 0, 0.5f, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 0.5f };   // midFreq at position 3 of 6
    const auto file = folder.getChildFile ("Old.to3p");
    writeBytes (file, legacyPreset (q3, stored).data(), 84);

    // midFreq is compared by position: 0.5 * 6 is 3 and 0.58 * 6 is 3.48, less than one apart,
    // whereas 1/6 and 5/6 are positions 1 and 5. midGain is compared by value: 0.50005 is 0.00005
    // off and passes, 0.5002 is 0.0002 off and differs.
    const struct { int parameter; float value; bool differs; } cases[] = {
        { freq, 0.5f, false },              { freq, 0.58f, false },           // less than a position apart
        { freq, 1.0f / 6.0f, true },        { freq, 5.0f / 6.0f, true },      // two positions below and above
        { gain, 0.50005f, false },          { gain, 0.5002f, true },
    };

    for (const auto& c : cases)
    {
        Orvo_q3AudioProcessor current;
        ASSERT_EQ (persistence::loadPreset (current, file), persistence::legacyPresetLoaded);
        current.setParameter (c.parameter, c.value);
        EXPECT_EQ (persistence::binaryPresetDiffers (current, file), c.differs) << c.parameter << " " << c.value;
    }

    // A preset document is no binary preset, so it never differs here.
    persistence::savePreset (q3, folder.getChildFile ("Doc.to3p"));
    // The gain moves after the save, so q3 no longer matches the file and the answer below cannot
    // come from equal values.
    q3.setParameter (gain, 0.9f);
    EXPECT_FALSE (persistence::binaryPresetDiffers (q3, folder.getChildFile ("Doc.to3p")));
}

TEST_F (PresetLibrary, NewerVersionMessageNamesThePresetAndTheDownloadPage)
{
    // The stored path goes into the message as it stands, backslash included.
    EXPECT_EQ (persistence::newerVersionMessage (q3.product, "Sub\\Lead.to3p"),
               "\"Sub\\Lead.to3p\"\nwas made using a newer version of ORVO-Q3.\n"
               "To use this preset correctly, please install the newest version from: https://www.tirsal.com/downloads");
}

TEST_F (PresetLibrary, StoredPathsNeverReachOutsideThePresetFolder)
{
    // A null in the second column means the path is refused, which shows as an empty juce::File.
    // Backslashes count as separators, and empty or single-dot parts drop out; if nothing is left,
    // as with "./", the path is refused. A leading "~/" is refused too, but a tilde that merely
    // begins a name is an ordinary character.
    const struct { const char* path; const char* resolved; } cases[] = {
        { "Lead.to3p", "Lead.to3p" },              { "Sub\\Lead.to3p", "Sub/Lead.to3p" },
        { "./Sub//Lead.to3p", "Sub/Lead.to3p" },   { "Sub/~Lead.to3p", "Sub/~Lead.to3p" },
        { "..\\..\\..\\.bashrc", nullptr },        { "Sub/../../x.to3p", nullptr },
        { "..", nullptr },                         { "/etc/passwd", nullptr },
        { "\\\\server\\share\\x.to3p", nullptr },  { "C:\\Presets\\x.to3p", nullptr },
        { "~/x.to3p", nullptr },                   { "", nullptr },  { "./", nullptr },
        { "~Draft.to3p", "~Draft.to3p" },          { " Lead .to3p", " Lead .to3p" },
    };

    for (const auto& c : cases)
    {
        const auto file = persistence::resolvePresetPath (q3.product, c.path);
        // Joined as text: getChildFile would take "~Draft" for a home folder.
        EXPECT_EQ (file, c.resolved != nullptr ? juce::File (folder.getFullPathName() + "/" + c.resolved) : juce::File()) << c.path;
    }

    // A hostile project names a file outside: nothing is read from it or written over it.
    const auto victim = home.folder.getChildFile ("victim.txt");
    // The file is a valid preset for this product with a volume of 0.9, so a load that reached it
    // would succeed and show. The explicit line ending keeps replaceWithText from writing its
    // default carriage return and line feed, which would upset the text comparison at the end.
    victim.replaceWithText (presetText ("com.tirsal.ORVO-Q3", "2.0", "0.9"), false, false, "\n");
    const juce::String outside = "..\\..\\..\\..\\victim.txt";
    // Four steps up lead from ORVO-Q3 over Presets, Tirsal and Documents to the home folder. With
    // a miscounted path the checks below would pass without proving anything.
    ASSERT_TRUE (folder.getChildFile ("../../../../victim.txt").existsAsFile());

    EXPECT_EQ (persistence::loadPresetPath (q3, outside), persistence::noPreset);
    EXPECT_EQ (q3.getParameter (vol), 0.5f);
    EXPECT_FALSE (persistence::savePresetPath (q3, outside));
    EXPECT_EQ (victim.loadFileAsString(), presetText ("com.tirsal.ORVO-Q3", "2.0", "0.9"));

    // Paths saved on Windows work inside the folder.
    EXPECT_TRUE (persistence::savePresetPath (q3, "Windows\\Saved.to3p"));
    // On Linux a backslash is a legal character in a file name, so it takes the file inside a real
    // subfolder to show that it was read as a separator.
    EXPECT_TRUE (folder.getChildFile ("Windows/Saved.to3p").existsAsFile());
    EXPECT_EQ (persistence::loadPresetPath (q3, "Windows\\Saved.to3p"), persistence::presetLoaded);
}
