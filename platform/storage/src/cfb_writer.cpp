/*
 * Writes an element tree as one complete version 3 compound file image. The layout is settled
 * before the image is allocated: elements get directory slots, streams get relative places, and
 * the sector counts then fix where each region starts. The order in the file is header, FAT,
 * DIFAT, directory, mini FAT, mini stream, regular streams. Regions and streams are laid down
 * without gaps, so each chain is a run of consecutive numbers. The write steps fill a zeroed image
 * and set only what differs from zero.
 */
#include "cfb_writer.h"

#include <cstring>
#include <new>

#include "byte_order.h"
#include "cfb_format.h"
#include "storage/stgerr.h"

namespace storage_detail {

namespace {

constexpr uint32_t kFatEntriesPerSector = kSectorSize / 4;
// 127: the last of the 128 entries links to the next DIFAT sector.
constexpr uint32_t kDifatSlotsPerSector = kFatEntriesPerSector - 1;
constexpr uint32_t kEntriesPerDirSector = kSectorSize / kDirEntrySize;

// Rounds up, with 0 giving 0: 100 bytes in units of 64 make (100 + 63) / 64 = 2.
uint64_t CeilDiv(uint64_t a, uint64_t b)
{
    return (a + b - 1) / b;
}

// The place of one element in the directory. The links are indexes into m_slots, which are also
// the entry numbers in the file. The defaults describe an element with no siblings, no children
// and no data.
struct DirSlot {
    const Element* element = nullptr;
    bool root = false;
    uint32_t left = kNoStream;
    uint32_t right = kNoStream;
    uint32_t child = kNoStream;
    uint8_t colour = kColourBlack;
    uint32_t start = kEndOfChain;
    bool mini = false;
};

class Writer {
public:
    explicit Writer(const Element& root) : m_root(root) {}

    // The first three calls only compute. The size check therefore comes before the image is
    // touched, and an image that would be too large leaves the caller's vector as it was.
    HRESULT Build(std::vector<uint8_t>& image)
    {
        AssignDirectory();
        PlaceStreams();
        if (!LayOutSectors())
            return STG_E_DOCFILETOOLARGE;
        // Zero filling matters: name terminators, unused header fields and the tails of partly
        // filled sectors are not written later.
        image.assign(kHeaderSize + static_cast<size_t>(m_totalSectors) * kSectorSize, 0);
        m_image = image.data();
        WriteHeader();
        WriteFatAndDifat();
        WriteDirectory();
        WriteMiniStream();
        WriteRegularStreams();
        return S_OK;
    }

private:
    uint8_t* Sector(uint32_t id) { return m_image + kHeaderSize + static_cast<size_t>(id) * kSectorSize; }

    // Siblings of one storage become a balanced tree whose deepest level,
    // when incomplete, is red: every path then passes the same black count.
    uint32_t LinkSiblings(uint32_t first, uint32_t lo, uint32_t hi, uint32_t depth, uint32_t redDepth)
    {
        if (lo >= hi)
            return kNoStream;
        const uint32_t mid = lo + (hi - lo) / 2;
        // The reference survives the recursion because no slot is added while siblings are linked.
        DirSlot& slot = m_slots[first + mid];
        slot.left = LinkSiblings(first, lo, mid, depth + 1, redDepth);
        slot.right = LinkSiblings(first, mid + 1, hi, depth + 1, redDepth);
        slot.colour = depth == redDepth ? kColourRed : kColourBlack;
        return first + mid;
    }

    void AssignDirectory()
    {
        // The root must be slot 0, the entry in which readers look for it.
        m_slots.push_back(DirSlot{&m_root, true});
        // Breadth first: a storage's children take consecutive slots, in
        // directory order, so the balanced tree follows from their indexes.
        for (size_t next = 0; next < m_slots.size(); ++next) {
            // This refers to the Element, not to the slot: the push_back calls below may move the
            // slots, which is also why m_slots[next] is looked up again afterwards.
            const Element& storage = *m_slots[next].element;
            if (!storage.IsStorage() || storage.children.empty())
                continue;
            const uint32_t first = static_cast<uint32_t>(m_slots.size());
            const uint32_t count = static_cast<uint32_t>(storage.children.size());
            for (const ElementPtr& child : storage.children)
                m_slots.push_back(DirSlot{child.get()});
            uint32_t redDepth = 0; // floor(log2(count + 1))
            // Three children give 2, a level their full tree does not reach, so all are black.
            // Five also give 2, where the incomplete level lies.
            while ((2ull << redDepth) <= count + 1ull)
                ++redDepth;
            m_slots[next].child = LinkSiblings(first, 0, count, 0, redDepth);
        }
    }

