#include "export_source.h"

#include <algorithm>

#include "dao/dao.h"

namespace {

long LongOf(const COleVariant& value)
{
    switch (value.vt) {
    case VT_I4: return value.lVal;
    case VT_I2: return value.iVal;
    case VT_UI1: return value.bVal;
    case VT_BOOL: return value.boolVal ? 1 : 0;
    case VT_R8: return static_cast<long>(value.dblVal);
    default: return 0;
    }
}

std::string TextOf(const COleVariant& value)
{
    if (value.vt != VT_BSTR || value.bstrVal == nullptr)
        return std::string();
    return std::string(V_BSTRT(&value), SysStringByteLen(value.bstrVal));
}

COleDateTime DateOf(const COleVariant& value)
{
    COleDateTime when;
    if (value.vt == VT_DATE)
        when = COleDateTime(value.date);
    else
        when.SetStatus(COleDateTime::invalid);
    return when;
}

// Runs a read-only query and hands every row to the visitor.
template <typename Visit>
void ForEachRow(CDaoDatabase* pDatabase, const CString& sql, Visit visit)
{
    CDaoRecordset set(pDatabase);
    set.Open(dbOpenSnapshot, sql, dbReadOnly);
    try {
        while (!set.IsEOF()) {
            visit(set);
            set.MoveNext();
        }
    } catch (...) {
        set.Close();
        throw;
    }
    set.Close();
}

} // namespace

void CExportSource::LoadFields()
{
    m_Fields.clear();
    m_FieldIndex.clear();
    ForEachRow(m_pDatabase, "SELECT FieldID, FieldName, FieldType, FieldLength, AllowMultiple FROM GDFields ORDER BY FieldID",
               [&](CDaoRecordset& set) {
                   ExportField field;
                   field.id = LongOf(set.GetFieldValue(0));
                   field.name = TextOf(set.GetFieldValue(1));
                   field.type = LongOf(set.GetFieldValue(2));
                   field.length = LongOf(set.GetFieldValue(3));
                   field.allowMultiple = LongOf(set.GetFieldValue(4));
                   m_FieldIndex[field.id] = m_Fields.size();
                   m_Fields.push_back(std::move(field));
               });
    ForEachRow(m_pDatabase, "SELECT FieldID, ValueID, AttributeValue FROM GDAttributes ORDER BY FieldID, ValueID",
               [&](CDaoRecordset& set) {
                   auto found = m_FieldIndex.find(LongOf(set.GetFieldValue(0)));
                   if (found != m_FieldIndex.end())
                       m_Fields[found->second].values.emplace_back(LongOf(set.GetFieldValue(1)),
                                                                   TextOf(set.GetFieldValue(2)));
               });
}

void CExportSource::LoadUsers()
{
    m_Users.clear();
    ForEachRow(m_pDatabase, "SELECT UserID, Username FROM GDUser", [&](CDaoRecordset& set) {
        m_Users[LongOf(set.GetFieldValue(0))] = TextOf(set.GetFieldValue(1));
    });
}

const ExportField* CExportSource::FindField(long fieldID) const
{
    auto found = m_FieldIndex.find(fieldID);
    return found != m_FieldIndex.end() ? &m_Fields[found->second] : nullptr;
}

std::string CExportSource::UserName(long userID) const
{
    auto found = m_Users.find(userID);
    return found != m_Users.end() ? found->second : std::string();
}

void CExportSource::LoadLanguage(long lcid)
{
    if (m_Languages.count(lcid) != 0)
        return;
    Language& language = m_Languages[lcid];
    CString sql;
    sql.Format("SELECT ConceptID, LangIndex, GDString, DateCreated, DateModified, UserIDCreated, UserIDModified "
               "FROM GDMain WHERE LCID = %ld",
               lcid);
    ForEachRow(m_pDatabase, sql, [&](CDaoRecordset& set) {
        TermRow row;
        row.langIndex = LongOf(set.GetFieldValue(1));
        row.term = TextOf(set.GetFieldValue(2));
        row.created = DateOf(set.GetFieldValue(3));
        row.modified = DateOf(set.GetFieldValue(4));
        row.userCreated = LongOf(set.GetFieldValue(5));
        row.userModified = LongOf(set.GetFieldValue(6));
        language.terms[LongOf(set.GetFieldValue(0))].push_back(std::move(row));
    });
    for (auto& [conceptID, rows] : language.terms)
        std::sort(rows.begin(), rows.end(), [](const TermRow& a, const TermRow& b) { return a.langIndex < b.langIndex; });

    sql.Format("SELECT ConceptID, LangIndex, FieldID, ValueID FROM GDAttributeValues WHERE LCID = %ld "
               "ORDER BY ConceptID, LangIndex, FieldID, ValueID",
               lcid);
    ForEachRow(m_pDatabase, sql, [&](CDaoRecordset& set) {
        const long fieldID = LongOf(set.GetFieldValue(2));
        const long valueID = LongOf(set.GetFieldValue(3));
        const ExportField* pField = FindField(fieldID);
        if (pField == nullptr)
            return;
        for (const auto& [id, text] : pField->values) {
            if (id == valueID) {
                language.pickValues[Key(LongOf(set.GetFieldValue(0)), LongOf(set.GetFieldValue(1)))].push_back(
                    ExportValue{fieldID, text});
                break;
            }
        }
    });
    sql.Format("SELECT ConceptID, LangIndex, FieldID, TextValue FROM GDTextValues WHERE LCID = %ld "
               "ORDER BY ConceptID, LangIndex, FieldID",
               lcid);
    ForEachRow(m_pDatabase, sql, [&](CDaoRecordset& set) {
        const long fieldID = LongOf(set.GetFieldValue(2));
        if (FindField(fieldID) == nullptr)
            return;
        language.textValues[Key(LongOf(set.GetFieldValue(0)), LongOf(set.GetFieldValue(1)))].push_back(
            ExportValue{fieldID, TextOf(set.GetFieldValue(3))});
    });
}

std::vector<ExportEntry> CExportSource::Entries(long lcid, long conceptID) const
{
    std::vector<ExportEntry> entries;
    auto language = m_Languages.find(lcid);
    const std::vector<TermRow>* rows = nullptr;
    if (language != m_Languages.end()) {
        auto found = language->second.terms.find(conceptID);
        if (found != language->second.terms.end())
            rows = &found->second;
    }
    if (rows == nullptr) {
        ExportEntry empty;
        empty.created = empty.modified = COleDateTime::GetCurrentTime();
        entries.push_back(std::move(empty));
        return entries;
    }
    for (const TermRow& row : *rows) {
        ExportEntry entry;
        entry.langIndex = row.langIndex;
        entry.term = row.term;
        entry.created = row.created;
        entry.modified = row.modified;
        entry.userCreated = row.userCreated;
        entry.userModified = row.userModified;
        auto pick = language->second.pickValues.find(Key(conceptID, row.langIndex));
        if (pick != language->second.pickValues.end())
            entry.pickValues = pick->second;
        auto text = language->second.textValues.find(Key(conceptID, row.langIndex));
        if (text != language->second.textValues.end())
            entry.textValues = text->second;
        entries.push_back(std::move(entry));
    }
    return entries;
}
