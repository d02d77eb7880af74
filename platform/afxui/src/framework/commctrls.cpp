// The framework's common-control classes.
#include "afxui/commctrls.h"

#include "afxui/afxgdi.h"
#include "afxui/controls.h"

#include <string>

// Wraps image list handles and the tooltip, tree, list and tab control windows in framework
// classes. The control methods pack their arguments into the control's structure and send it to
// m_hWnd, so the window must be created or attached first; short overloads fill in defaults and
// forward to a fuller one. A CImageList destroys the list it holds, but the image list members
// inside the tree, list and tab classes are mere views of lists the control holds. Borrow aims
// these views, and the destructors empty them so that no list is destroyed through a view.
IMPLEMENT_DYNCREATE(CImageList, CObject)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {

// Adds WS_CHILD to whatever style the caller gives, since these controls live inside a parent and
// are found there by nID. No caption is passed.
BOOL CreateControl(CWnd* pWnd, LPCSTR lpszClass, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return pWnd->CreateEx(0, lpszClass, NULL, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Points a non-owning view at a list the control holds.
CImageList* Borrow(CImageList& view, HIMAGELIST hList)
{
    // Detach, not Attach or DeleteImageList: the handle seen so far belongs to someone else, and
    // dropping it must not destroy that list. This happens before the null test, so a control
    // without a list also leaves the view empty.
    view.Detach();
    if (hList == NULL)
        return NULL;
    view.m_hImageList = hList;
    // The caller gets the control object's own member, not a new object. The next call that
    // borrows the same view redirects every pointer handed out earlier, so callers should not keep
    // it or delete it.
    return &view;
}

// Lets callers pass NULL to a SetImageList method, which then sends a null handle to take the
// control's list away.
HIMAGELIST HandleOf(const CImageList* pImageList)
{
    return pImageList != NULL ? pImageList->m_hImageList : NULL;
}

} // namespace

// CImageList

CImageList::CImageList() : m_hImageList(NULL) {}

// Destroys the list still held. An object that merely views a list has to be detached before it
// gets here.
CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

// Turns the number into a resource name and goes on to the overload below, so both forms share one
// lookup and load.
BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    return Create(MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    // The bitmap may sit in a module other than the program itself, so the one that holds it is
    // looked up first. The loader cuts the bitmap into images cx wide: a bitmap 64 wide with cx 16
    // gives four images. Pixels of colour crMask become the mask.
    HINSTANCE hInst = AfxFindResourceHandle(lpszBitmapID, RT_BITMAP);
    return Attach(ImageList_LoadBitmapA(hInst, lpszBitmapID, cx, nGrow, crMask));
}

// Takes ownership of the handle. A null handle is refused before the current list is touched, so a
// Create that fails returns FALSE and leaves the object with the list it had.
BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (hImageList == NULL)
        return FALSE;
    DeleteImageList();
    m_hImageList = hImageList;
    return TRUE;
}

// Gives up ownership without destroying anything; the caller must destroy the returned list or
// know who else does.
HIMAGELIST CImageList::Detach()
{
    HIMAGELIST hList = m_hImageList;
    m_hImageList = NULL;
    return hList;
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == NULL)
        return FALSE;
    // Detach clears the member before the list is destroyed, so the object never keeps a dead
    // handle, and a second call, or the destructor, finds NULL and does nothing.
    return ImageList_Destroy(Detach());
}

// Returns the index of the first new image, or -1 on failure. A null pbmMask means the images come
// without a mask bitmap.
int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Add(m_hImageList, pbmImage != NULL ? static_cast<HBITMAP>(pbmImage->m_hObject) : NULL,
                         pbmMask != NULL ? static_cast<HBITMAP>(pbmMask->m_hObject) : NULL);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ImageList_AddMasked(m_hImageList, pbmImage != NULL ? static_cast<HBITMAP>(pbmImage->m_hObject) : NULL,
                               crMask);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return pDC != NULL && ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}

// CToolTipCtrl

CToolTipCtrl::CToolTipCtrl() = default;

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    // Created as a popup without size or position, because a tip is placed and sized when it is
    // shown. The parent may be NULL and then no window owns the tip.
    return CreateEx(0, TOOLTIPS_CLASS, NULL, WS_POPUP | dwStyle, 0, 0, 0, 0, AfxGetSafeHwnd(pParentWnd), NULL);
}

