// An Office application a conversion class works with: the one already
// running under its class name, or one the object starts. Objects of this
// library that use one application are counted, so the last of them to let
// go ends an application one of them started, never one another still uses.
#pragma once

#include "com/oaidl.h"
#include "runtime/zef_text.h"

class CZefOfficeApplication {
public:
    explicit CZefOfficeApplication(const char16_t* progId) : m_progId(progId) {}
    ~CZefOfficeApplication() { Detach(); }
    CZefOfficeApplication(const CZefOfficeApplication&) = delete;
    CZefOfficeApplication& operator=(const CZefOfficeApplication&) = delete;

    // The running application, else a new one; false when there is none.
    bool Attach();
    // Lets go; ends the application when this object started it and no
    // other object of the library still uses it.
    void Detach();
    IDispatch* Get() const { return m_app; }
    bool Started() const { return m_started; }

private:
    ZString m_progId;
    IDispatch* m_app = nullptr;
    bool m_started = false;
};

// How long a conversion waits for a macro to finish, in milliseconds.
DWORD ZefMacroTimeout();
void ZefSetMacroTimeout(DWORD milliseconds);
