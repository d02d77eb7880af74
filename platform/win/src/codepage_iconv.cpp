// The iconv road: double-byte and other multibyte code pages.
#include "codepage_iconv.h"

#include "codepage_codec.h"

#include <array>
#include <cerrno>
#include <cstdint>

namespace wincp {

namespace {

// Holds up to twelve open descriptors and gives up the least recently used one when a new pair
// needs its slot. It owns them: eviction and the destructor are where they are closed.
class IconvCache {
public:
    IconvCache() = default;
    IconvCache(const IconvCache&) = delete;
    IconvCache& operator=(const IconvCache&) = delete;
    ~IconvCache()
    {
        for (Entry& entry : m_entries)
            if (entry.cd != NoIconv())
                iconv_close(entry.cd);
    }

    iconv_t Get(const char* to, const char* from)
    {
        // The clock hands out 1 first and unused slots stay at 0, so a free slot is taken before
        // an open descriptor is closed.
        Entry* victim = &m_entries[0];
        for (Entry& entry : m_entries) {
            if (entry.to == to && entry.from == from) {
                entry.lastUse = ++m_clock;
                return entry.cd;
            }
            if (entry.lastUse < victim->lastUse)
                victim = &entry;
        }
        // The new descriptor is opened before the victim is closed, so a failed open leaves the
        // cache as it was. Failures are not remembered: an unknown pair is tried again on the next
        // call.
        iconv_t cd = iconv_open(to, from);
        if (cd == NoIconv())
            return NoIconv();
        if (victim->cd != NoIconv())
            iconv_close(victim->cd);
        *victim = {to, from, cd, ++m_clock};
        return cd;
    }

private:
    struct Entry {
        const char* to = nullptr;
        const char* from = nullptr;
        iconv_t cd = NoIconv();
        uint64_t lastUse = 0;
    };
    std::array<Entry, 12> m_entries;
    uint64_t m_clock = 0;
};

constexpr size_t kFailed = static_cast<size_t>(-1);

// Where iconv writes next: the caller's buffer, or scratch space when only counting.
template <typename Out, typename Unit>
struct Window {
    Window(Out& out, Unit* scratch, size_t scratchUnits)
        : out(out)
    {
        // Scratch space is written from its start in each new window; its content is thrown away
        // and only the count grows.
        begin = reinterpret_cast<char*>(out.Counting() ? scratch : out.Cursor());
        cursor = begin;
        left = (out.Counting() ? scratchUnits : out.Room()) * sizeof(Unit);
    }
    // iconv moves the cursor in bytes, while the output counts units: 6 bytes written advance a
    // char16_t output by 3.
    void Commit() { out.Advance(static_cast<size_t>(cursor - begin) / sizeof(Unit)); }

    Out& out;
    char* begin;
    char* cursor;
    size_t left;
};

} // namespace

iconv_t ThreadIconv(const char* to, const char* from)
{
    thread_local IconvCache cache;
    return cache.Get(to, from);
}

Outcome DecodeIconv(const CodePageRow& row, std::string_view src, WideOut& out,
                    const DecodeOptions& options, std::string_view primeState)
{
    iconv_t cd = ThreadIconv(Utf16Name(), row.decoder);
    if (cd == NoIconv())
        return {Status::Invalid, 0};
    char16_t scratch[256];
    // The descriptor comes from the cache and may still hold the shift state of a conversion that
    // stopped halfway, so it is reset first.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (!primeState.empty()) {
        // Shift sequences carried over from an earlier call: they set state, write nothing.
        char* in = const_cast<char*>(primeState.data());
        size_t inLeft = primeState.size();
        char* o = reinterpret_cast<char*>(scratch);
        size_t oLeft = sizeof scratch;
        iconv(cd, &in, &inLeft, &o, &oLeft);
    }

