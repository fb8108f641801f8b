/*
 * Turns a product's parameter table and factory presets into the text of a bundle's Turtle files.
 * describe() sorts and names the presets once, then hands the same list to manifest() and
 * presetValues(), so that a preset has one URI in both files. The port blocks come from
 * pluginDescription(), which calls controlPort() for each table row and takes the indices from
 * lv2_ports. The blocks are joined as plain text, so the helpers depend on each other for the
 * punctuation between them. No state is kept between calls, and writing to disk is left to the
 * caller.
 */
#include "formats/lv2/Lv2Turtle.h"

#include "dsp/Oversampler.h"
#include "formats/lv2/Lv2Ports.h"
#include "processor/PanelUnits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace lv2_turtle
{
    namespace
    {
        // Turtle prefixes hold only within the document that declares them, so each of the files
        // starts with this block. A prefix used further down has to be declared here.
        const char* const prefixes =
            "@prefix doap:   <http://usefulinc.com/ns/doap#> .\n"
            "@prefix foaf:   <http://xmlns.com/foaf/0.1/> .\n"
            "@prefix lv2:    <http://lv2plug.in/ns/lv2core#> .\n"
            "@prefix owl:    <http://www.w3.org/2002/07/owl#> .\n"
            "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
            "@prefix pset:   <http://lv2plug.in/ns/ext/presets#> .\n"
            "@prefix rdf:    <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
            "@prefix rdfs:   <http://www.w3.org/2000/01/rdf-schema#> .\n"
            "@prefix state:  <http://lv2plug.in/ns/ext/state#> .\n"
            "@prefix ui:     <http://lv2plug.in/ns/extensions/ui#> .\n"
            "@prefix units:  <http://lv2plug.in/ns/extensions/units#> .\n"
            "@prefix urid:   <http://lv2plug.in/ns/ext/urid#> .\n"
            "@prefix xsd:    <http://www.w3.org/2001/XMLSchema#> .\n\n";

        // The most the latency port reports: high accuracy's delay at the rates hosts run.
        int largestLatency()
        {
            // The port needs a fixed maximum although the latency depends on the rate, so each
            // rate is tried and the largest result kept; nothing here assumes that the delay grows
            // with the rate.
            int most = 0;

            for (const double rate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 64000.0,
                                       88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 })
                most = std::max (most, Oversampler::latencyForRate (rate));

            return most;
        }

        // A decimal that Turtle reads as one ("3.0", "-6.5"), whatever the locale.
        std::string number (double v)
        {
            char text[32];
            // Nine significant digits are enough to bring a float back unchanged. The comparison
            // is also true for -0.0, which is thus printed without its sign.
            std::snprintf (text, sizeof (text), "%.9g", v == 0.0 ? 0.0 : v);
            std::string s (text);

            // With neither a point nor an exponent Turtle would read an integer: 3 is printed as
            // "3" and becomes "3.0", while "1e-07" stays as it is.
            if (s.find_first_of (".e") == std::string::npos)
                s += ".0";

            return s;
        }

        // A quote or a backslash in the text gets a backslash before it, since a bare quote would
        // end the Turtle literal early.
        std::string quoted (const std::string& text)
        {
            std::string s = "\"";

            for (char c : text)
            {
                if (c == '"' || c == '\\')
                    s += '\\';

                s += c;
            }

            return s + "\"";
        }

        // "Bass Definition" -> "bass-definition": a URI part that sorts as the label does.
        std::string slug (const std::string& label)
        {
            std::string s;

            for (char c : label)
            {
                // A run of other characters gives one hyphen, and none at the start: "Bass / Bass
                // Definition" becomes "bass-bass-definition". The casts are needed because isalnum
                // and tolower are undefined for negative char values.
                if (std::isalnum ((unsigned char) c))
                    s += (char) std::tolower ((unsigned char) c);
                else if (! s.empty() && s.back() != '-')
                    s += '-';
            }

            while (! s.empty() && s.back() == '-')
                s.pop_back();

            return s;
        }

        // Continues a port block that controlPort() has left open: the leading semicolon ends the
        // property before it, and the last point gets no terminator. The list must not be empty,
        // as lv2:scalePoint needs an object.
        void scalePoints (std::ostream& out, const std::vector<std::pair<double, std::string>>& points)
        {
            out << " ;\n        lv2:scalePoint ";

            for (size_t k = 0; k < points.size(); ++k)
                out << (k == 0 ? "" : " ,\n            ") << "[ rdfs:label " << quoted (points[k].second)
                    << " ; rdf:value " << number (points[k].first) << " ]";
        }

        // Writes one table row as an input port. The block ends with a comma, so another port has
        // to follow it. The row and its readable names are read at the same index, so both tables
        // must have the same length.
        void controlPort (std::ostream& out, const Bundle& b, int index)
        {
            const auto& row = b.product.parameters[(size_t) index];
            const auto& readable = b.product.readableNames[(size_t) index];
            const auto range = panel_units::range (row);

            // Default, minimum and maximum are in panel units, the units the editor also writes to
            // the port; the table holds the default normalised, so it is converted first.
            out << "    [\n        a lv2:InputPort , lv2:ControlPort ;\n"
                << "        lv2:index " << lv2_ports::parameterPort (index) << " ;\n"
                << "        lv2:symbol " << quoted (row.name) << " ;\n"
                << "        lv2:name " << quoted (readable.name) << " ;\n"
                << "        lv2:default " << number (panel_units::fromValue (row, row.defaultValue)) << " ;\n"
                << "        lv2:minimum " << number (range.minimum) << " ;\n"
                << "        lv2:maximum " << number (range.maximum);

            switch (row.kind)
            {
                case ParameterKind::toggle:
                    out << " ;\n        lv2:portProperty lv2:toggled";
                    scalePoints (out, { { 0.0, readable.off }, { 1.0, readable.on } });
                    break;

                case ParameterKind::stepped:
                {
                    out << " ;\n        lv2:portProperty lv2:integer , lv2:enumeration";
                    std::vector<std::pair<double, std::string>> points;

                    // The count of steps is one less than the count of positions: steps = 3 writes
                    // the points 0, 1, 2 and 3, so labels needs steps + 1 entries.
                    for (int p = 0; p <= row.steps; ++p)
                        points.push_back ({ (double) p, row.labels[(size_t) p].label });

                    scalePoints (out, points);
                    break;
                }

                case ParameterKind::gain:
                    out << " ;\n        units:unit [ a units:Unit ; rdfs:label \"steps\" ; units:symbol \"\" ;"
                           " units:render \"%+.1f\" ]";
                    break;

                case ParameterKind::output:
                    out << " ;\n        units:unit units:db";
                    break;
            }

            out << "\n    ] ,\n";
        }

        std::string pluginDescription (const Bundle& b)
        {
            std::ostringstream out;
            const auto& p = b.product;
            int major = 0, minor = 0, micro = 0;
            // Only the second and third numbers are published: "1.4.2" gives minorVersion 4 and
            // microVersion 2. The first is parsed just to get past it, and a part the text lacks
            // stays 0.
            std::sscanf (p.files.version, "%d.%d.%d", &major, &minor, &micro);

            out << prefixes
                << "<" << b.uri << ">\n"
                << "    a lv2:EQPlugin , lv2:Plugin , doap:Project ;\n"
                << "    doap:name " << quoted (p.productName) << " ;\n"
                << "    doap:maintainer [\n"
                << "        a foaf:Organization ;\n"
                << "        foaf:name " << quoted (b.maker) << " ;\n"
                << "        foaf:mbox <mailto:" << b.makerEmail << "> ;\n"
                << "        foaf:homepage <" << b.makerPage << ">\n"
                << "    ] ;\n"
                << "    lv2:minorVersion " << minor << " ;\n"
                << "    lv2:microVersion " << micro << " ;\n"
                << "    lv2:optionalFeature lv2:hardRTCapable , urid:map ;\n"
                << "    lv2:extensionData state:interface ;\n"
                << "    ui:ui <" << b.uri << lv2_ports::uiSuffix << "> ;\n"
                << "    lv2:port\n";

            // The row number is written as the port index, so the order has to match inputLeft to
            // outputRight in lv2_ports.
            const char* audio[][3] = { { "lv2:InputPort", "in_l", "Left In" }, { "lv2:InputPort", "in_r", "Right In" },
                                       { "lv2:OutputPort", "out_l", "Left Out" }, { "lv2:OutputPort", "out_r", "Right Out" } };

            for (std::uint32_t k = 0; k < 4; ++k)
                out << "    [\n        a " << audio[k][0] << " , lv2:AudioPort ;\n"
                    << "        lv2:index " << k << " ;\n"
                    << "        lv2:symbol \"" << audio[k][1] << "\" ;\n"
                    << "        lv2:name \"" << audio[k][2] << "\"\n    ] ,\n";

            // Row 0 becomes port 4. With 10 rows the parameters take ports 4 to 13, the enabled
            // port is 14 and the latency port 15.
            for (int i = 0; i < p.numParameters(); ++i)
                controlPort (out, b, i);

            // These two blocks close the port list, so the last ends with a full stop instead of a
            // comma. The designations let a host find both ports by their role.
            out << "    [\n        a lv2:InputPort , lv2:ControlPort ;\n"
                << "        lv2:index " << lv2_ports::enabledPort (p) << " ;\n"
                << "        lv2:symbol \"enabled\" ;\n"
                << "        lv2:name \"Enabled\" ;\n"
                << "        lv2:designation lv2:enabled ;\n"
                << "        lv2:default 1 ;\n        lv2:minimum 0 ;\n        lv2:maximum 1 ;\n"
                << "        lv2:portProperty lv2:toggled , pprops:notOnGUI\n    ] ,\n"
                << "    [\n        a lv2:OutputPort , lv2:ControlPort ;\n"
                << "        lv2:index " << lv2_ports::latencyPort (p) << " ;\n"
                << "        lv2:symbol \"latency\" ;\n"
                << "        lv2:name \"Latency\" ;\n"
                << "        lv2:designation lv2:latency ;\n"
                << "        lv2:minimum 0 ;\n        lv2:maximum " << largestLatency() << " ;\n"
                << "        lv2:portProperty lv2:integer , lv2:reportsLatency , pprops:notOnGUI ;\n"
                << "        units:unit units:frame\n    ] .\n\n";

            // Instance access is required because the editor works on the processor object itself.
            // Resize and touch are optional, and Lv2Editor checks each for null before using it.
            out << "<" << b.uri << lv2_ports::uiSuffix << ">\n"
                << "    a ui:X11UI ;\n"
                << "    lv2:requiredFeature ui:idleInterface , ui:parent , <http://lv2plug.in/ns/ext/instance-access> ;\n"
                << "    lv2:optionalFeature ui:resize , ui:touch ;\n"
                << "    lv2:extensionData ui:idleInterface , ui:resize .\n";

            return out.str();
        }

        std::string manifest (const Bundle& b, const std::vector<PresetEntry>& presets)
        {
            std::ostringstream out;
            // "ORVO-Q3.so" gives "ORVO-Q3.ttl"; a name without a dot is kept whole, as rfind then
            // returns npos. describe() derives the file's name in the same way, and the two must
            // agree or the seeAlso links lead nowhere.
            const auto own = b.binary.substr (0, b.binary.rfind ('.')) + ".ttl";

            out << prefixes
                << "<" << b.uri << ">\n    a lv2:Plugin ;\n    lv2:binary <" << b.binary << "> ;\n"
                << "    rdfs:seeAlso <" << own << "> .\n\n"
                << "<" << b.uri << lv2_ports::uiSuffix << ">\n    a ui:X11UI ;\n    ui:binary <" << b.binary << "> ;\n"
                << "    rdfs:seeAlso <" << own << "> .\n";

            for (const auto& e : presets)
                out << "\n<" << e.uri << ">\n    a pset:Preset ;\n    lv2:appliesTo <" << b.uri << "> ;\n"
                    << "    rdfs:label " << quoted (e.label) << " ;\n    rdfs:seeAlso <presets.ttl> .\n";

            return out.str();
        }

        // Each preset gets a value for every parameter, not only for those it lists, so that
        // loading it leaves no parameter port at what an earlier preset had set.
        std::string presetValues (const Bundle& b, const std::vector<PresetEntry>& presets)
        {
            std::ostringstream out;
            out << prefixes
                << "<" << lv2_ports::presetPathKey << ">\n"
                << "    a rdf:Property , owl:DatatypeProperty ;\n"
                << "    rdfs:label \"preset path\" ;\n"
                << "    rdfs:comment \"Where the preset's file lies below the product's preset folder.\" ;\n"
                << "    rdfs:range xsd:string .\n\n";

            for (const auto& e : presets)
            {
                out << "<" << e.uri << ">\n    a pset:Preset ;\n    lv2:appliesTo <" << b.uri << "> ;\n"
                    << "    rdfs:label " << quoted (e.label) << " ;\n    lv2:port";

                const auto& parameters = b.product.parameters;

                for (size_t i = 0; i < parameters.size(); ++i)
                {
                    // The table's default is normalised and has to be converted, while a preset's
                    // own values are written as they stand and so must already be in panel units.
                    // If a preset lists a name twice, the later value wins.
                    double value = panel_units::fromValue (parameters[i], parameters[i].defaultValue);

                    for (const auto& [name, v] : e.preset->values)
                        if (std::strcmp (name, parameters[i].name) == 0)
                            value = v;

                    out << (i == 0 ? " " : " ,\n        ") << "[ lv2:symbol " << quoted (parameters[i].name)
                        << " ; pset:value " << number (value) << " ]";
                }

                out << " ;\n    state:state [ <" << lv2_ports::presetPathKey << "> " << quoted (e.path) << " ] .\n\n";
            }

            return out.str();
        }
    }

    // Each entry points into b.presets, so that vector must outlive the entries and stay
    // unchanged. The URI is filled in last because it contains the position after sorting.
    std::vector<PresetEntry> presetEntries (const Bundle& b)
    {
        std::vector<PresetEntry> entries;

        for (const auto& preset : b.presets)
        {
            // Folder "Bass" and name "Bass Definition" give the label "Bass / Bass Definition" and
            // the path "Bass/Bass Definition" plus the product's extension.
            const std::string folder = preset.folder, name = preset.name;
            const auto label = folder.empty() ? name : folder + " / " + name;
            const auto path = (folder.empty() ? name : folder + "/" + name) + b.product.presetExtension;
            entries.push_back ({ {}, label, path, &preset });
        }

        // The presets of the folder itself (Init) first, then by label; numbered URIs
        // keep that order for hosts that list by URI.
        std::stable_sort (entries.begin(), entries.end(), [] (const PresetEntry& x, const PresetEntry& y)
        {
            // If only one of the two has a folder, the one without goes first: x without and y
            // with returns yFiled, which is true. Equal labels keep their table order, as the sort
            // is stable.
            const bool xFiled = *x.preset->folder != 0, yFiled = *y.preset->folder != 0;
            return xFiled != yFiled ? yFiled : x.label < y.label;
        });

        for (size_t k = 0; k < entries.size(); ++k)
        {
            char number[8];
            // The zero padding makes 02 sort before 10 as text, for positions 0 to 99. Position 7
            // with the label "Bass / Bass Definition" ends in "#preset-07-bass-bass-definition".
            // Inserting a preset shifts the number, and so the URI, of those after it.
            std::snprintf (number, sizeof (number), "%02d", (int) k);
            entries[k].uri = b.uri + "#preset-" + number + "-" + slug (entries[k].label);
        }

        return entries;
    }

    std::vector<File> describe (const Bundle& b)
    {
        const auto presets = presetEntries (b);
        const auto own = b.binary.substr (0, b.binary.rfind ('.')) + ".ttl";
        // The second and third names are the ones manifest() links to, so a change to either has
        // to be made in both places.
        return { { "manifest.ttl", manifest (b, presets) },
                 { own, pluginDescription (b) },
                 { "presets.ttl", presetValues (b, presets) } };
    }
}