    // Gives streams their places in slot order and counts the sectors needed. A stream of 100
    // bytes takes two mini sectors, one of 4096 bytes eight regular ones. Empty streams take none
    // and keep kEndOfChain as their start.
    void PlaceStreams()
    {
        for (DirSlot& slot : m_slots) {
            if (slot.root || slot.element->IsStorage() || slot.element->bytes.empty())
                continue;
            const uint64_t size = slot.element->bytes.size();
            slot.mini = size < kMiniStreamCutoff;
            if (slot.mini) {
                slot.start = static_cast<uint32_t>(m_miniSectors);
                m_miniSectors += CeilDiv(size, kMiniSectorSize);
            } else {
                slot.start = static_cast<uint32_t>(m_regularSectors); // relative for now
                m_regularSectors += CeilDiv(size, kSectorSize);
            }
        }
    }

    // Turns the counts into sector numbers for each region. Returns false when the file would
    // outgrow the format's sector numbers or the address space.
    bool LayOutSectors()
    {
        const uint64_t dirSectors = CeilDiv(m_slots.size(), kEntriesPerDirSector);
        m_miniFatSectors = CeilDiv(m_miniSectors * 4, kSectorSize);
        m_miniStreamSectors = CeilDiv(m_miniSectors * kMiniSectorSize, kSectorSize);
        const uint64_t dataSectors = dirSectors + m_miniFatSectors + m_miniStreamSectors + m_regularSectors;

        // The FAT must also cover its own sectors and those of the DIFAT.
        uint64_t fat = 0, difat = 0;
        // Repeats until the counts no longer change. 128 data sectors first ask for one FAT
        // sector; that makes 129 to cover, so two are needed, and two also cover the resulting
        // 130. From 13844 data sectors on, the FAT exceeds the 109 header entries and a DIFAT
        // sector joins the sum.
        for (;;) {
            const uint64_t newFat = CeilDiv(dataSectors + fat + difat, kFatEntriesPerSector);
            const uint64_t newDifat =
                newFat > kHeaderDifatEntries ? CeilDiv(newFat - kHeaderDifatEntries, kDifatSlotsPerSector) : 0;
            if (newFat == fat && newDifat == difat)
                break;
            fat = newFat;
            difat = newDifat;
        }
        m_totalSectors = dataSectors + fat + difat;
        // The second test keeps the image size, header included, within size_t where that is 32
        // bits wide.
        if (m_totalSectors >= kMaxRegularSector || m_totalSectors > SIZE_MAX / kSectorSize - 1)
            return false;
        m_fatSectors = static_cast<uint32_t>(fat);
        m_difatSectors = static_cast<uint32_t>(difat);
        m_firstDir = m_fatSectors + m_difatSectors;
        m_dirSectors = static_cast<uint32_t>(dirSectors);
        m_firstMiniFat = m_firstDir + m_dirSectors;
        m_firstMiniStream = m_firstMiniFat + static_cast<uint32_t>(m_miniFatSectors);
        m_firstRegular = m_firstMiniStream + static_cast<uint32_t>(m_miniStreamSectors);
        // Starts of regular streams were counted from 0 and now become file sector numbers. Mini
        // stream starts stay as they are, since they count mini sectors within the mini stream.
        for (DirSlot& slot : m_slots) {
            if (!slot.root && !slot.element->IsStorage() && !slot.element->bytes.empty() && !slot.mini)
                slot.start += m_firstRegular;
        }
        return true;
    }

    void WriteHeader()
    {
        std::memcpy(m_image, kSignature, sizeof kSignature);
        PutU16(m_image + header::kMinorVersion, kMinorVersion);
        PutU16(m_image + header::kMajorVersion, kMajorVersion3);
        PutU16(m_image + header::kByteOrder, kByteOrderMark);
        PutU16(m_image + header::kSectorShift, kSectorShiftV3);
        PutU16(m_image + header::kMiniSectorShift, kMiniSectorShift);
        PutU32(m_image + header::kDirSectorCount, 0); // always 0 in version 3
        PutU32(m_image + header::kFatSectorCount, m_fatSectors);
        PutU32(m_image + header::kFirstDirSector, m_firstDir);
        PutU32(m_image + header::kMiniStreamCutoff, kMiniStreamCutoff);
        // Without a mini FAT the chain must be marked as ended; a plain 0 would name a real
        // sector.
        PutU32(m_image + header::kFirstMiniFatSector, m_miniFatSectors ? m_firstMiniFat : kEndOfChain);
        PutU32(m_image + header::kMiniFatSectorCount, static_cast<uint32_t>(m_miniFatSectors));
        // The DIFAT follows the FAT directly, so its first sector number equals the number of FAT
        // sectors.
        PutU32(m_image + header::kFirstDifatSector, m_difatSectors ? m_fatSectors : kEndOfChain);
        PutU32(m_image + header::kDifatSectorCount, m_difatSectors);
        // The FAT occupies sectors 0 to m_fatSectors - 1, so entry i simply holds i.
        for (uint32_t i = 0; i < kHeaderDifatEntries; ++i)
            PutU32(m_image + header::kDifat + 4 * i, i < m_fatSectors ? i : kFreeSector);
    }

