// The word-count window of a fuzzy search: units whose word count lies
// outside it cannot reach the acceptance score and are no candidates.
#pragma once

struct TMWordWindow {
    double dLow;
    double dHigh; // infinity: no upper bound
};

TMWordWindow TMWordWindowOf(int nQueryWords, double dAcceptance);
