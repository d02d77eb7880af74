// The memory tests' fixture, built into this test program as well.
#include "../memory/memory_fixture.cpp"
