/*
 * Implements IStorage on a tree of elements in memory. A root or a transacted sub-storage owns a
 * Scope, while one opened directly shares the scope of the storage it came from. Methods first
 * check that the object is live and its mode allows the call, then find or make a child, change
 * the tree and mark the scope dirty; the file is written only through the scope. openCount on an
 * element records that an object holds it, which keeps it from being opened twice, moved or
 * destroyed.
 */
#include "storage_object.h"

#include <new>
#include <string_view>

#include "com_object.h"
#include "element_copy.h"
#include "element_enum.h"
#include "mode_flags.h"
#include "stat_fill.h"
#include "stream_object.h"

namespace storage_detail {

namespace {

// Compares addresses, not names, and descends only into storages, since streams have no children
// to search.
bool Contains(const Element& tree, const Element* wanted)
{
    if (&tree == wanted)
        return true;
    for (const ElementPtr& child : tree.children) {
        if (child->IsStorage() && Contains(*child, wanted))
            return true;
    }
    return false;
}

// Objects are made through the two factories below, which settle whether the object owns its
// scope. That flag decides what Commit, Revert and the destructor do.
class StorageObject final : public ComObject<IStorage, IID_IStorage> {
public:
    // A root, or a transacted sub-storage: the object owns its scope and
    // works on the scope's tree; `opened` is the element it holds open in
    // the parent's tree (null for the root).
    static StorageObject* OwningScope(std::shared_ptr<Scope> scope, ElementPtr opened, DWORD mode)
    {
        // Fetched in a statement of its own: the order in which arguments are evaluated is not
        // fixed, and scope is moved from in the same call.
        ElementPtr top = scope->Top();
        return new StorageObject(std::move(scope), std::move(top), std::move(opened), mode, true);
    }

    // A sub-storage opened directly: it works on the element in its parent's tree.
    static StorageObject* InScope(std::shared_ptr<Scope> scope, ElementPtr element, DWORD mode)
    {
        // Working element and opened element are the same here, so a second pointer is taken
        // before the first is moved.
        ElementPtr opened = element;
        return new StorageObject(std::move(scope), std::move(element), std::move(opened), mode, false);
    }

    // Closing an owned scope saves a direct root and drops an uncommitted transaction; objects
    // still open under it then answer STG_E_REVERTED. A directly opened sub-storage only gives up
    // its count, as its changes already belong to the shared scope.
    virtual ~StorageObject()
    {
        if (m_ownsScope)
            m_scope->Close();
        if (m_opened)
            --m_opened->openCount;
    }

    // Both tests are needed: a sub-storage opened directly under the root shares the root's scope
    // but does not own it.
    bool IsRoot() const { return m_ownsScope && m_scope->IsRoot(); }
    const std::shared_ptr<Scope>& GetScope() const { return m_scope; }
    const Element& GetElement() const { return *m_element; }

    STDMETHODIMP CreateStream(const OLECHAR* pwcsName, DWORD grfMode, DWORD, DWORD, IStream** ppstm) override
    {
        if (!ppstm)
            return STG_E_INVALIDPOINTER;
        *ppstm = nullptr;
        ElementPtr element;
        // The element enters the tree first and is opened afterwards, with the same mode.
        // CreateStorage works the same way.
        HRESULT hr = MakeElement(pwcsName, grfMode, ModeUse::CreateStream, ElementKind::Stream, element);
        if (SUCCEEDED(hr))
            hr = OpenStreamObject(m_scope, element, grfMode, ppstm);
        return hr;
    }

    STDMETHODIMP OpenStream(const OLECHAR* pwcsName, void* reserved1, DWORD grfMode, DWORD reserved2,
                            IStream** ppstm) override
    {
        if (!ppstm)
            return STG_E_INVALIDPOINTER;
        *ppstm = nullptr;
        if (reserved1 || reserved2)
            return STG_E_INVALIDPARAMETER;
        ElementPtr element;
        HRESULT hr = FindToOpen(pwcsName, grfMode, ModeUse::OpenStream, ElementKind::Stream, element);
        if (SUCCEEDED(hr))
            hr = OpenStreamObject(m_scope, element, grfMode, ppstm);
        return hr;
    }

