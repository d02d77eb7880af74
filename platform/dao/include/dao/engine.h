// Settings of the database engine as a whole, beyond what DAO offers: how
// long a locked database is waited for, and the write failures that tests
// inject to show that a unit of work is whole or absent afterwards.
#pragma once

// Milliseconds a statement waits for another user's lock before it fails
// with the engine's "locked" error (3260). 2000 unless set.
void DaoSetLockTimeout(int nMilliseconds);
int DaoGetLockTimeout();

// Milliseconds a statement waits at most for one turn of another user at the
// lock, however busy the holder shows itself (a runaway writer), before it
// fails with the same error. Writers ahead of it that commit each start a
// turn of their own. 10000 unless set.
void DaoSetLockWaitLimit(int nMilliseconds);
int DaoGetLockWaitLimit();

// From the nth write to a database file or its journal on (counted from this
// call), every write, sync and truncation fails as on a dead disk, until
// DaoSetWriteFault(0). Connections opened before the call are affected too.
void DaoSetWriteFault(int nthWrite);
// Only the nth write (counted from this call) fails, as a passing fault
// does; the writes after it go through. DaoSetWriteFault(0) ends it too.
void DaoSetWriteFaultOnce(int nthWrite);
// Writes since the last DaoSetWriteFault call (also while failing).
int DaoGetWriteCount();
