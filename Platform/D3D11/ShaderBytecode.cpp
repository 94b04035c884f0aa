// Reads the stage line of a ".cso" file.
#include "D3D11/ShaderBytecode.h"

#include <string_view>

namespace D3D11Impl
{
// Picks out the stage name by exact, case-sensitive comparison after a fixed prefix on the first
// line; null, empty or unrecognised input gives None, and text without a newline counts as one
// line.
ShaderStage ParseShaderStage(const void* aBytecode, size_t aLength)
{
    if (!aBytecode || aLength == 0)
    {
        return ShaderStage::None;
    }
    const std::string_view text(static_cast<const char*>(aBytecode), aLength);
    const std::string_view firstLine = text.substr(0, text.find('\n'));
    constexpr std::string_view PREFIX = "// vesk-stage: ";
    if (firstLine.substr(0, PREFIX.size()) != PREFIX)
    {
        return ShaderStage::None;
    }
    std::string_view stage = firstLine.substr(PREFIX.size());
    // Files saved with CRLF endings leave a '\r' before the newline, which would make "vertex\r"
    // match nothing.
    while (!stage.empty() && (stage.back() == '\r' || stage.back() == ' '))
    {
        stage.remove_suffix(1);
    }
    if (stage == "vertex")
    {
        return ShaderStage::Vertex;
    }
    if (stage == "fragment")
    {
        return ShaderStage::Fragment;
    }
    return ShaderStage::None;
}
} // namespace D3D11Impl
