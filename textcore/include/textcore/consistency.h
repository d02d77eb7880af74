// The tag consistency check of a segment list: opening and closing tags must
// pair up. The first fault is shown to the user, who may stop all further
// reports; on its way the check makes both tags of a pair hidden when one of
// them is.
#pragma once

#include "afx/collections.h"
#include "textcore/segment.h"

// Walks the whole list; changes nothing but SEG_HIDDEN on paired tags.
void ConsistencyCheck(CList<CSegment, CSegment&>& list);

// Non-zero: tags pair within a segment only, a closing tag without an
// opening one is passed over and tags left open are not reported. The
// editor's document turns it off.
void SetCheckAlignMode(int mode);

// The two process-wide settings of the check, plain values of the
// user-interface thread: align mode (initially TRUE) and reporting
// (initially TRUE, cleared for good when the user answers No). Tests put
// them back between cases.
extern int g_bCheckAlignMode;
extern int g_bCheckReporting;
