/*
 * Tests the reference-counted interface objects. TProbe implements two interfaces through
 * TxImplements, is created by TxMake, is held by TxInterfacePtr, and is destroyed on the last
 * release. The tests cover counts across copy and move, references taken in a constructor,
 * destroying an object whose count is still held, Query and QueryInterface answering only
 * implemented identifiers, and errors crossing an interface. An exception thrown in an operation
 * becomes a TxResult through TxSafeCall and is thrown again by Value on the caller's side.
 */
#include "InterfacedObject.h"

#include <gtest/gtest.h>

namespace {

// Virtual inheritance gives TProbe a single IInterface base shared by ICounter and INamed.
class ICounter : public virtual IInterface {
public:
    // QueryInterface compares the identifier it is given against each interface's constexpr Iid.
    static constexpr TGuid Iid = TGuid::Parse("{6B1F4A52-0C3E-4E0B-9D61-3A7E5C2B8F10}");
    // Public calls go through a noexcept virtual and then Value, which returns the result or
    // throws the failure it carries.
    int Twice(int value) { return DoTwice(value).Value(); }
    void Fail(const std::string &message) { DoFail(message).Value(); }

protected:
    virtual TxResult<int> DoTwice(int value) noexcept = 0;
    virtual TxResult<> DoFail(const std::string &message) noexcept = 0;
};

class INamed : public virtual IInterface {
public:
    static constexpr TGuid Iid = TGuid::Parse("{0E8D7C6B-5A49-4382-B1F0-E9D8C7B6A594}");
    std::string Name() { return DoName().Value(); }

protected:
    virtual TxResult<std::string> DoName() noexcept = 0;
};

// TProbe never implements this interface, so queries for it must fail.
class IUnimplemented : public virtual IInterface {
public:
    static constexpr TGuid Iid = TGuid::Parse("{11111111-2222-3333-4444-555555555555}");
};

// Counts its destructions; its constructor may hand itself out and take the reference back.
class TProbe final : public TxImplements<ICounter, INamed> {
public:
    // With handOutWhileConstructing set, a temporary pointer takes a reference and drops it at the
    // end of the block, and that release must not destroy the object while it is still being
    // built.
    explicit TProbe(int &destroyed, bool handOutWhileConstructing = false) : destroyed(destroyed)
    {
        if (handOutWhileConstructing) {
            const TxInterfacePtr<ICounter> self(this);
            countSeenWhileConstructing = RefCount();
        }
    }
    ~TProbe() override { ++destroyed; }

    // This is written only by the handout in the constructor and stays 0 otherwise.
    int countSeenWhileConstructing = 0;

private:
    TxResult<int> DoTwice(int value) noexcept override
    {
        // A negative value throws a runtime_error. TxSafeCall turns it into a failed result that
        // carries the message and the code TxUnexpected.
        return TxSafeCall([&] {
            if (value < 0)
                throw std::runtime_error("negative value");
            return 2 * value;
        });
    }
    TxResult<> DoFail(const std::string &message) noexcept override
    {
        // An EInterfaceError keeps its own code through TxSafeCall.
        return TxSafeCall([&] { throw EInterfaceError(static_cast<TxResultCode>(0x80070005u), message); });
    }
    TxResult<std::string> DoName() noexcept override
    {
        return TxSafeCall([] { return std::string("probe"); });
    }

