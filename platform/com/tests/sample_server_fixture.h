// A test fixture with the sample server registered through k63regsvr and
// COM initialised on the test's thread.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com_test_support.h"
#include "sample_interface.h"

namespace comtest {

// Exit code of k63regsvr run on the sample server with the switches.
int RunRegsvr(const std::string& switches, const std::string& library = K63_SAMPLE_SERVER);
// The sample server's path as the system resolves it.
std::u16string SampleServerPath();

class SampleServer : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new sample object by ProgID, as its IDispatch.
    IDispatch* CreateSample();
    // Invoke with the arguments in their natural order (the call reverses them).
    HRESULT Call(DISPID dispid, WORD flags, std::vector<VARIANT> args, VARIANT* result = NULL,
                 EXCEPINFO* excepInfo = NULL, UINT* argErr = NULL);

    IDispatch* m_sample = NULL;

private:
    ComThread m_com;
};

} // namespace comtest
