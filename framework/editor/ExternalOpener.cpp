#include "editor/ExternalOpener.h"

ExternalOpener& ExternalOpener::system()
{
    static ExternalOpener opener;
    return opener;
}
