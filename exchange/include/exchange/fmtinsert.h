// Putting a segment's items into the translation with its paired tags kept
// paired, and the checks that tell whether a translation segment still
// lacks formatting that its source has.
#pragma once

#include "afx/collections.h"
#include "textcore/segment.h"

struct COTFDocument;

// Replaces translation segment tranSegment by the items of segment
// newSegment of items. FALSE, with the lists unchanged, when either segment
// is missing. firstText gets the first visible text inserted.
int InsertIntoTranslation(COTFDocument& doc, CList<CSegment, CSegment&>& items, int keepText, long tranSegment,
                          long newSegment, int noAdapt, POSITION& firstText);

// Whether the source tag at sourceTag is missing from the translation, or
// encloses text in the source but not in the translation. caret: the item
// holding the caret, or NULL (one character there does not count).
int IsSegFmtRequired(COTFDocument& doc, POSITION sourceTag, POSITION tranHint, POSITION caret);
int IsFmtPaintRequired(COTFDocument& doc, int segment, POSITION caret, POSITION sourceStart, POSITION tranStart);
// Also marks the other segments of the paragraph that need format paint.
int IsParaFmtPaintRequired(COTFDocument& doc, int segment, POSITION caret);
