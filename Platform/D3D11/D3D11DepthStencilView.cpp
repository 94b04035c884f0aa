// Depth-stencil views of one level and slice of a depth texture.
#include "D3D11/D3D11DepthStencilView.h"

namespace D3D11Impl
{
// Checks the request in stages, cheapest first: the resource and its bind flag, the format, then
// the view dimension. Only after that is a view object made and its target initialised from the
// chosen level and slices. The output is nulled at the start, so each failure leaves it null.
HRESULT D3D11DepthStencilView::Create(const CorePtr& aCore, ID3D11Resource* aResource,
                                      const D3D11_DEPTH_STENCIL_VIEW_DESC* aDesc, ID3D11DepthStencilView** aView)
{
    if (aView)
    {
        *aView = nullptr;
    }
    DXGI_FORMAT format = aDesc ? aDesc->Format : DXGI_FORMAT_UNKNOWN;
    D3D11Texture2D* texture =
        ViewTarget::CheckResource(aResource, D3D11_BIND_DEPTH_STENCIL, format, "CreateDepthStencilView");
    if (!texture)
    {
        return E_INVALIDARG;
    }
    if (!GetTextureFormat(format, true).myIsDepth)
    {
        ReportMisuse("CreateDepthStencilView: the view format is not a depth format");
        return E_INVALIDARG;
    }
    D3D11_DEPTH_STENCIL_VIEW_DESC desc = {};
    if (aDesc)
    {
        desc = *aDesc;
    }
    else
    {
        desc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
    }
    // GetDesc thus reports the format CheckResource was given or left in the variable, not a
    // missing one.
    desc.Format = format;
    UINT mip = 0;
    UINT slice = 0;
    UINT sliceCount = 1;
    // An array texture has to be viewed through the array dimension; the plain one is taken only
    // when ArraySize is 1.
    if (desc.ViewDimension == D3D11_DSV_DIMENSION_TEXTURE2DARRAY)
    {
        mip = desc.Texture2DArray.MipSlice;
        slice = desc.Texture2DArray.FirstArraySlice;
        sliceCount = desc.Texture2DArray.ArraySize;
    }
    else if (desc.ViewDimension == D3D11_DSV_DIMENSION_TEXTURE2D && texture->GetDescRef().ArraySize == 1)
    {
        mip = desc.Texture2D.MipSlice;
    }
    else
    {
        ReportMisuse("CreateDepthStencilView: unsupported view dimension");
        return E_INVALIDARG;
    }
    // A null aView asks for validation only, answered with S_FALSE and no object.
    if (!aView)
    {
        return S_FALSE;
    }
    auto* view = new D3D11DepthStencilView(aCore);
    view->myDesc = desc;
    if (!view->myTarget.InitSingleLevel(texture, format, mip, slice, sliceCount, "CreateDepthStencilView"))
    {
        // Release runs the destructor, which calls myTarget.Release even though the target's setup
        // failed.
        view->Release();
        return E_INVALIDARG;
    }
    *aView = view;
    return S_OK;
}
} // namespace D3D11Impl
