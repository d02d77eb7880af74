// A fresh termbase opened as the program's session, the boxes it showed,
// files written beside it, and plain reads of its rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/msgbox.h"
#include "termbase/exchange/tbxmonitor.h"
#include "termbase/tbsession.h"

namespace tbx_test {

class MessageLog : public IMessageBoxSink {
public:
    MessageLog() : m_pPrevious(AfxSetMessageBoxSink(this)) {}
    ~MessageLog() override { AfxSetMessageBoxSink(m_pPrevious); }
    int Show(const char* text, const char*, UINT) override
    {
        m_texts.push_back(text != nullptr ? text : "");
        return IDOK;
    }
    std::vector<std::string> m_texts;

private:
    IMessageBoxSink* m_pPrevious;
};

// Records what an engine shows; answers duplicates with m_nAnswer.
class RecordingMonitor : public IExchangeMonitor {
public:
    void ShowLog(const CString& log) override { m_strLog = log; }
    void SetProgressRange(long upper) override { m_nUpper = upper; }
    void SetProgressPos(long pos) override { m_nPos = pos; }
    int AskDuplicate(const CUString&, const CUString&) override
    {
        ++m_nAsked;
        return m_nAnswer;
    }
    CString m_strLog;
    long m_nUpper = 0, m_nPos = 0;
    int m_nAsked = 0, m_nAnswer = TBX_DUPLICATE_PRESERVE;
};

std::string FreshPath(const std::string& stem);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

using Rows = std::vector<std::vector<std::string>>;
Rows Query(CDaoDatabase& db, const char* sql);
// Every row of the termbase's content tables, as text, in key order, so
// that two termbases compare (ConceptIDs left out where asked).
std::string Dump(CDaoDatabase& db);

class ExchangeTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens another fresh termbase as the session.
    void SwitchToFreshTermBase();

    // The small termbase of the golden files.
    void FillSample();
    void Exec(const char* sql);
    void AddTerm(long conceptID, long lcid, long langIndex, const char* text);

    CDaoDatabase& Db() { return m_session.m_DB; }

    std::string m_path;
    CTermBaseSession m_session;
    MessageLog m_messages;
};

} // namespace tbx_test
