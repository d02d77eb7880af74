/*
 * Moves groups out of an RTF file and back by streaming it in pieces to a work file, which takes
 * the RTF file's place only at the end, once the files are closed. Extraction lets a scanner split
 * the text between the work file and the object file. Insertion first indexes the object file by
 * header line, then copies the RTF text and swaps markers for the bytes stored under the same
 * header. Both directions check the names first and report by result number.
 */
#include "cls_rtf_util.h"

#include <cerrno>
#include <algorithm>
#include <cstdio>

#include "common/cls_common.h"
#include "rtf_object_index.h"
#include "rtf_object_scanner.h"
#include "runtime/zef_files.h"
#include "runtime/zef_progress.h"

BEGIN_DISPATCH_TABLE(clsRTFUtil)
    DISP_PROPGET(DISPID_RTF_RTFFILE, "RTFFile", get_RTFFile)
    DISP_PROPPUT(DISPID_RTF_RTFFILE, "RTFFile", put_RTFFile)
    DISP_PROPGET(DISPID_RTF_OBJFILE, "ObjFile", get_ObjFile)
    DISP_PROPPUT(DISPID_RTF_OBJFILE, "ObjFile", put_ObjFile)
    DISP_METHOD_RETVAL(DISPID_RTF_EXTRACTOBJECTS, "ExtractObjects", ExtractObjectsMember, NULL)
    DISP_METHOD_RETVAL(DISPID_RTF_INSERTOBJECTS, "InsertObjects", InsertObjectsMember, NULL)
END_DISPATCH_TABLE()

namespace {

// Must stay equal to the start of what RtfObjectMarker writes and to the index's kHeaderStart, or
// markers and objects no longer meet.
const std::string kMarkerStart = "{\\v\\zef OBJ ";

// An eighth of the file, between 4 KB and 1 MB.
size_t ChunkLength(long long fileLength)
{
    // Adding 4 rounds to the nearest eighth. A file of 100000 bytes gives 12500, one of 10000 is
    // raised to 4096, and one of 20000000 is held to 1048576.
    const long long eighth = (fileLength + 4) / 8;
    return static_cast<size_t>(eighth < 4096 ? 4096 : eighth > 1048576 ? 1048576 : eighth);
}

} // namespace

long clsRTFUtil::CheckNames()
{
    if (m_rtfFile.empty())
        return kNoFileName;
    if (!clsCommon::FileExists(m_rtfFile))
        return kNoSuchFile;
    // The name made here is kept, so ObjFile shows it after the call.
    if (m_objFile.empty())
        m_objFile = clsCommon::ParseFileName(m_rtfFile, 0) + clsCommon::ParseFileName(m_rtfFile, 1) + u".obj";
    // An RTF file named *.obj would be its own object file, and deleted as such.
    if (IsSameFile(m_objFile, m_rtfFile))
        return kObjectFileFailed;
    return kDone;
}

long clsRTFUtil::Replace(int writeError)
{
    // A work file that could not be written whole never takes the RTF file's place.
    if (writeError != 0) {
        std::remove(ToAnsi(WorkFile()).c_str());
        return kNotReplaced;
    }
    return clsCommon::MoveFile(WorkFile(), m_rtfFile, nullptr) == 0 ? kDone : kNotReplaced;
}

long clsRTFUtil::ExtractObjects()
{
    if (long result = CheckNames())
        return result;
    if (clsCommon::FileExists(m_objFile))
        clsCommon::DeleteFile(m_objFile);
    CZefInputFile rtf;
    if (rtf.Open(m_rtfFile) != 0)
        return kCannotRead;
    CZefOutputFile objects;
    if (objects.Open(m_objFile) != 0)
        return kObjectFileFailed;
    CZefOutputFile work;
    if (work.Open(WorkFile()) != 0)
        return kWorkFileFailed;

    // The first callback gets the text that stays, the second the groups taken out. With the
    // picture as group 1, "{\rtf1 a{\pict x}b}" leaves "{\rtf1 a{\v\zef OBJ 1 }b}" in the work
    // file, and the object file gets the marker line, then "{\pict x}" and a CR LF.
    CRtfObjectScanner scanner([&](const std::string& text) { work.WriteBytes(text); },
                              [&](const std::string& text) { objects.WriteBytes(text); });
    const size_t chunk = ChunkLength(rtf.Length());
    std::string piece;
    int readError = 0;
    for (;;) {
        ZefProcessPendingMessages();
        readError = rtf.Read(chunk, piece);
        if (readError || piece.empty())
            break;
        scanner.Feed(piece);
    }
    // Must come before the files are closed: it writes out the few characters the scanner held
    // back, and a last header that marks where the final object ends.
    scanner.Finish();
    const int workError = work.Close();
    const int objectError = objects.Close();
    rtf.Close();
    // An error in the object file also keeps the RTF file as it was; otherwise the markers would
    // replace groups that were never stored.
    return Replace(readError ? readError : workError ? workError : objectError);
}

