#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Intrusive reference count. Objects start with a count of one owned by their creator;
// factories hand them to the current autorelease pool so an unowned object dies after the frame.
class Ref {
public:
    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return mReferenceCount; }

protected:
    Ref() = default;
    virtual ~Ref();

public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    unsigned mReferenceCount = 1;
};

// Drained by the Director after every frame; also drainable by hand in tests.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return mObjects.size(); }

private:
    std::vector<Ref*> mObjects;
};

// Owning handle for C++ code that keeps an engine object alive (retain on take, release on drop).
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : mPtr(p) { // NOLINT: implicit by design, like a raw pointer
        if (mPtr)
            mPtr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.mPtr) {}
    RefPtr(RefPtr&& o) noexcept : mPtr(std::exchange(o.mPtr, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(const RefPtr& o) {
        RefPtr copy(o);
        std::swap(mPtr, copy.mPtr);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            reset();
            mPtr = std::exchange(o.mPtr, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* p) { return *this = RefPtr(p); }
    void reset() {
        if (mPtr)
            std::exchange(mPtr, nullptr)->release();
    }
    T* get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    operator T*() const { return mPtr; } // NOLINT
    bool operator==(const RefPtr& o) const { return mPtr == o.mPtr; }

private:
    T* mPtr = nullptr;
};

// Factory helper used by every create(): construct, init, autorelease; nullptr if init fails.
template <class T, class... Args> T* makeAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

} // namespace engine
