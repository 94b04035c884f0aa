// "NPCS.json": the whole read from text for the template's id, then every entry's own id, so each entry that
// names one is read in full as the NPC that names it would read it.
#include "FuzzSupport.h"

#include "story/NpcFile.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    const std::string_view text(reinterpret_cast<const char*>(aData), aSize);
    Orv::Fuzz::ReadAllowingDocumentedErrors([&] {
        NpcData data;
        (void)ParseNpcData(text, "ExampleNPC", data);
    });
    Orv::Fuzz::ReadAllowingDocumentedErrors([&] {
        const nlohmann::json document = nlohmann::json::parse(text);
        if (!document.is_object() || !document.contains("Npcs") || !document.at("Npcs").is_array())
        {
            return;
        }
        for (const nlohmann::json& entry : document.at("Npcs"))
        {
            if (entry.is_object() && entry.contains("NpcID") && entry.at("NpcID").is_string())
            {
                NpcData data;
                (void)FindNpcData(document, entry.at("NpcID").get<std::string>(), data);
            }
        }
    });
    return 0;
}
