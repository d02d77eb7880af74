// The sample termbase of `make run` is made once: saving the sample
// document (which the editor opens at every start) must not make the build
// write the termbase anew over the terms a user added to it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// What the build tool would run for the target, without running it.
std::string DryRun(const char* target)
{
    const std::string command =
        std::string("\"") + K63_MAKE_PROGRAM + "\" -C \"" + K63_BUILD_DIR + "\" -n " + target + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

// The document's time as a save leaves it, put back afterwards.
class SavedLater {
public:
    SavedLater(const fs::path& document, fs::file_time_type after) : m_document(document)
    {
        m_before = fs::last_write_time(document);
        fs::last_write_time(document, after + std::chrono::hours(1));
    }
    ~SavedLater() { fs::last_write_time(m_document, m_before); }

private:
    fs::path m_document;
    fs::file_time_type m_before;
};

TEST(SampleTermBase, IsNotMadeAgainWhenTheSampleDocumentWasSaved)
{
    if (std::string(K63_GENERATOR).find("Ninja") == std::string::npos)
        GTEST_SKIP() << "the dry run reads the Ninja build";
    const fs::path samples = fs::path(K63_BUILD_DIR) / "samples";
    const fs::path document = samples / "sample.duv", termbase = samples / "sample.tdb";
    if (!fs::exists(document) || !fs::exists(termbase) ||
        DryRun("k63_sample_termbase").find("Making the sample") != std::string::npos)
        GTEST_SKIP() << "the samples are not built yet";

    SavedLater saved(document, fs::last_write_time(termbase));
    const std::string planned = DryRun("k63_sample_termbase");
    EXPECT_EQ(std::string::npos, planned.find("Making the sample termbase")) << planned;
}

} // namespace
