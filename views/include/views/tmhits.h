// What the editor document does to fill the result panes: the hits of a
// finished lookup into the hit list and records, and the word difference
// of the selected hit's source against the looked-up segment's source.
#pragma once

class CK63SubstDoc;
class CTMMatch;

// Empties the hit list and the hit records (dropping the memory pane's
// positions into the list first) and the selected hit.
void ClearTMHits(CK63SubstDoc& doc);

// Appends the closest matches of match, best first, as hits 1, 2, ...:
// each match's segments renumbered with its hit number, its record at that
// index. Returns the number of hits stored.
int StoreTMHits(CK63SubstDoc& doc, CTMMatch& match);

// Refills the two difference lists for the selected hit (empty when no
// lookup segment or no such hit) and invalidates the comparison panes.
void FillSourceDifference(CK63SubstDoc& doc);
