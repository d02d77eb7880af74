// Preparing a freshly read document: copying the source into the
// translation, and the source copies that the Workbench leaves in files it
// has translated.
#pragma once

#include "afx/collections.h"
#include "afx/cstring.h"
#include "textcore/segment.h"

struct COTFDocument;

// Appends a copy of the source to the translation: texts emptied (copyText
// 0) or adapted by AutoMatch, the <file> element rewritten for the target.
void CopySource(COTFDocument& doc, int copyText, CString tool);

// Pairs consecutive Workbench source copies with as many following
// translations, in order, and calls pair(sourceCopy, translation) for each.
template <typename OnPair>
void PairT4WinCopies(CList<CSegment, CSegment&>& list, OnPair pair);

void BuildT4WinCopy(COTFDocument& doc, POSITION sourceCopy, POSITION translation);
void RenumT4SourceSegs(COTFDocument& doc, CList<CSegment, CSegment&>& list);
void ReplaceSourceSeg(COTFDocument& doc, int segment, CList<CSegment, CSegment&>& items, double, int);
void HideT4WinCopy(CList<CSegment, CSegment&>& list, POSITION sourceCopy, POSITION translation);

// Reads an OpenTag file into the document's source list (and, for a
// Workbench file, its translation list). 1 when loaded; 0 with the
// message in error.
int OpenOTFSourceFile(COTFDocument& doc, const char* path, const char* segArgument, int, CString& error);

// The document's source-open command without its message box: the load
// with undo off and the history cleared; after a failure the source list
// is emptied and error holds the reader's message.
int DoFileOpenSource(COTFDocument& doc, CString path, int nFlag, CString& error);

// Replaces the source list by newSource when its segments correspond to
// the document's (the same segment numbers in the same order); otherwise
// changes nothing and says why in error. The undo history is cleared, so
// no record keeps a position into the old list.
int ReplaceSource(COTFDocument& doc, CList<CSegment, CSegment&>& newSource, CString& error);

#include "exchange/t4winpairing.h"
