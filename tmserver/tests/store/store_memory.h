// A memory with units stored through Update, for the tests of storing,
// the word index and retrieval.
#pragma once

#include "../memory/memory_fixture.h"

#include <string>

namespace tmtest {

class StoreTest : public MemoryTest {
protected:
    void SetUp() override
    {
        MemoryTest::SetUp();
        m_path = CreateOpenMemory("store");
    }

    LONG Update(const std::string& src, const std::string& trn, LONG flags = 0, LONG tid = 0,
                const char* srcLang = "EN-US", const char* trnLang = "DE", const char* source = "file.txt",
                const char* project = "project")
    {
        Bstr s(src.c_str()), sl(srcLang), t(trn.c_str()), tl(trnLang), so(source), pr(project);
        // Stays -1 if the call writes no result, so a comparison with 0 or 1 then fails.
        LONG retval = -1;
        EXPECT_EQ(m_tm->Update(&s, &sl, &t, &tl, &so, &pr, flags, tid, &retval), S_OK);
        return retval;
    }

    LONG CreateIndex(const char* lang, LONG flags)
    {
        Bstr l(lang);
        LONG retval = -1;
        // The HRESULT is not checked here; a call that writes no result shows up as -1.
        m_tm->CreateIndex(&l, flags, &retval);
        return retval;
    }

    std::string Count(const std::string& table, const std::string& where = "")
    {
        // Reads the memory file by its path and not through m_tm. The count comes back as text, so
        // tests compare it with "1" and not 1.
        const Rows rows = RawQuery(m_path, "SELECT count(*) FROM " + table + (where.empty() ? "" : " WHERE " + where));
        // No rows at all gives "?", which cannot be taken for a count of 0.
        return rows.empty() ? "?" : rows[0][0];
    }

    std::string m_path;
};

} // namespace tmtest
