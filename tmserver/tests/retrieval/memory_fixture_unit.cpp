// The memory fixture, built into this test program.
#include "../memory/memory_fixture.cpp"
