// The file services of the classes: the directory listing's test for a
// file, attributes, copying and deleting, and files opened by number for
// reading bytes or writing text. Names are taken as the client gives them,
// in the ANSI code page; failures are run-time error numbers (0 = none).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "zef_text.h"

// The directory listing finds the name: an ordinary file that is neither a
// folder nor hidden (a name starting with a point hides a file here).
bool ListingFinds(const ZString& name);
// The system's search finds anything by that name (folders and hidden
// files too), wildcards * and ? matching in the last part.
bool SearchFinds(const ZString& name);

bool IsReadOnly(const ZString& name);
// Clears the read-only attribute alone; 0 or the error number.
int ClearReadOnly(const ZString& name);
// Copies from onto to, replacing it; 0 or the error number.
int CopyFileTo(const ZString& from, const ZString& to);
// Deletes a file; 0 or the error number.
int KillFile(const ZString& name);
// The path a chain of symbolic links at path leads to (path itself when it
// is no link), also when the last link leads to no file yet.
std::string FollowLinks(const std::string& path);
// Both names lead to one file: the same name, or the same file on disk.
bool IsSameFile(const ZString& a, const ZString& b);

// A file opened for reading as bytes.
class CZefInputFile {
public:
    int Open(const ZString& name);
    bool IsOpen() const { return m_file != nullptr; }
    void Close();
    long long Length() const { return m_length; }
    // Reads up to count bytes; 0 or the error number (52 when not open).
    int Read(size_t count, std::string& bytes);
    // The byte position of the next read, counted from 1.
    long long Position() const;
    int Seek(long long position);

private:
    struct Closer {
        void operator()(FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<FILE, Closer> m_file;
    long long m_length = 0;
};

// A file opened as new for writing text; the text goes out in the ANSI
// code page, nothing added. Text is gathered and converted in large pieces;
// a failed write shows at the latest in Close.
class CZefOutputFile {
public:
    ~CZefOutputFile() { Close(); }
    int Open(const ZString& name);
    bool IsOpen() const { return m_file != nullptr; }
    int Write(const ZString& text);
    // Bytes already in the ANSI code page.
    int WriteBytes(const std::string& bytes);
    // Flushes and closes; 0 or the error number of a write that failed late.
    int Close();

private:
    int FlushPending();

    struct Closer {
        void operator()(FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<FILE, Closer> m_file;
    ZString m_pending;
    int m_error = 0;
};
