// CTMKeptSet: a recordset the engine keeps open between calls, owned here,
// with what it was opened for (its key: language, mode ...). A set asked
// for with another key is closed and made again; closing is one call.
#pragma once

#include <memory>

#include "afx/cstring.h"
#include "win/types.h"

class CDaoDatabase;

template <class TSet>
class CTMKeptSet {
public:
    CTMKeptSet() = default;
    ~CTMKeptSet() { Close(); }
    CTMKeptSet(const CTMKeptSet&) = delete;
    CTMKeptSet& operator=(const CTMKeptSet&) = delete;

    BOOL IsMade() const { return m_pSet != nullptr; }
    BOOL IsOpen() const { return m_pSet != nullptr && m_pSet->IsOpen(); }
    // Open, and opened for this key.
    BOOL IsOpenFor(const CString& strKey) const { return IsOpen() && m_strKey == strKey; }
    TSet* operator->() const { return m_pSet.get(); }
    TSet& operator*() const { return *m_pSet; }

    // A new set over the database in place of the one held (closed first);
    // the caller opens it and then names its key.
    TSet& Make(CDaoDatabase* pDatabase)
    {
        Close();
        m_pSet = std::make_unique<TSet>(pDatabase);
        return *m_pSet;
    }
    void SetKey(const CString& strKey) { m_strKey = strKey; }
    const CString& Key() const { return m_strKey; }

    // Closes and frees the set; one whose close fails is freed all the same.
    void Close()
    {
        const std::unique_ptr<TSet> pSet = std::move(m_pSet);
        m_strKey.Empty();
        if (pSet != nullptr && pSet->IsOpen())
            pSet->Close();
    }

private:
    std::unique_ptr<TSet> m_pSet;
    CString m_strKey;
};
