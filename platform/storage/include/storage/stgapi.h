// Compound files on disk: recognising, opening and creating them.
//
// A compound file opened with write access is read into memory and written
// back whole by Commit (transacted) or by Commit and the root's last Release
// (direct). Sharing modes hold between processes and between opens in one
// process, as on the original platform. Objects are for one thread at a time.
#pragma once

#include "storage/objidl.h"

// S_OK: a compound file; S_FALSE: a file that is not one;
// STG_E_FILENOTFOUND / STG_E_PATHNOTFOUND / STG_E_ACCESSDENIED otherwise.
HRESULT StgIsStorageFile(const WCHAR* pwcsName);

// pstgPriority, when given, is a root storage to reopen in grfMode; it is
// released and pwcsName is not used. snbExclude must be NULL.
HRESULT StgOpenStorage(const WCHAR* pwcsName, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude,
                       DWORD reserved, IStorage** ppstgOpen);

// Writes an empty compound file at once; STGM_CREATE replaces an existing file.
HRESULT StgCreateDocfile(const WCHAR* pwcsName, DWORD grfMode, DWORD reserved, IStorage** ppstgOpen);
