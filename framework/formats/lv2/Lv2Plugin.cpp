// The LV2 entry of a product: the plug-in descriptor over Lv2Instance.
#include "formats/lv2/Lv2Instance.h"
#include "formats/lv2/Lv2Ports.h"

#include <cstring>

namespace
{
    Lv2Instance* instance (LV2_Handle handle)         { return static_cast<Lv2Instance*> (handle); }

    const void* extensionData (const char* uri)
    {
        // Static, because the host keeps using the pointer after this function returns. The
        // lambdas capture nothing, which lets them convert to plain C function pointers; the
        // instance comes back through the handle.
        static const LV2_State_Interface state {
            [] (LV2_Handle h, LV2_State_Store_Function store, LV2_State_Handle s, std::uint32_t, const LV2_Feature* const*)
            { return instance (h)->store (store, s); },
            [] (LV2_Handle h, LV2_State_Retrieve_Function retrieve, LV2_State_Handle s, std::uint32_t, const LV2_Feature* const*)
            { return instance (h)->restore (retrieve, s); }
        };

        return std::strcmp (uri, LV2_STATE__interface) == 0 ? &state : nullptr;
    }
}

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (std::uint32_t index)
{
    // Deactivation does nothing, as activate prepares the processor afresh each time; the instance
    // itself lives until cleanup deletes it.
    static const LV2_Descriptor descriptor {
        orvoLv2Uri,
        [] (const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features) -> LV2_Handle
        {
            // An exception must not cross the C interface into the host, so a constructor that
            // throws becomes a null handle, which tells the host that instantiation failed.
            try
            {
                return new Lv2Instance (rate, features);
            }
            catch (...)
            {
                return nullptr;
            }
        },
        [] (LV2_Handle h, std::uint32_t port, void* data) { instance (h)->connect (port, data); },
        [] (LV2_Handle h) { instance (h)->activate(); },
        [] (LV2_Handle h, std::uint32_t frames) { instance (h)->run (frames); },
        [] (LV2_Handle) {},
        [] (LV2_Handle h) { delete instance (h); },
        extensionData
    };

    // Hosts count up from 0 until they get null, so index 1 ends the list after one plug-in.
    return index == 0 ? &descriptor : nullptr;
}
