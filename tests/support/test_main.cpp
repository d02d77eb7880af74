// Test entry point shared by every test program: each run gets a private
// temporary folder and registry file, so tests never touch the user's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string MakePrivateFolder()
{
    std::string templ = (std::filesystem::temp_directory_path() / "k63test-XXXXXX").string();
    if (!mkdtemp(templ.data()))
        return {};
    return templ;
}

class PrivateFolder : public testing::Environment {
public:
    explicit PrivateFolder(std::string path) : m_path(std::move(path)) {}
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

private:
    std::string m_path;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const std::string folder = MakePrivateFolder();
    if (!folder.empty()) {
        setenv("K63_REGISTRY_FILE", (folder + "/registry.reg").c_str(), 1);
        setenv("K63_TEST_DIR", folder.c_str(), 1);
        setenv("TMPDIR", folder.c_str(), 1);
        testing::AddGlobalTestEnvironment(new PrivateFolder(folder));
    }
    return RUN_ALL_TESTS();
}
