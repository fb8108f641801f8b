#pragma once

#include "FilmStrip.h"
#include "Fonts.h"

namespace artwork
{
    // One overview picture of a product: its preview, then every picture with a caption
    // (film strips as a row of chosen frames), then the shared dialog pictures.
    juce::Image drawContactSheet (const juce::String& title, const juce::Image& preview,
                                  const std::vector<Picture>& pictures, const std::vector<Picture>& dialogs,
                                  const Fonts& fonts);
}
