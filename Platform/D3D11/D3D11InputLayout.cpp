// Input layouts: element offsets, per-instance divisors, and the check against the vertex shader's inputs.
#include "D3D11/D3D11InputLayout.h"

#include "D3D11/D3D11Formats.h"
#include "D3D11/D3D11Shaders.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace D3D11Impl
{
namespace
{
// Checks Direct3D input elements against the inputs of a vertex shader and turns them into a GL
// vertex array. Create works in passes: it places the elements in their slots, matches the shader
// inputs to them, and only then creates the layout object and its vertex array, so a rejected
// description leaves neither behind. An element's index serves as its attribute location
// throughout. Validation failures go through Invalid, which reports the reason and supplies the
// E_INVALIDARG to return.
HRESULT Invalid(const std::string& aWhy)
{
    ReportMisuse("CreateInputLayout: " + aWhy);
    return E_INVALIDARG;
}

bool SameIgnoringCase(const std::string& aLeft, const std::string& aRight)
{
    // The four-iterator form makes strings of different lengths unequal. The casts are needed
    // because toupper is undefined for negative char values.
    return std::equal(aLeft.begin(), aLeft.end(), aRight.begin(), aRight.end(), [](char aA, char aB) {
        return std::toupper(static_cast<unsigned char>(aA)) == std::toupper(static_cast<unsigned char>(aB));
    });
}
} // namespace

HRESULT D3D11InputLayout::Create(const CorePtr& aCore, const D3D11_INPUT_ELEMENT_DESC* aElements, UINT aCount,
                                 const void* aBytecode, SIZE_T aLength, ID3D11InputLayout** aLayout)
{
    // Cleared first, so that every early return leaves the caller with null.
    if (aLayout)
    {
        *aLayout = nullptr;
    }
    // A null element array is accepted when the count is 0.
    if (aCount > D3D11_IA_VERTEX_INPUT_STRUCTURE_ELEMENT_COUNT || (aCount > 0 && !aElements))
    {
        return Invalid("element count outside 0..32");
    }
    std::vector<VertexInput> inputs;
    if (!GetVertexInputs(aCore, aBytecode, aLength, inputs))
    {
        return Invalid("the bytecode is not a vertex shader that compiles");
    }

    struct Placed
    {
        AttributeFormat myFormat;
        UINT mySlot;
        UINT myOffset;
    };
    std::vector<Placed> placed;
    std::map<UINT, UINT> slotEnds;
    std::map<UINT, std::pair<D3D11_INPUT_CLASSIFICATION, UINT>> slotRates;
    for (UINT i = 0; i < aCount; ++i)
    {
        const D3D11_INPUT_ELEMENT_DESC& element = aElements[i];
        const AttributeFormat format = GetAttributeFormat(element.Format);
        if (format.myComponents == 0)
        {
            return Invalid("element " + std::to_string(i) + " has an unsupported format");
        }
        if (element.InputSlot >= D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT || !element.SemanticName)
        {
            return Invalid("element " + std::to_string(i) + " has no semantic or a slot outside 0..31");
        }
        // Per-vertex elements ignore their step rate and get 0, the GL divisor that advances once
        // per vertex.
        const UINT rate = element.InputSlotClass == D3D11_INPUT_PER_INSTANCE_DATA ? element.InstanceDataStepRate : 0;
        auto [rateEntry, isNew] = slotRates.try_emplace(element.InputSlot, element.InputSlotClass, rate);
        // The class is compared as well as the rate, because per-instance data with step rate 0
        // would otherwise pass as per-vertex data.
        if (!isNew && rateEntry->second != std::make_pair(element.InputSlotClass, rate))
        {
            return Invalid("input slot " + std::to_string(element.InputSlot) + " mixes data rates");
        }
        // A slot seen for the first time starts at 0.
        UINT& end = slotEnds[element.InputSlot];
        // Appended elements round up to 4 bytes: after a 4-byte element at explicit offset 2, the
        // end is 6 and the next one lands at 8.
        const UINT offset =
            element.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT ? (end + 3) / 4 * 4 : element.AlignedByteOffset;
        end = offset + format.myBytes;
        placed.push_back({format, element.InputSlot, offset});
    }
    // Each shader input needs an element, but elements the shader does not read are accepted.
    for (const VertexInput& input : inputs)
    {
        // A location of -1 becomes the largest UINT here, so the range check below rejects it.
        const UINT location = static_cast<UINT>(input.myLocation);
        if (location >= aCount)
        {
            return Invalid("the shader input " + input.myName + " at location " + std::to_string(location) +
                           " has no element");
        }
        // GL feeds integer and float inputs through different calls, and a mismatch would give the
        // shader undefined values.
        if (placed[location].myFormat.myIsInteger != input.myIsInteger)
        {
            return Invalid("the shader input " + input.myName + " and element " + std::to_string(location) +
                           " differ in integer and float kind");
        }
        const D3D11_INPUT_ELEMENT_DESC& element = aElements[location];
        const std::string semantic = "a_" + std::string(element.SemanticName) + std::to_string(element.SemanticIndex);
        // Semantics ignore case: "Position" with index 0 matches a_POSITION0. Inputs without the
        // a_ prefix are matched by location alone.
        if (input.myName.rfind("a_", 0) == 0 && !SameIgnoringCase(input.myName, semantic))
        {
            return Invalid("the shader input " + input.myName + " at location " + std::to_string(location) +
                           " does not match element " + semantic);
        }
    }
    // Placed after the checks, so a validate-only call gets the full verdict without creating a
    // layout.
    if (!aLayout)
    {
        return S_FALSE;
    }
    if (!aCore->BeginGl("CreateInputLayout"))
    {
        return E_FAIL;
    }
    auto* layout = new D3D11InputLayout(aCore);
    glCreateVertexArrays(1, &layout->myVertexArray);
    for (UINT i = 0; i < aCount; ++i)
    {
        const Placed& element = placed[i];
        glEnableVertexArrayAttrib(layout->myVertexArray, i);
        if (element.myFormat.myIsInteger)
        {
            glVertexArrayAttribIFormat(layout->myVertexArray, i, element.myFormat.myComponents, element.myFormat.myType,
                                       element.myOffset);
        }
        else
        {
            glVertexArrayAttribFormat(layout->myVertexArray, i, element.myFormat.myComponents, element.myFormat.myType,
                                      element.myFormat.myNormalized, element.myOffset);
        }
        glVertexArrayAttribBinding(layout->myVertexArray, i, element.mySlot);
    }
    for (const auto& [slot, rate] : slotRates)
    {
        // slotRates holds one entry per used slot, so mySlots lists each of them once, in
        // ascending order.
        glVertexArrayBindingDivisor(layout->myVertexArray, slot, rate.second);
        layout->mySlots.push_back({slot, rate.second, slotEnds[slot]});
    }
    *aLayout = layout;
    return S_OK;
}

D3D11InputLayout::~D3D11InputLayout()
{
    // Without a callable context the deletion is skipped; destroying the context has then already
    // freed the array.
    if (myVertexArray && myCore->CanCallGl())
    {
        glDeleteVertexArrays(1, &myVertexArray);
    }
}
} // namespace D3D11Impl
