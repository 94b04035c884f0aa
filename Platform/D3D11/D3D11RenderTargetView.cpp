// Render target views of one level and slice of a 2D texture.
#include "D3D11/D3D11RenderTargetView.h"

namespace D3D11Impl
{
// Builds a render target view in two stages: the resource and view dimension are checked first,
// then a view object is made and its target initialised for one mip level. The output pointer is
// cleared at the start and set only on success, so a failed call leaves it null.
HRESULT D3D11RenderTargetView::Create(const CorePtr& aCore, ID3D11Resource* aResource,
                                      const D3D11_RENDER_TARGET_VIEW_DESC* aDesc, ID3D11RenderTargetView** aView)
{
    if (aView)
    {
        *aView = nullptr;
    }
    DXGI_FORMAT format = aDesc ? aDesc->Format : DXGI_FORMAT_UNKNOWN;
    D3D11Texture2D* texture =
        ViewTarget::CheckResource(aResource, D3D11_BIND_RENDER_TARGET, format, "CreateRenderTargetView");
    if (!texture)
    {
        return E_INVALIDARG;
    }
    D3D11_RENDER_TARGET_VIEW_DESC desc = {};
    if (aDesc)
    {
        desc = *aDesc;
    }
    else
    {
        desc.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
    }
    // Keeps the stored description on the same format that InitSingleLevel receives.
    desc.Format = format;
    UINT mip = 0;
    UINT slice = 0;
    UINT sliceCount = 1;
    if (desc.ViewDimension == D3D11_RTV_DIMENSION_TEXTURE2DARRAY)
    {
        mip = desc.Texture2DArray.MipSlice;
        slice = desc.Texture2DArray.FirstArraySlice;
        sliceCount = desc.Texture2DArray.ArraySize;
    }
    else if (desc.ViewDimension == D3D11_RTV_DIMENSION_TEXTURE2D && texture->GetDescRef().ArraySize == 1)
    {
        mip = desc.Texture2D.MipSlice;
    }
    else
    {
        ReportMisuse("CreateRenderTargetView: unsupported view dimension");
        return E_INVALIDARG;
    }
    // Without an output pointer the call ends before a view is allocated.
    if (!aView)
    {
        return S_FALSE;
    }
    auto* view = new D3D11RenderTargetView(aCore);
    view->myDesc = desc;
    if (!view->myTarget.InitSingleLevel(texture, format, mip, slice, sliceCount, "CreateRenderTargetView"))
    {
        // Releases the half-built view, which has not been handed to the caller.
        view->Release();
        return E_INVALIDARG;
    }
    *aView = view;
    return S_OK;
}
} // namespace D3D11Impl
