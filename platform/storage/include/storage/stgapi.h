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

// A stream in memory over hGlobal (NULL: a new block). With
// fDeleteOnRelease the block goes with the stream's last reference;
// otherwise it stays the caller's (GetHGlobalFromStream hands it out).
// The block grows as the stream is written; the stream's size is kept apart
// from the block's, which may be larger.
HRESULT CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, IStream** ppstm);
HRESULT GetHGlobalFromStream(IStream* pstm, HGLOBAL* phglobal);
