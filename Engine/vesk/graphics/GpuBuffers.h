// Small helpers for the dynamic buffers the renderer writes every frame.
#pragma once

#include "D3D11/Direct3D11.h"

#include <cstddef>

namespace Orv
{
// A dynamic, CPU-writable buffer with the given bind flags on the engine's device; null on failure.
ID3D11Buffer* CreateDynamicBuffer(UINT aBytes, UINT aBindFlags);
// Maps aBuffer write-discard, copies aBytes of aData to its start and unmaps; false when the map fails.
bool WriteDynamicBuffer(ID3D11Buffer* aBuffer, const void* aData, size_t aBytes);
} // namespace Orv
