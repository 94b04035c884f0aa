// Platform-internal: the reference counting and interface lookup every object of the stand-in shares.
#pragma once

#include "D3D11/D3D11Tracking.h"
#include "D3D11/Unknown.h"

#include <utility>

namespace D3D11Impl
{
// Base implements Base's interface chain; Interfaces lists every interface QueryInterface hands out (the most
// derived first, IUnknown last). Objects start with one reference, owned by whoever created them.
template <class Base, class... Interfaces> class ComObject : public Base
{
public:
    HRESULT QueryInterface(REFIID aId, void** aObject) override
    {
        if (!aObject)
        {
            return E_POINTER;
        }
        *aObject = nullptr;
        const bool found =
            ((aId == InterfaceId<Interfaces>::VALUE ? (*aObject = static_cast<Interfaces*>(this), true) : false) ||
             ...);
        if (!found)
        {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    ULONG AddRef() override { return ++myRefCount; }

    ULONG Release() override
    {
        if (myRefCount == 0)
        {
            ReportMisuse("Release of an object whose reference count is already 0");
            return 0;
        }
        const ULONG count = --myRefCount;
        if (count == 0)
        {
            delete this;
        }
        return count;
    }

    ULONG GetRefCount() const { return myRefCount; }

protected:
    template <class... Args> explicit ComObject(Args&&... aArgs) : Base(std::forward<Args>(aArgs)...)
    {
        ObjectCreated();
    }
    ~ComObject() override { ObjectDestroyed(); }

private:
    ULONG myRefCount = 1;
};

// Holds one reference; the smart pointer the stand-in uses inside itself.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(T* aObject) : myObject(aObject)
    {
        if (myObject)
        {
            myObject->AddRef();
        }
    }
    Ref(const Ref& aOther) : Ref(aOther.myObject) {}
    Ref& operator=(const Ref& aOther)
    {
        Reset(aOther.myObject);
        return *this;
    }
    ~Ref() { Reset(nullptr); }

    void Reset(T* aObject)
    {
        if (aObject)
        {
            aObject->AddRef();
        }
        if (myObject)
        {
            myObject->Release();
        }
        myObject = aObject;
    }
    // Takes over a reference the caller already holds.
    static Ref Adopt(T* aObject)
    {
        Ref ref;
        ref.myObject = aObject;
        return ref;
    }

    T* Get() const { return myObject; }
    T* operator->() const { return myObject; }
    explicit operator bool() const { return myObject != nullptr; }

private:
    T* myObject = nullptr;
};
} // namespace D3D11Impl
