// The MultiTerm text import: the analysis collects the names of the file,
// the import writes one concept per entry ("**" lines separate entries), a
// term for every language line and a field value for every field line that
// follows a term.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dao/dao.h"
#include "exchange_ids.h"
#include "import_writer.h"
#include "tbx_text.h"
#include "termbase/exchange/importobject.h"
#include "termbase/exchange/tbxmonitor.h"
#include "termbase/exchange/unicodetextfile.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"

namespace {

// The analysis leaves these names out of the list of fields. MultiTermConcept writes five of them
// itself as header lines.
const char* const kSystemFields[] = {"Creation Date", "Created By",  "Change Date", "Changed By",
                                     "Entry Class",   "Graphic",     "Entry Number"};

bool IsSystemField(const CUString& name)
{
    // The match is exact, upper and lower case included.
    for (const char* system : kSystemFields)
        if (name.Compare(CUString(system)) == 0)
            return true;
    return false;
}

CUString FromAnsi(const CString& text, UINT codePage = 0)
{
    CUString wide;
    // A code page of 0 selects the system's ANSI code page, which also covers a language for which
    // GetCodePageForLCID finds none.
    MbcsToUnicode(codePage != 0 ? codePage : GetDefaultAnsiCodePage(), text, wide);
    return wide;
}

// A language's or field's name as the lines give it. Asked for every line
// of a file: each name is converted once.
const CUString& NameFromAnsi(const CString& ansi)
{
    // The few names of a file are asked for in turn: the last ones asked
    // for are looked at first.
    struct Name {
        UINT codePage;
        CString ansi;
        CUString wide;
    };
    // Kept per thread, so no lock is needed. A returned reference may point into this vector,
    // which a later call can shift or reallocate; use it before asking for the next name.
    thread_local std::vector<Name> recent;
    const UINT codePage = GetDefaultAnsiCodePage();
    for (const Name& name : recent) {
        if (name.codePage == codePage && name.ansi == ansi)
            return name.wide;
    }
    thread_local std::map<std::pair<UINT, std::string>, CUString> names;
    // The code page is part of the key because the same bytes can mean different letters in
    // another one.
    const std::pair<UINT, std::string> key(codePage, std::string(ansi, ansi.GetLength()));
    auto found = names.find(key);
    if (found == names.end())
        found = names.emplace(key, FromAnsi(ansi)).first;
    constexpr size_t kRecentNames = 8;
    // Holds at most eight names: a ninth pushes out the one added first, however recently it was
    // used. The map still has it, so it is not converted again.
    if (recent.size() == kRecentNames)
        recent.erase(recent.begin());
    recent.push_back(Name{codePage, ansi, found->second});
    return found->second;
}

const CMultiTermLanguage* FindLanguage(const std::vector<CMultiTermLanguage>& languages, const CUString& name)
{
    // The first language with exactly this name wins; the result points into the caller's vector
    // and is valid as long as that is unchanged.
    for (const CMultiTermLanguage& language : languages)
        if (NameFromAnsi(language.m_strName).Compare(name) == 0)
            return &language;
    return nullptr;
}

// The term the field lines of an entry belong to.
struct CurrentTerm {
    // The -1 in conceptID means that no term has been read in this entry yet; field lines are
    // skipped until one has.
    long conceptID = -1, lcid = -1, langIndex = -1;
};

} // namespace

int CWzdImportObject::ParseMultiTermLine(const CString& line, CUString& name, CUString& value)
{
    name.Empty();
    value.Empty();
    const int l = line.Find('<');
    const int r = line.Find('>');
    // Rejects lines without a bracket pair and those where the first ">" precedes the first "<".
    // For "<English>house", l is 0 and r is 8, so the name is "English" and the value starts at 9.
    if (l < 0 || r < 0 || r <= l)
        return 0;
    name = FromAnsi(line.Mid(l + 1, r - l - 1));
    // Until the languages have been assigned the name is all that can be read, because the code
    // page of the value depends on them. The analysis needs no more than that.
    if (!m_Settings.m_bLanguagePageCreated)
        return 1;
    if (r == line.GetLength() - 1)
        return 1;
    // Must come before the value is converted. The LCID is kept in a member, so the field lines
    // after a language line are read in that language's code page too.
    if (const CMultiTermLanguage* pLanguage = FindLanguage(m_Settings.m_Languages, name))
        m_nMultiTermLCID = pLanguage->m_nLCID;
    value = FromAnsi(line.Mid(r + 1), GetCodePageForLCID(m_nMultiTermLCID, CPMASK_WINDOWS));
    return 1;
}

