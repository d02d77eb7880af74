// Each registry test works on a registry file of its own.
#pragma once

#include "win/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// Returns the status of the first call that fails. The type is not asked for, so a value of
// another type also succeeds if it fits into four bytes.
inline LONG ReadDword(const char* path, const char* name, DWORD& value)
{
    HKEY key = nullptr;
    LONG status = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS)
        return status;
    DWORD size = sizeof value;
    status = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status;
}

// Creates the key when it is missing, so a test can write without preparing the path.
inline LONG WriteDword(const char* path, const char* name, DWORD value)
{
    HKEY key = nullptr;
    LONG status = RegCreateKeyA(HKEY_CURRENT_USER, path, &key);
    if (status != ERROR_SUCCESS)
        return status;
    status = RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    return status;
}

class RegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Names of parameterized tests contain slashes, which would be taken for folders in the
        // path.
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        const char* folder = std::getenv("K63_TEST_DIR");
        m_folder = folder ? folder : "/tmp";
        UseFile(m_folder + "/" + name + ".reg");
    }

    // The environment variable carries the path to the registry calls, so it and m_file must
    // change together.
    void UseFile(const std::string& path)
    {
        m_file = path;
        setenv("K63_REGISTRY_FILE", m_file.c_str(), 1);
    }

    // A file that cannot be opened gives an empty string, not a failure.
    std::string FileText(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Writes the file the way another program replaces it: a new file renamed over.
    void ReplaceFile(const std::string& text) const
    {
        const std::string temp = m_file + ".other";
        // The unnamed stream closes at the end of the statement, so the text is complete before
        // the rename.
        std::ofstream(temp, std::ios::binary) << text;
        std::rename(temp.c_str(), m_file.c_str());
    }

    // A copy of the file, read afresh: what another program would see.
    void SwitchToCopy()
    {
        const std::string copy = m_file + ".copy.reg";
        std::ofstream(copy, std::ios::binary) << FileText(m_file);
        // Moves m_file as well: later checks and writes go to the copy.
        UseFile(copy);
    }

    // The caller closes the key. A failure is reported but does not stop the test.
    HKEY Create(const char* path, HKEY root = HKEY_CURRENT_USER)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS)
            << path;
        return key;
    }

    std::string m_folder;
    std::string m_file;
};
