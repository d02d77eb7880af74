// The layer's own: settings of the open file for one long write, such as an
// import of many rows in one transaction. Two costs of such a transaction
// are not needed there: pages written out and read back when the transaction
// changes more of them than the page cache holds (a table with many indexes
// does that within a few thousand rows), and each statement's own rollback
// record, which goes to a temporary file once one statement has needed more
// than a little of it. While the scope lives the database may keep up to the
// given amount of pages in memory and keeps statement rollback records in
// memory; the settings it had come back when the scope ends. What is stored
// is the same either way.
#pragma once

class CDaoDatabase;

class CDaoBulkWriteScope {
public:
    CDaoBulkWriteScope(CDaoDatabase* pDatabase, long nCacheKiB);
    ~CDaoBulkWriteScope();

    CDaoBulkWriteScope(const CDaoBulkWriteScope&) = delete;
    CDaoBulkWriteScope& operator=(const CDaoBulkWriteScope&) = delete;

private:
    CDaoDatabase* m_pDatabase;
    bool m_bCacheSet = false;
    long long m_nPreviousCache = 0; // as the file reported it: pages, or KiB when negative
    bool m_bTempStoreSet = false;
    long long m_nPreviousTempStore = 0;
};
