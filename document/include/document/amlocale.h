// The classes behind the AutoMatch handles: a locale with its row of names
// and patterns, a recognised item, and the value an item holds.
#pragma once

#include "afx/cstring.h"
#include "afx/datetime.h"
#include "document/automatch.h"
#include "textcore/ustring.h"

#include <memory>

struct AMLocaleRow;
class CAMNameLengths;

// A date or time, a number or a text. Numbers are kept as their digits
// without grouping and leading zeros, so that a digit run of any length
// compares by its value and never wraps round.
class AMFormattable {
public:
    enum Kind { kText = 0, kDate = 1, kNumber = 2, kNone = 3 };

    AMFormattable() = default;
    explicit AMFormattable(const CUString& text) { *this = text; }

    AMFormattable& operator=(const COleDateTime& date);
    AMFormattable& operator=(const CUString& text);
    AMFormattable& operator=(DWORD number);
    // Digits of a number, grouping separators already taken out.
    void SetNumber(const CUString& digits);

    Kind GetKind() const { return m_kind; }
    const COleDateTime& GetDate() const { return m_date; }
    const CUString& getString() const { return m_text; }
    const WCHAR* getUChars() const { return m_text; }
    operator const CUString&() const { return m_text; }
    // The number, or UINT_MAX when it does not fit 32 bits.
    DWORD GetNumber() const;

    bool operator==(const AMFormattable& other) const;
    bool operator!=(const AMFormattable& other) const { return !(*this == other); }

private:
    Kind m_kind = kNone;
    CUString m_text;   // the text, or the digits of a number
    COleDateTime m_date;
};

class CAMFormat {
public:
    // Format indexes: 0-3 date and time, 4-7 date, 8-11 time (each short,
    // medium, long, full), 12 number, 13 acronym.
    enum FType { DateTime = 0, Date = 1, Time = 2, Number = 3, Acronym = 4, None = 5 };
    static constexpr int NUMBER_INDEX = 12;
    static constexpr int ACRONYM_INDEX = 13;

    CAMFormat(const CAutoMatchLocale* locale, const AMFormattable& value, int index, const CUString& matched)
        : m_value(value), m_strMatched(matched), m_nIndex(index), m_pLocale(locale) {}

    FType GetType() const;
    int IsAutoMatchPair(const CAMFormat& other) const;
    int IsEqualMatchPair(const CAMFormat& other) const;

    AMFormattable m_value;
    CUString m_strMatched;
    int m_nIndex;
    const CAutoMatchLocale* m_pLocale;
};

class CAutoMatchLocale {
public:
    CAutoMatchLocale(CString locale, int bDateTime, int bNumeric, int bAcronym);
    CAutoMatchLocale(const CAutoMatchLocale& other);
    CAutoMatchLocale& operator=(const CAutoMatchLocale&) = delete;
    ~CAutoMatchLocale();

    CAMFormat* ParseString(const WCHAR* text, int& start, int& length) const;
    CUString FormatString(const CAMFormat* value, const CAMFormat* src, const CAMFormat* tran) const;
    CString GetLocaleString() const { return m_strLocale; }
    int CanMatchDateTime() const { return m_pRow != nullptr; }
    int CanMatchNumeric() const { return m_pRow != nullptr; }
    int CanMatchAcronym() const { return 1; }
    // Some item of an enabled kind starts in the text.
    int IsAutoMatchCandidate(const WCHAR* text) const;

    const AMLocaleRow* Row() const { return m_pRow; }
    WCHAR GroupSeparator() const;

protected:
    int ParseDateTime(const WCHAR* text, COleDateTime& value, int& index) const;
    int ParseNumber(const WCHAR* text, CUString& digits, int& skip) const;
    int ParseAcronym(const WCHAR* text, CUString& value) const;
    CUString FormatDateTime(const CAMFormat& value, int index) const;
    CUString FormatNumber(const CAMFormat& value, const CUString& text) const;
    CUString FormatAcronym(const CAMFormat& value) const;

private:
    int MatchPattern(const WCHAR* pattern, const WCHAR* text, int index, COleDateTime& value) const;
    // Whether an item of an enabled kind can start with c: a number at a
    // digit, an acronym at a digit or capital, a date at a digit or at the
    // first letter of a name.
    bool MayStartAt(WCHAR c) const;
    // The item starting at text, or NULL; skip tells how far a failed
    // number looked.
    CAMFormat* ParseAt(const WCHAR* text, int& length, int& skip) const;

    int m_bDateTime;
    int m_bNumeric;
    int m_bAcronym;
    CString m_strLocale;
    const AMLocaleRow* m_pRow = nullptr;
    std::unique_ptr<CAMNameLengths> m_pNames;
};