    STDMETHODIMP CreateStorage(const OLECHAR* pwcsName, DWORD grfMode, DWORD, DWORD, IStorage** ppstg) override
    {
        if (!ppstg)
            return STG_E_INVALIDPOINTER;
        *ppstg = nullptr;
        ElementPtr element;
        HRESULT hr = MakeElement(pwcsName, grfMode, ModeUse::CreateStorage, ElementKind::Storage, element);
        if (SUCCEEDED(hr))
            hr = OpenChildStorage(element, grfMode, ppstg);
        return hr;
    }

    STDMETHODIMP OpenStorage(const OLECHAR* pwcsName, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude,
                             DWORD reserved, IStorage** ppstg) override
    {
        if (!ppstg)
            return STG_E_INVALIDPOINTER;
        *ppstg = nullptr;
        if (pstgPriority || snbExclude || reserved)
            return STG_E_INVALIDPARAMETER;
        ElementPtr element;
        HRESULT hr = FindToOpen(pwcsName, grfMode, ModeUse::OpenStorage, ElementKind::Storage, element);
        if (SUCCEEDED(hr))
            hr = OpenChildStorage(element, grfMode, ppstg);
        return hr;
    }

    STDMETHODIMP CopyTo(DWORD ciidExclude, const IID* rgiidExclude, SNB snbExclude, IStorage* pstgDest) override
    {
        // A null list is accepted only together with a count of zero.
        if (!pstgDest || (ciidExclude && !rgiidExclude))
            return STG_E_INVALIDPOINTER;
        if (!IsLive())
            return STG_E_REVERTED;
        if (!CanRead(m_mode))
            return STG_E_ACCESSDENIED;
        if (IsInsideThis(pstgDest))
            return STG_E_ACCESSDENIED; // copying into itself would never end
        CopyExclusions exclusions;
        exclusions.names = snbExclude;
        for (DWORD i = 0; i < ciidExclude; ++i) {
            // Only these two interface IDs have an effect; others in the list are passed over.
            exclusions.streams |= rgiidExclude[i] == IID_IStream;
            exclusions.storages |= rgiidExclude[i] == IID_IStorage;
        }
        return CopyStorageContent(*m_element, pstgDest, exclusions);
    }

    STDMETHODIMP MoveElementTo(const OLECHAR* pwcsName, IStorage* pstgDest, const OLECHAR* pwcsNewName,
                               DWORD grfFlags) override
    {
        if (!pstgDest || !pwcsName || !pwcsNewName)
            return STG_E_INVALIDPOINTER;
        if (grfFlags != STGMOVE_MOVE && grfFlags != STGMOVE_COPY)
            return STG_E_INVALIDFLAG;
        if (!IsLive())
            return STG_E_REVERTED;
        // Copying needs only read access to this storage, moving also needs write access because
        // the source is removed.
        if (!CanRead(m_mode) || (grfFlags == STGMOVE_MOVE && !CanWrite(m_mode)))
            return STG_E_ACCESSDENIED;
        const ElementPtr element = FindChild(*m_element, pwcsName);
        if (!element)
            return STG_E_FILENOTFOUND;
        // An open element is refused even for a copy, and a storage cannot go into itself or a
        // storage below it.
        if (element->openCount > 0 || (element->IsStorage() && IsWithin(pstgDest, *element)))
            return STG_E_ACCESSDENIED;
        // Copy first, then destroy: if the copy fails, the source is still there.
        HRESULT hr = CopyElementAs(*element, pstgDest, pwcsNewName);
        if (SUCCEEDED(hr) && grfFlags == STGMOVE_MOVE)
            hr = DestroyElement(pwcsName);
        return hr;
    }

