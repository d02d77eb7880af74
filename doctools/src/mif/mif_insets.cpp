// Moving the data of imported graphics out of a MIF file and back.
#include "ZefTools/resource.h"
#include "cls_mif_utilities.h"
#include "common/cls_common.h"
#include "retrieve/cls_retrieve_file.h"
#include "runtime/zef_files.h"
#include "runtime/zef_held.h"
#include "tempname/cls_get_temp_file_name.h"

namespace {

const ZString kCrLf = u"\r\n";
const ZString kEndInset = u"=EndInset";
const ZString kMarkerStart = u"<QuonObj ";

// RemoveObjects writes this line to both files and InsertObjects matches by it. The closing ">"
// belongs to the match: without it "<QuonObj 1" would also be found in "<QuonObj 10>".
ZString MarkerLine(long number)
{
    return kMarkerStart + Decimal(number) + u">" + kCrLf;
}

} // namespace

// Fills m_objFile when it is empty; the name then stays set for later calls.
bool clsMIFUtilities::SettleObjFile()
{
    if (m_objFile.empty())
        m_objFile = DefaultObjFile(m_mifFile);
    // A MIF file named *.obj would be its own object file, and deleted as such.
    if (IsSameFile(m_objFile, m_mifFile)) {
        Report(IDS_ZEF_OBJECT_UNABLE_TO_OPEN);
        return false;
    }
    return true;
}

ZString clsMIFUtilities::DefaultObjFile(const ZString& mifFile)
{
    // Only a point in the file's own name counts: a folder "a.b" keeps its name whole.
    const size_t nameStart = mifFile.find_last_of(u"\\/") == ZString::npos ? 0 : mifFile.find_last_of(u"\\/") + 1;
    // For "a.b\doc" the name starts at 4 and the last point is at 1, so ".obj" is appended; for
    // "a.b\doc.mif" the point at 7 counts, giving "a.b\doc.obj".
    const size_t point = mifFile.rfind(u'.');
    return point != ZString::npos && point >= nameStart ? mifFile.substr(0, point + 1) + u"obj" : mifFile + u".obj";
}

// Splits the MIF file in one pass: an inset goes to the object file, and a numbered marker line
// takes its place in the work file, which is then handed to ReplaceMIFFile. Returns 1 on a failure
// before the copying starts, else what ReplaceMIFFile returns.
short clsMIFUtilities::RemoveObjects()
{
    if (!CheckMIFFile())
        return 1;
    if (!SettleObjFile())
        return 1;
    ZefHeld<clsRetrieveFile> mif;
    mif->SetFilename(m_mifFile);
    if (!mif->OpenFile()) {
        Report(IDS_ZEF_MIF_UNABLE_TO_OPEN);
        return 1;
    }
    m_progress.Reset();
    if (SearchFinds(m_objFile)) {
        clsCommon::DeleteFile(m_objFile);
        // This second look, not a return value, decides whether the old object file is gone.
        if (SearchFinds(m_objFile)) {
            Report(IDS_ZEF_NO_DELETE_OBJECT);
            mif->CloseFile();
            return 1;
        }
    }
    CZefOutputFile objects;
    if (objects.Open(m_objFile) != 0) {
        Report(IDS_ZEF_OBJECT_UNABLE_TO_OPEN);
        mif->CloseFile();
        return 1;
    }
    const ZString workName = ZefHeld<clsGetTempFileName>()->NewName();
    CZefOutputFile work;
    if (work.Open(workName) != 0) {
        Report(IDS_ZEF_NO_TEMP_FILE);
        mif->CloseFile();
        return 1;
    }
    bool inInset = false;
    long count = 0;
    ZString line;
    while (mif->GetLine(line)) {
        m_progress.Report(mif->Progress(), false);
        // A "=" line outside an inset opens one and goes on into the branch below, so it lands in
        // the object file right after its marker. Inside an inset such a line opens nothing and
        // the count stays.
        if (!inInset && !line.empty() && line[0] == u'=') {
            inInset = true;
            objects.Write(MarkerLine(++count));
            work.Write(MarkerLine(count));
        }
        if (inInset) {
            if (StartsWith(line, kEndInset)) {
                objects.Write(kEndInset + kCrLf);
                inInset = false;
            } else {
                objects.Write(line);
            }
        } else {
            work.Write(line);
        }
    }
    // This end line also starts with kMarkerStart, so InsertObjects stops copying the last inset
    // here instead of taking the line for data.
    objects.Write(u"<QuonObj End>");
    mif->CloseFile();
    const int objectError = objects.Close();
    const int workError = work.Close();
    return ReplaceMIFFile(workName, objectError ? objectError : workError, true);
}

