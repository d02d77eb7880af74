// A transaction level of an open compound file: the root storage's, or that
// of a sub-storage opened transacted. Elements opened directly share the
// scope of the storage they came from, so their changes are the scope's.
#pragma once

#include <memory>

#include "docfile.h"
#include "element.h"

namespace storage_detail {

class Scope {
public:
    // The root's scope over the file's tree.
    Scope(std::shared_ptr<DocFile> file, ElementPtr root, bool transacted);
    // A transacted sub-storage: works on a copy of base until Commit.
    Scope(std::shared_ptr<Scope> parent, ElementPtr base);

    // False once the scope, an enclosing one or the file was closed, or the
    // element it was copied from was cut from the tree.
    bool IsLive() const;

    const ElementPtr& Top() const { return m_top; }
    bool IsRoot() const { return !m_parent; }
    bool IsTransacted() const { return m_transacted; }
    const std::shared_ptr<DocFile>& File() const { return m_file; }

    void MarkDirty() { m_dirty = true; }

    // Commit of an element inside the scope: changes of a direct root reach
    // the file, those under a transaction wait for it.
    HRESULT CommitDirect();
    // Commit of the scope's own storage.
    HRESULT Commit();
    // Drops the scope's changes; the elements open under it are reverted.
    HRESULT Revert();
    // The storage that owns the scope is gone: a direct root writes what it
    // has, a transaction is dropped.
    void Close();

private:
    std::shared_ptr<DocFile> m_file;
    std::shared_ptr<Scope> m_parent;
    ElementPtr m_top;
    ElementPtr m_base;
    bool m_transacted;
    bool m_dirty = false;
    bool m_closed = false;
};

} // namespace storage_detail
