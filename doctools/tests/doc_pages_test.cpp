// The document tools over the real HTML pages a machine carries under
// /usr/share/doc, worked on as copies: a page that needs no repair comes
// back byte for byte and mode for mode. Skipped where there are none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "asp2html/cls_asp2html.h"
#include "htmlvalidate/cls_html_validate.h"
#include "rtf/cls_rtf_util.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;
namespace fs = std::filesystem;

// Enough pages to meet the odd encodings, few enough for every run.
constexpr size_t kMostPages = 400;
constexpr uintmax_t kLargestPage = 512 * 1024;

std::vector<fs::path> DocPages()
{
    std::vector<fs::path> pages;
    std::error_code ec;
    for (fs::recursive_directory_iterator it("/usr/share/doc", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string extension = path.extension().string();
        if ((extension == ".html" || extension == ".htm") && it->is_regular_file(ec) &&
            it->file_size(ec) <= kLargestPage)
            pages.push_back(path);
    }
    std::sort(pages.begin(), pages.end());
    if (pages.size() > kMostPages)
        pages.resize(kMostPages);
    return pages;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A copy of the page, with a mode that no new file gets.
std::string CopyOf(const std::string& bytes, const std::string& name)
{
    const std::string path = FreshPath(name);
    WriteBytes(path, bytes);
    chmod(path.c_str(), 0640);
    return path;
}

TEST(DocPagesTest, PagesThatNeedNoRepairComeBackByteForByteAndModeForMode)
{
    const std::vector<fs::path> pages = DocPages();
    if (pages.empty())
        GTEST_SKIP() << "no HTML pages under /usr/share/doc";
    size_t unrepaired = 0;
    for (const fs::path& source : pages) {
        const std::string original = ReadBytes(source.string());

        const std::string validated = CopyOf(original, "doc.htm");
        Held<clsHTMLValidate> validator;
        validator->put_Filename(TempBstr(U(validated).c_str()));
        EXPECT_EQ(validator->Validate(), 0) << source;
        // The header and the summary only: nothing was repaired.
        if (Items(&validator->Errors()).size() == 2) {
            ++unrepaired;
            EXPECT_EQ(ReadBytes(validated), original) << source;
        }
        EXPECT_EQ(ModeOf(validated), 0640u) << source;

        // A page without server script or placeholders of its own comes back whole.
        if (original.find("<%") == std::string::npos && original.find("ASP2HTML") == std::string::npos) {
            const std::string page = CopyOf(original, "doc.asp");
            Held<clsASP2HTML> forth;
            forth->put_ASPFile(TempBstr(U(page).c_str()));
            ASSERT_EQ(forth->PageToHtml(), 0) << source;
            BSTR html = NULL;
            BSTR side = NULL;
            forth->get_HTMFile(&html);
            forth->get_SCRFile(&side);
            const std::string restored = FreshPath("restored.asp");
            Held<clsASP2HTML> back;
            back->put_HTMFile(html);
            back->put_SCRFile(side);
            back->put_ASPFile(TempBstr(U(restored).c_str()));
            EXPECT_EQ(back->HtmlToPage(), 0) << source;
            EXPECT_EQ(ReadBytes(restored), original) << source;
            SysFreeString(html);
            SysFreeString(side);
        }

        // Object extraction finds nothing to take out of a page.
        const std::string rtf = CopyOf(original, "doc.rtf");
        Held<clsRTFUtil> objects;
        objects->SetRTFFile(U(rtf));
        EXPECT_EQ(objects->ExtractObjects(), clsRTFUtil::kDone) << source;
        EXPECT_EQ(objects->InsertObjects(), clsRTFUtil::kDone) << source;
        EXPECT_EQ(ReadBytes(rtf), original) << source;
        EXPECT_EQ(ModeOf(rtf), 0640u) << source;
    }
    RecordProperty("pages", static_cast<int>(pages.size()));
    RecordProperty("unrepaired", static_cast<int>(unrepaired));
}

} // namespace
