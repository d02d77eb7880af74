// The framework's ready-made collections of bytes, words, pointers,
// objects and strings. The archived ones keep the framework's byte format:
// a count, then the elements (numbers as raw little-endian values, objects
// through the archive's object form, strings in the string form).
#pragma once

#include "afx/coll_array.h"
#include "afx/coll_list.h"
#include "afx/coll_map.h"

// Binds the array, list and map templates to fixed element types and gives each result a runtime
// class. Storage and behaviour come from the templates; these classes add only the class
// declaration and a constructor. DECLARE_SERIAL marks those an archive can create by class, while
// DECLARE_DYNAMIC gives type information alone. Each macro needs its matching IMPLEMENT macro in
// one source file.
class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    CByteArray() = default;
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    CWordArray() = default;
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray() = default;
};

// Not archived by the framework (the size of UINT is not fixed).
class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
public:
    CUIntArray() = default;
};

class CPtrArray : public CArray<void*, void*> {
    // Raw addresses mean nothing in another run, so the void* collections are declared dynamic and
    // not serial.
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
};

// Holds plain pointers: removing an element does not delete the object, which stays the caller's
// to free.
class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    CObArray() = default;
};

// Elements are stored as CString but passed as LPCSTR, so the array keeps its own text.
class CStringArray : public CArray<CString, LPCSTR> {
    DECLARE_SERIAL(CStringArray)
public:
    CStringArray() = default;
};

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(int nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
};

class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    // The default argument also makes this the default constructor that DECLARE_SERIAL needs to
    // create an object while loading.
    explicit CObList(int nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
};

class CStringList : public CList<CString, LPCSTR> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(int nBlockSize = 10) : CList<CString, LPCSTR>(nBlockSize) {}
};

// The key is copied into a CString on insertion, so the caller's buffer need not outlive the call.
class CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(int nBlockSize = 10) : CMap<CString, LPCSTR, void*, void*>(nBlockSize) {}
};

// RemoveKey and RemoveAll drop only the pointers; objects, including those created by loading,
// must be deleted by the caller.
class CMapStringToOb : public CMap<CString, LPCSTR, CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(int nBlockSize = 10) : CMap<CString, LPCSTR, CObject*, CObject*>(nBlockSize) {}
};

class CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR> {
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(int nBlockSize = 10) : CMap<CString, LPCSTR, CString, LPCSTR>(nBlockSize) {}
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(int nBlockSize = 10) : CMap<WORD, WORD, void*, void*>(nBlockSize) {}
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
    DECLARE_SERIAL(CMapWordToOb)
public:
    explicit CMapWordToOb(int nBlockSize = 10) : CMap<WORD, WORD, CObject*, CObject*>(nBlockSize) {}
};

// Keys are matched by address, not by what they point to.
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(int nBlockSize = 10) : CMap<void*, void*, void*, void*>(nBlockSize) {}
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(int nBlockSize = 10) : CMap<void*, void*, WORD, WORD>(nBlockSize) {}
};
