#pragma once

#include "FilmStrip.h"
#include "Fonts.h"

namespace artwork
{
    // The dialog pictures both products share, in the order of layout::dialogImages().
    std::vector<Picture> drawDialogs (const Fonts& fonts, int scale);
}
