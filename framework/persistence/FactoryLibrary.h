#pragma once

#include "persistence/FactoryPreset.h"
#include "processor/EqualizerProcessor.h"

#include <optional>

// The factory presets of a product: written by the build through the document
// writer, and installed into the user's preset folder without touching the user's
// own work.
namespace persistence
{
    // The 0..1 value of a table value given in the panel's units, or nothing when
    // the number lies outside the control's range or between its positions.
    std::optional<float> factoryValue (const ParameterRow&, double panelValue);

    // Sets the active channel of the current program to the defaults and then to
    // the preset's values; false, with the reason, for a name or value the
    // product's table does not have.
    bool applyFactoryPreset (EqualizerProcessor&, const FactoryPreset&, juce::String& error);

    // "Drums/Kick Weight.to3p": where the preset lies below the preset folder.
    juce::String factoryPresetPath (const ProductInfo&, const FactoryPreset&);

    // Writes every preset below folder; false with the reason on the first failure.
    bool writeFactoryPresets (EqualizerProcessor&, const std::vector<FactoryPreset>&, const juce::File& folder,
                              juce::String& error);

    struct InstallReport
    {
        int added = 0, updated = 0, unchanged = 0;
        juce::StringArray kept;         // files the user changed: left as they are
        juce::StringArray repaired;     // damaged files (empty, cut off) written anew
        juce::StringArray failed;       // "path: reason" of what could not be written
        juce::StringArray leftOut;      // installed once and deleted since: not brought back
    };

    enum class DeletedPresets
    {
        restore,    // a factory preset missing from the folder is written again
        leaveOut    // one the record says was installed is gone because the user deleted it
    };

    // Copies the preset files below `from` into `to`, each through the checked
    // writer. A file is written where none is, or where the one there is still the
    // factory version installed last time (the record, a list of checksums and
    // paths, says which); a file changed since is kept when it is a preset the user
    // could have made, and repaired when it is not (empty or cut off). The record
    // lists only presets safely written, and two installs at once take turns on it.
    // Running it again changes nothing, and writes nothing.
    InstallReport installFactoryPresets (const ProductInfo&, const juce::File& from, const juce::File& to,
                                         const juce::File& record, DeletedPresets = DeletedPresets::restore);

    // The factory presets that a package or a home install keeps for every user:
    // tirsal/presets/<product> in the first data folder that has them ($XDG_DATA_HOME,
    // then each of $XDG_DATA_DIRS: ~/.local/share, /usr/local/share, /usr/share).
    // None when no such folder exists.
    juce::File sharedFactoryPresets (const ProductInfo&);

    // The manual as a package installs it (doc/orvo-q in the same data folders).
    juce::File sharedUserManual (const ProductInfo&);

    // On a product's first use, and whenever new factory presets arrive with an
    // update: installs from the shared presets what this user's folder has never
    // had, and updates what is still as installed, but brings back nothing the user
    // deleted. Nothing to do without shared presets.
    InstallReport installSharedFactoryPresets (const ProductInfo&);

    // Where a product's record of installed factory presets lives: the user's
    // application data folder ("~/.config" on Linux), below the maker's folder.
    juce::File factoryRecord (const ProductInfo&);
}