int CWzdImportObject::AnalyseMultiTerm()
{
    m_FieldNames.clear();
    CUnicodeTextFile file;
    if (!OpenFile(file))
        return 0;
    m_pMonitor->SetStatusText(TermBaseString(IDS_TBX_ANALYSING_FILE));
    CString line;
    CUString name, value;
    while (file.ReadLine(line)) {
        // Collects each name once, in the order of first appearance. Language names land in the
        // list as well, since nothing in a line tells them from field names.
        if (line != "**" && ParseMultiTermLine(line, name, value) && !IsSystemField(name) &&
            std::none_of(m_FieldNames.begin(), m_FieldNames.end(),
                         [&](const CUString& known) { return known.Compare(name) == 0; }))
            m_FieldNames.push_back(name);
        m_pMonitor->SetProgressPos(file.Tell());
        const int state = CheckState(false);
        // Passes the state on unchanged; 0 means the file could not be opened and 1 that it was
        // read to the end.
        if (state != 0)
            return state;
    }
    m_pMonitor->SetStatusText(TermBaseString(IDS_TBX_FILE_ANALYSED));
    return 1;
}

int CWzdImportObject::ImportMultiTerm()
{
    CUnicodeTextFile file;
    if (!OpenFile(file))
        return 0;
    m_strLog.Empty();
    Log(TermBaseString(IDS_TBX_READING_FILE));
    LogFormat(IDS_TBX_FILE_IMPORTING, m_Settings.m_strPath);
    Log(TermBaseString(IDS_TBX_CREATING_FIELDS));
    CImportWriter writer(m_pDatabase, TermBaseGetUserID());
    try {
        writer.Begin();
        for (CMultiTermField& field : m_Settings.m_Fields) {
            // Leaving here, as at each return before Commit, makes the writer's destructor roll
            // the transaction back, so fields added earlier in this loop vanish too.
            if (!field.m_bHasRecord) {
                Log(TermBaseString(IDS_TBX_FIELDS_NOT_CREATED));
                return 0;
            }
            const CUString name = FromAnsi(field.m_strName);
            const long type = field.m_nType == MULTITERM_FIELD_PICKLIST ? 1 : 0;
            // A field is reused when both name and type match; the same name with the other type
            // leads to a new field.
            field.m_nFieldID = writer.FindField(name, type);
            if (field.m_nFieldID < 0)
                field.m_nFieldID = writer.AddField(name, type, 250, type == 1 ? 1 : 0);
            m_pMonitor->PumpMessages();
        }
        Log(TermBaseString(IDS_TBX_PROCESSING_TRADOS));

        // Lines before the first "**" form an entry of their own.
        long conceptID = writer.GetNextConceptID();
        // Tells whether a new term was stored under conceptID. If the next ID is 50 and an entry
        // holds nothing but known terms, 50 remains free for the following entry.
        bool conceptUsed = false;
        std::map<long, long> places; // per language, the terms of the entry
        CurrentTerm current;
        CString line;
        CUString name, value;
        long lineNumber = 0;
        int result = 1;
        // Uses up the concept ID if needed, then resets the state of the entry. A "**" at the very
        // start of the file is harmless, since no ID has been used by then.
        const auto finishEntry = [&]() -> BOOL {
            const BOOL ok = !conceptUsed || writer.IncrementNextConceptID();
            conceptUsed = false;
            conceptID = writer.GetNextConceptID();
            places.clear();
            current = CurrentTerm();
            return ok;
        };
        while (file.ReadLine(line)) {
            ++lineNumber;
            if (line == "**") {
                if (!finishEntry())
                    return 0;
            } else if (ParseMultiTermLine(line, name, value) && !value.IsEmpty()) {
                // A database error in one line is logged with its number, and the import goes on
                // with the next line in the same transaction.
                try {
                    if (const CMultiTermLanguage* pLanguage = FindLanguage(m_Settings.m_Languages, name)) {
                        const long lcid = pLanguage->m_nLCID;
                        const CUString term = EscapeStoredText(value);
                        CUString index = StripQuoteChars(term, lcid);
                        MakeIndexString(index, lcid);
                        // The place is worked out here but stored in the map only after the write
                        // succeeded, so a failed term leaves no gap: the next one of this language
                        // gets the same place.
                        const long langIndex = places[lcid] + 1;
                        long foundID = 0;
                        // A term counts as known only if the index string, the language and the
                        // place all match. The field lines that follow then go to the concept
                        // found instead of the new one.
                        if (!index.IsEmpty() && writer.FindTerm(index, lcid, langIndex, foundID)) {
                            WriteDuplicate(writer, foundID, lcid, langIndex, term, index);
                            places[lcid] = langIndex;
                            current = CurrentTerm{foundID, lcid, langIndex};
                        } else if (!index.IsEmpty()) {
                            writer.AddTerm(conceptID, lcid, langIndex, term, index);
                            conceptUsed = true;
                            places[lcid] = langIndex;
                            current = CurrentTerm{conceptID, lcid, langIndex};
                        }
                    } else if (current.conceptID >= 0) {
                        for (const CMultiTermField& field : m_Settings.m_Fields) {
                            // The first field of this name with an ID takes the line, and the
                            // break below keeps another one of the same name from storing it
                            // again. A name that matches nothing is passed over.
                            if (NameFromAnsi(field.m_strName).Compare(name) != 0 || field.m_nFieldID < 1)
                                continue;
                            if (field.m_nType == MULTITERM_FIELD_TEXT) {
                                const CUString text = EscapeStoredText(value);
                                CUString index = StripQuoteChars(text, current.lcid);
                                MakeIndexString(index, current.lcid);
                                writer.AddTextValue(current.conceptID, current.lcid, current.langIndex,
                                                    field.m_nFieldID, text, index);
                            } else {
                                const CUString v = StripQuoteChars(value, current.lcid);
                                // A pick value made up of nothing but quote characters would
                                // otherwise become an empty choice of the field.
                                if (v.IsEmpty())
                                    break;
                                // New choices are added to the field's list as they turn up, and
                                // later lines with the same text reuse their ID.
                                long valueID = writer.FindPickValue(field.m_nFieldID, v);
                                if (valueID < 0)
                                    valueID = writer.AddPickValue(field.m_nFieldID, v);
                                writer.AddAttributeValue(current.conceptID, current.lcid, current.langIndex,
                                                         field.m_nFieldID, valueID);
                            }
                            break;
                        }
                    }
                } catch (CDaoException* e) {
                    LogRowFailure(lineNumber, e->m_pErrorInfo != NULL ? e->m_pErrorInfo->m_strDescription : CString());
                    e->Delete();
                }
            }
            m_pMonitor->SetProgressPos(file.Tell());
            const int state = CheckState(true);
            // -1 discards the whole import, while 1 ends the reading and lets the code below
            // commit what was read so far.
            if (state == -1) {
                writer.Rollback();
                return -1;
            }
            if (state == 1)
                break;
        }
        // The last entry may lack a closing "**", so its ID is used up here, before Commit stores
        // the next one.
        if (!finishEntry())
            return 0;
        writer.Commit();
        if (m_nState != IMPORT_STATE_STOP)
            LogFormat(IDS_TBX_MT_IMPORT_DONE, FormatNow());
        return result;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return 0;
    }
}