    STDMETHODIMP Commit(DWORD) override
    {
        if (!IsLive())
            return STG_E_REVERTED;
        // An owner commits its whole level. A directly opened sub-storage asks the shared scope,
        // which saves for a direct root and otherwise leaves the changes to the transaction.
        return m_ownsScope ? m_scope->Commit() : m_scope->CommitDirect();
    }

    STDMETHODIMP Revert() override
    {
        if (!IsLive())
            return STG_E_REVERTED;
        // A directly opened sub-storage has no level of its own to undo, so it succeeds without
        // changing anything.
        return m_ownsScope ? m_scope->Revert() : S_OK;
    }

    STDMETHODIMP EnumElements(DWORD, void* reserved2, DWORD, IEnumSTATSTG** ppenum) override
    {
        if (!ppenum)
            return STG_E_INVALIDPOINTER;
        *ppenum = nullptr;
        if (reserved2)
            return STG_E_INVALIDPARAMETER;
        if (!IsLive())
            return STG_E_REVERTED;
        return CreateElementEnumerator(*m_element, ppenum);
    }

    STDMETHODIMP DestroyElement(const OLECHAR* pwcsName) override
    {
        // This pointer keeps the element alive while Remove takes it out of the list of children.
        ElementPtr element;
        HRESULT hr = FindToChange(pwcsName, element);
        if (FAILED(hr))
            return hr;
        Remove(*element);
        return S_OK;
    }

    STDMETHODIMP RenameElement(const OLECHAR* pwcsOldName, const OLECHAR* pwcsNewName) override
    {
        if (!pwcsNewName)
            return STG_E_INVALIDPOINTER;
        if (!IsValidElementName(pwcsNewName))
            return STG_E_INVALIDNAME;
        ElementPtr element;
        HRESULT hr = FindToChange(pwcsOldName, element);
        if (FAILED(hr))
            return hr;
        const ElementPtr existing = FindChild(*m_element, pwcsNewName);
        // Finding the element itself under the new name is no conflict; the rename then goes
        // ahead.
        if (existing && existing != element)
            return STG_E_FILEALREADYEXISTS;
        // Taken out and put back through InsertChild, not renamed in place, so that its position
        // among the children is settled with the new name.
        RemoveChild(*m_element, element.get());
        element->name = pwcsNewName;
        InsertChild(*m_element, element);
        Touch();
        return S_OK;
    }

    STDMETHODIMP SetElementTimes(const OLECHAR* pwcsName, const FILETIME* pctime, const FILETIME*,
                                 const FILETIME* pmtime) override
    {
        const HRESULT hr = CheckWritable();
        if (FAILED(hr))
            return hr;
        // A null name means this storage itself. Unlike destroying or renaming, setting times is
        // allowed while the child is open.
        ElementPtr element = pwcsName ? FindChild(*m_element, pwcsName) : m_element;
        if (!element)
            return STG_E_FILENOTFOUND;
        // Access times are not kept in the file.
        if (pctime)
            element->created = *pctime;
        if (pmtime)
            element->modified = *pmtime;
        // Only marks the scope: Touch would replace a modification time just set on this storage
        // with the current one.
        m_scope->MarkDirty();
        return S_OK;
    }

    STDMETHODIMP SetClass(REFCLSID clsid) override
    {
        const HRESULT hr = CheckWritable();
        if (FAILED(hr))
            return hr;
        m_element->clsid = clsid;
        m_scope->MarkDirty();
        return S_OK;
    }

    STDMETHODIMP SetStateBits(DWORD grfStateBits, DWORD grfMask) override
    {
        const HRESULT hr = CheckWritable();
        if (FAILED(hr))
            return hr;
        // Bits outside the mask are kept. With state 0xC, new bits 0x2 and mask 0x6, 0x8 is kept
        // and 0x2 added, giving 0xA.
        m_element->stateBits = (m_element->stateBits & ~grfMask) | (grfStateBits & grfMask);
        m_scope->MarkDirty();
        return S_OK;
    }