    // Works without a lookup because the FAT starts at sector 0: the entry for sector 300 is in
    // FAT sector 2, entry 44. It can be used once LayOutSectors has fixed the sizes.
    void SetFat(uint32_t id, uint32_t value)
    {
        PutU32(Sector(id / kFatEntriesPerSector) + 4 * (id % kFatEntriesPerSector), value);
    }

    // Links a run of consecutive sectors: first 5 and count 3 write 5 to 6, 6 to 7 and 7 to
    // kEndOfChain. A count of 0 writes nothing.
    void ChainFat(uint32_t first, uint64_t count)
    {
        for (uint64_t i = 0; i < count; ++i)
            SetFat(first + static_cast<uint32_t>(i), i + 1 < count ? first + static_cast<uint32_t>(i) + 1 : kEndOfChain);
    }

    void WriteFatAndDifat()
    {
        // Freeing all entries must come first, as the steps below overwrite those in use. What
        // remains free is the unused end of the last FAT sector.
        for (uint32_t id = 0; id < m_fatSectors * kFatEntriesPerSector; ++id)
            SetFat(id, kFreeSector);
        for (uint32_t id = 0; id < m_fatSectors; ++id)
            SetFat(id, kFatSector);
        for (uint32_t i = 0; i < m_difatSectors; ++i) {
            const uint32_t id = m_fatSectors + i;
            SetFat(id, kDifatSector);
            uint8_t* sector = Sector(id);
            for (uint32_t slot = 0; slot < kDifatSlotsPerSector; ++slot) {
                // Numbering continues after the header's 109 entries: DIFAT sector 0 starts with
                // FAT sector 109, DIFAT sector 1 with 109 + 127 = 236.
                const uint64_t fatIndex = kHeaderDifatEntries + static_cast<uint64_t>(i) * kDifatSlotsPerSector + slot;
                PutU32(sector + 4 * slot, fatIndex < m_fatSectors ? static_cast<uint32_t>(fatIndex) : kFreeSector);
            }
            PutU32(sector + 4 * kDifatSlotsPerSector, i + 1 < m_difatSectors ? id + 1 : kEndOfChain);
        }
        ChainFat(m_firstDir, m_dirSectors);
        ChainFat(m_firstMiniFat, m_miniFatSectors);
        ChainFat(m_firstMiniStream, m_miniStreamSectors);
        for (const DirSlot& slot : m_slots) {
            if (!slot.root && !slot.element->IsStorage() && !slot.element->bytes.empty() && !slot.mini)
                ChainFat(slot.start, CeilDiv(slot.element->bytes.size(), kSectorSize));
        }
    }

    static void PutFileTime(uint8_t* p, const FILETIME& t)
    {
        PutU32(p, t.dwLowDateTime);
        PutU32(p + 4, t.dwHighDateTime);
    }

    // Mirrors GetClsid in the reader: three little-endian numbers, then eight bytes as they are.
    static void PutClsid(uint8_t* p, const CLSID& id)
    {
        PutU32(p, id.Data1);
        PutU16(p + 4, id.Data2);
        PutU16(p + 6, id.Data3);
        std::memcpy(p + 8, id.Data4, 8);
    }

    // Expects p to point at 128 zeroed bytes. The name must have at most 31 units, so that with
    // its terminator it fits the 64 bytes before the length field.
    void WriteEntry(uint8_t* p, const DirSlot& slot)
    {
        const Element& element = *slot.element;
        // The root is written under the fixed name, whatever its Element is called.
        const std::u16string_view name = slot.root ? std::u16string_view(kRootEntryName) : element.name;
        for (size_t i = 0; i < name.size(); ++i)
            PutU16(p + dirent::kName + 2 * i, name[i]);
        PutU16(p + dirent::kNameLength, static_cast<uint16_t>((name.size() + 1) * 2));
        p[dirent::kType] = slot.root ? kTypeRoot : element.IsStorage() ? kTypeStorage : kTypeStream;
        p[dirent::kColour] = slot.colour;
        PutU32(p + dirent::kLeft, slot.left);
        PutU32(p + dirent::kRight, slot.right);
        PutU32(p + dirent::kChild, slot.child);
        if (slot.root) {
            // The root's creation time stays zero; its start and size are the mini stream's.
            PutClsid(p + dirent::kClsid, element.clsid);
            PutU32(p + dirent::kStateBits, element.stateBits);
            PutU32(p + dirent::kStartSector, m_miniStreamSectors ? m_firstMiniStream : kEndOfChain);
            // Whole mini sectors are counted, not stream bytes: streams of 100 and 10 bytes take
            // three, so the size is 192.
            PutU64(p + dirent::kSize, m_miniSectors * kMiniSectorSize);
        } else if (element.IsStorage()) {
            PutClsid(p + dirent::kClsid, element.clsid);
            PutU32(p + dirent::kStateBits, element.stateBits);
            PutFileTime(p + dirent::kCreated, element.created);
            PutFileTime(p + dirent::kModified, element.modified);
        } else {
            // Class, state bits and times of a stream entry stay zero.
            PutU32(p + dirent::kStartSector, slot.start);
            PutU64(p + dirent::kSize, element.bytes.size());
        }
    }

