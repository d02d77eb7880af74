// The memory server as its clients meet it: registered with the
// registration tool in the test's private registry, created by ProgID and
// called late-bound, by dispatch identifier only.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/com.h"
#include "tmserver/ik63tmobj.h"

namespace servertest {

// Exit code of k63regsvr run on the server with the switches ("" or "/u").
int RunRegsvr(const std::string& switches);
// A fresh memory file name in the test's folder.
std::string FreshPath(const char* stem);
std::u16string Wide(const std::string& text);
std::string Narrow(const std::u16string& text);

// One argument of a late-bound call, cleaned up when it goes. Outputs are
// passed by reference and read back afterwards.
class Arg {
public:
    static Arg Text(const std::string& text); // a BSTR by value
    static Arg Long(LONG value);
    static Arg OutText(); // a BSTR by reference
    static Arg OutLong();
    Arg(Arg&& other) noexcept;
    ~Arg();
    Arg(const Arg&) = delete;
    Arg& operator=(const Arg&) = delete;

    // The argument as Invoke takes it; outputs point at this object.
    VARIANT Bound() const;
    std::string TextValue() const; // "<null>" for a NULL BSTR
    LONG LongValue() const { return m_long; }

private:
    Arg();
    VARIANT m_variant;
    mutable BSTR m_bstr = NULL;
    mutable LONG m_long = 0;
};

class ServerTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new object by ProgID ("K63TMObj.K63TMObj.1"), released by the fixture.
    IDispatch* CreateObject();
    // Invoke with the arguments in their natural order; the call's value
    // goes to *pResult as a long when there is one.
    HRESULT Call(IDispatch* object, DISPID dispid, const std::vector<const Arg*>& args = {}, LONG* pResult = NULL);
    // Lets go of every object made so far.
    void ReleaseObjects();
    // The object's last error text ("<null>" when empty).
    std::string LastError(IDispatch* object);

private:
    HRESULT m_com = E_FAIL;
    std::vector<IDispatch*> m_objects;
};

} // namespace servertest
