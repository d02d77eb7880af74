// The converters behind MultiByteToWideChar, WideCharToMultiByte and the
// multi-language component: one per road of the code-page catalogue, all with
// the same options and results, writing into a caller's buffer or only
// counting when there is none.
#pragma once

#include "codepage_catalog.h"

#include <cstddef>
#include <string_view>

namespace wincp {

// Destination of a converter's output: UTF-16 units or 8-bit bytes. Without
// a buffer it only counts. A character is written whole or not at all: a full
// buffer stops the converter.
template <typename Unit>
class UnitOut {
public:
    UnitOut(Unit* dst, size_t capacity) : m_dst(dst), m_capacity(capacity) {}

    bool Put(Unit unit)
    {
        if (m_dst) {
            if (m_count >= m_capacity)
                return Overflow();
            m_dst[m_count] = unit;
        }
        ++m_count;
        return true;
    }
    bool Put(std::basic_string_view<Unit> units)
    {
        if (m_dst) {
            if (m_capacity - m_count < units.size())
                return Overflow();
            units.copy(m_dst + m_count, units.size());
        }
        m_count += units.size();
        return true;
    }

    bool Counting() const { return m_dst == nullptr; }
    Unit* Cursor() const { return m_dst + m_count; }
    size_t Room() const { return m_capacity - m_count; }
    void Advance(size_t units) { m_count += units; }
    bool Overflow()
    {
        m_full = true;
        return false;
    }

    size_t Count() const { return m_count; }
    bool Full() const { return m_full; }

private:
    Unit* m_dst;
    size_t m_capacity;
    size_t m_count = 0;
    bool m_full = false;
};

using WideOut = UnitOut<char16_t>;
using ByteOut = UnitOut<char>;

enum class Status {
    Done,    // all input converted (or, with keepIncompleteTail, all but a cut character)
    Full,    // the destination ran out; `consumed` tells how far the input got
    Invalid, // invalid input with failOnInvalid
};

struct Outcome {
    Status status = Status::Done;
    size_t consumed = 0; // input elements converted
};

struct DecodeOptions {
    bool failOnInvalid = false;
    // Leave a character cut by the end of the input unconverted (and out of
    // `consumed`) for the next call, instead of treating it as invalid.
    bool keepIncompleteTail = false;
    // What one byte that cannot start or complete a character becomes.
    std::u16string_view replacement = u"\uFFFD";
};

struct EncodeOptions {
    bool failOnInvalid = false; // UTF-8 only: lone surrogates fail
    // What a character the code page lacks becomes; empty: the code page's own.
    std::string_view defaultChar;
    // Write characters the code page lacks as "&#NNNN;" instead.
    bool numericEntities = false;
    // Set when a default character was written.
    bool* usedDefault = nullptr;
};

Outcome Decode(const CodePageRow& row, std::string_view src, WideOut& out,
               const DecodeOptions& options);
Outcome Encode(const CodePageRow& row, std::u16string_view src, ByteOut& out,
               const EncodeOptions& options);

// The code page's own default character ("?" in that code page).
std::string_view DefaultCharOf(const CodePageRow& row);

// Per road.
Outcome DecodeUtf8(std::string_view src, WideOut& out, const DecodeOptions& options);
Outcome EncodeUtf8(std::u16string_view src, ByteOut& out, const EncodeOptions& options);
Outcome DecodeSingleByte(const CodePageRow& row, std::string_view src, WideOut& out,
                         const DecodeOptions& options);
Outcome EncodeSingleByte(const CodePageRow& row, std::u16string_view src, ByteOut& out,
                         const EncodeOptions& options);
Outcome DecodeIconv(const CodePageRow& row, std::string_view src, WideOut& out,
                    const DecodeOptions& options, std::string_view primeState = {});
Outcome EncodeIconv(const CodePageRow& row, std::u16string_view src, ByteOut& out,
                    const EncodeOptions& options);
Outcome DecodeHz(std::string_view src, WideOut& out, const DecodeOptions& options, bool& inGb);
Outcome EncodeHz(std::u16string_view src, ByteOut& out, const EncodeOptions& options);

// Bytes of the first character of non-empty text in the code page: a
// lead byte and its trail, a whole UTF-8 sequence; 1 for a byte that starts
// no valid character.
size_t CharLength(const CodePageRow& row, std::string_view text);

// Writes what a character the code page lacks becomes; false when the
// destination is full.
bool PutDefault(char32_t character, ByteOut& out, const EncodeOptions& options,
                std::string_view ownDefault);

inline bool IsHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace wincp