    STDMETHODIMP Stat(STATSTG* pstatstg, DWORD grfStatFlag) override
    {
        if (!pstatstg)
            return STG_E_INVALIDPOINTER;
        if (!IsLive())
            return STG_E_REVERTED;
        if (!IsRoot())
            return FillStat(*pstatstg, *m_element, m_element->name, m_mode, grfStatFlag);
        // The root answers with the file's path and times.
        const HRESULT hr = FillStat(*pstatstg, *m_element, m_scope->File()->Path(), m_mode, grfStatFlag);
        // Overwrites the times FillStat took from the root element, and only when the record was
        // filled.
        if (SUCCEEDED(hr))
            m_scope->File()->FileTimes(pstatstg->ctime, pstatstg->mtime, pstatstg->atime);
        return hr;
    }

private:
    StorageObject(std::shared_ptr<Scope> scope, ElementPtr element, ElementPtr opened, DWORD mode, bool ownsScope)
        : m_scope(std::move(scope)), m_element(std::move(element)), m_opened(std::move(opened)), m_mode(mode),
          m_ownsScope(ownsScope)
    {
        // Matched by the decrement in the destructor. A root has no element in a parent's tree, so
        // m_opened is null and nothing is counted.
        if (m_opened)
            ++m_opened->openCount;
    }

    // An object ends either with its own element, when that is cut from the tree, or with its
    // scope.
    bool IsLive() const { return !m_element->detached && m_scope->IsLive(); }

    HRESULT CheckWritable() const
    {
        if (!IsLive())
            return STG_E_REVERTED;
        return CanWrite(m_mode) ? S_OK : STG_E_ACCESSDENIED;
    }

    // For changes to the list of children: this storage gets a new modification time and its scope
    // has something to commit.
    void Touch()
    {
        m_element->modified = CurrentFileTime();
        m_scope->MarkDirty();
    }

    // Whether dest is a storage object of this layer working inside `tree`.
    static bool IsWithin(IStorage* dest, const Element& tree)
    {
        // A null pointer or a storage of another implementation gives null here and counts as
        // outside the tree.
        auto* ours = dynamic_cast<StorageObject*>(dest);
        return ours && Contains(tree, &ours->GetElement());
    }

    bool IsInsideThis(IStorage* dest) const { return IsWithin(dest, *m_element); }

    void Remove(Element& element)
    {
        // The flag comes first, as it is what IsLive tests. RemoveChild comes after the last use
        // of element, since it may drop the tree's reference; callers hold a pointer of their own.
        element.detached = true;
        DetachChildren(element);
        RemoveChild(*m_element, &element);
        Touch();
    }

    // An existing child that may be destroyed, renamed or re-timed.
    HRESULT FindToChange(const OLECHAR* name, ElementPtr& element)
    {
        if (!name)
            return STG_E_INVALIDPOINTER;
        HRESULT hr = CheckWritable();
        if (FAILED(hr))
            return hr;
        element = FindChild(*m_element, name);
        if (!element)
            return STG_E_FILENOTFOUND;
        if (element->openCount > 0) {
            // Cleared so that a failed call does not hand an element back.
            element.reset();
            return STG_E_ACCESSDENIED;
        }
        return S_OK;
    }

    // Finds a child and checks that it may be opened, without counting it as open; that is left to
    // the object made for it.
    HRESULT FindToOpen(const OLECHAR* name, DWORD grfMode, ModeUse use, ElementKind kind, ElementPtr& element)
    {
        if (!name)
            return STG_E_INVALIDPOINTER;
        HRESULT hr = CheckMode(grfMode, use);
        if (FAILED(hr))
            return hr;
        if (!IsLive())
            return STG_E_REVERTED;
        // A file made elsewhere may hold names this layer would not make
        // (a backslash in them, say): what is listed must open.
        element = FindChild(*m_element, name);
        if (!element && !IsValidElementName(name))
            return STG_E_INVALIDNAME;
        if (!AccessWithin(m_mode, grfMode)) {
            element.reset();
            return STG_E_ACCESSDENIED;
        }
        if (!element || element->kind != kind) {
            // A child of the wrong kind is reported as not found, so OpenStream on a storage's
            // name gives STG_E_FILENOTFOUND.
            element.reset();
            return STG_E_FILENOTFOUND;
        }
        // Elements are opened exclusively, so one existing object is enough to refuse another.
        if (element->openCount > 0)
            return STG_E_ACCESSDENIED;
        return S_OK;
    }

