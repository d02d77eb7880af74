// Layout 1.08 to 1.09: every text re-encoded to UTF-8 with its word count
// and IndexString recomputed, and the word index rebuilt from them.
#include "object/tmdaoengine.h"

#include <algorithm>
#include <vector>

#include "dao/dao.h"
#include "textcore/zefconv.h"
#include "recordsets/tmbrowsesets.h"
#include "object/tmbstr.h"
#include "recordsets/tmdatasets.h"
#include "engine/tmlanguages.h"
#include "recordsets/tmnamesets.h"
#include "tmserver/tmpump.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "wordtree/tmwordlist.h"
#include "wordtree/tmwordtree.h"

namespace {

constexpr UINT kUTF8 = 65001;
constexpr LONG kRowsPerPump = 75;

// The result always ends in a zero, so callers can pass data() on as a string. Empty text and a
// failed conversion both give the terminator alone.
std::vector<WCHAR> ToWide(const CString& text, UINT nCodePage)
{
    std::vector<WCHAR> wide(1, 0);
    if (text.IsEmpty())
        return wide;
    const int length = zefMultiByteToWideChar(nCodePage, 0, text, text.GetLength(), NULL, 0);
    if (length <= 0)
        return wide;
    // The length passed in leaves out the terminator, so the converted text has none; the extra
    // zeroed element supplies it. Three ASCII letters give a length of 3 and a vector of 4.
    wide.assign(static_cast<size_t>(length) + 1, 0);
    zefMultiByteToWideChar(nCodePage, 0, text, text.GetLength(), wide.data(), length);
    return wide;
}

CString ToUTF8(const WCHAR* pText)
{
    CString text;
    // With -1 the count includes the terminator, so 1 means empty text. A single é takes 2 bytes
    // and gives 3, and ReleaseBuffer then keeps 2.
    const int bytes = zefWideCharToMultiByte(kUTF8, 0, pText, -1, NULL, 0, NULL, NULL);
    if (bytes > 1) {
        zefWideCharToMultiByte(kUTF8, 0, pText, -1, text.GetBuffer(bytes), bytes, NULL, NULL);
        text.ReleaseBuffer(bytes - 1);
    }
    return text;
}

CString Recode(const CString& text, UINT nCodePage)
{
    return ToUTF8(ToWide(text, nCodePage).data());
}

// Clamps instead of letting the cast wrap: 70000 becomes 65535, where a bare cast would give 4464.
WORD Capped(long value)
{
    return static_cast<WORD>(std::clamp<long>(value, 0, 65535));
}

} // namespace

// Takes the languages one at a time: empties an existing index table, rewrites each row in UTF-8
// while feeding its words to the word tree, then recreates the index. Languages that are not
// indexed only have their rows rewritten. The stored filters are recoded last.
void CTMDaoEngine::UpgradeTo109()
{
    struct Language {
        CString strLang;
        BOOL bIndexed;
    };
    // Copied out first so that the language recordset is closed before the loop starts to rewrite
    // tables and indexes.
    std::vector<Language> languages;
    {
        CTMLangSet set(m_pDatabase);
        set.m_bSnapshot = TRUE;
        set.Open(TMLoadString(IDS_SQL_LANGUAGES));
        for (; !set.IsEOF(); set.MoveNext())
            languages.push_back({set.m_Lang, set.m_Indexed});
    }

    CTMWaitCursor wait;
    std::unique_ptr<ITMProgressWindow> progress = TMCreateProgressWindow();
    for (const Language& language : languages) {
        const LCID lcid = TMGetLCID(language.strLang);
        CTMWordTree* pTree = NULL;
        if (language.bIndexed) {
            pTree = WordTreeOf(language.strLang, lcid, TRUE);
            // The index of an older layout may not have been rebuilt yet.
            if (IndexTableExists(language.strLang)) {
                CString sql;
                sql.Format(TMLoadString(IDS_SQL_DELETE_ALL),
                           static_cast<LPCSTR>(SqlTableName(IndexTableName(language.strLang))));
                ExecuteSQL(sql, FALSE);
            }
        }

        CTMDataSet data(m_pDatabase);
        data.Open(DataTableName(language.strLang));
        // The percentage needs the total, so the rows are counted by walking the set, which then
        // has to be rewound.
        LONG nRows = 0;
        for (; !data.IsEOF(); data.MoveNext())
            ++nRows;
        CString text;
        text.Format(TMLoadString(IDS_TM_CHECKING_DATA), static_cast<LPCSTR>(language.strLang));
        progress->SetText(text);
        progress->SetPos(0);

        LONG nDone = 0;
        // DAO raises an error for MoveFirst on a set without rows.
        if (nRows > 0)
            data.MoveFirst();
        for (; !data.IsEOF(); data.MoveNext()) {
            // This must come before m_CodePage is overwritten below, because the stored bytes can
            // only be read with their old code page.
            const std::vector<WCHAR> wide = ToWide(data.m_TextString, static_cast<UINT>(data.m_CodePage));
            CTMWordList words(wide.data(), lcid, 0);
            const char* pIndexString = words.GetIndexString(kUTF8);
            data.Edit();
            data.m_CodePage = kUTF8;
            data.m_NoOfWords = words.WordCount();
            data.m_Indexed = FALSE;
            data.m_TextString = ToUTF8(wide.data());
            data.m_IndexString = pIndexString != NULL ? pIndexString : "";
            data.Update();
            if (pTree != NULL) {
                for (int i = 0; i < words.GetWordListSize(); ++i)
                    pTree->AddPosting(words.GetWord(i, kUTF8), data.m_TranslationID, Capped(words.WordCount()),
                                      Capped(words.GetOccurrences(i)));
            }
            // The loop only runs with at least one row, so the division is defined. With 300 rows
            // the bar moves to 25, 50, 75 and 100. Restore brings back the wait cursor, which
            // handling messages may have changed.
            if (++nDone % kRowsPerPump == 0) {
                PumpWaitingMessages();
                progress->SetPos(static_cast<int>(nDone * 100 / nRows));
                wait.Restore();
            }
        }
        progress->SetPos(100);
        data.Close();

        // Runs once all rows are rewritten and their set is closed. The language string is
        // allocated here and freed after both calls.
        if (language.bIndexed) {
            BSTR code = TMBSTRFromAnsi(language.strLang);
            LONG nResult = 0;
            DeleteIndex(&code, &nResult);
            CreateIndex(&code, 0x40, &nResult);
            SysFreeString(code);
        }
    }
    progress.reset();

    CTMFilterSet filters(m_pDatabase);
    filters.Open(TMLoadString(IDS_SQL_FILTERS));
    for (; !filters.IsEOF(); filters.MoveNext()) {
        // Source and target each have their own code page, and both are decoded before those
        // fields change to UTF-8.
        const CString source = Recode(filters.m_Source, static_cast<UINT>(filters.m_SourceCP));
        const CString target = Recode(filters.m_Target, static_cast<UINT>(filters.m_TargetCP));
        filters.Edit();
        filters.m_Source = source;
        filters.m_Target = target;
        filters.m_SourceCP = kUTF8;
        filters.m_TargetCP = kUTF8;
        filters.Update();
    }
    filters.Close();
    Reset();
}
