// A translation document file read whole into a document of its own, for
// commands that look into many files without opening them in a window.
#pragma once

#include "afx/archive.h"
#include "afx/exceptions.h"
#include "document/k63substdoc.h"
#include "textcore/zfile.h"

// False when the file cannot be opened or is no document; nothing is shown.
inline bool LoadSubstDocQuietly(CK63SubstDoc& doc, const char* path)
{
    CZFile file;
    if (!file.Open(path, CFile::modeRead))
        return false;
    CArchive ar(&file, CArchive::load, 4096);
    ar.m_pDocument = &doc;
    try {
        doc.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        ar.Abort();
        file.Abort();
        return false;
    }
    file.Close();
    return true;
}
