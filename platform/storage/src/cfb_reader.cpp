/*
 * Turns the image of a compound file into a tree of Element objects. Reader runs in fixed stages,
 * each needing the one before: the header gives the sector size, the FAT gives the sector chains,
 * the directory gives the raw entries, the root entry gives the mini stream, and the tree is then
 * built with the stream bytes copied in. Three sets of marks, for sectors, mini sectors and
 * directory entries, record what has been used; meeting something a second time is damage, and
 * this is also what ends loops.
 */
#include "cfb_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "byte_order.h"
#include "cfb_format.h"
#include "storage/stgerr.h"

namespace storage_detail {

namespace {

// Deeper nesting than this is taken for damage; it also bounds recursion
// over the tree elsewhere.
constexpr int kMaxNesting = 1000;

// A directory entry as stored. Its links and start sector are still unchecked numbers; they are
// tested where they are followed.
struct RawEntry {
    std::u16string name;
    uint8_t type = kTypeUnused;
    uint32_t left = kNoStream;
    uint32_t right = kNoStream;
    uint32_t child = kNoStream;
    CLSID clsid{};
    DWORD stateBits = 0;
    FILETIME created{};
    FILETIME modified{};
    uint32_t start = kEndOfChain;
    uint64_t size = 0;
};

// The low half is stored first, matching the member order of FILETIME.
FILETIME GetFileTime(const uint8_t* p)
{
    return FILETIME{GetU32(p), GetU32(p + 4)};
}

// The first three fields are little-endian numbers, while Data4 is a plain run of bytes and is
// copied without reordering.
CLSID GetClsid(const uint8_t* p)
{
    CLSID id{};
    id.Data1 = GetU32(p);
    id.Data2 = GetU16(p + 4);
    id.Data3 = GetU16(p + 6);
    std::memcpy(id.Data4, p + 8, 8);
    return id;
}

class Reader {
public:
    explicit Reader(std::vector<uint8_t> image) : m_image(std::move(image)) {}

    // The first failing stage ends the parse and its code is returned. The order cannot change:
    // each stage uses members filled by earlier ones.
    HRESULT Parse(ElementPtr& root)
    {
        HRESULT hr = ReadHeader();
        if (SUCCEEDED(hr))
            hr = ReadFat();
        if (SUCCEEDED(hr))
            hr = ReadDirectory();
        if (SUCCEEDED(hr))
            hr = ReadMiniStream();
        if (SUCCEEDED(hr))
            hr = BuildTree(root);
        return hr;
    }

private:
    const uint8_t* Header() const { return m_image.data(); }

    // The header takes the place of one whole sector, hence the + 1: in a version 4 file sector 0
    // starts at byte 4096. The sum is done in 64 bits because id * m_sectorSize can exceed 32.
    // Callers pass an id below m_sectorCount, in practice one that Claim has accepted.
    const uint8_t* Sector(uint32_t id) const
    {
        return m_image.data() + (static_cast<uint64_t>(id) + 1) * m_sectorSize;
    }

    uint32_t EntriesPerSector() const { return m_sectorSize / 4; }

    HRESULT ReadHeader()
    {
        // The size test comes first, so the header fields below can be read without further bounds
        // checks.
        if (m_image.size() < kHeaderSize || std::memcmp(Header(), kSignature, sizeof kSignature) != 0)
            return STG_E_FILEALREADYEXISTS;
        const uint16_t major = GetU16(Header() + header::kMajorVersion);
        const uint16_t shift = GetU16(Header() + header::kSectorShift);
        if (GetU16(Header() + header::kByteOrder) != kByteOrderMark)
            return STG_E_INVALIDHEADER;
        // The version and the sector shift must agree: 3 goes with 9 and 4 with 12. The shift is
        // thereby known before it sizes anything.
        if (!((major == kMajorVersion3 && shift == kSectorShiftV3) ||
              (major == kMajorVersion4 && shift == kSectorShiftV4)))
            return STG_E_INVALIDHEADER;
        // ReadStreamBytes and ReadMiniChainBytes work with the constants, not with the header's
        // values, so a file with other values cannot be read here.
        if (GetU16(Header() + header::kMiniSectorShift) != kMiniSectorShift ||
            GetU32(Header() + header::kMiniStreamCutoff) != kMiniStreamCutoff)
            return STG_E_INVALIDHEADER;
        m_version4 = major == kMajorVersion4;
        m_sectorSize = 1u << shift;
        // A last sector cut short by another writer reads as zero-padded.
        const size_t padded = (m_image.size() + m_sectorSize - 1) / m_sectorSize * m_sectorSize;
        // After this each sector below m_sectorCount can be read in full. With 512-byte sectors,
        // 1300 bytes become 1536, which is the header and two sectors.
        m_image.resize(padded, 0);
        const uint64_t sectors = padded / m_sectorSize - 1;
        if (sectors == 0)
            return STG_E_DOCFILECORRUPT;
        // The cap keeps valid sector numbers below the special values such as kEndOfChain.
        m_sectorCount = static_cast<uint32_t>(std::min<uint64_t>(sectors, kMaxRegularSector));
        m_used.assign(m_sectorCount, false);
        return S_OK;
    }

