// A weak reference to a scene object or component that reads as none once its target is gone.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/object/Fault.h"
#include "engine/object/Object.h"

namespace engine {

// A weak reference to a scene object or component. It reads as none once its target has been
// destroyed (`!ref`, `ref == nullptr`); dereferencing it then raises an engine Fault instead of
// touching freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
        : target_(target), handle_(target ? AsObject(target)->handle() : Object::Handle{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return Object::IsAlive(handle_) ? target_ : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.get() == b.get();
    }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    static const Object* AsObject(const T* t) { return t; }
    T& Checked() const {
        T* t = get();
        if (!t) throw Fault("a reference to a missing or destroyed object was used");
        return *t;
    }

    T* target_ = nullptr;
    Object::Handle handle_;
};

}  // namespace engine
