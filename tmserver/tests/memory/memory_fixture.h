// Shared pieces of the memory tests: fresh file names in the test folder,
// BSTR arguments, a plain SQLite view of a memory file (what any other tool
// sees), and a fixture with one memory object whose message boxes are
// captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/msgbox_capture.h"
#include "object/tmdaoengine.h"

namespace tmtest {

// A file name in the test's private folder that no earlier call returned.
std::string FreshPath(const char* stem);

// A BSTR argument made from ASCII or UTF-8 text, freed at the end of scope.
class Bstr {
public:
    explicit Bstr(const char* text);
    ~Bstr();
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR* operator&() { return &m_bstr; }

private:
    BSTR m_bstr;
};

// The text of a BSTR the server returned (freed here), or "<null>".
std::string Take(BSTR bstr);

// Rows of a query run on the file with SQLite itself, each value as text
// ("NULL" for Null). RawExec runs a statement that returns no rows.
using Rows = std::vector<std::vector<std::string>>;
Rows RawQuery(const std::string& path, const std::string& sql);
void RawExec(const std::string& path, const std::string& sql);
// The table's column names in order, comma-separated.
std::string ColumnsOf(const std::string& path, const std::string& table);

// The memory object with its database in reach of the tests.
class ProbeEngine : public CTMDaoEngine {
public:
    CDaoDatabase* Database() const { return m_pDatabase; }
    CDaoDatabase* SecondDatabase() const { return m_pSecondDatabase; }
    long ScoreArraySize() const { return m_search.ScoreArraySize(); }
};

// A memory object of its own for each test.
class MemoryTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A second object, released by the fixture.
    ProbeEngine* NewObject();

    LONG Create(CTMDaoEngine* tm, const std::string& path, HRESULT* pHr = NULL);
    LONG Open(CTMDaoEngine* tm, const std::string& path);
    LONG IsOpen(CTMDaoEngine* tm);
    LONG Options(CTMDaoEngine* tm);
    std::string LastError(CTMDaoEngine* tm);

    // A fresh memory made and left open by m_tm.
    std::string CreateOpenMemory(const char* stem = "memory");

    CMessageBoxCapture m_boxes;
    ProbeEngine* m_tm = NULL;

private:
    std::vector<ProbeEngine*> m_others;
};

} // namespace tmtest
