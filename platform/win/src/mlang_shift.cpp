#include "mlang_shift.h"

#include <iterator>

namespace wincp {

namespace {

// ISO-2022-JP: the mode word holds the index of the last designation of G0.
constexpr std::string_view kJpDesignations[] = {
    "\x1B(B",  // ASCII, the initial state
    "\x1B(J",  // JIS X 0201 Roman
    "\x1B(I",  // JIS X 0201 katakana
    "\x1B$@",  // JIS X 0208-1978
    "\x1B$B",  // JIS X 0208-1983
    "\x1B$(D", // JIS X 0212
    "\x1B$A",  // GB 2312
    "\x1B$(C", // KS C 5601
};

// ISO-2022-KR: whether the header designation was seen, whether shifted out.
constexpr DWORD kKrDesignated = 0x1;
constexpr DWORD kKrShiftedOut = 0x2;
constexpr std::string_view kKrHeader = "\x1B$)C";

} // namespace

std::string_view ShiftPrelude(Shift shift, DWORD mode)
{
    switch (shift) {
    case Shift::Iso2022Jp:
        return mode > 0 && mode < std::size(kJpDesignations) ? kJpDesignations[mode]
                                                              : std::string_view();
    case Shift::Iso2022Kr:
        if (mode & kKrShiftedOut)
            return "\x1B$)C\x0E";
        return mode & kKrDesignated ? kKrHeader : std::string_view();
    case Shift::Hz: // read by DecodeHz itself
    case Shift::None:
        break;
    }
    return {};
}

DWORD ShiftAfter(Shift shift, DWORD mode, std::string_view text)
{
    switch (shift) {
    case Shift::Iso2022Jp:
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\x1B')
                continue;
            for (DWORD k = 0; k < std::size(kJpDesignations); ++k)
                if (text.substr(i).starts_with(kJpDesignations[k]))
                    mode = k;
        }
        return mode;
    case Shift::Iso2022Kr:
        for (size_t i = 0; i < text.size(); ++i) {
            if (text.substr(i).starts_with(kKrHeader))
                mode |= kKrDesignated;
            else if (text[i] == '\x0E')
                mode |= kKrShiftedOut;
            else if (text[i] == '\x0F')
                mode &= ~kKrShiftedOut;
        }
        return mode;
    case Shift::Hz:
    case Shift::None:
        break;
    }
    return mode;
}

} // namespace wincp