    void WriteDirectory()
    {
        // Runs over whole directory sectors: five slots take two sectors, and the last three of
        // the eight entries are marked unused.
        for (uint32_t i = 0; i < m_dirSectors * kEntriesPerDirSector; ++i) {
            uint8_t* p = Sector(m_firstDir + i / kEntriesPerDirSector) + (i % kEntriesPerDirSector) * kDirEntrySize;
            if (i < m_slots.size()) {
                WriteEntry(p, m_slots[i]);
            } else {
                // A zero link would point at entry 0, the root, so unused entries need explicit
                // kNoStream links. Their type stays 0, which is kTypeUnused.
                PutU32(p + dirent::kLeft, kNoStream);
                PutU32(p + dirent::kRight, kNoStream);
                PutU32(p + dirent::kChild, kNoStream);
            }
        }
    }

    void WriteMiniStream()
    {
        // Mini FAT entries are indexed by mini sector and hold mini sector numbers, with the
        // region's first sector added to find the place in the file.
        auto setMiniFat = [this](uint64_t id, uint32_t value) {
            PutU32(Sector(m_firstMiniFat + static_cast<uint32_t>(id / kFatEntriesPerSector)) + 4 * (id % kFatEntriesPerSector),
                   value);
        };
        // As with the FAT, entries are freed first and the chains are then written over them.
        for (uint64_t id = 0; id < m_miniFatSectors * kFatEntriesPerSector; ++id)
            setMiniFat(id, kFreeSector);
        uint8_t* miniStream = Sector(m_firstMiniStream);
        for (const DirSlot& slot : m_slots) {
            if (!slot.mini)
                continue;
            const std::vector<uint8_t>& bytes = slot.element->bytes;
            const uint64_t count = CeilDiv(bytes.size(), kMiniSectorSize);
            // A stream of 100 bytes starting at mini sector 3 gives 3 to 4 and 4 to kEndOfChain.
            for (uint64_t i = 0; i < count; ++i)
                setMiniFat(slot.start + i, i + 1 < count ? slot.start + static_cast<uint32_t>(i) + 1 : kEndOfChain);
            // One copy is enough because both the mini sectors of a stream and the sectors of the
            // mini stream are consecutive.
            std::memcpy(miniStream + static_cast<size_t>(slot.start) * kMiniSectorSize, bytes.data(), bytes.size());
        }
    }

    void WriteRegularStreams()
    {
        for (const DirSlot& slot : m_slots) {
            // The same streams are skipped as in PlaceStreams. An empty one still has kEndOfChain
            // as its start, which must not reach Sector.
            if (slot.root || slot.mini || slot.element->IsStorage() || slot.element->bytes.empty())
                continue;
            const std::vector<uint8_t>& bytes = slot.element->bytes;
            std::memcpy(Sector(slot.start), bytes.data(), bytes.size());
        }
    }

    // Held by reference, and the slots point into the same tree, so it must outlive the Writer and
    // stay unchanged during Build.
    const Element& m_root;
    std::vector<DirSlot> m_slots;
    // Points into the caller's vector and is set by Build once the size is final; resizing the
    // vector afterwards would leave it dangling.
    uint8_t* m_image = nullptr;
    uint64_t m_miniSectors = 0;
    uint64_t m_regularSectors = 0;
    uint64_t m_miniFatSectors = 0;
    uint64_t m_miniStreamSectors = 0;
    uint64_t m_totalSectors = 0;
    uint32_t m_fatSectors = 0;
    uint32_t m_difatSectors = 0;
    uint32_t m_firstDir = 0;
    uint32_t m_dirSectors = 0;
    uint32_t m_firstMiniFat = 0;
    uint32_t m_firstMiniStream = 0;
    uint32_t m_firstRegular = 0;
};

} // namespace

// When memory runs out, the image is emptied so that no half-written file is left in it.
HRESULT BuildCompoundFile(const Element& root, std::vector<uint8_t>& image)
{
    try {
        Writer writer(root);
        return writer.Build(image);
    } catch (const std::bad_alloc&) {
        image.clear();
        return STG_E_INSUFFICIENTMEMORY;
    }
}

} // namespace storage_detail
