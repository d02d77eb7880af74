// Host of a shared precompiled header for test programs: it only makes
// the header, which the test programs of its kind reuse.
int main() { return 0; }
