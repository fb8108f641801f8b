// Read before every source of an LV2 plug-in: the description names the maker's
// address as a mailto: link, which hosts show as an address, not as a file.
#pragma once
#undef JucePlugin_ManufacturerEmail
#define JucePlugin_ManufacturerEmail "mailto:support@tirsal.com"
