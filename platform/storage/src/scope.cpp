/*
 * Keeps the changes of one transaction level and passes them outwards. A root scope loads from and
 * saves to the DocFile; a nested one works on a deep copy of an element in its parent's tree and
 * puts the result back there on Commit. The dirty flag travels with the content, from child to
 * parent, until a save succeeds.
 */
#include "scope.h"

#include <new>

#include "storage/stgerr.h"

namespace storage_detail {

namespace {

// Replaces what a storage holds by what another holds (itself unchanged as an object).
void TakeContent(Element& into, Element&& from)
{
    // The name, open count and detached flag of the target stay, so objects that hold a pointer to
    // it go on working with the new content.
    into.clsid = from.clsid;
    into.stateBits = from.stateBits;
    into.created = from.created;
    into.modified = from.modified;
    into.children = std::move(from.children);
}

} // namespace

Scope::Scope(std::shared_ptr<DocFile> file, ElementPtr root, bool transacted)
    : m_file(std::move(file)), m_top(std::move(root)), m_transacted(transacted)
{
}

Scope::Scope(std::shared_ptr<Scope> parent, ElementPtr base)
    : m_file(parent->m_file), m_parent(std::move(parent)), m_top(DeepCopy(*base)), m_base(std::move(base)),
      m_transacted(true)
{
}

bool Scope::IsLive() const
{
    // Walks outwards, because closing or cutting off any enclosing level ends the ones inside it
    // too.
    for (const Scope* scope = this; scope; scope = scope->m_parent.get()) {
        if (scope->m_closed || (scope->m_base && scope->m_base->detached))
            return false;
    }
    return !m_file->IsClosed();
}

HRESULT Scope::CommitDirect()
{
    if (!IsLive())
        return STG_E_REVERTED;
    if (m_transacted || !m_dirty)
        return S_OK;
    const HRESULT hr = m_file->Save(*m_top);
    if (SUCCEEDED(hr))
        m_dirty = false;
    return hr;
}

HRESULT Scope::Commit()
{
    if (!IsLive())
        return STG_E_REVERTED;
    if (!m_dirty)
        return S_OK;
    if (!m_parent) {
        // The flag is cleared only after a successful save, so a failed Commit can be tried again.
        const HRESULT hr = m_file->Save(*m_top);
        if (SUCCEEDED(hr))
            m_dirty = false;
        return hr;
    }
    try {
        // Copied before anything changes, so running out of memory leaves the parent's tree
        // intact. A copy is needed because open objects keep working on m_top after the commit.
        ElementPtr copy = DeepCopy(*m_top);
        DetachChildren(*m_base);
        TakeContent(*m_base, std::move(*copy));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    m_dirty = false;
    m_parent->MarkDirty();
    // Saves at once if the parent is a direct root; under a transacted parent it returns S_OK and
    // the changes wait for that parent's Commit.
    return m_parent->CommitDirect();
}

HRESULT Scope::Revert()
{
    if (!IsLive())
        return STG_E_REVERTED;
    if (!m_transacted)
        return S_OK;
    ElementPtr fresh;
    if (m_parent) {
        try {
            fresh = DeepCopy(*m_base);
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
    } else {
        const HRESULT hr = m_file->Load(fresh);
        if (FAILED(hr))
            return hr;
    }
    // Only now is the old content given up: the fresh tree is complete, so a failed copy or load
    // above leaves the scope as it was.
    DetachChildren(*m_top);
    TakeContent(*m_top, std::move(*fresh));
    m_dirty = false;
    return S_OK;
}

void Scope::Close()
{
    if (m_closed)
        return;
    if (!m_parent && !m_transacted && IsLive())
        CommitDirect(); // a direct root's last word; Commit reports failures, Release cannot
    // Set after the last save, since CommitDirect refuses a scope that is no longer live.
    m_closed = true;
    DetachChildren(*m_top);
    if (!m_parent)
        m_file->Close();
}

} // namespace storage_detail
