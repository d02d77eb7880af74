// The Find command of the Find/Replace dialog: one parameter query over the
// conditions, its rows handed to the view's results dialog.
#include "tbsearchdlg.h"

#include <vector>

#include "afxui/afxwin.h"
#include "dao/dao.h"
#include "find_ids.h"
#include "tbsearchresultdlg.h"
#include "tbview.h"
#include "termbase/tbfilters.h"
#include "termbase/tbschema.h"
#include "termbase/tbsearchquery.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbterms.h"
#include "termbase/tbtext.h"
#include "win/codepage.h"
#include "win/nls.h"

namespace {

// Longest search text, in bytes: an index string holds no more.
constexpr int kMaxSearchBytes = 240;

} // namespace

void CTermSearchDlg::OnFind()
{
    CString typed;
    GetDlgItemText(IDC_TB_FIND_TEXT, typed);
    // The length is that of the typed bytes, before conversion: 240 pass, 241 are refused.
    if (typed.GetLength() > kMaxSearchBytes) {
        TermBaseMessage(IDS_TB_FIND_TOO_LONG);
        return;
    }
    CDaoDatabase* db = TermBaseGetDatabase();
    if (db == NULL || !m_pConditions || m_pConditions->m_Conditions.empty())
        return;
    CUString searchText;
    MbcsToUnicode(GetDefaultAnsiCodePage(), typed, searchText);
    // Every condition searches for the same text, so one search replaces whatever value each held
    // before.
    for (const auto& condition : m_pConditions->m_Conditions)
        condition->m_strValue = searchText;

    // The pattern matches the text anywhere inside an index string.
    const long userLCID = static_cast<long>(GetUserDefaultLCID());
    CUString pattern = StripQuoteChars(searchText, userLCID);
    MakeIndexString(pattern, userLCID);

    // The set is declared after the query, so on an early return it is destroyed first, before the
    // query it was opened on.
    auto query = std::make_unique<CDaoQueryDef>(db);
    auto set = std::make_unique<CSimpleTermsSet>(db);
    bool rows = false;
    // An empty pattern would become ** and match any string. No query runs then, and the user gets
    // the no-match message.
    if (!pattern.IsEmpty()) {
        try {
            query->Create(NULL, BuildSearchStatement(*m_pConditions));
            // The text "sale" is searched as its index form between two asterisks, so it may stand
            // at the start, middle or end.
            CUString wildcards("*");
            wildcards += pattern;
            wildcards += '*';
            m_pConditions->SetParameters(query.get(), wildcards);
            set->Open(query.get(), dbOpenDynaset);
            rows = !set->IsEOF();
        } catch (CDaoException* e) {
            ReportDaoError(e);
            return;
        }
    }
    if (rows && m_pView != NULL) {
        // One entry for each condition, repeats included; FillResults uses them just to test
        // whether a row's language was asked for.
        std::vector<long> lcids;
        for (const auto& condition : m_pConditions->m_Conditions)
            lcids.push_back(condition->m_nLCID);
        CUString shown;
        MbcsToUnicode(GetACP(), typed, shown);
        CTermSearchResultDlg* results = m_pView->SearchResults();
        // When hits are listed, FillResults has closed and released the set and the query, and
        // this dialog ends. With no view, no rows or no hit left, the message below is shown and
        // the dialog stays open for another try.
        if (results != NULL && results->FillResults(set, query, shown, lcids)) {
            results->ShowWindow(SW_SHOW);
            results->UpdateButtons();
            EndDialog(IDOK);
            return;
        }
    }
    TermBaseMessage(IDS_TB_FIND_NO_MATCH);
}
