// The walk of a spelling check (see tranview_spell_run.h). Letters are told
// from other characters by their Unicode properties, whatever the
// translation's language: the process's character-classification locale
// belongs to every thread and is left alone.
#include "tranview_spell_run.h"

#include "document/k63substdoc.h"
#include "document/mtclient.h"
#include "spell/ssce.h"
#include "spell_language.h"
#include "textcore/segflags.h"
#include "textcore/zefconv.h"
#include "tranview_spell_ids.h"
#include "win/oleauto.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstring>

namespace {

// Checks the words of a translation one at a time and puts the corrections back into its items.
// Run saves the selection and caret, walks the item list once or twice, and restores both at the
// end. Each item is copied and cut into tokens, and each token with a letter goes to either the
// engine or the component, whose answer is written into the live item. Token offsets belong to the
// copy, so the length changes so far are added before anything is written. The stop and continue
// flags are shared by all steps: a step sets one, and the loops above it read it when the step
// returns.
constexpr char kComponentProgID[] = "K63SPL.K63SPLObj";
// The component's answers.
constexpr long kComponentCancel = -2;
// These codes are tested as bits in the answers of CheckWord but compared as whole values with the
// answer of CheckText. Cancel must be tested before any bit: -2 has every bit but the lowest set,
// so it would pass as a change.
constexpr long kCodeChange = 0x02;
constexpr long kCodeChangeAll = 0x10;
constexpr long kCodeDelete = 0x20;
constexpr long kCodeBlockKept = 0x04;

// The characters that end a token; digits, the apostrophe and the equals
// sign belong to tokens.
bool IsDelimiter(char16_t c)
{
    // The size less one leaves out the closing zero of the literal. With this set "don't-stop"
    // gives the two tokens "don't" and "stop".
    static constexpr char16_t kDelimiters[] = u" \t\u00a0`\u00ac\u00a6!\"\u00a3$%^&*()_-+{}[]:;@~#<,>.?/|\\";
    return std::char_traits<char16_t>::find(kDelimiters, std::size(kDelimiters) - 1, c) != nullptr;
}

std::u16string FromBstr(BSTR text)
{
    // The length comes from the BSTR itself, so a zero character inside the text does not cut it
    // short. NULL, which is a valid empty BSTR, gives an empty string.
    return text != NULL ? std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text)) : std::u16string();
}

// A BSTR the caller owns for one call.
class OwnedBstr {
public:
    OwnedBstr() = default;
    explicit OwnedBstr(const std::u16string& text)
        : m_value(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), (UINT)text.size()))
    {
    }
    ~OwnedBstr() { SysFreeString(m_value); }
    // Two copies would free the same string twice, so copying is forbidden.
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    // With this overload, &text at a call is the address of the held BSTR, which a component can
    // fill. What stands there at the end of the scope is what the destructor frees; SysFreeString
    // accepts NULL.
    BSTR* operator&() { return &m_value; }
    std::u16string Text() const { return FromBstr(m_value); }

private:
    BSTR m_value = NULL;
};

// Returns a copy, so offsets and tokens taken from it stay usable while the item itself is
// rewritten.
std::u16string ItemText(const CSegment& item)
{
    const CUString& text = item.m_strText;
    return std::u16string(reinterpret_cast<const char16_t*>((const WCHAR*)text), (size_t)text.GetLength());
}

std::string ToCodePage(UINT codePage, const std::u16string& text, size_t maxBytes)
{
    std::string bytes(maxBytes, '\0');
    const int n = zefWideCharToMultiByte(codePage, 0, reinterpret_cast<const WCHAR*>(text.data()), (int)text.size(),
                                         bytes.data(), (int)maxBytes, NULL, NULL);
    // A conversion that reports zero or a negative number ends as an empty string.
    bytes.resize((size_t)std::max(n, 0));
    return bytes;
}

// How much of the token the engine's buffer takes: the longest start whose
// bytes fit in maxBytes (bytes receives them). A longer token is checked,
// and corrected, only that far; the rest of it stays as it is.
size_t FittingStart(UINT codePage, const std::u16string& token, size_t maxBytes, std::string& bytes)
{
    size_t units = token.size();
    for (;;) {
        bytes = ToCodePage(codePage, token.substr(0, units), units * 4 + 4);
        if (bytes.size() <= maxBytes || units == 0)
            return units;
        // The cut is made in proportion to the overrun and tried again. With 511 bytes allowed,
        // 600 units that take 1200 bytes become 600 * 511 / 1200 = 255 units, or 510 bytes, which
        // fit. As the byte count is above the limit here, the units shrink on each round and the
        // loop ends.
        units = units * maxBytes / bytes.size();
        // A character of two units is never split.
        if (units > 0 && token[units - 1] >= 0xD800 && token[units - 1] <= 0xDBFF)
            --units;
    }
}

