/*
 * Fills the set of dialog pictures through a callback that takes role names, and hands them out by
 * index.
 */
#include "artwork/DialogImages.h"

ArtworkImage DialogImages::buttonImageFor (int index) const
{
    switch (index)
    {
        case 3:
        case 4:  return cancelButton;
        case 5:  return saveButton;
        case 8:  return newFolderButton;
        default: return okButton;
    }
}

ArtworkImage DialogImages::iconImageFor (int index) const
{
    return index == 4 ? sadIcon : warningIcon;
}

DialogImages DialogImages::load (const std::function<ArtworkImage (const char* role)>& imageOf)
{
    // Values go to members by position: this order must match the declarations, and a swap would
    // still compile.
    return { imageOf ("panel"), imageOf ("browserBackground"), imageOf ("saveAsTitle"),
             imageOf ("warningIcon"), imageOf ("sadIcon"),
             imageOf ("okButton"), imageOf ("cancelButton"), imageOf ("saveButton"), imageOf ("newFolderButton") };
}
