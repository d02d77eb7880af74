// clsRetrieveFile: reads a text file line by line, each line with its line
// break, fetching the file in chunks and telling how far it has got.
#pragma once

#include "com/automation_object.h"
#include "doctools/zeftools.h"
#include "doctools/zeftools_interfaces.h"
#include "runtime/zef_files.h"
#include "runtime/zef_text.h"

class clsRetrieveFile : public CAutomationObject<clsRetrieveFile, ZefTools::_clsRetrieveFile, &IID__clsRetrieveFile> {
public:
    // The class's own use by the library's other classes.
    void SetFilename(const ZString& name) { m_filename = name; }
    bool OpenFile();
    void CloseFile();
    // The next line with its break; false at the end of the file.
    bool GetLine(ZString& line);
    short Progress() const { return m_progress; }
    long LineNumber() const { return m_lineNumber; }
    long Position() const;
    void SetPosition(long position);
    void SetChunkSize(long size);

    STDMETHODIMP get_Filename(BSTR* retval) override;
    STDMETHODIMP put_Filename(BSTR value) override;
    STDMETHODIMP OpenFileMember(short* retval) override;
    STDMETHODIMP CloseFileMember() override;
    STDMETHODIMP GetLineFromFile(BSTR* strLine, short* retval) override;
    STDMETHODIMP get_Progress(short* retval) override;
    STDMETHODIMP get_LineNumber(LONG* retval) override;
    STDMETHODIMP get_ChunkSize(LONG* retval) override;
    STDMETHODIMP put_ChunkSize(LONG value) override;
    STDMETHODIMP get_Position(LONG* retval) override;
    STDMETHODIMP put_Position(LONG value) override;
    DECLARE_DISPATCH_TABLE()

protected:
    bool AnswersTo(REFIID riid) const override { return riid == IID__clsRetrieveFile_v0; }

private:
    void ReadChunk();

    ZString m_filename;
    CZefInputFile m_file;
    ZString m_buffer;
    size_t m_start = 0;      // where the characters not yet returned begin
    std::string m_undecoded; // the start of a character cut by the chunk's end
    long m_remaining = 0;
    long m_length = 0;
    long m_lineNumber = 0;
    short m_progress = 0;
    long m_chunkSize = 4096;
};
