// Writes the description of a product's LV2 bundle from its tables:
//   <product>_lv2_ttl <bundle folder> <uri> <binary> <maker> <e-mail> <web page>
#include "formats/lv2/Lv2Turtle.h"

#include <fstream>
#include <iostream>

// The product is linked in, so the command line has no argument for it.
const ProductInfo& bundleProduct();
const std::vector<FactoryPreset>& bundlePresets();

int main (int argc, char** argv)
{
    if (argc != 7)
    {
        std::cerr << "usage: " << argv[0] << " <bundle folder> <uri> <binary> <maker> <e-mail> <web page>\n";
        return 2;
    }

    const auto& product = bundleProduct();

    // controlPort() reads both tables at the same index, so a shorter list of names would be read
    // past its end.
    if (product.readableNames.size() != product.parameters.size())
    {
        std::cerr << product.productName << ": the readable names do not match the parameters\n";
        return 1;
    }

    const lv2_turtle::Bundle bundle { product, bundlePresets(), argv[2], argv[3], argv[4], argv[5], argv[6] };

    for (const auto& file : lv2_turtle::describe (bundle))
    {
        const std::string path = std::string (argv[1]) + "/" + file.name;
        // Binary mode writes the line ends exactly as they were generated.
        std::ofstream out (path, std::ios::binary | std::ios::trunc);
        out << file.text;
        // Closing flushes what is still buffered, so the test below also catches a write that
        // fails only at the end, such as on a full disk.
        out.close();

        if (! out)
        {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
    }

    return 0;
}
