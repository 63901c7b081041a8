#pragma once
#include <cstddef>
#include <utility>

namespace eng {

// Intrusive reference count shared by nodes and actions.
// create() functions hand out an object whose first reference belongs to the
// release pool; it is dropped at the end of the frame unless someone retained it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refs_; }
    void release();
    // Gives one reference to the release pool, dropped at the end of the frame.
    Ref* autorelease();
    int refCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    int refs_ = 1;
};

// Owning pointer for members that keep a Ref alive.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// Finishes a create(): runs init() and hands the object to the release pool,
// or deletes it and returns null when init() fails.
template <class T, class... Args>
T* makeRef(Args&&... args) {
    T* obj = new T(std::forward<Args>(args)...);
    if (!obj->init()) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

} // namespace eng