    char* const begin = const_cast<char*>(src.data());
    char* in = begin;
    size_t inLeft = src.size();
    while (inLeft > 0) {
        Window<WideOut, char16_t> w(out, scratch, std::size(scratch));
        const size_t r = iconv(cd, &in, &inLeft, &w.cursor, &w.left);
        // errno is kept at once, before a later call can overwrite it.
        const int err = errno;
        // Committed on failure too: iconv has already written the characters before the one that
        // stopped it.
        w.Commit();
        if (r != kFailed)
            continue;
        const size_t consumed = static_cast<size_t>(in - begin);
        // When counting, only the scratch space is full, so the next round goes on with a fresh
        // window. With a real buffer the caller has run out of room.
        if (err == E2BIG) {
            if (out.Counting())
                continue;
            out.Overflow();
            return {Status::Full, consumed};
        }
        // EINVAL means the input ends inside a character; `in` still points at its first byte, so
        // `consumed` leaves it for the next call.
        if (err == EINVAL && options.keepIncompleteTail)
            return {Status::Done, consumed};
        if (options.failOnInvalid)
            return {Status::Invalid, consumed};
        if (!out.Put(options.replacement))
            return {Status::Full, consumed};
        // Only one byte is skipped, so the byte after a bad lead byte is read afresh and may start
        // a character of its own.
        ++in;
        --inLeft;
    }
    // Some converters hold the last character back until the end is known.
    Window<WideOut, char16_t> w(out, scratch, std::size(scratch));
    const size_t r = iconv(cd, nullptr, nullptr, &w.cursor, &w.left);
    w.Commit();
    if (r == kFailed && !out.Counting()) {
        out.Overflow();
        return {Status::Full, src.size()};
    }
    return {Status::Done, src.size()};
}

Outcome EncodeIconv(const CodePageRow& row, std::u16string_view src, ByteOut& out,
                    const EncodeOptions& options)
{
    iconv_t cd = ThreadIconv(row.encoder, Utf16Name());
    if (cd == NoIconv())
        return {Status::Invalid, 0};
    const std::string_view ownDefault = DefaultCharOf(row);
    char scratch[512];
    iconv(cd, nullptr, nullptr, nullptr, nullptr);

    // iconv takes a non-const pointer but does not write to the input.
    char* const begin = reinterpret_cast<char*>(const_cast<char16_t*>(src.data()));
    char* in = begin;
    size_t inLeft = src.size() * sizeof(char16_t);
    // Back to the initial shift state (ISO-2022 escapes), so what follows is plain ASCII.
    auto resetShift = [&]() {
        Window<ByteOut, char> w(out, scratch, sizeof scratch);
        const size_t r = iconv(cd, nullptr, nullptr, &w.cursor, &w.left);
        w.Commit();
        return r != kFailed || out.Counting() ? true : out.Overflow();
    };
    while (inLeft > 0) {
        Window<ByteOut, char> w(out, scratch, sizeof scratch);
        const size_t r = iconv(cd, &in, &inLeft, &w.cursor, &w.left);
        const int err = errno;
        w.Commit();
        if (r != kFailed)
            continue;
        // `in` counts bytes, `consumed` UTF-16 units, hence the division.
        const size_t consumed = static_cast<size_t>(in - begin) / sizeof(char16_t);
        if (err == E2BIG) {
            if (out.Counting())
                continue;
            out.Overflow();
            return {Status::Full, consumed};
        }
        // A character the code page lacks, or a lone surrogate.
        char32_t cp = src[consumed];
        size_t used = 1;
        if (IsHighSurrogate(src[consumed]) && consumed + 1 < src.size() &&
            IsLowSurrogate(src[consumed + 1])) {
            // Joins a surrogate pair so that an entity shows the whole character: D83D DE00 gives
            // 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (src[consumed + 1] - 0xDC00);
            used = 2;
        }
        // PutDefault writes past iconv, straight to the output, so the shift state must be closed
        // first; otherwise a reader would take the default for part of a double-byte run.
        if (!resetShift() || !PutDefault(cp, out, options, ownDefault))
            return {Status::Full, consumed};
        in += used * sizeof(char16_t);
        inLeft -= used * sizeof(char16_t);
    }
    if (!resetShift())
        return {Status::Full, src.size()};
    return {Status::Done, src.size()};
}

} // namespace wincp
