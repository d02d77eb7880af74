// The pieces the catalogue is built from: the static rows, the multi-language
// component's list and its daily cache.
#pragma once

#include "textcore/cpcatalogue.h"

#include "afx/collections.h"

typedef CList<CCodePageInfo, CCodePageInfo&> CCodePageInfoList;

extern const CodePageEntry StaticCodePageTable[];
extern const int StaticCodePageCount;

// The component's code pages: from the cache when it was written today
// (UTC), otherwise enumerated afresh and stored in a new cache. Failures to
// read or write the cache are dropped: what was read (or enumerated) counts.
void ReadMLangCodePages(const CString& cachePath, CCodePageInfoList& records);

// The cache's day stamp is its modification time.
BOOL IsMLangCacheFresh(const CString& cachePath);
void LoadMLangCache(const CString& cachePath, CCodePageInfoList& records);
void StoreMLangCache(const CString& cachePath, CCodePageInfoList& records);
void EnumMLangCodePages(CCodePageInfoList& records);
