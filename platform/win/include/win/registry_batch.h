// Settings written together, stored together: the registry changes a
// thread makes while a batch is open reach the file at once when the batch
// ends, in one rewrite and one flush, as one action of the user's (a
// document's close) writes many settings. Other programs see all of the
// batch or none of it: the batch keeps the file locked from its first change
// to its end, and keeps the process's other threads waiting, so it holds
// only the writes, nothing that waits for another thread or program. A
// crash inside a batch loses the batch and nothing written before it.
// Batches nest; the outermost one writes.
#pragma once

namespace winregistry {

class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

} // namespace winregistry
