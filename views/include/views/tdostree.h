// CTdosTreeCtrl: a tree of files by folder, filled from paths one by one
// or by a wildcard search, with an admission check for each file and one
// step of undo (what the last operation added or removed).
#pragma once

#include "afxui/afxwin.h"

class CTdosTreeCtrl : public CTreeCtrl {
public:
    // Non-zero when the file may go into the tree.
    typedef int (*FileCheckCallback)(const char* lpszPath, void* pParam);

    CTdosTreeCtrl();

    // Adds the file as a leaf (bRemove 0) or removes it; non-zero when the
    // tree changed.
    int AddFilePath(const char* lpszPath, long lParam, int bRemove);
    // Adds the files of the folder that match the patterns (separated by
    // semicolons), those of its sub-folders first when asked.
    void AddWildSub(CString strFolder, CString strPatterns, int bSubfolders);
    // Removes the selected item with everything below it.
    void DeleteSelection();
    // Deletes the item when it has no child, then its parent likewise.
    void DeleteParentsNoChild(HTREEITEM hItem);
    // The full paths of the files at or below the item (TVI_ROOT: all).
    void GetFileList(CStringList& list, HTREEITEM hItem);
    void GetFileParamList(CList<POSITION, POSITION&>& list, HTREEITEM hItem);
    int GetFileCount(HTREEITEM hItem);
    CString GetFileName(HTREEITEM hItem);
    // Undoes the last operation (undoing again redoes it); non-zero when
    // there was one.
    int DoUndo();
    void ClearUndo();
    // Records every file as removed, then empties the tree.
    int DeleteAllItems();
    void SetFileCheckCallback(FileCheckCallback pfnCheck, void* pParam);
    void SetFileCheckExt(const char* lpszExt);
    int GetRejectedCount() const { return m_nRejected; }

protected:
    void PreSubclassWindow() override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    bool IsFile(HTREEITEM hItem);
    HTREEITEM FindChild(HTREEITEM hParent, const CString& strName);
    HTREEITEM InsertFolder(const CString& strName, HTREEITEM hParent);
    void ExpandUp(HTREEITEM hItem);

    CImageList m_imageList;
    CStringList m_listAdded;
    CStringList m_listRemoved;
    FileCheckCallback m_pfnCheck;
    void* m_pCheckParam;
    CString m_strCheckExt;
    int m_nRejected;
};
