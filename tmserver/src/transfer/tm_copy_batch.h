// The rows a copy writes into its destination, gathered into units of work:
// a commit for every row would cost the disk a flush for every row, which a
// memory of 100,000 units cannot afford. The caller ends a batch whenever it
// pumps messages or lets the walk rest, so other users of the memory get it
// back. Each row is a unit of work of its own inside the batch: a row that
// fails leaves no half unit behind, and the rows before it stay.
#pragma once

#include <optional>

#include "engine/tmtransaction.h"

class CDaoDatabase;

class CTMCopyBatch {
public:
    explicit CTMCopyBatch(CDaoDatabase* pDestination) : m_pDestination(pDestination) {}
    // Keeps the rows written so far, also on the way out of a failure.
    ~CTMCopyBatch();
    CTMCopyBatch(const CTMCopyBatch&) = delete;
    CTMCopyBatch& operator=(const CTMCopyBatch&) = delete;

    // Runs one row's writes (copy() returns what the row changed).
    template <class TCopy>
    int Row(TCopy copy)
    {
        Begin();
        CTMTransaction row(m_pDestination);
        const int nChanged = copy();
        row.Commit();
        return nChanged;
    }

    // Hands the rows written so far to the memory; the next row starts a
    // new batch.
    void Commit();

private:
    void Begin();

    CDaoDatabase* m_pDestination;
    std::optional<CTMTransaction> m_batch;
};
