// The message pump inside long operations: the client's messages run while
// the object waits, and a call that reaches the same object from one of
// them is refused instead of running on state the operation still uses.
#include "memory_fixture.h"

#include <functional>

#include "afx/winthread.h"
#include "tmserver/tmoptions.h"
#include "tmserver/tmpump.h"

namespace {

using namespace tmtest;

// A client thread whose queue holds messages while pending() says so, and
// whose handler runs the test's code for each one.
class ClientThread : public CWinThread {
public:
    std::function<bool()> pending = [] { return false; };
    std::function<void()> handler = [] {};
    int handled = 0;

    BOOL PumpMessage() override
    {
        ++handled;
        handler();
        return TRUE;
    }
};

ClientThread* g_client = NULL;

BOOL Peek(LPMSG, UINT)
{
    return g_client != NULL && g_client->pending();
}
BOOL NoMessage(LPMSG)
{
    return FALSE;
}
void Dispatch(const MSG*) {}
BOOL NoPreTranslate(CWinThread*, MSG*)
{
    return FALSE;
}
BOOL NoIdle(CWinThread*, LONG)
{
    return FALSE;
}
// The wait cursor: how often it was shown and how deep it stands.
int g_cursorShown = 0;
int g_cursorDepth = 0;
void Cursor(int nCode)
{
    if (nCode > 0)
        ++g_cursorShown;
    g_cursorDepth += nCode;
}

const AFX_WINDOW_LAYER kClientLayer = {NoMessage, Peek, Dispatch, NoPreTranslate, NoIdle, Cursor};

class PumpTest : public MemoryTest {
protected:
    void SetUp() override
    {
        MemoryTest::SetUp();
        g_client = &m_client;
        AfxSetWindowLayer(&kClientLayer);
        AfxSetThread(&m_client);
    }
    void TearDown() override
    {
        AfxSetThread(NULL);
        AfxSetWindowLayer(NULL);
        g_client = NULL;
        MemoryTest::TearDown();
    }

    ClientThread m_client;
};

TEST_F(PumpTest, EmptyQueueReturnsAtOnce)
{
    PumpMessages(&m_client);
    EXPECT_EQ(m_client.handled, 0);
    PumpMessages(NULL);
}

TEST_F(PumpTest, PumpsUntilTheQueueIsEmpty)
{
    int waiting = 3;
    m_client.pending = [&] { return waiting > 0; };
    m_client.handler = [&] { --waiting; };
    PumpMessages(&m_client);
    EXPECT_EQ(m_client.handled, 3);
}

// Fault: a call from a message handler run by the pump went into the same
// object's operation half way (and a Close there freed its recordsets).
TEST_F(PumpTest, CallsFromTheClientDuringAWaitAreRefused)
{
    const std::string path = CreateOpenMemory();
    CTMDaoEngine* holder = NewObject();
    ASSERT_EQ(Open(holder, path), 0);
    ASSERT_EQ(holder->LockIndex("EN-US", FALSE), 1);

    LONG openResult = -1;
    HRESULT closeResult = E_FAIL;
    std::string refusal;
    bool waiting = true;
    m_client.pending = [&] { return waiting; };
    m_client.handler = [&] {
        waiting = false;
        // Late-bound, as the editor calls it.
        DISPPARAMS none = {NULL, NULL, 0, 0};
        closeResult = m_tm->Invoke(DISPID_TM_CLOSE, IID_NULL, 0, DISPATCH_METHOD, &none, NULL, NULL, NULL);
        refusal = LastError(m_tm);
        openResult = Open(m_tm, path);
        // The other user finishes: the wait ends at the next attempt.
        holder->UnlockIndex("EN-US");
    };

    EXPECT_EQ(m_tm->LockIndex("EN-US", FALSE), 1);
    EXPECT_EQ(m_client.handled, 1);
    EXPECT_EQ(closeResult, S_OK);
    EXPECT_EQ(refusal, "The translation memory is busy with another operation. Please try again when it has "
                       "finished.");
    EXPECT_EQ(openResult, 1);
    EXPECT_EQ(IsOpen(m_tm), 1) << "the refused Close did not run";
    EXPECT_EQ(holder->IsIndexLocked("EN-US"), 1);
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Zef Translation Memory");

    // After the operation the object answers again.
    m_tm->Close();
    EXPECT_EQ(IsOpen(m_tm), 0);
}

TEST_F(PumpTest, WaitCursorIsGoneOnEveryWayOut)
{
    const std::string memory = CreateOpenMemory("cursor");
    const std::string missing = FreshPath("missing");
    const std::function<void()> operations[] = {
        [&] { Open(m_tm, memory); },
        [&] { Open(m_tm, missing); },
        [&] { Create(m_tm, memory); },
        [&] { Create(m_tm, FreshPath("new")); },
    };
    for (const auto& operation : operations) {
        g_cursorShown = 0;
        g_cursorDepth = 0;
        operation();
        EXPECT_GT(g_cursorShown, 0);
        EXPECT_EQ(g_cursorDepth, 0);
    }
}

} // namespace
