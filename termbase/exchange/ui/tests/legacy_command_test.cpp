// The Legacy conversion as the termbase window runs it once it has both
// files: the language dialog, then the new termbase opened in place of the
// old one and filled.
#include "legacy_fixture.h"
#include "tbconvert_ids.h"
#include "tbx_fixture.h"
#include "ui_environment.h"

#include "afx/msgbox_capture.h"
#include "afxui/controls.h"
#include "termbase/exchange/termbaseconvert.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The window's side: the new termbase becomes the session.
class Host : public ILegacyConversionHost {
public:
    explicit Host(CTermBaseSession& session) : m_session(session) {}
    BOOL OpenConvertedTermBase(LPCSTR lpszPath) override
    {
        m_strOpened = lpszPath;
        // One session object serves both termbases, so the old one is closed before the new one is
        // opened. The result of that open goes back to the conversion.
        m_session.Close();
        return m_session.Open(lpszPath);
    }
    void TermBaseConverted() override { ++m_nRefreshed; }

    CTermBaseSession& m_session;
    std::string m_strOpened;
    int m_nRefreshed = 0;
};

class LegacyCommandTest : public tbx_test::ExchangeTest {
protected:
    void SetUp() override
    {
        tbx_test::ExchangeTest::SetUp();
        // The object lives only until SetUp returns, so its destructor has run before Run hands
        // the path to the conversion.
        legacy_test::LegacyFile legacy(m_legacyPath);
        legacy.Stamp("en", "de");
        // One record with terms in the first and sixth places. The first test expects them back as
        // two rows of a single concept.
        legacy.Add({"court", "M", "", "", "", "Gericht", "", "", "", ""});
    }

    // The language dialog ends with button.
    BOOL Run(Host& host, int button)
    {
        // The click is arranged before the conversion starts, because the dialog opens and ends
        // inside ConvertLegacyFiles.
        uitest::WhenWindowShows("Confirm Languages in Legacy Terminology Database", [button](HWND hDialog) {
            QTest::mouseClick(uitest::Widget(::GetDlgItem(hDialog, button)), Qt::LeftButton);
        });
        return ConvertLegacyFiles(NULL, m_legacyPath.c_str(), m_newPath.c_str(), host);
    }

    std::string m_legacyPath = tbx_test::FreshPath("legacy.tdb");
    std::string m_newPath = tbx_test::FreshPath("converted.tdb");
    CMessageBoxCapture m_boxes;
};

} // namespace

TEST_F(LegacyCommandTest, TheNewTermbaseIsOpenedAndFilledUnderTheSignedInUser)
{
    Host host(m_session);
    ASSERT_TRUE(Run(host, IDOK));
    EXPECT_EQ(m_newPath, host.m_strOpened);
    EXPECT_EQ(1, host.m_nRefreshed);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // 1031 is German and 1033 is US English, so ordering by LCID puts Gericht first. The shared
    // ConceptID 1 shows that the two terms were joined.
    EXPECT_EQ((tbx_test::Rows{{"1", "1031", "Gericht"}, {"1", "1033", "court"}}),
        tbx_test::Query(Db(), "SELECT ConceptID, LCID, GDString FROM GDMain ORDER BY LCID"));
    EXPECT_EQ((tbx_test::Rows{{"1"}}), tbx_test::Query(Db(), "SELECT COUNT(*) FROM GDAttributeValues"));
    const std::string user = std::to_string(TermBaseGetUserID());
    // DISTINCT folds the two term rows into one only if both carry the same pair of user ids.
    EXPECT_EQ((tbx_test::Rows{{user, user}}),
        tbx_test::Query(Db(), "SELECT DISTINCT UserIDCreated, UserIDModified FROM GDMain"));
}

TEST_F(LegacyCommandTest, CancelInTheLanguageDialogFailsAndLeavesNoFile)
{
    Host host(m_session);
    EXPECT_FALSE(Run(host, IDCANCEL));
    // An empty path means the host was never asked to open anything, so it did not close the
    // session either.
    EXPECT_TRUE(host.m_strOpened.empty());
    EXPECT_FALSE(std::filesystem::exists(m_newPath));
}
