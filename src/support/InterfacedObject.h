#pragma once

// Reference-counted objects handed out through interfaces.
//
// An interface is an abstract class deriving virtually from IInterface, with an identifier
// (static member Iid). Its operations come in pairs: a protected virtual "Do" operation that never
// throws and returns a TxResult, and a public inline operation of the plain name that callers use,
// which raises the failure again as EInterfaceError with the same message. So an exception never
// crosses the virtual call, and callers still see ordinary exceptions.
//
// Objects are made with TxMake and held by TxInterfacePtr, which pairs every add-reference with
// its release.

#include <array>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

struct TGuid {
    std::array<std::uint8_t, 16> bytes{};

    // From the registry form "{1381287E-7361-406C-91D9-01AB77EC8C91}".
    static consteval TGuid Parse(const char (&text)[39])
    {
        TGuid guid;
        int index = 0;
        for (int i = 1; i < 37; ++i) {
            if (text[i] == '-')
                continue;
            guid.bytes[index / 2] = static_cast<std::uint8_t>(guid.bytes[index / 2] * 16 + HexValue(text[i]));
            ++index;
        }
        if (text[0] != '{' || text[37] != '}' || index != 32)
            throw std::invalid_argument("malformed interface identifier");
        return guid;
    }
    friend bool operator==(const TGuid &, const TGuid &) = default;

private:
    static consteval int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        throw std::invalid_argument("malformed interface identifier");
    }
};

using TxResultCode = std::int32_t;
constexpr TxResultCode TxOk = 0;
constexpr TxResultCode TxNoInterface = static_cast<TxResultCode>(0x80004002u);
constexpr TxResultCode TxUnexpected = static_cast<TxResultCode>(0x8000FFFFu);

// The basic object interface: query for another interface, add a reference, release one.
class IInterface {
public:
    static constexpr TGuid Iid = TGuid::Parse("{00000000-0000-0000-C000-000000000046}");

    // On success *object is the interface with a reference added and the answer is TxOk; otherwise
    // *object is null and the answer TxNoInterface.
    virtual TxResultCode QueryInterface(const TGuid &iid, void **object) noexcept = 0;
    // Both answer the new count.
    virtual std::int32_t AddRef() noexcept = 0;
    virtual std::int32_t Release() noexcept = 0;

protected:
    // Objects are destroyed by their last Release, never through an interface.
    ~IInterface() = default;
};

// Raised on the calling side when an interface operation failed; carries the failure's code and
// the message of the error that escaped the operation.
class EInterfaceError : public std::runtime_error {
public:
    EInterfaceError(TxResultCode code, const std::string &message) : std::runtime_error(message), code(code) {}
    TxResultCode Code() const { return code; }

private:
    TxResultCode code;
};

struct TxFailure {
    TxResultCode code;
    std::string message;
};

// What an interface operation hands back across the call: its value or a failure.
template <typename T = void>
class [[nodiscard]] TxResult {
    using TStored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    TxResult() requires std::is_void_v<T> = default;
    TxResult(TStored value) : outcome(std::move(value)) {}
    TxResult(TxFailure failure) : outcome(std::move(failure)) {}

    bool Succeeded() const { return outcome.index() == 0; }
    TxResultCode Code() const { return Succeeded() ? TxOk : std::get<1>(outcome).code; }

    // The value; a failure is raised again as EInterfaceError with its code and message.
    T Value() &&
    {
        if (const TxFailure *failure = std::get_if<1>(&outcome))
            throw EInterfaceError(failure->code, failure->message);
        if constexpr (!std::is_void_v<T>)
            return std::move(std::get<0>(outcome));
    }

private:
    std::variant<TStored, TxFailure> outcome;
};

