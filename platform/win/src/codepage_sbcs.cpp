// Single-byte code pages: each is read once from iconv into a 256-entry
// table and a sparse reverse table, shared by all threads; conversion is then
// a table lookup per character.
#include "codepage_codec.h"

#include <unicode/unorm2.h>

#include <array>
#include <atomic>
#include <iconv.h>
#include <memory>
#include <mutex>
#include <vector>

namespace wincp {

namespace {

constexpr char16_t kUnmapped = 0xFFFF;

class SingleByteTable {
public:
    template <typename ByteToUnit>
    explicit SingleByteTable(ByteToUnit toUnit)
    {
        for (int b = 0; b < 256; ++b)
            m_toUnit[b] = toUnit(static_cast<uint8_t>(b));
        // The lowest byte wins when two bytes read as the same character.
        for (int b = 255; b >= 0; --b)
            if (m_toUnit[b] != kUnmapped)
                SetByte(m_toUnit[b], static_cast<uint8_t>(b));
    }

    char16_t ToUnit(uint8_t byte) const { return m_toUnit[byte]; }

    // The byte of a character, or -1 when the code page lacks it.
    int ToByte(char32_t cp) const
    {
        if (cp > 0xFFFF)
            return -1;
        const auto& page = m_toByte[cp >> 8];
        if (!page)
            return -1;
        const uint16_t entry = page[cp & 0xFF];
        return entry & kMapped ? entry & 0xFF : -1;
    }

private:
    static constexpr uint16_t kMapped = 0x100;

    void SetByte(char16_t unit, uint8_t byte)
    {
        auto& page = m_toByte[unit >> 8];
        if (!page)
            page = std::make_unique<uint16_t[]>(256);
        page[unit & 0xFF] = kMapped | byte;
    }

    char16_t m_toUnit[256];
    std::array<std::unique_ptr<uint16_t[]>, 256> m_toByte;
};

char16_t ReadByteWithIconv(iconv_t cd, uint8_t byte)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {static_cast<char>(byte)};
    char16_t units[4];
    char* inPtr = in;
    size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(units);
    size_t outLeft = sizeof units;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return kUnmapped;
    // Some converters hold a character back until they know what follows.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return kUnmapped;
    const size_t produced = (sizeof units - outLeft) / sizeof(char16_t);
    return produced == 1 ? units[0] : kUnmapped;
}

std::unique_ptr<SingleByteTable> BuildTable(const CodePageRow& row)
{
    if (row.road == Road::Symbol) {
        return std::make_unique<SingleByteTable>([](uint8_t b) {
            return static_cast<char16_t>(b < 0x20 ? b : 0xF000 + b);
        });
    }
    iconv_t cd = iconv_open(Utf16Name(), row.decoder);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    auto table = std::make_unique<SingleByteTable>([&](uint8_t b) {
        const char16_t unit = ReadByteWithIconv(cd, b);
        // The Windows ANSI pages read their undefined C1 bytes as the C1 controls.
        if (unit == kUnmapped && row.fillC1 && b >= 0x80 && b <= 0x9F)
            return static_cast<char16_t>(b);
        return unit;
    });
    iconv_close(cd);
    return table;
}

const SingleByteTable* TableFor(const CodePageRow& row)
{
    // Never destroyed, like the tables: text may still be converted while
    // static objects are torn down.
    static auto* tables = new std::vector<std::atomic<const SingleByteTable*>>(AllCodePages().size());
    static auto* buildLock = new std::mutex;
    std::atomic<const SingleByteTable*>& slot = (*tables)[RowIndex(row)];
    if (const SingleByteTable* table = slot.load(std::memory_order_acquire))
        return table;
    std::lock_guard lock(*buildLock);
    if (const SingleByteTable* table = slot.load(std::memory_order_relaxed))
        return table;
    const SingleByteTable* table = BuildTable(row).release();
    slot.store(table, std::memory_order_release);
    return table;
}

// A character the code page lacks may still be written as its canonical
// decomposition, when the code page has every part (1258 keeps Vietnamese
// tone marks as combining bytes, 1255 Hebrew points).
bool PutDecomposed(const SingleByteTable& table, char32_t cp, ByteOut& out, bool& written)
{
    written = false;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    if (U_FAILURE(status))
        return true;
    UChar parts[8];
    const int32_t length = unorm2_getDecomposition(nfd, static_cast<UChar32>(cp), parts, 8, &status);
    if (U_FAILURE(status) || length <= 0)
        return true;
    char bytes[8];
    for (int32_t k = 0; k < length; ++k) {
        const int byte = table.ToByte(parts[k]);
        if (byte < 0)
            return true;
        bytes[k] = static_cast<char>(byte);
    }
    written = true;
    return out.Put(std::string_view(bytes, static_cast<size_t>(length)));
}

} // namespace

Outcome DecodeSingleByte(const CodePageRow& row, std::string_view src, WideOut& out,
                         const DecodeOptions& options)
{
    const SingleByteTable* table = TableFor(row);
    if (!table)
        return {Status::Invalid, 0};
    const auto* p = reinterpret_cast<const uint8_t*>(src.data());
    for (size_t i = 0; i < src.size(); ++i) {
        const char16_t unit = table->ToUnit(p[i]);
        bool room;
        if (unit != kUnmapped) {
            room = out.Put(unit);
        } else {
            if (options.failOnInvalid)
                return {Status::Invalid, i};
            room = out.Put(options.replacement);
        }
        if (!room)
            return {Status::Full, i};
    }
    return {Status::Done, src.size()};
}

Outcome EncodeSingleByte(const CodePageRow& row, std::u16string_view src, ByteOut& out,
                         const EncodeOptions& options)
{
    const SingleByteTable* table = TableFor(row);
    if (!table)
        return {Status::Invalid, 0};
    const std::string_view ownDefault = DefaultCharOf(row);
    for (size_t i = 0; i < src.size(); ++i) {
        const int byte = table->ToByte(src[i]);
        if (byte >= 0) {
            if (!out.Put(static_cast<char>(byte)))
                return {Status::Full, i};
            continue;
        }
        char32_t cp = src[i];
        size_t used = 1;
        if (IsHighSurrogate(src[i]) && i + 1 < src.size() && IsLowSurrogate(src[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (src[i + 1] - 0xDC00);
            used = 2;
        }
        bool written = false;
        if (!PutDecomposed(*table, cp, out, written))
            return {Status::Full, i};
        if (!written && !PutDefault(cp, out, options, ownDefault))
            return {Status::Full, i};
        i += used - 1;
    }
    return {Status::Done, src.size()};
}

std::string_view DefaultCharOf(const CodePageRow& row)
{
    static const std::array<char, 256> kAllBytes = [] {
        std::array<char, 256> all{};
        for (size_t b = 0; b < all.size(); ++b)
            all[b] = static_cast<char>(b);
        return all;
    }();
    // "?" is not 0x3F everywhere (0x6F in EBCDIC): take the table's byte.
    int byte = '?';
    if (row.road == Road::SingleByte) {
        const SingleByteTable* table = TableFor(row);
        if (table && table->ToByte(u'?') >= 0)
            byte = table->ToByte(u'?');
    }
    return std::string_view(&kAllBytes[static_cast<size_t>(byte)], 1);
}

} // namespace wincp
