// A fresh termbase per test, the message boxes it showed, and plain reads
// of its rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/msgbox.h"
#include "dao/dao.h"

namespace tb_test {

// Keeps the texts of the boxes shown while it lives; answers with OK.
class MessageLog : public IMessageBoxSink {
public:
    MessageLog();
    ~MessageLog() override;
    int Show(const char* text, const char* caption, UINT type) override;

    std::vector<std::string> m_texts;

private:
    IMessageBoxSink* m_pPrevious;
};

std::string FreshPath(const std::string& stem);

// Rows of a query on the open database, each value as text ("NULL" for Null).
using Rows = std::vector<std::vector<std::string>>;
Rows Query(CDaoDatabase& db, const char* sql);

class TermBaseTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a term row directly (the index string as given).
    void AddTerm(long conceptID, long lcid, long langIndex, const char* text, const char* index);

    std::string m_path;
    CDaoDatabase m_db;
    MessageLog m_messages;
};

} // namespace tb_test
