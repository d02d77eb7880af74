// Programs started and left to run: once one ends, its parent must still
// wait for it, or it stays a zombie until the parent ends.
#pragma once

#include <sys/types.h>

// Reaps the child process when it ends, on a thread of this library, which
// stays loaded for the rest of the process. A shared object that may be
// unloaded while the program runs (an in-process server) must leave the
// reaping to this: no code of its own may wait for the program. Call it
// after anything that needs the process id to still name that process.
void ReapChildWhenItEnds(pid_t pid);