    // This refers to the test's counter, which must outlive the probe.
    int &destroyed;
};

TEST(InterfacedObjectTest, TheLastReleaseDestroysTheObject)
{
    int destroyed = 0;
    // TxMake leaves the count at 1, held by probe alone.
    TxInterfacePtr<TProbe> probe = TxMake<TProbe>(destroyed);
    EXPECT_EQ(probe->RefCount(), 1);
    {
        const TxInterfacePtr<ICounter> counter = probe;
        TxInterfacePtr<ICounter> moved = counter;
        // A move passes the reference on without adding one. Counter, target and probe make 3, and
        // moved is left empty.
        const TxInterfacePtr<ICounter> target = std::move(moved);
        EXPECT_EQ(probe->RefCount(), 3);
        EXPECT_FALSE(moved);
    }
    EXPECT_EQ(probe->RefCount(), 1);
    // AddRef and Release return the new count.
    EXPECT_EQ(probe->AddRef(), 2);
    EXPECT_EQ(probe->Release(), 1);
    EXPECT_EQ(destroyed, 0);
    probe.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(InterfacedObjectTest, ReferencesTakenWhileConstructingDoNotDestroyTheObject)
{
    int destroyed = 0;
    TxInterfacePtr<TProbe> probe = TxMake<TProbe>(destroyed, true);
    // The handout saw 2, so a reference was already held during construction. The object survives
    // the handout's release and ends at 1.
    EXPECT_EQ(probe->countSeenWhileConstructing, 2);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(probe->RefCount(), 1);
    probe.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(InterfacedObjectTest, DestroyingAReferencedObjectRaisesInvalidPointer)
{
    int destroyed = 0;
    const auto makeAndDestroy = [&] { TProbe unmanaged(destroyed); };  // never through TxMake: its count stays 1
    try {
        makeAndDestroy();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "TxInterfacedObject Invalid Pointer");
    }
    // destroyed is already 1 when the error arrives, so the check runs after TProbe's own
    // destructor body.
    EXPECT_EQ(destroyed, 1);
}

TEST(InterfacedObjectTest, QueryHandsOutImplementedInterfacesOnly)
{
    int destroyed = 0;
    const TxInterfacePtr<ICounter> counter = TxMake<TProbe>(destroyed);
    const TxInterfacePtr<INamed> named = counter.Query<INamed>();
    ASSERT_TRUE(named);
    EXPECT_EQ(named->Name(), "probe");
    EXPECT_TRUE(counter.Query<IInterface>());
    EXPECT_FALSE(counter.Query<IUnimplemented>());

    // object starts non-null so the test can see QueryInterface clear it on failure.
    void *object = &destroyed;
    EXPECT_EQ(counter->QueryInterface(IUnimplemented::Iid, &object), TxNoInterface);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(counter->QueryInterface(ICounter::Iid, &object), TxOk);
    EXPECT_EQ(static_cast<ICounter *>(object), counter.Get());
    // The raw pointer handed out with TxOk is released by hand, since no TxInterfacePtr owns it.
    static_cast<ICounter *>(object)->Release();
}

TEST(InterfacedObjectTest, AnErrorInsideAnOperationReachesTheCallerWithItsMessage)
{
    int destroyed = 0;
    const TxInterfacePtr<ICounter> counter = TxMake<TProbe>(destroyed);
    EXPECT_EQ(counter->Twice(21), 42);
    try {
        counter->Twice(-1);
        ADD_FAILURE() << "no exception";
    } catch (const EInterfaceError &error) {
        EXPECT_STREQ(error.what(), "negative value");
        // An exception that is not an EInterfaceError arrives with the code TxUnexpected.
        EXPECT_EQ(error.Code(), TxUnexpected);
    }
    // A failure that carries its own code passes through with it.
    try {
        counter->Fail("access denied");
        ADD_FAILURE() << "no exception";
    } catch (const EInterfaceError &error) {
        EXPECT_STREQ(error.what(), "access denied");
        EXPECT_EQ(error.Code(), static_cast<TxResultCode>(0x80070005u));
    }
}

TEST(InterfacedObjectTest, InterfaceIdentifiersParseFromTheirRegistryForm)
{
    // Parse runs at compile time. The first group is stored most significant byte first, so
    // 1381287E gives bytes[0] 0x13 and bytes[3] 0x7E, and the last two digits give bytes[15].
    constexpr TGuid guid = TGuid::Parse("{1381287E-7361-406C-91D9-01AB77EC8C91}");
    EXPECT_EQ(guid.bytes[0], 0x13);
    EXPECT_EQ(guid.bytes[3], 0x7E);
    EXPECT_EQ(guid.bytes[15], 0x91);
    // Identifiers that differ only in their last digit compare unequal.
    EXPECT_NE(guid, TGuid::Parse("{1381287E-7361-406C-91D9-01AB77EC8C92}"));
}

} // namespace
