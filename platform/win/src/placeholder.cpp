// Defines one global integer that starts out as zero.
int k63_win_placeholder = 0;
