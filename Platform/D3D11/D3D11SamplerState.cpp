// Sampler states: description checks and GL sampler objects.
#include "D3D11/D3D11StateObjects.h"

namespace D3D11Impl
{
namespace
{
// Checks sampler descriptions and turns them into GL sampler objects. Filters are handled as bit
// patterns: the comparison bit 0x80 is stripped to find the basic filter and tested separately to
// switch on depth comparison. CreateGlSampler relies on ValidateStateDesc having accepted the
// description, because it does not check the values again.
bool IsKnownFilter(UINT aFilter)
{
    // The plain filters and their comparison twins (0x80 added); bits 0, 2, 4 choose linear mip, mag, min.
    const UINT basic = aFilter & ~0x80u;
    // The anisotropic value has bits outside 0x15, so it needs its own test. For example, 0x94 is
    // reduced to 0x14 and accepted, while 0x02 leaves a stray bit and is rejected.
    return basic == D3D11_FILTER_ANISOTROPIC || (basic & ~0x15u) == 0;
}

bool IsAddressMode(D3D11_TEXTURE_ADDRESS_MODE aMode)
{
    return aMode >= D3D11_TEXTURE_ADDRESS_WRAP && aMode <= D3D11_TEXTURE_ADDRESS_MIRROR_ONCE;
}

GLenum ToGl(D3D11_TEXTURE_ADDRESS_MODE aMode)
{
    switch (aMode)
    {
    case D3D11_TEXTURE_ADDRESS_WRAP:
        return GL_REPEAT;
    case D3D11_TEXTURE_ADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3D11_TEXTURE_ADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3D11_TEXTURE_ADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    case D3D11_TEXTURE_ADDRESS_MIRROR_ONCE:
        return GL_MIRROR_CLAMP_TO_EDGE;
    }
    // Reached only by a value outside the enum, which IsAddressMode turns down.
    return GL_CLAMP_TO_EDGE;
}
} // namespace

bool ValidateStateDesc(const D3D11_SAMPLER_DESC& aDesc)
{
    if (!IsKnownFilter(aDesc.Filter) || !IsAddressMode(aDesc.AddressU) || !IsAddressMode(aDesc.AddressV) ||
        !IsAddressMode(aDesc.AddressW) || aDesc.MaxAnisotropy > 16 || aDesc.MinLOD > aDesc.MaxLOD)
    {
        ReportMisuse("CreateSamplerState: invalid filter, address mode, anisotropy or LOD range");
        return false;
    }
    // The comparison function matters only with the 0x80 bit, so a plain filter may leave it at
    // zero.
    if ((aDesc.Filter & 0x80u) != 0 &&
        (aDesc.ComparisonFunc < D3D11_COMPARISON_NEVER || aDesc.ComparisonFunc > D3D11_COMPARISON_ALWAYS))
    {
        ReportMisuse("CreateSamplerState: invalid comparison function");
        return false;
    }
    return true;
}

D3D11_SAMPLER_DESC NormalizeStateDesc(const D3D11_SAMPLER_DESC& aDesc)
{
    // There are no BOOL fields to bring to one form, so the description passes through as it is.
    return aDesc;
}

D3D11_SAMPLER_DESC DefaultSamplerDesc()
{
    // The LOD limits of -FLT_MAX and FLT_MAX leave the mip range open, and the comparison function
    // has no effect because this filter lacks the 0x80 bit.
    return {D3D11_FILTER_MIN_MAG_MIP_LINEAR,
            D3D11_TEXTURE_ADDRESS_CLAMP,
            D3D11_TEXTURE_ADDRESS_CLAMP,
            D3D11_TEXTURE_ADDRESS_CLAMP,
            0.0f,
            1,
            D3D11_COMPARISON_NEVER,
            {1.0f, 1.0f, 1.0f, 1.0f},
            -FLT_MAX,
            FLT_MAX};
}

// Returns a new sampler name that the caller owns and has to delete.
GLuint CreateGlSampler(const D3D11_SAMPLER_DESC& aDesc)
{
    GLuint sampler = 0;
    glCreateSamplers(1, &sampler);
    const UINT filter = aDesc.Filter & ~0x80u;
    const bool anisotropic = filter == D3D11_FILTER_ANISOTROPIC;
    const bool mipLinear = anisotropic || (filter & 0x01u) != 0;
    const bool magLinear = anisotropic || (filter & 0x04u) != 0;
    const bool minLinear = anisotropic || (filter & 0x10u) != 0;
    // GL joins the min and mip choices in one enum. Filter 0x14 has the min and mag bits but not
    // the mip bit, so it gives GL_LINEAR_MIPMAP_NEAREST here and GL_LINEAR for magnification.
    const GLenum minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                       : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(ToGl(aDesc.AddressU)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(ToGl(aDesc.AddressV)));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, static_cast<GLint>(ToGl(aDesc.AddressW)));
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, aDesc.MipLODBias);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, aDesc.MinLOD);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, aDesc.MaxLOD);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, aDesc.BorderColor);
    // Direct3D applies MaxAnisotropy only to the anisotropic filter; GL would apply it to every linear filter.
    if (anisotropic && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
    {
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(aDesc.MaxAnisotropy));
    }
    // Without this bit the new sampler keeps GL's default of no comparison and returns plain texel
    // values.
    if ((aDesc.Filter & 0x80u) != 0)
    {
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, static_cast<GLint>(ToGlComparison(aDesc.ComparisonFunc)));
    }
    return sampler;
}
} // namespace D3D11Impl
