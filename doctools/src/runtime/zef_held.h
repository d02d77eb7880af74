// A private object of the library held for the length of a call, as the
// classes hold the utility objects they use, and released on every way out.
#pragma once

template <class T>
class ZefHeld {
public:
    ZefHeld() : m_object(new T) {}
    ~ZefHeld() { m_object->Release(); }
    ZefHeld(const ZefHeld&) = delete;
    ZefHeld& operator=(const ZefHeld&) = delete;
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

private:
    T* m_object;
};