long clsRTFUtil::InsertObjects()
{
    if (long result = CheckNames())
        return result;
    CZefInputFile rtf;
    if (rtf.Open(m_rtfFile) != 0)
        return kCannotRead;
    CZefInputFile objects;
    if (!ListingFinds(m_objFile) || objects.Open(m_objFile) != 0)
        return kObjectFileFailed;
    CZefOutputFile work;
    if (work.Open(WorkFile()) != 0)
        return kWorkFileFailed;
    CRtfObjectIndex index;
    // When this fails, more() returns false at once, the buffer stays empty, the loop below is
    // skipped and Replace removes the work file.
    int error = index.Build(objects);

    long result = kDone;
    const size_t chunk = ChunkLength(std::max(rtf.Length(), objects.Length()));
    std::string buffer;
    size_t pos = 0; // what comes before this in the buffer is done with
    std::string piece;
    bool ended = false;
    // Each call that reads drops what lies before pos and sets pos to 0, so other indexes into the
    // buffer are void afterwards and must be searched for again.
    auto more = [&]() {
        if (ended || error)
            return false;
        error = rtf.Read(chunk, piece);
        ended = error != 0 || piece.empty();
        buffer.erase(0, pos);
        pos = 0;
        buffer += piece;
        return !ended;
    };
    auto copyObject = [&](const CRtfObjectIndex::Range& range) {
        // Seek counts from 1, while the index keeps offsets from 0.
        if (objects.Seek(range.begin + 1) != 0)
            return;
        std::string bytes;
        // Large objects go over in pieces of at most 1 MB (1 << 20), so that none has to fit in
        // memory whole.
        for (long long left = range.end - range.begin; left > 0 && error == 0;) {
            error = objects.Read(static_cast<size_t>(std::min<long long>(left, 1 << 20)), bytes);
            if (bytes.empty())
                break;
            work.WriteBytes(bytes);
            left -= static_cast<long long>(bytes.size());
        }
    };
    // After the end of the file more() is false, and the second test lets the rounds go on while
    // text is left in the buffer.
    while (more() || pos < buffer.size()) {
        const size_t at = buffer.find(kMarkerStart, pos);
        if (at == std::string::npos) {
            // Hold back what could begin a marker cut by the piece's end.
            const size_t keep = ended ? 0 : std::min(buffer.size() - pos, kMarkerStart.size() - 1);
            // The marker start has 12 characters, so up to 11 are kept: of 5000 waiting bytes
            // without a marker, 4989 are written and 11 stay for the next round.
            work.WriteBytes(buffer.substr(pos, buffer.size() - keep - pos));
            pos = buffer.size() - keep;
            if (ended)
                break;
            continue;
        }
        work.WriteBytes(buffer.substr(pos, at - pos));
        pos = at;
        // A marker has no braces inside, so the first closing brace after its start ends it.
        size_t close = buffer.find('}', pos);
        while (close == std::string::npos && more())
            close = buffer.find('}', pos);
        if (close == std::string::npos) {
            // The file ends inside a marker: it is not replaced, so the
            // result tells the truth about it.
            result = kMarkerUnfinished;
            break;
        }
        // The whole marker with both braces is the key, since the object file's header line has
        // the very same text.
        const std::string marker = buffer.substr(pos, close + 1 - pos);
        if (objects.Length() == 0) {
            // No objects to put back: the markers stay for a later try.
            work.WriteBytes(marker);
            result = result == kDone ? kObjectFileEmpty : result;
        } else if (const CRtfObjectIndex::Range* range = index.Find(marker)) {
            copyObject(*range);
        } else {
            // The marker itself is not written to the work file, and later objects are still put
            // back; the result number alone reports the gap.
            result = kObjectMissing;
        }
        pos = close + 1;
    }
    const int workError = work.Close();
    rtf.Close();
    objects.Close();
    if (result == kMarkerUnfinished) {
        std::remove(ToAnsi(WorkFile()).c_str());
        return result;
    }
    const long replaced = Replace(error ? error : workError);
    // A failed replacement outranks a missing object or an empty object file, because the RTF file
    // then still has its old content.
    return replaced != kDone ? replaced : result;
}

STDMETHODIMP clsRTFUtil::get_RTFFile(BSTR* retval)
{
    *retval = ToBstr(m_rtfFile);
    return S_OK;
}

STDMETHODIMP clsRTFUtil::put_RTFFile(BSTR value)
{
    m_rtfFile = FromBstr(value);
    return S_OK;
}

STDMETHODIMP clsRTFUtil::get_ObjFile(BSTR* retval)
{
    *retval = ToBstr(m_objFile);
    return S_OK;
}

STDMETHODIMP clsRTFUtil::put_ObjFile(BSTR value)
{
    // An empty name is accepted: CheckNames then makes one from the RTF file's name.
    m_objFile = FromBstr(value);
    return S_OK;
}

// The result number travels in retval, so a client must look there: the HRESULT is S_OK for failed
// extractions too.
STDMETHODIMP clsRTFUtil::ExtractObjectsMember(LONG* retval)
{
    *retval = ExtractObjects();
    return S_OK;
}

STDMETHODIMP clsRTFUtil::InsertObjectsMember(LONG* retval)
{
    *retval = InsertObjects();
    return S_OK;
}
