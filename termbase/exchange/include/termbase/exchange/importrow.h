// One entry of an import split by language: per language a column for the
// term and one per imported field, each with the substitution rule the
// user set for it. The export keeps one language object per exported
// language as its language record.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afx/cstring.h"
#include "textcore/ustring.h"

// Substitution rules of a column.
enum { IMPORT_RULE_NONE = 0, IMPORT_RULE_WHEN_EMPTY = 200, IMPORT_RULE_WHEN_EQUAL = 300 };

class CImportColumn {
public:
    CImportColumn();

    // text: one value as read from the file, in the column language's
    // code page.
    void SetValue(const CString& text, BOOL bStrip);
    // A continuation line of the value.
    void AppendValue(const CString& text);
    void Reset();

    long m_nLCID;
    long m_nFieldID;
    // The field's type as the column was made with it; -1 asks the
    // termbase's definitions each time a value is set.
    long m_nFieldType;
    long m_nRuleKind;
    CUString m_strReplacement;
    CUString m_strCompare;
    CUString m_strValue;
    std::vector<CUString> m_PickValues;

private:
    CUString Convert(const CString& text, BOOL bStrip) const;
    CUString ApplyRule(const CUString& value) const;
};

class CImportLanguage {
public:
    CImportLanguage();
    explicit CImportLanguage(long lcid);
    ~CImportLanguage();

    // "TERM" makes the term's column; any other name must be a field of the
    // open termbase, else NULL and nothing is added.
    CImportColumn* AddColumn(const CString& name);
    CImportColumn* SetColumnValue(const CString& name, const CString& text, BOOL bStrip);
    CImportColumn* FindColumn(long fieldID) const;
    // A copy that owns its columns; values are not copied.
    std::unique_ptr<CImportLanguage> Clone() const;
    // Frees the columns the name map points to (for clones and owners).
    void DeleteColumns();

    long m_nLCID;
    std::vector<CImportColumn*> m_Columns;
    std::map<std::string, CImportColumn*> m_Names;
};
