/*
 * Keeps a batch open on the shared registry store while a Batch object lives.
 */
#include "win/registry_batch.h"

#include "registry_store.h"

namespace winregistry {

Batch::Batch()
{
    winbase::RegistryStore::Instance().BeginBatch();
}

Batch::~Batch()
{
    winbase::RegistryStore::Instance().EndBatch();
}

} // namespace winregistry
