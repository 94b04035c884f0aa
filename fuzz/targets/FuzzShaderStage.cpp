// Compiled shader files (".cso"): the stage line the device reads before it compiles the rest.
#include "D3D11/ShaderBytecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    (void)D3D11Impl::ParseShaderStage(aSize == 0 ? nullptr : aData, aSize);
    return 0;
}