// Builds the key by which the tooltip finds a tool, so adding, changing and deleting must use the
// same pWnd and nIDTool. With id 0 the tool is the whole window: its handle serves as the id and
// its parent as the owner. With another id, say 5, the tool is area 5 inside pWnd itself.
void CToolTipCtrl::FillInInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // Clearing everything gives callers an empty rectangle and a null text pointer unless they set
    // them afterwards.
    ti = TOOLINFOA{};
    ti.cbSize = sizeof ti;
    HWND hWnd = AfxGetSafeHwnd(pWnd);
    if (nIDTool == 0) {
        ti.hwnd = ::GetParent(hWnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(hWnd);
    } else {
        ti.hwnd = hWnd;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    // A rectangle needs an id of its own, since id 0 stands for the whole window and would leave
    // the rectangle without meaning.
    if (pWnd == NULL || (lpRectTool != NULL && nIDTool == 0))
        return FALSE;
    TOOLINFOA ti;
    FillInInfo(ti, pWnd, nIDTool);
    if (lpRectTool != NULL)
        ti.rect = *lpRectTool;
    // The structure wants a writable pointer, though adding a tool just reads the text; a null
    // text is sent as an empty one.
    ti.lpszText = const_cast<LPSTR>(lpszText != NULL ? lpszText : "");
    return (BOOL)::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    // The string is a local, so its text lasts until the message has been answered and no longer.
    CString text;
    text.LoadString(nIDText);
    return AddTool(pWnd, (LPCSTR)text, lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA ti;
    FillInInfo(ti, pWnd, nIDTool);
    ::SendMessageA(m_hWnd, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFOA& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
    // Overwrites the whole structure, including cbSize and any text pointer the caller had put
    // there; use GetText for the text.
    FillInInfo(ToolInfo, pWnd, nIDTool);
    return (BOOL)::SendMessageA(m_hWnd, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ToolInfo));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TOOLINFOA ti;
    FillInInfo(ti, pWnd, nIDTool);
    // Without a rectangle the cleared one from FillInInfo is sent, which makes the tool's area
    // empty.
    if (lpRect != NULL)
        ti.rect = *lpRect;
    ::SendMessageA(m_hWnd, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    TOOLINFOA ti;
    FillInInfo(ti, pWnd, nIDTool);
    // Asks for the tool first, so an unknown tool yields an empty string instead of a text request
    // for something that is not there.
    if (!::SendMessageA(m_hWnd, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti))) {
        str.Empty();
        return;
    }
    // Room for 4095 characters and the terminator. The size travels in wParam, and c_str then cuts
    // the string at the first null, dropping the unused rest of the buffer.
    std::string text(4096, '\0');
    ti.lpszText = text.data();
    ::SendMessageA(m_hWnd, TTM_GETTEXTA, text.size(), reinterpret_cast<LPARAM>(&ti));
    str = text.c_str();
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TOOLINFOA ti;
    FillInInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPSTR>(lpszText != NULL ? lpszText : "");
    ::SendMessageA(m_hWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
    CString text;
    text.LoadString(nIDText);
    UpdateTipText((LPCSTR)text, pWnd, nIDTool);
}

// CTreeCtrl

CTreeCtrl::CTreeCtrl() = default;

// The two views may still hold the control's handles. Members are destroyed after this body runs,
// and their destructors would destroy lists that this object does not own.
CTreeCtrl::~CTreeCtrl()
{
    m_normalList.Detach();
    m_stateList.Detach();
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_TREEVIEW, dwStyle, rect, pParentWnd, nID);
}

CImageList* CTreeCtrl::GetImageList(UINT nImageList) const
{
    HIMAGELIST hList = reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TVM_GETIMAGELIST, nImageList, 0));
    // State images have their own view; any other type uses the normal one, so asking for one kind
    // does not disturb a pointer to the other.
    return Borrow(nImageList == TVSIL_STATE ? m_stateList : m_normalList, hList);
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    HIMAGELIST hPrevious = reinterpret_cast<HIMAGELIST>(::SendMessageA(
        m_hWnd, TVM_SETIMAGELIST, (WPARAM)nImageListType, reinterpret_cast<LPARAM>(HandleOf(pImageList))));
    // The result names the replaced list, not the new one, and is NULL if there was none. It uses
    // the same view as GetImageList, so a pointer obtained from that call now names the old list
    // too.
    return Borrow(nImageListType == TVSIL_STATE ? m_stateList : m_normalList, hPrevious);
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    return reinterpret_cast<HTREEITEM>(::SendMessageA(m_hWnd, TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TVITEMA item{};
    item.mask = TVIF_CHILDREN | TVIF_HANDLE;
    item.hItem = hItem;
    // The control's child flag is read, not the actual children; any nonzero value counts as yes,
    // and a failed query as no.
    return GetItem(&item) && item.cChildren != 0;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    // The control writes at most cchTextMax characters including the terminator, so text longer
    // than 4095 is cut. A failed query gives an empty string.
    std::string text(4096, '\0');
    TVITEMA item{};
    item.mask = TVIF_TEXT | TVIF_HANDLE;
    item.hItem = hItem;
    item.pszText = text.data();
    item.cchTextMax = (int)text.size();
    if (!GetItem(&item))
        return CString();
    return CString(text.c_str());
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEMA item{};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    item.hItem = hItem;
    if (!GetItem(&item))
        return FALSE;
    // Both outputs are written after success alone; on FALSE the caller's variables keep their
    // values.
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    TVITEMA item{};
    item.mask = TVIF_STATE | TVIF_HANDLE;
    item.hItem = hItem;
    item.stateMask = nStateMask;
    // The result is not checked: the structure starts as zero, so a query that fails without
    // filling it reads as no state bits. Masking the answer removes bits the caller did not ask
    // for.
    GetItem(&item);
    return item.state & nStateMask;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEMA item{};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = hItem;
    GetItem(&item);
    return (DWORD_PTR)item.lParam;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    // The message takes its item through the rectangle: the handle is written over the first bytes
    // of lpRect, and the answer replaces it. What the caller had in the rectangle is lost even on
    // failure.
    if (lpRect == NULL)
        return FALSE;
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
    return (BOOL)::SendMessageA(m_hWnd, TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(lpRect));
}

// The mask decides which arguments count, which lets the setters below pass zeros for the rest
// without changing those attributes. TVIF_HANDLE is added here so they need not name it.
BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    TVITEMA item{};
    item.hItem = hItem;
    item.mask = nMask | TVIF_HANDLE;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCSTR lpszItem)
{
    return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, NULL, nImage, nSelectedImage, 0, 0, 0);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    // nStateMask picks the bits to change. With state 0 and mask TVIS_BOLD the item loses its bold
    // look and keeps its other state bits.
    return SetItem(hItem, TVIF_STATE, NULL, 0, 0, nState, nStateMask, 0);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    return SetItem(hItem, TVIF_PARAM, NULL, 0, 0, 0, 0, (LPARAM)dwData);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCTA lpInsertStruct)
{
    return reinterpret_cast<HTREEITEM>(::SendMessageA(m_hWnd, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(lpInsertStruct)));
}

