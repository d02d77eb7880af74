// One compound file open on disk: its descriptor, sharing locks and path.
// The whole file is read into an element tree on open and written back
// whole on save.
#pragma once

#include <memory>
#include <string>

#include "element.h"
#include "win/types.h"

namespace storage_detail {

class DocFile {
public:
    // Opens an existing compound file and reads it.
    static HRESULT Open(std::u16string_view path, DWORD grfMode, std::shared_ptr<DocFile>& file, ElementPtr& root);
    // Creates (or with STGM_CREATE replaces) a file and writes an empty compound file into it.
    static HRESULT Create(std::u16string_view path, DWORD grfMode, std::shared_ptr<DocFile>& file, ElementPtr& root);

    ~DocFile();
    DocFile(const DocFile&) = delete;
    DocFile& operator=(const DocFile&) = delete;

    // Reads the file again (a transacted root's Revert).
    HRESULT Load(ElementPtr& root);
    // Writes the tree. Space for the new image is reserved before any byte
    // of the old one is overwritten, so a full disk leaves the old file whole.
    HRESULT Save(const Element& root);

    // Gives back the descriptor and its locks; deletes the file when asked to.
    void Close();
    bool IsClosed() const { return m_fd < 0; }

    const std::u16string& Path() const { return m_widePath; }
    void FileTimes(FILETIME& created, FILETIME& modified, FILETIME& accessed) const;

private:
    DocFile(int fd, std::u16string_view widePath, std::string nativePath, bool deleteOnRelease);
    HRESULT ReadAll(std::vector<uint8_t>& image) const;
    HRESULT WriteAll(const std::vector<uint8_t>& image) const;

    int m_fd;
    std::u16string m_widePath;
    std::string m_nativePath;
    bool m_deleteOnRelease;
};

} // namespace storage_detail
