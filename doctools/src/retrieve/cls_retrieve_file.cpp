/*
 * Turns a file into lines on demand: characters decoded from file chunks pile up in one buffer, a
 * line is cut from its front at the next break, and a new chunk is read only when the buffer
 * cannot settle where the line ends. Opening resets the counters and the buffer, and must succeed
 * before a position can be asked for or set. Bytes still to read, bytes not yet decoded and
 * characters not yet returned together mark the place reached, so a jump in the file resets all
 * three. The automation members are thin wrappers over the C++ methods.
 */
#include "cls_retrieve_file.h"

#include <cmath>

#include "runtime/zef_errors.h"
#include "win/codepage.h"

BEGIN_DISPATCH_TABLE(clsRetrieveFile)
    DISP_PROPGET(DISPID_RETRIEVE_FILENAME, "Filename", get_Filename)
    DISP_PROPPUT(DISPID_RETRIEVE_FILENAME, "Filename", put_Filename)
    DISP_METHOD_RETVAL_AS(DISPID_RETRIEVE_OPENFILE, "OpenFile", OpenFileMember, NULL, VT_BOOL)
    DISP_METHOD(DISPID_RETRIEVE_CLOSEFILE, "CloseFile", CloseFileMember, NULL)
    DISP_METHOD_RETVAL_AS(DISPID_RETRIEVE_GETLINEFROMFILE, "GetLineFromFile", GetLineFromFile, "strLine", VT_BOOL)
    DISP_PROPGET(DISPID_RETRIEVE_PROGRESS, "Progress", get_Progress)
    DISP_PROPGET(DISPID_RETRIEVE_LINENUMBER, "LineNumber", get_LineNumber)
    DISP_PROPGET(DISPID_RETRIEVE_CHUNKSIZE, "ChunkSize", get_ChunkSize)
    DISP_PROPPUT(DISPID_RETRIEVE_CHUNKSIZE, "ChunkSize", put_ChunkSize)
    DISP_PROPGET(DISPID_RETRIEVE_POSITION, "Position", get_Position)
    DISP_PROPPUT(DISPID_RETRIEVE_POSITION, "Position", put_Position)
END_DISPATCH_TABLE()

namespace {

bool IsBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// Bytes at the end of a UTF-8 chunk that start a character the chunk cuts.
size_t CutCharacterBytes(const std::string& bytes)
{
    // Under any other ANSI code page nothing is held back.
    if (GetACP() != CP_UTF8)
        return 0;
    const size_t n = bytes.size();
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
        const unsigned char c = static_cast<unsigned char>(bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back
        // The lead byte gives the character's length. A chunk ending in E2 82 has back = 2 and
        // need = 3, so 2 bytes wait; one ending in E2 82 AC has back = 3 and need = 3, so none do.
        const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return need > back ? back : 0;
    }
    return 0;
}

} // namespace

bool clsRetrieveFile::OpenFile()
{
    if (m_filename.empty() || !ListingFinds(m_filename))
        return false;
    // An earlier file is closed only once the new name has been found, so a wrong name leaves it
    // open.
    if (m_file.IsOpen())
        CloseFile();
    if (m_file.Open(m_filename) != 0)
        return false;
    m_length = m_remaining = static_cast<long>(m_file.Length());
    m_progress = 0;
    m_lineNumber = 0;
    m_buffer.clear();
    m_start = 0;
    m_undecoded.clear();
    return true;
}

void clsRetrieveFile::CloseFile()
{
    m_file.Close();
    m_progress = 0;
}

void clsRetrieveFile::ReadChunk()
{
    // GetLine calls this only while m_remaining is above 0, so count is at least 1 and the
    // division by m_length below is never by zero.
    const long count = m_remaining < m_chunkSize ? m_remaining : m_chunkSize;
    std::string bytes;
    if (int err = m_file.Read(static_cast<size_t>(count), bytes))
        ZefRaise(err);
    // The file gave less than its length at opening promised; without this error GetLine would ask
    // for more again and again.
    if (bytes.empty() && count > 0)
        ZefRaise(kZefInputPastEnd);
    m_remaining -= static_cast<long>(bytes.size());
    bytes.insert(0, m_undecoded);
    // A character the chunk cuts waits for the rest of its bytes.
    const size_t cut = m_remaining > 0 ? CutCharacterBytes(bytes) : 0;
    // For the last chunk cut is 0, so an unfinished character at the end of the file is decoded as
    // it stands instead of waiting for good.
    m_undecoded = bytes.substr(bytes.size() - cut);
    bytes.resize(bytes.size() - cut);
    // Dropping the returned characters moves the others down, so an index into the buffer outlives
    // this call only as a distance from m_start.
    m_buffer.erase(0, m_start);
    m_start = 0;
    m_buffer += FromAnsi(bytes);
    // Progress counts bytes fetched, not lines returned: a 3000-byte file read with a chunk size
    // of 4096 shows 100 after its first line.
    const double percent = std::nearbyint(static_cast<double>(m_length - m_remaining) / m_length * 100.0);
    m_progress = static_cast<short>(percent > 100 ? 100 : percent);
}