// As in SetItem, values whose bit is absent from nMask are ignored; the two short overloads below
// rely on this when they pass zeros.
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = nMask;
    insert.item.pszText = const_cast<LPSTR>(lpszItem);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    insert.item.state = nState;
    insert.item.stateMask = nStateMask;
    insert.item.lParam = lParam;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                      hInsertAfter);
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    return static_cast<CEdit*>(
        CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(hItem)))));
}

CEdit* CTreeCtrl::GetEditControl() const
{
    return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, TVM_GETEDITCONTROL, 0, 0))));
}

// Returns NULL when no item is at the point; pFlags, which may be NULL, still tells where the
// point fell. The point is in client coordinates.
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO info{};
    info.pt = pt;
    HTREEITEM hItem = HitTest(&info);
    if (pFlags != NULL)
        *pFlags = info.flags;
    return hItem;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const
{
    return reinterpret_cast<HTREEITEM>(::SendMessageA(m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}

// CListCtrl

CListCtrl::CListCtrl() = default;

CListCtrl::~CListCtrl()
{
    // Same reason as in the tree's destructor: these are views, and their own destructors would
    // otherwise destroy the lists.
    for (CImageList& list : m_lists)
        list.Detach();
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_LISTVIEW, dwStyle, rect, pParentWnd, nID);
}

CImageList* CListCtrl::GetImageList(int nImageList) const
{
    // The type is used as an index into m_lists, so a value outside LVSIL_NORMAL to LVSIL_STATE
    // must be turned away before the array is touched.
    if (nImageList < 0 || nImageList > LVSIL_STATE)
        return NULL;
    return Borrow(m_lists[nImageList],
                  reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, LVM_GETIMAGELIST, (WPARAM)nImageList, 0)));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    if (nImageListType < 0 || nImageListType > LVSIL_STATE)
        return NULL;
    HIMAGELIST hPrevious = reinterpret_cast<HIMAGELIST>(::SendMessageA(
        m_hWnd, LVM_SETIMAGELIST, (WPARAM)nImageListType, reinterpret_cast<LPARAM>(HandleOf(pImageList))));
    // Returns the list that was replaced, through the view GetImageList uses for this type.
    return Borrow(m_lists[nImageListType], hPrevious);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMNA* pColumn)
{
    return (int)::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, (WPARAM)nCol, reinterpret_cast<LPARAM>(pColumn));
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    // A width or subitem of -1 means not given: its mask bit stays off and the control chooses. A
    // width of 0 is a real value and is sent.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem)
{
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

// Returns the index the item really got, which in a sorted list can differ from nItem, or -1 on
// failure. Use the returned index for later calls.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    LVITEMA item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

// nSubItem 0 is the item itself and higher numbers are its further columns. As with the tree,
// nMask says which values are applied.
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    LVITEMA item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    std::string text(4096, '\0');
    GetItemText(nItem, nSubItem, text.data(), (int)text.size());
    return CString(text.c_str());
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const
{
    if (lpszText == NULL || nLen <= 0)
        return 0;
    // Terminated before the request, so the caller reads an empty string if the control writes
    // nothing. The CString overload above depends on that, with its limit of 4095 characters.
    lpszText[0] = '\0';
    LVITEMA item{};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return (int)::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, (WPARAM)nItem, reinterpret_cast<LPARAM>(&item));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText)
{
    // The row goes in wParam, so iItem is left at zero here.
    LVITEMA item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return (BOOL)::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, (WPARAM)nItem, reinterpret_cast<LPARAM>(&item));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // An unanswered query leaves the zero set above, so 0 can mean either no data or no such item.
    GetItem(&item);
    return (DWORD_PTR)item.lParam;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    return SetItem(nItem, 0, LVIF_PARAM, NULL, 0, 0, 0, (LPARAM)dwData);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    // This message needs no mask field, as it deals with state alone; nMask names the state bits
    // to change.
    LVITEMA item{};
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}

