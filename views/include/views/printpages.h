// The pages of a printed segment table: segments are stacked from the top
// of the text area while they fit; a segment taller than the whole area
// gets a page of its own (and is cut at the bottom).
#pragma once

#include <functional>
#include <vector>

// Entry 0 is 1; entry p (p >= 1) is one more than the last segment of
// page p. Segment numbers and page counts are not limited to 16 bits.
std::vector<long> PaginateSegments(long nSegments, int nTop, int nBottom, const std::function<int(long)>& rowHeight);
