// The terms of a language pair as the file stores them, read for the index.
// The server reads them in slices of a bounded number of rows, each a read
// of its own, so that a save in the termbase program waits for one slice at
// most however large the termbase grows and however often it is saved.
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
// Reads started anew when the file changed between two slices. The read
// after them goes on to the end whatever changes: the file is never held
// for more than a slice, however often it is saved.
constexpr int kTermRowRestarts = 3;

// The terms of the two languages, by concept and, within a concept, by
// language and number; read in one read.
std::vector<TermRow> ReadTermRows(CDaoDatabase& db, long sourceLCID, long targetLCID);

struct TermRowsRead {
    std::vector<TermRow> rows;
    // The file's change stamp the rows are current for; 0 when the file
    // changed while the last read went on, each concept then being as the
    // slice that took it found it.
    ULONGLONG stamp;
};

// What tests do while the rows are read in slices.
struct TermRowSliceSteps {
    // Called at the end of each slice, the file still held, with the number
    // of rows it took: tests make slices slow there.
    std::function<void(size_t rows)> held;
    // Called after each slice, with the file let go: tests change the file
    // there.
    std::function<void()> after;
};

// The rows as ReadTermRows gives them, read in slices: all of one state of
// the file unless it changed between the slices of every read.
TermRowsRead ReadTermRowsInSlices(CDaoDatabase& db, long sourceLCID, long targetLCID,
                                  const TermRowSliceSteps& steps = {});
