// Defines one global integer, set to zero, and nothing else.
int k63_afx_placeholder = 0;
