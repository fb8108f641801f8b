// Read before every source of a VST2 plug-in: the names VST2 hosts have always
// seen. The other formats show the product's name and the maker's short name.
#pragma once
#undef JucePlugin_Name
#undef JucePlugin_Manufacturer
#define JucePlugin_Name ORVO_VST2_NAME
#define JucePlugin_Manufacturer "Tirsal, Inc."
