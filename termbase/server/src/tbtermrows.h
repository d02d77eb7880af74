// The terms of a language pair as the file stores them, read for the index.
// The server reads them in slices of a bounded number of rows, each a read
// of its own, so that a save in the termbase program waits for one slice at
// most however large the termbase grows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/types.h"

class CDaoDatabase;

// A term of the language pair as the file stores it (UTF-8, with its tags
// and entities): all a read of the file takes, so that it lets the file go
// soon.
struct TermRow {
    long conceptID;
    long lcid;
    long langIndex;
    std::string text;
};

// Rows of the file one slice takes, of every language (a concept goes
// whole into one slice): some milliseconds of holding the file.
constexpr long kTermRowSlice = 1000;
// Reads started anew when the file changed between two slices, before the
// rows are taken in one read, which no change can split.
constexpr int kTermRowRestarts = 3;

// The terms of the two languages, by concept and, within a concept, by
// language and number; read in one read.
std::vector<TermRow> ReadTermRows(CDaoDatabase& db, long sourceLCID, long targetLCID);

struct TermRowsRead {
    std::vector<TermRow> rows;
    ULONGLONG stamp; // the file's change stamp the rows are current for
};

// The rows as ReadTermRows gives them, all of one state of the file, read in
// slices. afterSlice, when set, is called after each slice, with the file
// let go.
TermRowsRead ReadTermRowsInSlices(CDaoDatabase& db, long sourceLCID, long targetLCID,
                                  const std::function<void()>& afterSlice = {});
