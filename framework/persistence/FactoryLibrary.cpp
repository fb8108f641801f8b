#include "persistence/FactoryLibrary.h"

#include "persistence/PresetLibrary.h"

#include <cmath>
#include <map>

namespace persistence
{
    std::optional<float> factoryValue (const ParameterRow& row, double v)
    {
        if (! std::isfinite (v))
            return std::nullopt;

        switch (row.kind)
        {
            case ParameterKind::toggle:
                if (v == 0.0 || v == 1.0)
                    return (float) v;
                break;

            // A position lands on the value the switch itself steps to.
            case ParameterKind::stepped:
                if (v >= 0.0 && v <= row.steps && v == std::floor (v))
                    return (float) (v / row.steps);
                break;

            case ParameterKind::gain:
                if (v >= -10.0 && v <= 10.0)
                    return (float) ((v + 10.0) / 20.0);
                break;

            case ParameterKind::output:
                if (v >= -20.0 && v <= 20.0)
                    return (float) ((v + 20.0) / 40.0);
                break;
        }

        return std::nullopt;
    }

    bool applyFactoryPreset (EqualizerProcessor& processor, const FactoryPreset& preset, juce::String& error)
    {
        const auto& parameters = processor.product.parameters;
        std::vector<float> values;

        for (const auto& row : parameters)
            values.push_back (row.defaultValue);

        for (const auto& [name, panelValue] : preset.values)
        {
            const auto row = std::find_if (parameters.begin(), parameters.end(),
                                           [&] (const ParameterRow& r) { return juce::String (r.name) == name; });

            if (row == parameters.end())
            {
                error = juce::String (preset.name) + ": no control " + name;
                return false;
            }

            const auto value = factoryValue (*row, panelValue);

            if (! value)
            {
                error = juce::String (preset.name) + ": " + name + " cannot be " + juce::String (panelValue);
                return false;
            }

            values[(size_t) (row - parameters.begin())] = *value;
        }

        for (int i = 0; i < (int) values.size(); ++i)
            processor.setParameter (i, values[(size_t) i]);

        return true;
    }

    juce::String factoryPresetPath (const ProductInfo& product, const FactoryPreset& preset)
    {
        const auto file = juce::String (preset.name) + product.presetExtension;
        return juce::String (preset.folder).isEmpty() ? file : juce::String (preset.folder) + "/" + file;
    }

    bool writeFactoryPresets (EqualizerProcessor& processor, const std::vector<FactoryPreset>& presets,
                              const juce::File& folder, juce::String& error)
    {
        for (const auto& preset : presets)
        {
            if (! applyFactoryPreset (processor, preset, error))
                return false;

            const auto file = folder.getChildFile (factoryPresetPath (processor.product, preset));

            if (! savePreset (processor, file))
            {
                error = "cannot write " + file.getFullPathName();
                return false;
            }
        }

        return true;
    }

    namespace
    {
        // 64-bit FNV-1a of the file's bytes: it only has to tell a user's edit from
        // the file as installed. Empty when there is no file.
        juce::String checksum (const juce::File& file)
        {
            juce::MemoryBlock bytes;

            if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
                return {};

            juce::uint64 hash = 0xcbf29ce484222325ull;

            for (size_t i = 0; i < bytes.getSize(); ++i)
                hash = (hash ^ (juce::uint8) bytes[i]) * 0x100000001b3ull;

            return juce::String::toHexString ((juce::int64) hash).paddedLeft ('0', 16);
        }

        // "checksum  relative/path" per line.
        std::map<juce::String, juce::String> readRecord (const juce::File& record)
        {
            std::map<juce::String, juce::String> entries;
            juce::StringArray lines;
            record.readLines (lines);

            for (const auto& line : lines)
                if (line.length() > 18 && line.substring (16, 18) == "  ")
                    entries[line.substring (18)] = line.substring (0, 16);

            return entries;
        }

        bool writeRecord (const juce::File& record, const std::map<juce::String, juce::String>& entries)
        {
            juce::String text;

            for (const auto& [path, sum] : entries)
                text << sum << "  " << path << "\n";

            return record.getParentDirectory().createDirectory() && record.replaceWithText (text, false, false, "\n");
        }
    }

    InstallReport installFactoryPresets (const juce::File& from, const juce::File& to, const juce::File& record)
    {
        InstallReport report;
        auto installed = readRecord (record);

        for (const auto& source : from.findChildFiles (juce::File::findFiles, true, "*"))
        {
            const auto path = source.getRelativePathFrom (from).replaceCharacter ('\\', '/');
            const auto target = to.getChildFile (path);
            const auto factory = checksum (source);
            const auto present = checksum (target);
            const auto last = installed.find (path);
            const bool userChanged = present.isNotEmpty() && (last == installed.end() || present != last->second);

            if (present == factory)
                ++report.unchanged;
            else if (userChanged)
            {
                report.kept.add (path);
                continue;
            }
            else if (! target.getParentDirectory().createDirectory() || ! source.copyFileTo (target))
            {
                report.failed.add (path);
                continue;
            }
            else
                ++(present.isEmpty() ? report.added : report.updated);

            installed[path] = factory;
        }

        if (! writeRecord (record, installed))
            report.failed.add (record.getFullPathName());

        return report;
    }

    juce::File factoryRecord (const ProductInfo& product)
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile (product.files.makerFolder)
            .getChildFile (juce::String (product.productName) + " factory presets.txt");
    }
}
