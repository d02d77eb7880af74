// The document and the real memory server: created by ProgID once the
// server is registered, opened exclusively, closed when the document goes.
// Also the document's own automation object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "../../substdoc/tests/test_doc.h"
#include "com/com.h"
#include "com/ole_app.h"
#include "document/substdoc_dispatch.h"
#include "document/tmclient.h"

namespace {

int RunRegsvr()
{
    const std::string command = "\"" K63_REGSVR "\" /s \"" K63TM_LIBRARY "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TMClient, DocumentCreatesTheRegisteredServerAndOpensMemoriesExclusively)
{
    ASSERT_EQ(0, RunRegsvr());
    const HRESULT com = CoInitialize(NULL);
    {
        CMessageBoxCapture boxes;
        CTestDoc doc;
        EXPECT_TRUE(boxes.Boxes().empty());
        ASSERT_NE(nullptr, doc.m_pTMObj);
        EXPECT_EQ(nullptr, doc.m_pTMOObj); // the ODBC twin is not installed
        EXPECT_EQ(TMOPTION_EXCLUSIVE, doc.m_pTMObj->GetOptions() & TMOPTION_EXCLUSIVE);
        EXPECT_EQ(0, doc.m_pTMObj->IsOpen());
    }
    if (SUCCEEDED(com))
        CoUninitialize();
}

TEST(DocumentAutomation, DocumentIsADispatchObjectWithoutMembersThatHoldsTheApplication)
{
    CMessageBoxCapture boxes;
    {
        CTestDoc doc;
        EXPECT_FALSE(AfxOleCanExitApp());
        IDispatch* dispatch = doc.GetIDispatch(FALSE);
        ASSERT_NE(nullptr, dispatch);
        void* same = nullptr;
        ASSERT_EQ(S_OK, dispatch->QueryInterface(IID_IK63SubstDocument, &same));
        static_cast<IDispatch*>(same)->Release();
        OLECHAR name[] = u"Anything";
        LPOLESTR names[] = {name};
        DISPID id = 0;
        EXPECT_EQ(DISP_E_UNKNOWNNAME, dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
        EXPECT_EQ(DISPID_UNKNOWN, id);
    }
    EXPECT_TRUE(AfxOleCanExitApp());
}

} // namespace
