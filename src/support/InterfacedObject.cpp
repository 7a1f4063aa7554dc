/*
 * Implements the reference count and the interface lookup behind IInterface. QueryInterface asks
 * the virtual FindInterface, so TxImplements adds its interfaces, and the Release that reaches 0
 * deletes the object.
 */
#include "InterfacedObject.h"

#include <exception>

TxResultCode TxInterfacedObject::QueryInterface(const TGuid &iid, void **object) noexcept
{
    *object = FindInterface(iid);
    if (!*object)
        return TxNoInterface;
    // The reference added here belongs to the caller; TxInterfacePtr::Adopt takes it over without
    // adding another.
    AddRef();
    return TxOk;
}

std::int32_t TxInterfacedObject::AddRef() noexcept
{
    return ++refCount;
}

std::int32_t TxInterfacedObject::Release() noexcept
{
    // The decremented value is kept instead of rereading refCount, which would touch the object
    // after delete.
    const std::int32_t count = --refCount;
    if (count == 0)
        delete this;
    return count;
}

void *TxInterfacedObject::FindInterface(const TGuid &iid)
{
    return iid == IInterface::Iid ? static_cast<IInterface *>(this) : nullptr;
}

TxInterfacedObject::~TxInterfacedObject() noexcept(false)
{
    // A constructor that throws leaves the count at 1; that unwinding must not be interrupted.
    if (refCount.load() != 0 && std::uncaught_exceptions() == 0)
        throw std::logic_error("TxInterfacedObject Invalid Pointer");
}
