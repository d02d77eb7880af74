// One compound file open on disk: its descriptor, sharing locks and path.
// The whole file is read into an element tree on open and written back
// whole on save, into a new file beside it that then takes its name.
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
    // Writes the tree into a new file beside the old one, which a rename then
    // puts in its place: a crash, a full disk or an I/O error at any moment
    // leaves the old file or the new one, never a mix. Where no new file may
    // be made in the folder, the old one is overwritten in place.
    HRESULT Save(const Element& root);

    // Gives back the descriptor and its locks; deletes the file when asked to.
    void Close();
    bool IsClosed() const { return m_fd < 0; }

    const std::u16string& Path() const { return m_widePath; }
    void FileTimes(FILETIME& created, FILETIME& modified, FILETIME& accessed) const;

private:
    DocFile(int fd, DWORD grfMode, std::u16string_view widePath, std::string nativePath, bool deleteOnRelease);
    HRESULT ReadAll(std::vector<uint8_t>& image) const;
    HRESULT WriteAll(const std::vector<uint8_t>& image) const;
    HRESULT WriteBeside(const std::vector<uint8_t>& image);
    // Saves killed half-way leave their new files beside the old one; an
    // open that keeps other writers out knows that no save is under way.
    void RemoveLeftoversOfKilledSaves() const;

    int m_fd;
    DWORD m_grfMode; // the open's access and sharing, for the new file's locks
    std::u16string m_widePath;
    std::string m_nativePath;
    bool m_deleteOnRelease;
};

} // namespace storage_detail