std::u16string FromCodePage(UINT codePage, const std::string& bytes)
{
    if (bytes.empty())
        return {};
    // One UTF-16 unit for each byte is room enough for UTF-8, where even a four-byte character
    // becomes two units; the resize below drops what was not used.
    std::u16string text(bytes.size(), u'\0');
    const int n = zefMultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(),
                                         reinterpret_cast<WCHAR*>(text.data()), (int)text.size());
    text.resize((size_t)std::max(n, 0));
    return text;
}

} // namespace

// The run holds references to the view, its document and its list, so all three must outlive it,
// and the view must already have a document.
CTranView::SpellRun::SpellRun(CTranView& view, bool bComponent)
    : m_view(view), m_doc(*view.GetSubstDoc()), m_list(view.GetUndoSegList()), m_bComponent(bComponent)
{
}

// Defined here because the header only forward-declares the component's class, and unique_ptr
// needs the whole type to delete it.
CTranView::SpellRun::~SpellRun() = default;

void CTranView::SpellRun::Run()
{
    // When Start fails it has already put the selection back, so Finish must not run.
    if (!Start())
        return;
    POSITION first = m_posStart;
    for (;;) {
        const bool bReachedEnd = Walk(first);
        // Walk returns false when it was stopped or came back to the start point. A walk that
        // began at the top has covered the whole list, so no second pass is offered.
        if (!bReachedEnd || m_bStop || m_bFromTop)
            break;
        if (Ask(IDS_SPELL_END_OF_DOCUMENT) != IDYES)
            break;
        // Setting this ends the loop after the second pass. The start point recorded by Start
        // stays, and with these flags Walk and CheckItem know where to stop, while words outside
        // the selection are now checked too.
        m_bFromTop = true;
        m_bContinueAfterSelection = true;
        m_bSecondPass = true;
        first = m_list.GetHeadPosition();
    }
    Finish();
}

bool CTranView::SpellRun::Start()
{
    POSITION selStart = m_view.m_posSelStart, selEnd = m_view.m_posSelEnd;
    int nSelStart = m_view.m_nSelStart, nSelEnd = m_view.m_nSelEnd;
    m_view.NormalizeSelection(selStart, selEnd, nSelStart, nSelEnd);
    // Two ends at the same place are only a caret and do not count as a selection.
    m_bHasSelection = selStart != NULL && selEnd != NULL && !(selStart == selEnd && nSelStart == nSelEnd);
    if (m_bHasSelection) {
        m_selStart.pos = selStart;
        m_selStart.offset = nSelStart;
        m_selEnd.pos = selEnd;
        m_selEnd.offset = nSelEnd;
    }
    m_caret.pos = m_view.m_posCaret;
    m_caret.offset = m_view.m_nCaretOffset;
    // InvertSelection is called while the old selection is still set; clearing it first would
    // leave the call nothing to work on.
    m_view.InvertSelection(1);
    m_view.SetSelection(NULL, NULL, 0, 0);

    if (m_bHasSelection) {
        m_posStart = m_selStart.pos;
        m_nStart = m_selStart.offset;
    } else if (m_caret.pos != NULL) {
        m_posStart = m_caret.pos;
        m_nStart = m_caret.offset;
    } else {
        m_posStart = m_list.GetHeadPosition();
        m_bFromTop = true;
    }
    // Starting before the first words of the translation is starting at
    // the top: one pass, nothing to come back for.
    if (!m_bFromTop && m_nStart == 0) {
        // The start counts as the top only when no text item comes before it. With two tags and
        // then a text, offset 0 of that text is the top; with another text ahead of it, the loop
        // breaks at that one and the flag stays false.
        for (POSITION pos = m_list.GetHeadPosition(); pos != NULL;) {
            const POSITION here = pos;
            const CSegment& item = m_list.GetNext(pos);
            if (here == m_posStart)
                m_bFromTop = true;
            if (here == m_posStart || (item.m_dwFlags & SEG_TEXT) != 0)
                break;
        }
    }
    // Taken only after the top has been decided, and not changed later: Run sets m_bFromTop for
    // the second pass, and this flag still tells that pass apart from a single one.
    m_bHasStartPoint = !m_bFromTop;
    if (!m_bComponent && !ChooseEngineLanguage()) {
        // Without a selection the saved places hold NULL and 0, so the same call restores having
        // none. The wait cursor has not begun yet; the failures further down must end it.
        m_view.SetSelection(m_selStart.pos, m_selEnd.pos, m_selStart.offset, m_selEnd.offset);
        m_view.InvertSelection(0);
        return false;
    }
    m_view.BeginWaitCursor();

    if (m_bComponent) {
        auto component = std::make_unique<IK63SPLObj>();
        if (!component->CreateDispatch(kComponentProgID)) {
            m_view.EndWaitCursor();
            AfxMessageBox(IDS_SPELL_COMPONENT_MISSING, MB_OK | MB_ICONEXCLAMATION);
            m_view.SetSelection(m_selStart.pos, m_selEnd.pos, m_selStart.offset, m_selEnd.offset);
            m_view.InvertSelection(0);
            return false;
        }
        OwnedBstr language(FromCodePage(CP_UTF8, std::string((LPCSTR)m_doc.m_strTargetLang)));
        if (component->Initialise(&language) != 0) {
            component.reset();
            m_view.EndWaitCursor();
            AfxMessageBox(IDS_SPELL_NO_WORD_LANGUAGE, MB_OK | MB_ICONEXCLAMATION);
            m_view.SetSelection(m_selStart.pos, m_selEnd.pos, m_selStart.offset, m_selEnd.offset);
            m_view.InvertSelection(0);
            return false;
        }
        component->Terminate();
        // The member is set only after every step has succeeded, so a component that failed to
        // start is released here and is not used by the walk or by Finish.
        m_component = std::move(component);
    }
    return true;
}