    // Makes a new child and puts it in the tree, checking mode, access and name before anything
    // changes. The caller opens it afterwards.
    HRESULT MakeElement(const OLECHAR* name, DWORD grfMode, ModeUse use, ElementKind kind, ElementPtr& element)
    {
        if (!name)
            return STG_E_INVALIDPOINTER;
        HRESULT hr = CheckMode(grfMode, use);
        if (FAILED(hr))
            return hr;
        hr = CheckWritable();
        if (FAILED(hr))
            return hr;
        if (!IsValidElementName(name))
            return STG_E_INVALIDNAME;
        if (!AccessWithin(m_mode, grfMode))
            return STG_E_ACCESSDENIED;
        const ElementPtr existing = FindChild(*m_element, name);
        if (existing) {
            // Without STGM_CREATE a taken name is an error, whichever kind of element has it; with
            // it, the old one is replaced only if nothing holds it open.
            if (!(grfMode & STGM_CREATE))
                return STG_E_FILEALREADYEXISTS;
            if (existing->openCount > 0)
                return STG_E_ACCESSDENIED;
        }
        try {
            // Made before the old element is removed, so running out of memory here leaves that
            // one in place.
            element = NewElement(kind, name);
            if (existing)
                Remove(*existing); // STGM_CREATE replaces a stream or storage of that name
            InsertChild(*m_element, element);
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
        Touch();
        return S_OK;
    }

    HRESULT OpenChildStorage(const ElementPtr& element, DWORD grfMode, IStorage** ppstg)
    {
        try {
            // The transacted form gets the element twice: as the base its scope copies and later
            // commits to, and as the element it holds open in this tree.
            if (grfMode & STGM_TRANSACTED)
                *ppstg = OwningScope(std::make_shared<Scope>(m_scope, element), element, grfMode);
            else
                *ppstg = InScope(m_scope, element, grfMode);
            return S_OK;
        } catch (const std::bad_alloc&) {
            return STG_E_INSUFFICIENTMEMORY;
        }
    }

    // Shared with the objects opened from here, so the scope stays valid memory after its owner is
    // gone, though no longer live.
    std::shared_ptr<Scope> m_scope;
    // For a transacted sub-storage this is the top of the scope's private copy, so it differs from
    // m_opened.
    ElementPtr m_element; // the storage this object works on
    ElementPtr m_opened;  // the element it holds open in its parent's tree
    DWORD m_mode;
    bool m_ownsScope;
};

} // namespace

HRESULT OpenRootStorage(std::shared_ptr<DocFile> file, ElementPtr root, DWORD grfMode, IStorage** ppstg)
{
    try {
        // The root's scope is direct unless STGM_TRANSACTED is set, which decides whether changes
        // are saved when the root is released or dropped unless committed.
        auto scope = std::make_shared<Scope>(std::move(file), std::move(root), (grfMode & STGM_TRANSACTED) != 0);
        *ppstg = StorageObject::OwningScope(std::move(scope), nullptr, grfMode);
        return S_OK;
    } catch (const std::bad_alloc&) {
        *ppstg = nullptr;
        return STG_E_INSUFFICIENTMEMORY;
    }
}

// Null for a foreign storage, a null pointer or a sub-storage; StgOpenStorage relies on this to
// refuse such a pstgPriority.
std::shared_ptr<DocFile> FileOfRootStorage(IStorage* storage)
{
    auto* ours = dynamic_cast<StorageObject*>(storage);
    if (!ours || !ours->IsRoot())
        return nullptr;
    return ours->GetScope()->File();
}

} // namespace storage_detail