// Runs an interface operation's body and turns an escaping exception into a failure: a failed
// call to another interface keeps its code, any other error becomes TxUnexpected.
template <typename TOperation>
auto TxSafeCall(TOperation &&operation) noexcept -> TxResult<std::invoke_result_t<TOperation>>
{
    using T = std::invoke_result_t<TOperation>;
    try {
        if constexpr (std::is_void_v<T>) {
            operation();
            return {};
        } else {
            return TxResult<T>(operation());
        }
    } catch (const EInterfaceError &error) {
        return TxFailure{error.Code(), error.what()};
    } catch (const std::exception &error) {
        return TxFailure{TxUnexpected, error.what()};
    } catch (...) {
        return TxFailure{TxUnexpected, "Unknown exception"};
    }
}

template <typename T>
class TxInterfacePtr;

// Base of the objects handed out through interfaces. The count is 1 while the constructor runs,
// so references taken and dropped there do not destroy the object; TxMake brings it to 0 once
// construction has finished and then takes the caller's reference.
class TxInterfacedObject : public virtual IInterface {
public:
    TxResultCode QueryInterface(const TGuid &iid, void **object) noexcept override;
    std::int32_t AddRef() noexcept override;
    std::int32_t Release() noexcept override;
    std::int32_t RefCount() const { return refCount.load(); }

protected:
    TxInterfacedObject() = default;
    // Raises "TxInterfacedObject Invalid Pointer" when the object is destroyed while referenced.
    virtual ~TxInterfacedObject() noexcept(false);
    // The interface with that identifier as a pointer to it, or null.
    virtual void *FindInterface(const TGuid &iid);

private:
    template <typename T, typename... TArgs>
    friend TxInterfacePtr<T> TxMake(TArgs &&...args);

    std::atomic<std::int32_t> refCount{1};
};

// The base for a class implementing the interfaces listed: answers queries for each of them.
template <typename... TInterfaces>
class TxImplements : public TxInterfacedObject, public TInterfaces... {
protected:
    void *FindInterface(const TGuid &iid) override
    {
        void *found = nullptr;
        ((found = found ? found : iid == TInterfaces::Iid ? static_cast<TInterfaces *>(this) : nullptr), ...);
        return found ? found : TxInterfacedObject::FindInterface(iid);
    }
};

// A counted reference to an interface or an interfaced object.
template <typename T>
class TxInterfacePtr {
public:
    TxInterfacePtr() = default;
    TxInterfacePtr(std::nullptr_t) {}
    // Takes a new reference on object.
    explicit TxInterfacePtr(T *object) : object(object) { AddReference(); }
    TxInterfacePtr(const TxInterfacePtr &other) : object(other.object) { AddReference(); }
    TxInterfacePtr(TxInterfacePtr &&other) noexcept : object(std::exchange(other.object, nullptr)) {}
    template <typename U>
        requires std::is_convertible_v<U *, T *>
    TxInterfacePtr(const TxInterfacePtr<U> &other) : TxInterfacePtr(other.Get()) {}
    ~TxInterfacePtr() { Reset(); }

    TxInterfacePtr &operator=(TxInterfacePtr other) noexcept
    {
        std::swap(object, other.object);
        return *this;
    }

    // Wraps an object whose reference the caller already holds (as QueryInterface hands it out).
    static TxInterfacePtr Adopt(T *object)
    {
        TxInterfacePtr pointer;
        pointer.object = object;
        return pointer;
    }

    T *Get() const { return object; }
    T *operator->() const { return object; }
    T &operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }

    void Reset()
    {
        if (object)
            std::exchange(object, nullptr)->Release();
    }

    // The object's interface I, or null when it does not implement it.
    template <typename I>
    TxInterfacePtr<I> Query() const
    {
        void *found = nullptr;
        if (!object || object->QueryInterface(I::Iid, &found) != TxOk)
            return {};
        return TxInterfacePtr<I>::Adopt(static_cast<I *>(found));
    }

private:
    void AddReference()
    {
        if (object)
            object->AddRef();
    }

    T *object = nullptr;
};

// Makes an interfaced object and hands out the first reference to it.
template <typename T, typename... TArgs>
TxInterfacePtr<T> TxMake(TArgs &&...args)
{
    T *object = new T(std::forward<TArgs>(args)...);
    static_cast<TxInterfacedObject *>(object)->refCount.fetch_sub(1);
    return TxInterfacePtr<T>(object);
}
