// Translation document files and workflow containers written and read
// back by the workflow tests.
#pragma once

#include <string>

#include "otftest.h"
#include "textcore/docfile.h"
#include "textcore/zfile.h"

namespace ttdtest {

// A translation document file with its document entry and, when given, a
// skeleton entry.
inline std::string SaveDocument(const std::string& name, const std::string& contents, const std::string& skeleton = "")
{
    const std::string path = TestPath(name);
    // The skeleton goes in front; the document entry keeps it.
    if (!skeleton.empty()) {
        CZFile skl("skl", "c");
        EXPECT_TRUE(skl.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        skl.Write(skeleton.data(), static_cast<UINT>(skeleton.size()));
        skl.Close();
    }
    CZFile doc("-", skeleton.empty() ? "c" : static_cast<const char*>(nullptr));
    EXPECT_TRUE(doc.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    doc.Write(contents.data(), static_cast<UINT>(contents.size()));
    doc.Close();
    return path;
}

// The stream of a sub-document, or "<none>".
inline std::string ReadBack(const std::string& container, const char* sub, const char* entry)
{
    CDocFile file(entry, static_cast<const char*>(nullptr));
    if (!file.Open(container.c_str(), sub, CFile::modeRead))
        return "<none>";
    std::string bytes;
    char buffer[256];
    for (UINT n; (n = file.Read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    file.Close();
    return bytes;
}

} // namespace ttdtest
