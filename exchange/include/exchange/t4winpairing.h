// The pairing walk over Workbench source copies and translations.
#pragma once

#include <vector>

#include "afx/collections.h"
#include "textcore/segment.h"

namespace t4win {

enum Kind { None, Source, Tran };

// The kind of the segment that starts at pos: the nearest marker at or
// before it.
Kind KindAt(CList<CSegment, CSegment&>& list, POSITION pos);

} // namespace t4win

// Collects the starts of a run of source copies and a run of translations, then pairs them by
// index once both are equally long: sources 1, 2 and translations 3, 4 give 1-3 and 2-4.
template <typename OnPair>
void PairT4WinCopies(CList<CSegment, CSegment&>& list, OnPair pair)
{
    std::vector<POSITION> sources, trans;
    auto flush = [&] {
        if (!trans.empty() && trans.size() == sources.size()) {
            for (size_t i = 0; i < sources.size(); ++i)
                pair(sources[i], trans[i]);
            sources.clear();
            trans.clear();
        }
    };
    auto lastNumber = [&](std::vector<POSITION>& run) { return list.GetAt(run.back()).m_nSegNum; };
    LONG last = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const POSITION here = pos;
        const LONG n = list.GetNext(pos).m_nSegNum;
        // Only the item where the number changes counts; leading items numbered 0 are passed over
        // too.
        if (n == last)
            continue;
        last = n;
        // Must precede classification: a source right after a complete group would otherwise
        // discard it unpaired.
        flush();
        const t4win::Kind kind = t4win::KindAt(list, here);
        if (kind == t4win::Source) {
            if (trans.empty() && (sources.empty() || lastNumber(sources) == n - 1)) {
                sources.push_back(here);
            } else {
                sources.clear();
                trans.clear();
            }
        } else if (kind == t4win::Tran) {
            if (sources.empty()) {
                // The first translation may have any number; later ones must be consecutive.
                trans.clear();
            } else if (trans.empty() || lastNumber(trans) == n - 1) {
                trans.push_back(here);
            } else {
                sources.clear();
                trans.clear();
            }
        }
    }
    // A group that ends the list has no following segment to trigger its flush.
    flush();
}
