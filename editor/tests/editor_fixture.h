// What the editor's tests share: message boxes recorded instead of shown,
// the shared library on the resource chain, and a small translation
// document on disk.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "afx/msgbox_capture.h"
#include "textcore/consistency.h"

extern "C" int AddDLLToResourceChain();

namespace editortest {

inline std::string Path(const char* name)
{
    return std::string(std::getenv("K63_TEST_DIR")) + "/" + name;
}

class EditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        AddDLLToResourceChain();
        g_bCheckReporting = FALSE;
        m_registry = ReadRegistry();
    }
    void TearDown() override
    {
        g_bCheckReporting = TRUE;
        // The settings a test wrote are not the next test's.
        RestoreRegistry(m_registry);
    }

    bool SawBox(const char* text) const
    {
        for (const auto& box : m_boxes.Boxes())
            if (box.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Every box so far, for a failure's message.
    std::string AllBoxes() const
    {
        std::string all;
        for (const auto& box : m_boxes.Boxes())
            all += "[" + box.text + "|" + box.caption + "] ";
        return all;
    }

    CMessageBoxCapture m_boxes;

private:
    static std::string RegistryPath()
    {
        const char* path = std::getenv("K63_REGISTRY_FILE");
        return path != nullptr ? path : "";
    }
    static std::string ReadRegistry()
    {
        std::ifstream in(RegistryPath(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Written beside and renamed over, as the registry itself writes.
    static void RestoreRegistry(const std::string& bytes)
    {
        const std::string path = RegistryPath();
        if (path.empty() || bytes == ReadRegistry())
            return;
        const std::string temporary = path + ".restore";
        std::ofstream(temporary, std::ios::binary) << bytes;
        std::rename(temporary.c_str(), path.c_str());
    }

    std::string m_registry;
};

} // namespace editortest
