// Reading a language pair's rows in slices. A slice is a read unit that
// takes the change stamp with its rows; it holds the concepts of the next so
// many rows of the file (of every language, so that its work stays bounded
// however the languages mix), each concept whole, and the next slice goes on
// after its last concept. Rows saved or deleted between two slices would be
// lost or kept stale: a slice that finds the stamp moved starts the read
// over, a few times. A file saved faster than a read ends is then read to
// the end all the same: concepts never change their identifier, so each
// comes whole from the one slice that takes it, only some older than
// others, and the stamp left at 0 has the next find read again.
#include "tbtermrows.h"

#include <iterator>
#include <optional>

#include "dao/dao.h"
#include "dao/rowreader.h"
#include "tbserverunit.h"

namespace {

// The rows of the pair, of the concepts that condition (or nothing) leaves,
// by concept, language and number.
CString PairQuery(long sourceLCID, long targetLCID, const CString& condition)
{
    CString sql;
    sql.Format("SELECT ConceptID, LCID, LangIndex, GDString FROM GDMain WHERE (LCID = %ld OR LCID = %ld)", sourceLCID,
               targetLCID);
    return sql + condition + " ORDER BY ConceptID, LCID, LangIndex";
}

void AppendRows(CDaoDatabase& db, const CString& sql, std::vector<TermRow>& rows)
{
    // Read once, front to back: a snapshot would copy every row first.
    CDaoRowReader reader(&db, sql);
    while (reader.Next())
        rows.push_back(TermRow{reader.GetLong(0), reader.GetLong(1), reader.GetLong(2), reader.GetText(3)});
}

struct SliceEnd {
    long lastConcept;
    bool lastSlice; // no row of the file comes after the concept
};

// Where the slice after the concept after (from the start when none) ends:
// at the concept of the kTermRowSlice-th row of the file after it, or at the
// last concept. None when no row comes after.
std::optional<SliceEnd> FindSliceEnd(CDaoDatabase& db, std::optional<long> after)
{
    CString sql;
    sql.Format("SELECT TOP %ld ConceptID FROM GDMain", kTermRowSlice);
    if (after) {
        CString condition;
        condition.Format(" WHERE ConceptID > %ld", *after);
        sql += condition;
    }
    sql += " ORDER BY ConceptID";
    CDaoRowReader reader(&db, sql);
    long rows = 0;
    long lastConcept = 0;
    for (; reader.Next(); ++rows)
        lastConcept = reader.GetLong(0);
    if (rows == 0)
        return std::nullopt;
    return SliceEnd{lastConcept, rows < kTermRowSlice};
}

// The rows in slices. With restartOnChange, FALSE when the file changed
// between two of them; without, a change leaves the stamp 0.
bool ReadSlices(CDaoDatabase& db, long sourceLCID, long targetLCID, const TermRowSliceSteps& steps,
                bool restartOnChange, TermRowsRead& read)
{
    // Each slice's rows apart until the end: a vector of all of them would
    // move the rows read so far whenever it grows, inside a slice.
    std::vector<std::vector<TermRow>> slices;
    std::optional<long> after;
    for (bool first = true, lastSlice = false; !lastSlice; first = false) {
        std::vector<TermRow>& slice = slices.emplace_back();
        {
            CServerUnit unit(db, CServerUnit::Kind::Read);
            const ULONGLONG stamp = db.GetChangeStamp();
            if (first)
                read.stamp = stamp;
            else if (stamp != read.stamp) {
                if (restartOnChange) {
                    unit.Commit();
                    return false;
                }
                read.stamp = 0;
            }
            const std::optional<SliceEnd> end = FindSliceEnd(db, after);
            if (end) {
                CString range;
                if (after)
                    range.Format(" AND ConceptID > %ld AND ConceptID <= %ld", *after, end->lastConcept);
                else
                    range.Format(" AND ConceptID <= %ld", end->lastConcept);
                AppendRows(db, PairQuery(sourceLCID, targetLCID, range), slice);
                after = end->lastConcept;
            }
            lastSlice = !end || end->lastSlice;
            if (steps.held)
                steps.held(slice.size());
            unit.Commit();
        }
        if (steps.after)
            steps.after();
    }
    size_t count = 0;
    for (const std::vector<TermRow>& slice : slices)
        count += slice.size();
    read.rows.clear();
    read.rows.reserve(count);
    for (std::vector<TermRow>& slice : slices)
        read.rows.insert(read.rows.end(), std::make_move_iterator(slice.begin()), std::make_move_iterator(slice.end()));
    return true;
}

} // namespace

std::vector<TermRow> ReadTermRows(CDaoDatabase& db, long sourceLCID, long targetLCID)
{
    std::vector<TermRow> rows;
    AppendRows(db, PairQuery(sourceLCID, targetLCID, ""), rows);
    return rows;
}

TermRowsRead ReadTermRowsInSlices(CDaoDatabase& db, long sourceLCID, long targetLCID, const TermRowSliceSteps& steps)
{
    TermRowsRead read{{}, 0};
    for (int attempt = 0; attempt < kTermRowRestarts; ++attempt)
        if (ReadSlices(db, sourceLCID, targetLCID, steps, true, read))
            return read;
    ReadSlices(db, sourceLCID, targetLCID, steps, false, read);
    return read;
}