bool clsRetrieveFile::GetLine(ZString& line)
{
    size_t p = ZString::npos;
    size_t searched = m_start;
    for (;;) {
        for (size_t i = searched; i < m_buffer.size(); ++i) {
            if (IsBreak(m_buffer[i])) {
                p = i;
                break;
            }
        }
        if (p != ZString::npos)
            break;
        if (m_remaining > 0) {
            const size_t searchedCount = m_buffer.size() - m_start;
            ReadChunk();
            // Skips what was already searched: with m_start at 10 and a buffer of 50 characters,
            // 40 were searched, and after the read the search goes on at 0 + 40.
            searched = m_start + searchedCount;
            continue;
        }
        if (m_start == m_buffer.size()) {
            line.clear();
            return false;
        }
        // Text after the last break is a line too, returned without a break.
        line = m_buffer.substr(m_start);
        m_buffer.clear();
        m_start = 0;
        ++m_lineNumber;
        return true;
    }
    // The character after the break decides whether it is a pair.
    while (p + 1 >= m_buffer.size() && m_remaining > 0) {
        // This has to loop, since a small chunk may hold only part of a character and add nothing
        // to the buffer.
        const size_t offset = p - m_start;
        ReadChunk();
        p = m_start + offset;
    }
    // Two different break characters make one break, two equal ones make two: CR LF is a pair,
    // while LF LF ends a line and then gives an empty one.
    if (p + 1 < m_buffer.size() && IsBreak(m_buffer[p + 1]) && m_buffer[p + 1] != m_buffer[p])
        ++p;
    line = m_buffer.substr(m_start, p + 1 - m_start);
    m_start = p + 1;
    ++m_lineNumber;
    return true;
}

long clsRetrieveFile::Position() const
{
    if (!m_file.IsOpen())
        ZefRaise(kZefBadFileNumber);
    // The file has been read past what callers have seen: 80 bytes returned from a first chunk of
    // 4096 leave 4016 to take off.
    const long long buffered =
        static_cast<long long>(AnsiByteCount(m_buffer.substr(m_start)) + m_undecoded.size());
    return static_cast<long>(m_file.Position() - buffered);
}

void clsRetrieveFile::SetPosition(long position)
{
    if (!m_file.IsOpen())
        ZefRaise(kZefBadFileNumber);
    if (position < 1 || position > m_length + 1)
        ZefRaise(kZefInvalidCall);
    if (int err = m_file.Seek(position))
        ZefRaise(err);
    m_buffer.clear();
    m_start = 0;
    m_undecoded.clear();
    // Positions count from 1: position 1 leaves all of m_length to read, and m_length + 1 leaves
    // 0, so the next GetLine returns false.
    m_remaining = m_length - position + 1;
}

void clsRetrieveFile::SetChunkSize(long size)
{
    // A chunk of no bytes would never get through the file.
    if (size < 1)
        ZefRaise(kZefInvalidCall);
    m_chunkSize = size;
}

STDMETHODIMP clsRetrieveFile::get_Filename(BSTR* retval)
{
    *retval = ToBstr(m_filename);
    return S_OK;
}

STDMETHODIMP clsRetrieveFile::put_Filename(BSTR value)
{
    // Only stored here; a file already open stays the one being read until the next OpenFile.
    m_filename = FromBstr(value);
    return S_OK;
}

STDMETHODIMP clsRetrieveFile::OpenFileMember(short* retval)
{
    *retval = OpenFile() ? -1 : 0;
    return S_OK;
}

STDMETHODIMP clsRetrieveFile::CloseFileMember()
{
    CloseFile();
    return S_OK;
}

STDMETHODIMP clsRetrieveFile::GetLineFromFile(BSTR* strLine, short* retval)
{
    ZString line;
    const bool got = GetLine(line);
    AssignBstr(strLine, line);
    *retval = got ? -1 : 0;
    return S_OK;
}

STDMETHODIMP clsRetrieveFile::get_Progress(short* retval)
{
    *retval = m_progress;
    return S_OK;
}

STDMETHODIMP clsRetrieveFile::get_LineNumber(LONG* retval)
{
    *retval = m_lineNumber;
    return S_OK;
}

STDMETHODIMP clsRetrieveFile::get_ChunkSize(LONG* retval)
{
    *retval = m_chunkSize;
    return S_OK;
}

STDMETHODIMP clsRetrieveFile::put_ChunkSize(LONG value)
{
    SetChunkSize(value);
    return S_OK;
}

STDMETHODIMP clsRetrieveFile::get_Position(LONG* retval)
{
    *retval = Position();
    return S_OK;
}

STDMETHODIMP clsRetrieveFile::put_Position(LONG value)
{
    SetPosition(value);
    return S_OK;
}
