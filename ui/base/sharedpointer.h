#pragma once

#include <cstddef>
#include <utility>

namespace Ui {

// Holds one reference on a reference-counted object (anything with remember and forget).
template <typename T>
class SharedPointer
{
public:
    SharedPointer() = default;
    SharedPointer(std::nullptr_t) {}
    // Takes a reference of its own unless told that the caller's reference moves in.
    SharedPointer(T* object, bool takeReference = true)
    : object(object)
    {
        if (object && takeReference)
            object->remember();
    }
    SharedPointer(const SharedPointer& other)
    : SharedPointer(other.object)
    {
    }
    SharedPointer(SharedPointer&& other) noexcept
    : object(std::exchange(other.object, nullptr))
    {
    }
    template <typename U>
    SharedPointer(const SharedPointer<U>& other)
    : SharedPointer(other.get())
    {
    }
    ~SharedPointer()
    {
        if (object)
            object->forget();
    }

    SharedPointer& operator=(const SharedPointer& other)
    {
        SharedPointer(other).swap(*this);
        return *this;
    }
    SharedPointer& operator=(SharedPointer&& other) noexcept
    {
        SharedPointer(std::move(other)).swap(*this);
        return *this;
    }
    SharedPointer& operator=(T* other)
    {
        SharedPointer(other).swap(*this);
        return *this;
    }
    SharedPointer& operator=(std::nullptr_t)
    {
        SharedPointer().swap(*this);
        return *this;
    }

    void swap(SharedPointer& other) noexcept { std::swap(object, other.object); }

    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    operator T*() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object = nullptr;
};

// Adopts the one reference a new object starts with.
template <typename T>
SharedPointer<T> owned(T* object)
{
    return SharedPointer<T>(object, false);
}

template <typename T, typename... Args>
SharedPointer<T> makeOwned(Args&&... args)
{
    return owned(new T(std::forward<Args>(args)...));
}

}  // namespace Ui
