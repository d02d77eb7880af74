// The editor program on a real display: started under Xvfb on the bundled
// sample, it paints its main window, saves a picture of it and ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool HaveXvfbRun()
{
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

TEST(EditorProgram, StartsOnTheSampleShowsItsWindowAndEndsByItself)
{
    if (!HaveXvfbRun())
        GTEST_SKIP() << "xvfb-run is not installed: the program's own window cannot be shown here";
    std::filesystem::create_directories(K63_SCREENSHOT_DIR);
    const std::string shot = std::string(K63_SCREENSHOT_DIR) + "/program_sample.png";
    std::filesystem::remove(shot);
    // A registry of the test's own; the document is a copy, so the
    // sample is never held or changed by the test.
    const std::string dir = std::getenv("K63_TEST_DIR");
    const std::string doc = dir + "/sample.duv";
    std::filesystem::copy_file(K63_SAMPLE_DOCUMENT, doc, std::filesystem::copy_options::overwrite_existing);
    const std::string command = "env QT_QPA_PLATFORM=xcb K63SUBST_EXIT_AFTER_PAINT='" + shot +
                                "' timeout 60 xvfb-run -a -s '-screen 0 1280x900x24' '" K63SUBST_PROGRAM "' '" + doc +
                                "' >'" + dir + "/program.log' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << "see " << dir << "/program.log";
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);
}

} // namespace
