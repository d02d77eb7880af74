// What the editor's tests share: message boxes recorded instead of shown,
// the shared library on the resource chain, and a small translation
// document on disk.
#pragma once

#include <cstdlib>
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
    }
    void TearDown() override { g_bCheckReporting = TRUE; }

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
};

} // namespace editortest