bool CTranView::SpellRun::ChooseEngineLanguage()
{
    // Unless the user chose a lexicon, the translation is checked in its
    // own language, never in another one's.
    const CString lexicon = SpellLanguageFor(m_doc.m_strTargetLang);
    SSCE_SetUnchosenLexLanguage(lexicon);
    // The check goes on when the language has a lexicon, when the translation names no language,
    // or when the user chose one. Only a named language with no lexicon and no choice is refused.
    if (!lexicon.IsEmpty() || m_doc.m_strTargetLang.IsEmpty() || SpellLanguageChosen())
        return true;
    CString text;
    text.FormatMessage(IDS_SPELL_NO_LEXICON, static_cast<LPCSTR>(m_doc.m_strTargetLang));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CTranView::SpellRun::Walk(POSITION first)
{
    // The last word before the jump to the top must not make a pair with the first word of the
    // list.
    m_prevWord.clear();
    m_prevBytes.clear();
    for (POSITION pos = first; pos != NULL;) {
        const POSITION here = pos;
        // GetNext moves pos to the following item, so the place of the item in hand is kept in
        // here.
        const CSegment& item = m_list.GetNext(pos);
        const bool bText = IsVisibleText(item.m_dwFlags);
        // The decision is made once, at the first item met of a segment, and holds for the items
        // that follow with the same number. Items numbered -1 at the very start match the initial
        // value and stay unchecked.
        if (item.m_nSegNum != m_nLastSeg) {
            m_nLastSeg = item.m_nSegNum;
            m_bSegChecked = IsSegmentChecked(m_nLastSeg, here);
        }
        if (bText && m_bSegChecked)
            CheckItem(here);
        // If a word in this item ran past the selection's end, CheckItem has already asked and set
        // the continue flag, so the user is not asked twice. A refusal returns false, which also
        // keeps Run from offering the pass from the top.
        if (!m_bStop && m_bHasSelection && here == m_selEnd.pos && !m_bContinueAfterSelection) {
            if (Ask(IDS_SPELL_SELECTION_DONE) != IDYES)
                return false;
            m_bContinueAfterSelection = true;
        }
        // The start item has been handled by now, up to the start offset, so the second pass is
        // complete. A single pass from the top has no start point and runs to the end of the list.
        if (m_bFromTop && m_bHasStartPoint && here == m_posStart)
            return false;
        if (m_bStop)
            return false;
    }
    return true;
}

bool CTranView::SpellRun::IsSegmentChecked(long nSeg, POSITION from)
{
    // A segment with no record counts as unlocked, not accepted and with score 0. It is therefore
    // checked, unless untranslated segments are to be ignored.
    LONG flags = 0;
    double score = 0;
    if (nSeg >= 0 && nSeg < m_doc.m_SegDataArr.GetSize()) {
        const CSegData& data = m_doc.m_SegDataArr.ElementAt((int)nSeg);
        flags = data.m_nFlags;
        score = data.m_dScore;
    }
    if ((flags & SD_LOCKED) != 0)
        return false;
    if (m_doc.m_bSpellIgnoreUntran && (flags & SD_ACCEPTED) == 0 && score <= 0)
        return false;
    // Forgetting the previous word here keeps the last word of one segment and an equal first word
    // of the next from counting as a repeat.
    m_prevWord.clear();
    m_prevBytes.clear();
    return !m_bComponent || ComponentAcceptsSegment(nSeg, from);
}

// The component is asked about the segment's words at once; a segment it
// finds correct is not walked word by word.
bool CTranView::SpellRun::ComponentAcceptsSegment(long nSeg, POSITION from)
{
    std::u16string words;
    // Collects from the given item until the segment number changes. When the run starts inside a
    // segment, its earlier items are not included.
    for (POSITION pos = from; pos != NULL;) {
        const CSegment& item = m_list.GetNext(pos);
        if (item.m_nSegNum != nSeg)
            break;
        if (!IsVisibleText(item.m_dwFlags))
            continue;
        const std::u16string text = ItemText(item);
        for (const Token& t : Tokenize(text)) {
            const std::u16string token = text.substr((size_t)t.offset, (size_t)t.length);
            // Only tokens with a letter are sent, each followed by a space: "Hello, world 42"
            // becomes "Hello world ".
            if (IsWord(token))
                words += token + u' ';
        }
    }
    if (words.empty())
        return true;
    OwnedBstr text(words), result;
    long mode = 1;
    const long r = m_component->CheckWord(&text, &result, &mode);
    // True means that the segment is to be walked. An odd answer or 0 gives false and skips it; an
    // even answer such as 2 gives true.
    return !((r & 1) != 0 || r == 0);
}

void CTranView::SpellRun::CheckItem(POSITION pos)
{
    const CSegment& item = m_list.GetAt(pos);
    const long nSeg = item.m_nSegNum;
    // Tokens come from the text as it was; corrections go into the item.
    const std::u16string copy = ItemText(item);
    // The sum of the length changes made in this item. If "teh cta" has its first word replaced by
    // "there", shift is 2, and the second word, at 4 in the copy, is now at 6 in the item.
    int shift = 0;
    const UINT codePage = m_view.GetCodePage();
    for (const Token& t : Tokenize(copy)) {
        std::u16string token = copy.substr((size_t)t.offset, (size_t)t.length);
        bool bInRange = true;
        if (m_bHasSelection && pos == m_selStart.pos && t.offset < m_selStart.offset)
            bInRange = false;
        // A word that only partly lies in the selection is outside it. In "one two" with the end
        // at 6, "two" covers 4 to 7, so the question comes before that word; after a yes the
        // continue flag lets it be checked.
        if (m_bHasSelection && pos == m_selEnd.pos && t.offset + t.length > m_selEnd.offset) {
            bInRange = false;
            if (!m_bContinueAfterSelection) {
                if (Ask(IDS_SPELL_SELECTION_DONE) != IDYES) {
                    m_bStop = true;
                    return;
                }
                m_bContinueAfterSelection = true;
            }
        }
        // Words before the start point belong to the pass from the top.
        if (!m_bSecondPass && pos == m_posStart && t.offset + t.length <= m_nStart)
            bInRange = false;
        std::string bytes;
        if (!m_bComponent) {
            // The token is shortened together with its bytes, because its size is later the length
            // that the correction replaces. One byte of the buffer is kept for the closing zero.
            token.resize(FittingStart(codePage, token, sizeof m_buffer - 1, bytes));
            std::memcpy(m_buffer, bytes.c_str(), bytes.size() + 1);
        }
        // The counterpart of the test above. With the caret at 3 in "hello" the word ends at 5, so
        // the first pass checks it and the second stops before it; with the caret at 5 the second
        // pass takes it.
        if (m_bSecondPass && pos == m_posStart && t.offset + t.length > m_nStart)
            return;
        // The comparison is exact, so "The the" is not a repeat at this point. The checks below
        // may decide anew once they know the replacement.
        bool bDoubled = m_bComponent ? token == m_prevWord : bytes == m_prevBytes;
        std::u16string written;
        bool bWritten = false;
        if (IsWord(token) && (bInRange || m_bContinueAfterSelection)) {
            std::u16string correction;
            const int at = shift + t.offset;
            const bool bHave = m_bComponent ? CheckWithComponent(pos, nSeg, at, token, bDoubled, correction)
                                            : CheckWithEngine(pos, nSeg, at, (int)token.size(), bDoubled, correction);
            HideWord();
            // An unchanged word is not written, so it makes no undo step and does not mark the
            // document modified. An empty correction is a real one and deletes the word.
            if (bHave && correction != token) {
                shift += WriteCorrection(pos, at, (int)token.size(), correction);
                written = correction;
                bWritten = true;
            }
        }
        // Recorded also for tokens that were not checked, so the number in "the 2 the" keeps the
        // two words from being a pair. After a correction the new text is what the next word is
        // compared with.
        if (m_bComponent)
            m_prevWord = bWritten ? written : token;
        else
            m_prevBytes = bWritten ? ToCodePage(codePage, written, sizeof m_buffer - 1) : bytes;
        if (m_bStop)
            return;
    }
}

bool CTranView::SpellRun::CheckWithEngine(POSITION pos, long nSeg, int at, int length, bool bDoubled,
                                          std::u16string& correction)
{
    // The dialog and the automatic change both overwrite m_buffer, so the original is kept to tell
    // whether anything changed.
    const std::string word(m_buffer);
    ShowWord(pos, nSeg, at, length);
    const S16 sid = SSCE_GetSid();
    if (sid < 0) {
        // The engine has told the user what it is missing.
        m_bStop = true;
        return false;
    }
    char replacement[64] = "";
    const S16 r = SSCE_CheckWord(sid, m_buffer, replacement, sizeof replacement);
    m_view.RestoreWaitCursor();
    if (r < 0) {
        m_bStop = true;
        return false;
    }
    // When the engine reports either of these bits, the repeat is judged by its replacement and
    // not by the word as typed. After "the", the word "teh" with the replacement "the" becomes a
    // repeat.
    if ((r & 3) != 0)
        bDoubled = !m_prevBytes.empty() && m_prevBytes == replacement;
    if (!bDoubled && (r & 3) == 0)
        return false;
    std::string result;
    // An automatic change is taken without a dialog. If it also makes a repeat, the result is kept
    // and the pair is still shown below.
    if ((r & SSCE_AUTO_CHANGE_WORD_RSLT) != 0) {
        std::strncpy(m_buffer, replacement, sizeof m_buffer - 1);
        if (word == m_buffer)
            return false;
        result = m_buffer;
    } else if (!bDoubled) {
        const S32 n = SSCE_CheckBlockDlg(m_view.GetSafeHwnd(), m_buffer, (S32)std::strlen(m_buffer),
                                         sizeof m_buffer, 0);
        m_view.RestoreWaitCursor();
        if (n == SSCE_CANCEL_ERR)
            m_bStop = true;
        if (n < 0 || word == m_buffer)
            return false;
        // The dialog edits the buffer in place, and its return value is used as the new length; a
        // negative one means that nothing is written.
        result.assign(m_buffer, (size_t)n);
    }
    if (bDoubled) {
        // The engine sees the pair, so the user can delete the repeat.
        std::string block = m_prevBytes + " " + m_buffer;
        // A pair the buffer cannot take whole is not offered: the word
        // keeps what it was given alone.
        if (block.size() > sizeof m_buffer - 1) {
            if (result.empty())
                return false;
            correction = FromCodePage(m_view.GetCodePage(), result);
            return true;
        }
        std::memcpy(m_buffer, block.c_str(), block.size() + 1);
        const S32 n = SSCE_CheckBlockDlg(m_view.GetSafeHwnd(), m_buffer, (S32)block.size(), sizeof m_buffer, 0);
        m_view.RestoreWaitCursor();
        if (n == SSCE_CANCEL_ERR)
            m_bStop = true;
        if (n < 0 || block == m_buffer)
            return false;
        const std::string text(m_buffer, (size_t)n);
        // Only the part after the previous word belongs to this item's word. "the the" changed to
        // "the then" leaves " then" and so "then"; reduced to "the" it leaves nothing, and the
        // empty correction deletes the repeat.
        result = text.substr(std::min(m_prevBytes.size(), text.size()));
        if (!result.empty() && result[0] == ' ')
            result.erase(0, 1);
    }
    correction = FromCodePage(m_view.GetCodePage(), result);
    return true;
}

bool CTranView::SpellRun::CheckWithComponent(POSITION pos, long nSeg, int at, const std::u16string& word,
                                             bool bDoubled, std::u16string& correction)
{
    OwnedBstr text(word), first;
    long mode = 1;
    // The first question is put before the word is shown. The mode goes by address, and what the
    // component leaves in it decides the mode of the second question.
    const long r = m_component->CheckWord(&text, &first, &mode);
    if (r == kComponentCancel) {
        m_bStop = true;
        return false;
    }
    // With the change bit set, the returned text is used without asking, unless it repeats the
    // previous word. With 0 the word stands, again unless it is a repeat; a repeat goes on to the
    // dialog steps.
    if ((r & kCodeChange) != 0 || r == 0) {
        if (m_prevWord.empty() || m_prevWord != first.Text()) {
            if ((r & kCodeChange) == 0)
                return false;
            correction = first.Text();
            return true;
        }
        bDoubled = true;
    } else if ((r & 1) != 0)
        return false;

    ShowWord(pos, nSeg, at, (int)word.size());
    OwnedBstr second;
    long askMode = mode != 1 ? 3 : 2;
    const long code = m_component->CheckWord(&text, &second, &askMode);
    m_view.RestoreWaitCursor();
    if (code == kComponentCancel) {
        m_bStop = true;
        return false;
    }
    bool bHave = false;
    if ((code & (kCodeChange | kCodeChangeAll | kCodeDelete)) != 0) {
        // A changed word is compared again, since the user's choice can create a repeat or remove
        // one.
        bDoubled = !m_prevWord.empty() && m_prevWord == second.Text();
        if (!bDoubled) {
            correction = second.Text();
            bHave = true;
        }
    }
    if (!bDoubled)
        return bHave;
    // Both halves are the previous word, because the new text of the current word may differ from
    // what the item still holds.
    OwnedBstr pair(m_prevWord + u' ' + m_prevWord), block;
    const long k = m_component->CheckText(&pair, &block);
    m_view.RestoreWaitCursor();
    if (k == kComponentCancel) {
        m_bStop = true;
        return false;
    }
    if (k == 0) {
        correction = second.Text();
        return true;
    }
    // A pair that was kept still needs writing when the word itself was changed: if "teh" became
    // "the" after "the" and the pair stays "the the", the second "the" must replace "teh".
    const bool bBlockChanged = k == kCodeChange || k == kCodeChangeAll || k == kCodeDelete ||
                               (k == kCodeBlockKept && (code == kCodeChangeAll || code == kCodeDelete ||
                                                        code == kCodeChange));
    if (!bBlockChanged)
        return false;
    std::u16string result = block.Text();
    result = result.substr(std::min(m_prevWord.size(), result.size()));
    if (!result.empty() && result.front() == u' ')
        result.erase(0, 1);
    if (!result.empty() && result.back() == u' ')
        result.pop_back();
    correction = result;
    return true;
}

void CTranView::SpellRun::ShowWord(POSITION pos, long nSeg, int at, int length)
{
    // The selection of an earlier word is taken away first, while it is still the one set in the
    // view.
    HideWord();
    m_view.DisplaySegment(nSeg);
    m_view.SetSelection(pos, pos, at, at + length);
    m_view.m_posCaret = pos;
    m_view.m_nCaretOffset = at + length;
    m_view.OnSetCaret(0);
    m_view.InvertSelection(0);
}

void CTranView::SpellRun::HideWord()
{
    m_view.InvertSelection(1);
    m_view.SetSelection(NULL, NULL, 0, 0);
}

int CTranView::SpellRun::WriteCorrection(POSITION pos, int at, int length, const std::u16string& correction)
{
    CSegment& item = m_list.WriteGetAt(pos);
    std::u16string text = ItemText(item);
    text.replace((size_t)at, (size_t)length, correction);
    // The returned change covers the word and any space removed with it, since CheckItem adds it
    // to shift to place the later tokens.
    int delta = (int)correction.size() - length;
    // Deleting a word takes one space with it: the one before the word,
    // or the one that now begins the text.
    int removedSpace = -1;
    if (correction.empty()) {
        // In "the the end", deleting the word at 4 leaves two spaces; the one at 3 goes, giving
        // "the end" and a change of -4. Deleting the first word of "the cat" leaves " cat", and
        // the space at 0 goes.
        if (at > 0 && text[(size_t)at - 1] == u' ')
            removedSpace = at - 1;
        else if (at == 0 && !text.empty() && text[0] == u' ')
            removedSpace = 0;
        if (removedSpace >= 0) {
            text.erase((size_t)removedSpace, 1);
            delta--;
        }
    }
    item.m_strText = CUString(reinterpret_cast<const WCHAR*>(text.data()), (int)text.size());
    for (SavedPlace* place : {&m_selStart, &m_selEnd, &m_caret}) {
        if (place->pos != pos)
            continue;
        // The saved offset stays as it was, since CheckItem compares it with text not yet
        // corrected; only the sum beside it moves. In the example above a caret at 11 moves to 8
        // for the word and to 7 for the space, the end of "the end".
        const int before = place->offset + place->correction;
        int after = before;
        if (before >= at + length)
            after += (int)correction.size() - length;
        if (removedSpace >= 0 && after > removedSpace)
            after--;
        place->correction += after - before;
    }
    m_doc.SetModifiedFlag(TRUE);
    m_doc.ClearCompletedFlag((int)item.m_nSegNum);
    m_view.OnUpdate(&m_view, 0, &item);
    // Closing the undo level after each correction lets the user take back one word at a time.
    m_doc.MarkUndoLevel();
    return delta;
}

void CTranView::SpellRun::Finish()
{
    m_view.InvertSelection(1);
    if (m_bHasSelection)
        m_view.SetSelection(m_selStart.pos, m_selEnd.pos, m_selStart.offset + m_selStart.correction,
                            m_selEnd.offset + m_selEnd.correction);
    m_view.m_posCaret = m_caret.pos;
    // The saved offset plus its sum is the same place in the corrected text. ClampToText comes
    // after the caret is set and before it is used for display.
    m_view.m_nCaretOffset = m_caret.offset + m_caret.correction;
    m_view.ClampToText();
    m_view.InvertSelection(0);
    m_view.EndWaitCursor();
    // The message appears after every run that got past Start, including one the user cancelled.
    AfxMessageBox(IDS_SPELL_COMPLETE, MB_OK);
    if (m_component) {
        m_component->Finish();
        m_component.reset();
    }
    // The view may have had no caret when the run began; then there is no segment to show.
    if (m_view.m_posCaret != NULL) {
        m_view.DisplaySegment(m_list.GetAt(m_view.m_posCaret).m_nSegNum);
        m_view.OnSetCaret(1);
    }
}

bool CTranView::SpellRun::IsWord(const std::u16string& token) const
{
    for (int32_t i = 0; i < (int32_t)token.size();) {
        UChar32 c = 0;
        // Reads a surrogate pair as one character, so letters beyond the first 65536 code points
        // count too. One letter is enough: "3rd" is a word and "42" is not.
        U16_NEXT(token.data(), i, (int32_t)token.size(), c);
        if (u_isalpha(c))
            return true;
    }
    return false;
}

std::vector<CTranView::SpellRun::Token> CTranView::SpellRun::Tokenize(const std::u16string& text)
{
    std::vector<Token> tokens;
    int start = -1;
    // The loop runs one step past the last character to close a token that reaches the end, and
    // the length is tested before the text is indexed. "ab, cd" gives offset 0 and length 2, then
    // offset 4 and length 2; neighbouring delimiters make no empty tokens.
    for (int i = 0; i <= (int)text.size(); i++) {
        const bool bEnd = i == (int)text.size() || IsDelimiter(text[(size_t)i]);
        if (bEnd && start >= 0) {
            tokens.push_back(Token{start, i - start});
            start = -1;
        } else if (!bEnd && start < 0)
            start = i;
    }
    return tokens;
}

int CTranView::SpellRun::Ask(UINT nIDPrompt) const
{
    return AfxMessageBox(nIDPrompt, MB_YESNO);
}
