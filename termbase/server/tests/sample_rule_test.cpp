// The sample termbase of `make run` is made once: saving the sample
// document (which the editor opens at every start) must not make the build
// write the termbase anew over the terms a user added to it. The build
// tool's own record of the rule says what makes it run again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The build tool's account of what the termbase is made from.
std::string RuleOfTheSampleTermBase()
{
    const std::string command =
        std::string("\"") + K63_MAKE_PROGRAM + "\" -C \"" + K63_BUILD_DIR + "\" -t query samples/sample.tdb 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

TEST(SampleTermBase, IsNotMadeAgainWhenTheSampleDocumentWasSaved)
{
    if (std::string(K63_GENERATOR).find("Ninja") == std::string::npos)
        GTEST_SKIP() << "the rule is read from the Ninja build";
    const std::string rule = RuleOfTheSampleTermBase();
    const size_t inputs = rule.find("input:");
    ASSERT_NE(std::string::npos, inputs) << rule;
    // The inputs that make the rule run again come before the order-only
    // ones ("||"), and before what the termbase is itself an input of.
    size_t end = rule.find("||", inputs);
    end = std::min(end, rule.find("outputs:", inputs));
    const std::string remaking = rule.substr(inputs, end == std::string::npos ? std::string::npos : end - inputs);
    EXPECT_NE(std::string::npos, remaking.find("sample-termbase.tsv")) << rule;
    EXPECT_EQ(std::string::npos, remaking.find("sample.duv")) << rule;
}

} // namespace
