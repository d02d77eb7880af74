// The editor's settings: one list of names, defaults and fields, read when
// the document is made and written back when it is destroyed.
#include "substdoc.h"

#include <cstdio>

#include "textcore/cmnsettings.h"
#include "win/registry_batch.h"

namespace {

// The reading half of VisitSettings: each call fetches one named value, or its default, into the
// field passed by reference. Int has an overload for long because a reference to int cannot bind
// to a long field.
struct SettingsReader {
    void Int(const char* name, int def, int& field) { field = static_cast<int>(GetCmnSettingsInt(name, def)); }
    void Int(const char* name, int def, long& field) { field = static_cast<int>(GetCmnSettingsInt(name, def)); }
    void Score(const char* name, const char* def, double& field)
    {
        // The default is text as well and takes the same way through ParseScore as a stored value.
        field = CSubstDoc::ParseScore(GetCmnSettingsString(name, def));
    }
    void Text(const char* name, CString& field) { field = GetCmnSettingsString(name, ""); }
};

// The writing half, with the same calls as SettingsReader so that one list serves both. The
// defaults are ignored: a field is written even when it still has its default value.
struct SettingsWriter {
    void Int(const char* name, int, int field) { WriteCmnSettingsInt(name, field); }
    void Int(const char* name, int, long field) { WriteCmnSettingsInt(name, static_cast<int>(field)); }
    void Score(const char* name, const char*, double field) { WriteCmnSettingsString(name, CSubstDoc::FormatScore(field)); }
    void Text(const char* name, const CString& field) { WriteCmnSettingsString(name, field); }
};

} // namespace

// Adding a setting takes one line here, and it is then both read and written. The name is the key
// the value is stored under, so renaming it loses what users have saved.
template <class Visitor>
void CSubstDoc::VisitSettings(Visitor& v)
{
    v.Score("TMFuzMatchAccept", "100.0", m_dTMAccept);
    v.Score("AutoFuzMatchAccept", "100.0", m_dAutoPropAccept);
    v.Int("TMNumClosestMatch", 4, m_nDefClosestMatches);
    v.Int("TMFuzMatchTol", 2, m_nFuzTolerance);
    v.Int("TMUseAMDateTime", 1, m_bTMUseAMDateTime);
    v.Int("TMUseAMNumeric", 1, m_bTMUseAMNumeric);
    v.Int("TMUseAMAcronym", 1, m_bTMUseAMAcronym);
    v.Int("EnterConfFP", 1, m_bEnterConfFP);
    v.Int("NextFmtPaintReq", 1, m_bNextFmtPaintReq);
    v.Int("DblClkPaint", 0, m_bDblClkPaint);
    v.Int("DblClkIncPunct", 1, m_bDblClkIncPunct);
    v.Int("MoveGroupXBars", 1, m_bMoveGroupXBars);
    v.Int("UpdatedHighlightColour", 0, m_nUpdatedHighlightColour);
    v.Int("HighlightFP", 0, m_nHighlightFP);
    v.Int("ScrollTogether", 0, m_bScrollTogether);
    v.Text("DefSourceOTFDir", m_strDefSourceOTFDir);
    v.Int("SpellIgnoreUntran", 1, m_bSpellIgnoreUntran);
    v.Int("SpellUseMSWord", 1, m_bSpellUseMSWord);
    v.Text("DefIntEditDir", m_strDocDir);
    v.Int("MaxUndoMem", 1048576, m_nMaxUndoMem);
    v.Int("AutoPropogate", 0, m_bAutoPropogate);
    v.Int("AutoPropogateFromNext", 1, m_bAutoPropogateFromNext);
    v.Int("AutoSaveDelay", 5, m_nAutoSaveDelay);
    v.Int("AutoSaveEnabled", 0, m_bAutoSaveEnabled);
    v.Int("AutoTMUpdateEnabled", 0, m_bAutoTMUpdate);
    v.Int("AutoTMLookupEnabled", 0, m_bAutoTMLookupEnabled);
    v.Int("AutoTMLookupApplyEnabled", 0, m_bAutoTMLookupApplyEnabled);
    v.Int("AutoTMLookupDelay", 500, m_nAutoTMLookupDelay);
    v.Score("ConcordanceMinMatch", "70.0", m_dConcordanceMinMatch);
    v.Int("ConcordanceNumHits", 10, m_nConcordanceNumHits);
}

void CSubstDoc::LoadSettings()
{
    SettingsReader reader;
    VisitSettings(reader);
    // These two are derived and not in the list, so they must follow the read. Automatic matching
    // is on when at least one of the three kinds is: dates 0, numbers 0, acronyms 1 gives 1.
    m_dDefAccept = m_dTMAccept;
    m_bAutoMatch = (m_bTMUseAMDateTime || m_bTMUseAMNumeric || m_bTMUseAMAcronym) ? 1 : 0;
}

void CSubstDoc::StoreSettings()
{
    CK63SubstDoc::StoreSettings();
    SaveSettings();
}

void CSubstDoc::SaveSettings()
{
    // Stored in one write: a document's close is one action, and a flush
    // for each setting kept a user waiting on a busy disk.
    winregistry::Batch together;
    SettingsWriter writer;
    VisitSettings(writer);
}

// Text that is missing or does not start with a number counts as 100.0. Anything after the number
// is ignored, so "85.5%" gives 85.5.
double CSubstDoc::ParseScore(const char* pszText)
{
    double value = 0.0;
    if (pszText == NULL || std::sscanf(pszText, "%lf", &value) != 1)
        return 100.0;
    return value;
}

// Two decimals in at least five characters: 87.456 is stored as "87.46", and 5 as " 5.00" with a
// leading blank, which ParseScore skips. A score with more decimals therefore comes back rounded.
CString CSubstDoc::FormatScore(double dScore)
{
    CString text;
    text.Format("%5.2lf", dScore);
    return text;
}
