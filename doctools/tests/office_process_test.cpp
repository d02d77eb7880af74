// What the office host hands to the programs it runs: a work folder only
// this process can reach, and document paths no program takes for options.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "office_process.h"

namespace {

TEST(OfficeProcessTest, TheWorkFolderIsPrivateAndUnguessable)
{
    const std::string first = MakePrivateFolder("k63convert-");
    const std::string second = MakePrivateFolder("k63convert-");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(std::filesystem::path(first).parent_path(), std::filesystem::temp_directory_path());
    struct stat st;
    ASSERT_EQ(lstat(first.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

TEST(OfficeProcessTest, PathsNeverReadAsOptions)
{
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        std::string path;
        std::string argument;
    } cases[] = {
        {"-o.doc", here + "/-o.doc"},
        {"--convert-to", here + "/--convert-to"},
        {"docs/a.doc", here + "/docs/a.doc"},
        {"/srv/a.doc", "/srv/a.doc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathArgument(c.path), c.argument) << c.path;
}

} // namespace
