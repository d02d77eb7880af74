// Break attributes of a run: line break opportunities, cluster starts,
// word starts and white space, from ICU's rules (dictionaries included,
// so Thai breaks between words and CJK between ideographs).
#include "uniscribe/usp10.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <memory>

namespace {

// Iterators are costly to make: one of each kind a thread.
struct Breakers {
    std::unique_ptr<icu::BreakIterator> line;
    std::unique_ptr<icu::BreakIterator> character;
    std::unique_ptr<icu::BreakIterator> word;
    Breakers()
    {
        UErrorCode err = U_ZERO_ERROR;
        line.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), err));
        err = U_ZERO_ERROR;
        character.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), err));
        err = U_ZERO_ERROR;
        word.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), err));
    }
};

Breakers& ThreadBreakers()
{
    thread_local Breakers breakers;
    return breakers;
}

bool SetText(icu::BreakIterator* it, UText* text)
{
    if (it == nullptr)
        return false;
    UErrorCode err = U_ZERO_ERROR;
    it->setText(text, err);
    return U_SUCCESS(err);
}

// Spaces that may not end a line are not white space for breaking.
bool IsBreakingSpace(UChar c)
{
    return u_isUWhiteSpace(c) && c != 0x00A0 && c != 0x2007 && c != 0x202F && c != 0xFEFF;
}

} // namespace

HRESULT ScriptBreak(const WCHAR* pwcChars, int cChars, const SCRIPT_ANALYSIS* psa, SCRIPT_LOGATTR* psla)
{
    if (pwcChars == nullptr || cChars <= 0 || psa == nullptr || psla == nullptr)
        return E_INVALIDARG;
    for (int i = 0; i < cChars; i++) {
        psla[i] = SCRIPT_LOGATTR{};
        psla[i].fWhiteSpace = IsBreakingSpace(pwcChars[i]) ? 1 : 0;
    }
    UErrorCode err = U_ZERO_ERROR;
    UText* text = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(pwcChars), cChars, &err);
    if (U_FAILURE(err))
        return E_OUTOFMEMORY;
    Breakers& breakers = ThreadBreakers();
    if (SetText(breakers.line.get(), text)) {
        for (int b = breakers.line->next(); b != icu::BreakIterator::DONE && b < cChars; b = breakers.line->next())
            if (b > 0)
                psla[b].fSoftBreak = 1;
    }
    if (SetText(breakers.character.get(), text)) {
        for (int b = breakers.character->first(); b != icu::BreakIterator::DONE && b < cChars;
             b = breakers.character->next())
            psla[b].fCharStop = 1;
    }
    if (SetText(breakers.word.get(), text)) {
        // A word starts where a segment of letters, digits or ideographs
        // does; punctuation is no place to stop (nor to break) at.
        int start = breakers.word->first();
        for (int b = breakers.word->next(); b != icu::BreakIterator::DONE; b = breakers.word->next()) {
            if (breakers.word->getRuleStatus() != UBRK_WORD_NONE && start < cChars)
                psla[start].fWordStop = 1;
            start = b;
        }
    }
    // The iterators keep no pointer to the text past this call.
    if (breakers.line)
        breakers.line->setText(icu::UnicodeString());
    if (breakers.character)
        breakers.character->setText(icu::UnicodeString());
    if (breakers.word)
        breakers.word->setText(icu::UnicodeString());
    utext_close(text);
    return S_OK;
}
