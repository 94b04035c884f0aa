// "NPCS.json"; see NpcFile.h.
#include "NpcFile.h"

#include "GameFiles.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace
{
// The animator stores frame numbers minus one, so the lowest int is kept out; numbers beyond int become the
// nearest int (no cell has such a number, so they show nothing) rather than an undefined conversion.
constexpr int64_t LOWEST_FRAME = static_cast<int64_t>(INT_MIN) + 1;
constexpr int64_t HIGHEST_FRAME = INT_MAX;

int ReadFrameNumber(const nlohmann::json& aValue)
{
    if (aValue.is_number_float())
    {
        const double value = std::trunc(aValue.get<double>());
        return static_cast<int>(
            std::clamp(value, static_cast<double>(LOWEST_FRAME), static_cast<double>(HIGHEST_FRAME)));
    }
    if (aValue.is_number_unsigned())
    {
        return static_cast<int>(std::min<uint64_t>(aValue.get<uint64_t>(), static_cast<uint64_t>(HIGHEST_FRAME)));
    }
    if (aValue.is_number_integer())
    {
        return static_cast<int>(std::clamp<int64_t>(aValue.get<int64_t>(), LOWEST_FRAME, HIGHEST_FRAME));
    }
    // A boolean counts as 0 or 1; anything else raises the library's type error.
    return aValue.get<int>();
}

// Seconds beyond the float range become the largest float rather than an undefined conversion.
float ReadSeconds(const nlohmann::json& aEntry, const char* aKey, float aDefault)
{
    const double value = aEntry.value(aKey, static_cast<double>(aDefault));
    const double largest = static_cast<double>(FLT_MAX);
    return static_cast<float>(std::clamp(value, -largest, largest));
}

// "loop" and "animationIndexes" of a clip object. A missing clip is null, and reading "loop" from null raises
// the library's error: every entry must name both clips.
void ReadClip(const nlohmann::json& aEntry, const char* aKey, std::vector<int>& aFrames, bool& aLoop)
{
    static const nlohmann::json missing;
    const nlohmann::json& clip = aEntry.contains(aKey) ? aEntry.at(aKey) : missing;
    aLoop = clip.value("loop", true);
    aFrames.clear();
    if (clip.contains("animationIndexes"))
    {
        // A single number iterates as a list of one.
        for (const nlohmann::json& frame : clip.at("animationIndexes"))
        {
            aFrames.push_back(ReadFrameNumber(frame));
        }
    }
}

nlohmann::json MakeClip(std::vector<int> aFrames)
{
    return nlohmann::json{{"loop", true}, {"animationIndexes", aFrames}};
}
} // namespace

nlohmann::json MakeDefaultNpcDocument()
{
    nlohmann::json entry;
    entry["NpcID"] = "ExampleNPC";
    // Single-precision values widened, as the game's own timers hold them.
    entry["textCharTime"] = static_cast<double>(0.05f);
    entry["dialoguePauseTime"] = static_cast<double>(0.25f);
    entry["randomizeDialogueOrder"] = false;
    entry["dialogues"] = nlohmann::json::array({"Hello there!", "Nice weather today."});
    entry["idleAnimation"] = MakeClip({0, 1, 2, 3});
    entry["talkAnimation"] = MakeClip({4, 5, 6, 7});
    nlohmann::json document;
    document["Npcs"] = nlohmann::json::array({entry});
    return document;
}

std::string GetDefaultNpcFileText()
{
    return MakeDefaultNpcDocument().dump(4);
}

nlohmann::json LoadNpcDocument(const std::filesystem::path& aFile)
{
    if (!IsMissingOrEmpty(aFile))
    {
        return nlohmann::json::parse(ReadWholeFile(aFile));
    }
    nlohmann::json document = MakeDefaultNpcDocument();
    WriteDefaultFile(aFile, document.dump(4));
    return document;
}

bool FindNpcData(const nlohmann::json& aDocument, const std::string& aId, NpcData& aData)
{
    if (!aDocument.contains("Npcs") || !aDocument.at("Npcs").is_array())
    {
        return false;
    }
    for (const nlohmann::json& entry : aDocument.at("Npcs"))
    {
        // Read before the presence test, so an entry that is not an object or an id that is not a string
        // raises its error; an entry without an id is skipped rather than matching the empty id.
        const std::string id = entry.value("NpcID", std::string());
        if (!entry.contains("NpcID") || id != aId)
        {
            continue;
        }
        NpcData data;
        data.myTextCharTime = ReadSeconds(entry, "textCharTime", 0.05f);
        data.myDialoguePauseTime = ReadSeconds(entry, "dialoguePauseTime", 0.25f);
        data.myRandomizeDialogueOrder = entry.value("randomizeDialogueOrder", false);
        if (entry.contains("dialogues") && entry.at("dialogues").is_array())
        {
            for (const nlohmann::json& line : entry.at("dialogues"))
            {
                data.myDialogues.push_back(line.get<std::string>());
            }
        }
        ReadClip(entry, "idleAnimation", data.myIdleFrames, data.myIdleLoop);
        ReadClip(entry, "talkAnimation", data.myTalkFrames, data.myTalkLoop);
        aData = std::move(data);
        return true;
    }
    return false;
}

bool ParseNpcData(std::string_view aText, const std::string& aId, NpcData& aData)
{
    return FindNpcData(nlohmann::json::parse(aText), aId, aData);
}
