// The exception classes, their causes and texts, and the TRY/CATCH macros.
#include <gtest/gtest.h>

#include "afx/afx.h"
#include "afx/msgbox_capture.h"

namespace {

// Counts its destructions, so tests see who deletes it.
class CCountedException : public CException {
public:
    // The counter belongs to the test and must outlive the exception, because the destructor adds
    // to it through this pointer when nobody can look at the object itself any more.
    explicit CCountedException(int* pDeleted) : m_pDeleted(pDeleted) {}
    ~CCountedException() override { ++*m_pDeleted; }
    int* m_pDeleted;
};

TEST(ExceptionMacros, CaughtExceptionIsDeletedAtTheEndOfTheBlock)
{
    int deleted = 0;
    bool caught = false;
    // THROW takes a heap object made with new, and from there the macro block is responsible for
    // deleting it.
    TRY
    {
        THROW(new CCountedException(&deleted));
    }
    CATCH(CCountedException, e)
    {
        caught = true;
        // Still zero, since the deletion belongs to END_CATCH. The handler may use e up to that
        // point, but must neither delete it nor keep the pointer for later.
        EXPECT_EQ(deleted, 0);
    }
    END_CATCH
    EXPECT_TRUE(caught);
    EXPECT_EQ(deleted, 1);
}

TEST(ExceptionMacros, ThrowLastPassesTheSameExceptionOn)
{
    int deleted = 0;
    CException* pOuter = NULL;
    // The plain C++ try stands around the macro block to receive what THROW_LAST sends out of it.
    try {
        TRY
        {
            THROW(new CCountedException(&deleted));
        }
        CATCH_ALL(e)
        {
            // Leaving this way skips the deletion that a handler's normal end performs. The count
            // is therefore still 0 outside, and whoever catches the pointer next takes over the
            // duty to delete it.
            THROW_LAST();
        }
        END_CATCH_ALL
    } catch (CException* e) {
        pOuter = e;
    }
    ASSERT_NE(pOuter, nullptr);
    EXPECT_EQ(deleted, 0);
    // A plain catch has no END_CATCH to clean up, so the test deletes the object itself and the
    // count goes from 0 to 1.
    pOuter->Delete();
    EXPECT_EQ(deleted, 1);
}

TEST(ExceptionMacros, AndCatchPicksTheMatchingHandler)
{
    int handler = 0;
    TRY
    {
        AfxThrowFileException(CFileException::diskFull);
    }
    // Handlers are tried in order by runtime class. A file exception is not a CArchiveException,
    // so this one is passed over and handler ends as 2.
    CATCH(CArchiveException, e)
    {
        handler = 1;
    }
    AND_CATCH(CFileException, e)
    {
        handler = 2;
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    }
    END_CATCH
    EXPECT_EQ(handler, 2);
}

TEST(Exceptions, MemoryExceptionIsStaticAndSurvivesDelete)
{
    // Two rounds are needed: had the first Delete destroyed the static object, the second throw
    // would hand out a dead one.
    for (int i = 0; i < 2; ++i) {
        try {
            AfxThrowMemoryException();
        } catch (CMemoryException* e) {
            e->Delete(); // a no-op for the static object
            EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
        }
    }
}

TEST(Exceptions, SystemErrorCodesMapToFileCauses)
{
    // Several codes share one cause, for example ERROR_ACCESS_DENIED and ERROR_ALREADY_EXISTS both
    // give accessDenied. A cause can't be turned back into its code, which is why the exception
    // carries m_lOsError as well.
    const struct {
        LONG osError;
        int cause;
    } cases[] = {
        {0, CFileException::none},
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_INVALID_HANDLE, CFileException::fileNotFound},
        {ERROR_BAD_FORMAT, CFileException::invalidFile},
        {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {ERROR_CRC, CFileException::hardIO},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
        {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
        {ERROR_NOT_ENOUGH_MEMORY, CFileException::generic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.osError);
        EXPECT_EQ(CFileException::OsErrorToException(c.osError), c.cause);
    }
    EXPECT_EQ(CFileException::ErrnoToException(ENOENT), CFileException::fileNotFound);
    EXPECT_EQ(CFileException::ErrnoToException(EACCES), CFileException::accessDenied);
    EXPECT_EQ(CFileException::ErrnoToException(ENOSPC), CFileException::diskFull);
}

TEST(Exceptions, ThrowOsErrorCarriesCodeAndName)
{
    CFileException::ThrowOsError(0, "ignored.txt"); // 0 raises nothing
    try {
        CFileException::ThrowOsError(ERROR_SHARING_VIOLATION, "doc.ttd");
        ADD_FAILURE() << "nothing raised";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::sharingViolation);
        EXPECT_EQ(e->m_lOsError, ERROR_SHARING_VIOLATION);
        EXPECT_STREQ(e->m_strFileName, "doc.ttd");
        e->Delete();
    }
    try {
        // The errno value is translated before it is stored: ENOENT goes in, and m_lOsError holds
        // ERROR_FILE_NOT_FOUND.
        CFileException::ThrowErrno(ENOENT, "gone.txt");
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_lOsError, ERROR_FILE_NOT_FOUND);
        e->Delete();
    }
}

TEST(Exceptions, MessagesNameTheFileAndReportThroughAMessageBox)
{
    CFileException fileError(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, "memory.mdb");
    char text[64];
    ASSERT_TRUE(fileError.GetErrorMessage(text, sizeof text));
    EXPECT_STREQ(text, "memory.mdb was not found.");
    // Eight bytes leave room for seven characters and the null. Cutting the text does not count as
    // failure, so the result is still TRUE.
    char small[8];
    ASSERT_TRUE(fileError.GetErrorMessage(small, sizeof small));
    EXPECT_STREQ(small, "memory."); // cut to the buffer, terminated

    CArchiveException archiveError(CArchiveException::badSchema, "doc.ttd");
    ASSERT_TRUE(archiveError.GetErrorMessage(text, sizeof text));
    EXPECT_STREQ(text, "doc.ttd contains an incorrect schema.");

    // Must exist before the first ReportError, so that both boxes are recorded, in the order of
    // the calls.
    CMessageBoxCapture boxes;
    archiveError.ReportError(MB_ICONSTOP);
    CUserException quiet;
    // This exception has no text of its own. GetErrorMessage says so with FALSE, and ReportError
    // then shows the general sentence checked below.
    EXPECT_FALSE(quiet.GetErrorMessage(text, sizeof text));
    quiet.ReportError();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "doc.ttd contains an incorrect schema.");
    EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_EQ(boxes.Boxes()[1].text, "No error message is available.");
}

} // namespace
