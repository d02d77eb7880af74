/*
 * Runs the k63regsvr tool as a child process and gives each test a registered server with one live
 * object. SetUp registers first, because CreateSample finds the class through its ProgID; TearDown
 * releases the object but leaves the registration in place.
 */
#include "sample_server_fixture.h"

#include <sys/wait.h>

#include <climits>
#include <cstdlib>

namespace comtest {

int RunRegsvr(const std::string& switches, const std::string& library)
{
    const std::string command = "\"" K63_REGSVR "\" /s " + switches + " \"" + library + "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    // The exit code is read only after a normal exit; a tool killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::u16string SampleServerPath()
{
    char resolved[PATH_MAX];
    const std::string path = realpath(K63_SAMPLE_SERVER, resolved) ? resolved : K63_SAMPLE_SERVER;
    return std::u16string(path.begin(), path.end());
}

void SampleServer::SetUp()
{
    ASSERT_EQ(RunRegsvr(""), 0);
    m_sample = CreateSample();
    ASSERT_NE(m_sample, nullptr);
}

void SampleServer::TearDown()
{
    if (m_sample)
        m_sample->Release();
    m_sample = NULL;
}

IDispatch* SampleServer::CreateSample()
{
    CLSID clsid;
    std::u16string progId(kSampleProgId, kSampleProgId + std::char_traits<char>::length(kSampleProgId));
    if (CLSIDFromProgID(progId.c_str(), &clsid) != S_OK)
        return NULL;
    IDispatch* sample = NULL;
    if (CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&sample)) != S_OK)
        return NULL;
    return sample;
}

HRESULT SampleServer::Call(DISPID dispid, WORD flags, std::vector<VARIANT> args, VARIANT* result,
                           EXCEPINFO* excepInfo, UINT* argErr)
{
    // Invoke expects the last argument first, so {10, 3} goes out as {3, 10}. The copies are
    // bitwise: strings and arrays still belong to the caller.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {reversed.empty() ? NULL : reversed.data(), NULL, static_cast<UINT>(reversed.size()), 0};
    // A property put must name its new value DISPID_PROPERTYPUT.
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    return m_sample->Invoke(dispid, IID_NULL, 0, flags, &params, result, excepInfo, argErr);
}

} // namespace comtest
