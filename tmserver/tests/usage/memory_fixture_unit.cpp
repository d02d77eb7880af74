// The memory tests' fixture, built into this program as well.
#include "../memory/memory_fixture.cpp"
