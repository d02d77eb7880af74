// Host of a shared precompiled header: it only makes the header, which the
// targets of its kind reuse.
int main() { return 0; }