// A position is the next selected item's index plus one.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    // The search starts after the given index, so -1 includes item 0. Adding one keeps a selected
    // item 0 apart from NULL, which means nothing is selected.
    const int first = GetNextItem(-1, LVNI_SELECTED);
    return first < 0 ? NULL : reinterpret_cast<POSITION>((ULONG_PTR)(first + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    // The position already names the item to return, and the one after it is looked up now. With
    // items 0 and 3 selected the position starts as 1; the first call returns 0 and stores 4, the
    // second returns 3 and stores NULL. Deleting items during the walk shifts the indexes, so a
    // stored position then names another item. Don't call with NULL.
    const int item = (int)reinterpret_cast<ULONG_PTR>(pos) - 1;
    const int next = GetNextItem(item, LVNI_SELECTED);
    pos = next < 0 ? NULL : reinterpret_cast<POSITION>((ULONG_PTR)(next + 1));
    return item;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (lpRect == NULL)
        return FALSE;
    // The wanted part of the item, such as LVIR_BOUNDS or LVIR_LABEL, is passed in the left field,
    // which the answer then overwrites.
    lpRect->left = (LONG)nCode;
    return (BOOL)::SendMessageA(m_hWnd, LVM_GETITEMRECT, (WPARAM)nItem, reinterpret_cast<LPARAM>(lpRect));
}

// Returns -1 when no item is at the point; the optional flags say where it fell.
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info{};
    info.pt = pt;
    const int item = HitTest(&info);
    if (pFlags != NULL)
        *pFlags = info.flags;
    return item;
}

// CTabCtrl

CTabCtrl::CTabCtrl() = default;

CTabCtrl::~CTabCtrl()
{
    // The view must let go of the control's list before its own destructor runs.
    m_list.Detach();
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_TABCONTROL, dwStyle, rect, pParentWnd, nID);
}

CImageList* CTabCtrl::GetImageList() const
{
    return Borrow(m_list, reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TCM_GETIMAGELIST, 0, 0)));
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList)
{
    // HandleOf reads the new handle before Borrow redirects the view, so passing the pointer that
    // GetImageList returned works too.
    return Borrow(m_list, reinterpret_cast<HIMAGELIST>(::SendMessageA(
                              m_hWnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(HandleOf(pImageList)))));
}

// Returns the new tab's index, or -1 on failure; without TCIF_IMAGE the tab gets no image.
LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem)
{
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(nItem, &item);
}

LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage)
{
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    return InsertItem(nItem, &item);
}