// Copies the MIF file to a work file and puts the stored insets back where their markers stand.
// The result counts the markers without an inset, plus what ReplaceMIFFile returns.
short clsMIFUtilities::InsertObjects()
{
    if (!CheckMIFFile())
        return 1;
    if (!SettleObjFile())
        return 1;
    if (!ListingFinds(m_objFile)) {
        Report(IDS_ZEF_OBJECT_NOT_FOUND);
        return 1;
    }
    ZefHeld<clsRetrieveFile> mif;
    mif->SetFilename(m_mifFile);
    if (!mif->OpenFile()) {
        Report(IDS_ZEF_MIF_UNABLE_TO_OPEN);
        return 1;
    }
    m_progress.Reset();
    ZefHeld<clsRetrieveFile> objects;
    objects->SetFilename(m_objFile);
    if (!objects->OpenFile()) {
        Report(IDS_ZEF_OBJECT_UNABLE_TO_OPEN);
        mif->CloseFile();
        return 1;
    }
    const ZString workName = ZefHeld<clsGetTempFileName>()->NewName();
    CZefOutputFile work;
    if (work.Open(workName) != 0) {
        Report(IDS_ZEF_NO_TEMP_FILE);
        mif->CloseFile();
        objects->CloseFile();
        return 1;
    }

    short missing = 0;
    ZString current; // where the search for the next marker begins
    ZString line;
    while (mif->GetLine(line)) {
        m_progress.Report(mif->Progress(), false);
        const size_t at = line.find(kMarkerStart);
        if (at == ZString::npos) {
            work.Write(line);
            continue;
        }
        const size_t close = line.find(u'>', at);
        // A marker without its ">" names no inset: it matches nothing.
        const ZString marker = close == ZString::npos ? ZString() : line.substr(at, close - at + 1);
        bool found = false;
        if (!marker.empty()) {
            bool rewound = false;
            // The search goes on from the last line read and starts over from the top once at
            // most. Markers in the order RemoveObjects wrote them need a single pass: after inset
            // 1 is copied, current already holds "<QuonObj 2>".
            for (;;) {
                if (current.find(marker) != ZString::npos) {
                    found = true;
                    break;
                }
                if (objects->GetLine(current))
                    continue;
                if (rewound)
                    break;
                rewound = true;
                current.clear();
                objects->CloseFile();
                objects->OpenFile();
            }
        }
        if (!found) {
            // The marker stays as it was, so nothing of the document is lost.
            ZString named = line.substr(at, close == ZString::npos ? ZString::npos : close - at + 1);
            named.erase(named.find_last_not_of(u" \r\n") + 1);
            Report(IDS_ZEF_INSET_NOT_FOUND, named);
            ++missing;
            work.Write(line);
            continue;
        }
        while (objects->GetLine(current) && !StartsWith(current, kMarkerStart))
            work.Write(current);
        // The marker that ended the copy stays in current, as it may be the next one wanted. If
        // the file ended instead, current is cleared so that the next search does not test an old
        // line.
        if (!StartsWith(current, kMarkerStart))
            current.clear();
        work.Write(kCrLf);
    }
    mif->CloseFile();
    objects->CloseFile();
    return static_cast<short>(missing + ReplaceMIFFile(workName, work.Close(), false));
}
