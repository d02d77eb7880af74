// How the engine reports: the last error always, a box captioned with the
// server's name through the framework's message boxes unless switched off.
#include <gtest/gtest.h>

#include "afx/exceptions.h"
#include "afx/msgbox_capture.h"
#include "dao/exception.h"
#include "object/tmdaoengine.h"
#include "tmserver/tmoptions.h"

namespace {

// Drives a real engine object and checks what a message leaves behind: the text read back through
// LastError and the boxes caught by m_boxes. The fixture gives each test a new engine and a new
// capture, so no error text carries over. LastError turns a null text into "<null>", which keeps
// "no error" apart from an empty text, and it frees the string it was given.
std::string LastError(CTMDaoEngine* tm)
{
    BSTR text = NULL;
    LONG code = -1;
    tm->GetLastError(&text, &code);
    EXPECT_EQ(code, 0);
    std::string result = text != NULL ? std::string(CString(text)) : "<null>";
    SysFreeString(text);
    return result;
}

class MessagesTest : public testing::Test {
protected:
    // The engine is given up through Release, not delete, and m_boxes is still alive then, as
    // members are destroyed after TearDown.
    void TearDown() override { m_tm->Release(); }

    CMessageBoxCapture m_boxes;
    CTMDaoEngine* m_tm = new CTMDaoEngine;
};

TEST_F(MessagesTest, NothingIsReportedAfterConstruction)
{
    EXPECT_EQ(LastError(m_tm), "<null>");
    LONG open = -1;
    m_tm->IsOpen(&open);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(LastError(m_tm), "<null>");
}

TEST_F(MessagesTest, BoxesGoThroughTheFrameworkWithTheServersCaption)
{
    // The one queued answer is for the question. The second call passes 0 as its last argument, so
    // its box has no MB_YESNO and the result is IDYES.
    m_boxes.QueueAnswer(IDNO);
    EXPECT_EQ(m_tm->ShowMessage("Start now?", MB_ICONINFORMATION, 1), IDNO);
    EXPECT_EQ(m_tm->ShowMessage("Broken", MB_ICONWARNING, 0), IDYES);

    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Zef Translation Memory");
    EXPECT_EQ(m_boxes.Boxes()[0].type, static_cast<UINT>(MB_ICONINFORMATION | MB_YESNO));
    EXPECT_EQ(m_boxes.Boxes()[1].text, "Broken");
    EXPECT_EQ(m_boxes.Boxes()[1].type, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(LastError(m_tm), "Broken");
}

TEST_F(MessagesTest, WithoutBoxesQuestionsAreAnsweredYesAndTheTextStays)
{
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    EXPECT_EQ(m_tm->ShowMessage("Start now?", MB_ICONINFORMATION, 1), IDYES);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(LastError(m_tm), "Start now?");
    LONG options = 0;
    m_tm->GetOptions(&options);
    EXPECT_EQ(options, TMOPT_NO_MESSAGES);
}

TEST_F(MessagesTest, ExceptionsBecomeTheirText)
{
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    try {
        DaoThrowError(daoErrTableNotFound, "TMData_XX");
    } catch (CDaoException* e) {
        // Copied before the call, so that the comparison does not depend on what
        // ReportDaoException does with e.
        const CString description = e->m_pErrorInfo->m_strDescription;
        m_tm->ReportDaoException(e);
        EXPECT_EQ(LastError(m_tm), std::string(description));
    }
    try {
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN, static_cast<SCODE>(0x80004005));
    } catch (CDaoException* e) {
        m_tm->ReportDaoException(e);
        // The SCODE is printed signed: 0x80004005 is 2147500037, less 4294967296 gives
        // -2147467259.
        EXPECT_EQ(LastError(m_tm), "Unknown DAO Error : -2147467259, 2002");
    }
    try {
        AfxThrowMemoryException();
    } catch (CMemoryException* e) {
        m_tm->ReportMemoryException(e);
        // rfind from position 0 can match only at the start, so the prefix is checked and the rest
        // left open.
        EXPECT_EQ(LastError(m_tm).rfind("Out of Memory! : ", 0), 0u);
    }
}

} // namespace
