// CAString comparison, extraction, searches and changes of the text: the
// shared textcore::StringText on bytes. Searches and comparisons take single
// bytes (a byte of a double-byte character can match); Replace(char, char),
// Remove and trimming step by the characters of the run-time library's
// current multibyte code page.
#include "textcore/astring.h"

#include "runtime_text.h"
#include "string_text.h"
#include "unit_text.h"

using Text = textcore::StringText<CAString>;

namespace {

// Only the members of the editor's separator set below 0x80 separate words
// in 8-bit text: bytes from 0x80 up belong to the code page's characters.
const char kWordSeparators[] = " \t`!\"$%^&*()_-+{}[]:;@~#<,>.?/|\\";

bool IsWordSeparator(char ch)
{
    return ch != 0 && textcore::UnitInSet(ch, kWordSeparators);
}

// Function objects rather than functions, so that the shared algorithms
// call them directly. White space: bytes below 0x80 by the locale's
// classification; bytes from 0x80 up (lead bytes included) never.
const auto IsTrimSpace = [](const char* p) {
    const unsigned char b = static_cast<unsigned char>(*p);
    return b < 0x80 && (b == ' ' || (b >= 0x09 && b <= 0x0D));
};

// A double-byte character is stepped over whole.
const auto MultiByteStep = [](const char* p) { return textcore::rt::MultiByteStep(p); };

} // namespace

int CAString::Compare(const char* psz) const { return Text::Compare(*this, psz); }
int CAString::CompareNoCase(const char* psz) const { return Text::CompareNoCase(*this, psz); }
int CAString::Collate(const char* psz) const { return Text::Collate(*this, psz); }
int CAString::CompareNoCaseNoBrksp(const char* psz) const { return Text::CompareNoCaseNoBrksp(*this, psz); }

CAString CAString::Mid(int nFirst) const { return Text::MidFrom(*this, nFirst); }
CAString CAString::Mid(int nFirst, int nCount) const { return Text::Mid(*this, nFirst, nCount); }
CAString CAString::Left(int nCount) const { return Text::Left(*this, nCount); }
CAString CAString::Right(int nCount) const { return Text::Right(*this, nCount); }
CAString CAString::SpanIncluding(const char* pszCharSet) const { return Text::Span(*this, pszCharSet, true); }
CAString CAString::SpanExcluding(const char* pszCharSet) const { return Text::Span(*this, pszCharSet, false); }

int CAString::Find(char ch) const { return Text::Find(*this, ch); }
int CAString::Find(const char* pszSub) const { return Text::Find(*this, pszSub, 0); }
int CAString::ReverseFind(char ch) const { return Text::ReverseFind(*this, ch); }
int CAString::FindOneOf(const char* pszCharSet) const { return Text::FindOneOf(*this, pszCharSet); }

int CAString::Find(int nStart, int bDown, int bMatchCase, int bWholeWord, const char* pszPattern) const
{
    // A lambda of this function's own keeps the search's instance here,
    // where the compiler can fit it to this one call.
    auto equalN = [bMatchCase](const char* text, const char* pattern, int k) {
        return Text::EditorUnitsEqual(text, pattern, k, bMatchCase);
    };
    return textcore::EditorFind<char>(m_pchData, nStart, bDown != 0, bWholeWord != 0, Text::OrEmpty(pszPattern), equalN,
                                    IsWordSeparator);
}

void CAString::MakeUpper() { Text::MakeUpper(*this); }
void CAString::MakeLower() { Text::MakeLower(*this); }
void CAString::MakeReverse() { Text::MakeReverse(*this); }
void CAString::TrimRight() { Text::TrimRight(*this, IsTrimSpace, MultiByteStep); }
void CAString::TrimLeft() { Text::TrimLeft(*this, IsTrimSpace, MultiByteStep); }
int CAString::Replace(char chOld, char chNew) { return Text::Replace(*this, chOld, chNew, MultiByteStep); }
int CAString::Replace(const char* pszOld, const char* pszNew) { return Text::Replace(*this, pszOld, pszNew); }
int CAString::Remove(char ch) { return Text::Remove(*this, ch, MultiByteStep); }