    // Marks a sector as belonging to a structure. A sector claimed twice
    // means crossed or looping chains.
    bool Claim(uint32_t id)
    {
        // The range test also turns away the special values, as m_sectorCount is at most
        // kMaxRegularSector.
        if (id >= m_sectorCount || m_used[id])
            return false;
        m_used[id] = true;
        return true;
    }

    // Collects the numbers of the FAT sectors first, then joins their contents into m_fat. The
    // first 109 numbers are in the header, the others in the chain of DIFAT sectors.
    HRESULT ReadFat()
    {
        // The count comes from the file, so it is bounded before it sizes the reserve: a FAT
        // cannot have more sectors than the file.
        const uint32_t fatCount = GetU32(Header() + header::kFatSectorCount);
        if (fatCount > m_sectorCount)
            return STG_E_DOCFILECORRUPT;
        std::vector<uint32_t> fatSectors;
        fatSectors.reserve(fatCount);
        for (uint32_t i = 0; i < kHeaderDifatEntries && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(GetU32(Header() + header::kDifat + 4 * i));

        uint32_t difat = GetU32(Header() + header::kFirstDifatSector);
        uint32_t difatLeft = GetU32(Header() + header::kDifatSectorCount);
        while (fatSectors.size() < fatCount) {
            // Two things stop a bad chain: the header's count of DIFAT sectors runs out, or a
            // sector comes up twice.
            if (difatLeft-- == 0 || !Claim(difat))
                return STG_E_DOCFILECORRUPT;
            const uint8_t* sector = Sector(difat);
            // The last slot of a DIFAT sector links to the next one, which leaves 127 numbers in
            // 512 bytes. A FAT of 300 sectors takes 109 from the header, 127 from the first DIFAT
            // sector and 64 from the second.
            const uint32_t slots = EntriesPerSector() - 1;
            for (uint32_t i = 0; i < slots && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(GetU32(sector + 4 * i));
            difat = GetU32(sector + 4 * slots);
        }

        m_fat.reserve(static_cast<size_t>(fatCount) * EntriesPerSector());
        for (uint32_t id : fatSectors) {
            if (!Claim(id))
                return STG_E_DOCFILECORRUPT;
            const uint8_t* sector = Sector(id);
            // Appending in list order makes m_fat[n] the successor of sector n.
            for (uint32_t i = 0; i < EntriesPerSector(); ++i)
                m_fat.push_back(GetU32(sector + 4 * i));
        }
        return S_OK;
    }

    // The sectors of a chain in the FAT, each claimed once.
    HRESULT RegularChain(uint32_t start, std::vector<uint32_t>& chain)
    {
        chain.clear();
        for (uint32_t id = start; id != kEndOfChain;) {
            // The FAT may be shorter or longer than the file, so the id must be inside both; Claim
            // checks the second and also catches a chain that returns to itself. A free or FAT
            // marker in mid-chain fails the first test.
            if (id >= m_fat.size() || !Claim(id))
                return STG_E_DOCFILECORRUPT;
            chain.push_back(id);
            id = m_fat[id];
        }
        return S_OK;
    }

    // Reads size bytes from a chain of regular sectors. The whole chain is walked and claimed,
    // even where it runs on past size.
    HRESULT ReadChainBytes(uint32_t start, uint64_t size, std::vector<uint8_t>& out)
    {
        std::vector<uint32_t> chain;
        HRESULT hr = RegularChain(start, chain);
        if (FAILED(hr))
            return hr;
        // Testing size against the chain before the resize keeps a false size from asking for more
        // memory than the file can fill.
        if (static_cast<uint64_t>(chain.size()) * m_sectorSize < size)
            return STG_E_DOCFILECORRUPT;
        out.resize(static_cast<size_t>(size));
        uint64_t done = 0;
        for (uint32_t id : chain) {
            if (done == size)
                break;
            // The last sector may be used in part: 5000 bytes in 512-byte sectors are nine full
            // parts and one of 392.
            const uint64_t part = std::min<uint64_t>(m_sectorSize, size - done);
            std::memcpy(out.data() + done, Sector(id), static_cast<size_t>(part));
            done += part;
        }
        return S_OK;
    }

    HRESULT ReadDirectory()
    {
        std::vector<uint32_t> chain;
        HRESULT hr = RegularChain(GetU32(Header() + header::kFirstDirSector), chain);
        if (FAILED(hr))
            return hr;
        // A start of kEndOfChain gives an empty chain without an error, yet the root entry is
        // needed as m_entries[0].
        if (chain.empty())
            return STG_E_DOCFILECORRUPT;
        const uint32_t perSector = m_sectorSize / kDirEntrySize;
        m_entries.resize(chain.size() * perSector);
        size_t index = 0;
        for (uint32_t id : chain) {
            // Entries are numbered straight through the chain; the left, right and child links
            // refer to these indexes.
            for (uint32_t i = 0; i < perSector; ++i)
                ParseEntry(Sector(id) + i * kDirEntrySize, m_entries[index++]);
        }
        if (m_entries[0].type != kTypeRoot)
            return STG_E_DOCFILECORRUPT;
        return S_OK;
    }

    void ParseEntry(const uint8_t* p, RawEntry& entry) const
    {
        entry.type = p[dirent::kType];
        const uint16_t nameBytes = GetU16(p + dirent::kNameLength);
        // The length is in bytes with the terminator, so 10 gives four units and 64 the longest
        // name, 31. A length that fails this test leaves the name empty, which CollectSiblings
        // rejects.
        if (nameBytes >= 2 && nameBytes <= 64 && nameBytes % 2 == 0) {
            for (uint16_t i = 0; i + 1 < nameBytes / 2; ++i) {
                const char16_t c = GetU16(p + dirent::kName + 2 * i);
                if (c == 0)
                    break;
                entry.name.push_back(c);
            }
        }
        entry.left = GetU32(p + dirent::kLeft);
        entry.right = GetU32(p + dirent::kRight);
        entry.child = GetU32(p + dirent::kChild);
        entry.clsid = GetClsid(p + dirent::kClsid);
        entry.stateBits = GetU32(p + dirent::kStateBits);
        entry.created = GetFileTime(p + dirent::kCreated);
        entry.modified = GetFileTime(p + dirent::kModified);
        entry.start = GetU32(p + dirent::kStartSector);
        // Version 3 writers may leave the high half undefined.
        entry.size = m_version4 ? GetU64(p + dirent::kSize) : GetU32(p + dirent::kSize);
    }

    // Loads the mini FAT and the mini stream, whose start and size are those of the root entry;
    // the directory must therefore be read first.
    HRESULT ReadMiniStream()
    {
        std::vector<uint32_t> chain;
        HRESULT hr = RegularChain(GetU32(Header() + header::kFirstMiniFatSector), chain);
        if (FAILED(hr))
            return hr;
        for (uint32_t id : chain) {
            for (uint32_t i = 0; i < EntriesPerSector(); ++i)
                m_miniFat.push_back(GetU32(Sector(id) + 4 * i));
        }
        const RawEntry& root = m_entries[0];
        // m_miniUsed stays empty here, so a later stream that claims to lie in the mini stream is
        // reported as damage.
        if (root.size == 0)
            return S_OK;
        hr = ReadChainBytes(root.start, root.size, m_miniStream);
        if (FAILED(hr))
            return hr;
        const size_t miniSectors = (m_miniStream.size() + kMiniSectorSize - 1) / kMiniSectorSize;
        // Rounded up to whole mini sectors, so an id below m_miniUsed.size() has its 64 bytes in
        // memory.
        m_miniStream.resize(miniSectors * kMiniSectorSize, 0);
        m_miniUsed.assign(miniSectors, false);
        return S_OK;
    }

    // The size steers this walk, not the end mark: it stops once size bytes are copied and does
    // not look at the link after the last mini sector. A chain that ends early fails, since
    // kEndOfChain is out of range.
    HRESULT ReadMiniChainBytes(uint32_t start, uint64_t size, std::vector<uint8_t>& out)
    {
        out.resize(static_cast<size_t>(size));
        uint64_t done = 0;
        for (uint32_t id = start; done < size; id = m_miniFat[id]) {
            if (id >= m_miniFat.size() || id >= m_miniUsed.size() || m_miniUsed[id])
                return STG_E_DOCFILECORRUPT;
            m_miniUsed[id] = true;
            const uint64_t part = std::min<uint64_t>(kMiniSectorSize, size - done);
            std::memcpy(out.data() + done, m_miniStream.data() + static_cast<size_t>(id) * kMiniSectorSize,
                        static_cast<size_t>(part));
            done += part;
        }
        return S_OK;
    }

    HRESULT ReadStreamBytes(const RawEntry& entry, std::vector<uint8_t>& out)
    {
        // The start sector of an empty stream is not looked at, whatever it holds.
        if (entry.size == 0)
            return S_OK;
        if (entry.size < kMiniStreamCutoff)
            return ReadMiniChainBytes(entry.start, entry.size, out);
        return ReadChainBytes(entry.start, entry.size, out);
    }

    // Collects the entries of one storage's sibling tree.
    HRESULT CollectSiblings(uint32_t top, std::vector<uint32_t>& ids)
    {
        std::vector<uint32_t> pending;
        if (top != kNoStream)
            pending.push_back(top);
        while (!pending.empty()) {
            const uint32_t id = pending.back();
            pending.pop_back();
            // The marks cover the whole directory, not one storage, so an entry reached from two
            // storages is refused as well as a loop.
            if (id >= m_entries.size() || m_visited[id])
                return STG_E_DOCFILECORRUPT;
            m_visited[id] = true;
            const RawEntry& entry = m_entries[id];
            if ((entry.type != kTypeStorage && entry.type != kTypeStream) || entry.name.empty())
                return STG_E_DOCFILECORRUPT;
            ids.push_back(id);
            if (entry.left != kNoStream)
                pending.push_back(entry.left);
            if (entry.right != kNoStream)
                pending.push_back(entry.right);
        }
        return S_OK;
    }

    HRESULT BuildTree(ElementPtr& root)
    {
        m_visited.assign(m_entries.size(), false);
        // Marking the root as visited keeps a link from making it its own descendant.
        m_visited[0] = true;
        const RawEntry& rootEntry = m_entries[0];
        root = std::make_shared<Element>();
        root->kind = ElementKind::Storage;
        root->name = rootEntry.name;
        root->clsid = rootEntry.clsid;
        root->stateBits = rootEntry.stateBits;
        root->created = rootEntry.created;
        root->modified = rootEntry.modified;

        // element is a plain pointer. It stays valid because the tree under root owns the Element
        // on the heap, and growing or sorting a children vector moves only the shared pointers.
        struct Pending {
            uint32_t entry;
            Element* element;
            int depth;
        };
        std::vector<Pending> storages{{0, root.get(), 0}};
        while (!storages.empty()) {
            const Pending current = storages.back();
            storages.pop_back();
            // The root has depth 0, so storages nested 1000 deep are accepted and the next level
            // is not.
            if (current.depth > kMaxNesting)
                return STG_E_DOCFILECORRUPT;
            std::vector<uint32_t> ids;
            HRESULT hr = CollectSiblings(m_entries[current.entry].child, ids);
            if (FAILED(hr))
                return hr;
            auto& children = current.element->children;
            children.reserve(ids.size());
            for (uint32_t id : ids) {
                const RawEntry& entry = m_entries[id];
                auto element = std::make_shared<Element>();
                element->name = entry.name;
                element->clsid = entry.clsid;
                element->stateBits = entry.stateBits;
                element->created = entry.created;
                element->modified = entry.modified;
                if (entry.type == kTypeStream) {
                    element->kind = ElementKind::Stream;
                    hr = ReadStreamBytes(entry, element->bytes);
                    if (FAILED(hr))
                        return hr;
                } else {
                    element->kind = ElementKind::Storage;
                    storages.push_back({id, element.get(), current.depth + 1});
                }
                children.push_back(std::move(element));
            }
            // The stored tree may have been in any order. Sorted children put equal names side by
            // side, which the duplicate search below depends on.
            std::sort(children.begin(), children.end(), [](const ElementPtr& a, const ElementPtr& b) {
                return CompareNames(a->name, b->name) < 0;
            });
            auto same = std::adjacent_find(children.begin(), children.end(),
                                           [](const ElementPtr& a, const ElementPtr& b) {
                                               return CompareNames(a->name, b->name) == 0;
                                           });
            if (same != children.end())
                return STG_E_DOCFILECORRUPT;
        }
        return S_OK;
    }

    std::vector<uint8_t> m_image;
    bool m_version4 = false;
    uint32_t m_sectorSize = kSectorSize;
    uint32_t m_sectorCount = 0;
    // One mark per regular sector, shared by the DIFAT, the FAT, the directory, the mini FAT, the
    // mini stream and the large streams.
    std::vector<bool> m_used;
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    std::vector<uint8_t> m_miniStream;
    std::vector<bool> m_miniUsed;
    std::vector<RawEntry> m_entries;
    std::vector<bool> m_visited;
};

} // namespace

HRESULT ParseCompoundFile(std::vector<uint8_t> image, ElementPtr& root)
{
    // Reader's vectors and make_shared report lack of memory by throwing. The exception becomes a
    // result code here, and the partly built tree is dropped.
    try {
        Reader reader(std::move(image));
        return reader.Parse(root);
    } catch (const std::bad_alloc&) {
        root.reset();
        return STG_E_INSUFFICIENTMEMORY;
    }
}

} // namespace storage_detail
