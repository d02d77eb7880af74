// One spelling check of the translation view: it walks the translation
// items from the caret or the selection to the end and, when asked, from
// the top back to where it began; checks each word of the segments that
// may be changed with the spelling engine or the spelling component; and
// writes every correction back as one undoable edit.
#pragma once

#include "views/tranview.h"

#include <memory>
#include <string>
#include <vector>

class CK63SubstDoc;
class CUndoSegList;
class IK63SPLObj;

class CTranView::SpellRun {
public:
    SpellRun(CTranView& view, bool bComponent);
    ~SpellRun();
    void Run();

private:
    struct Token {
        int offset;
        int length;
    };
    // A saved end of the selection or the caret, with the running sum of
    // the corrections written before it.
    struct SavedPlace {
        POSITION pos = NULL;
        int offset = 0;
        int correction = 0;
    };

    bool Start();
    // Gives the engine the translation's language for a lexicon list that
    // names none; false (said to the user) when it has no lexicon for it.
    bool ChooseEngineLanguage();
    // One walk from first; true when it reached the end of the list.
    bool Walk(POSITION first);
    bool IsSegmentChecked(long nSeg, POSITION from);
    bool ComponentAcceptsSegment(long nSeg, POSITION from);
    void CheckItem(POSITION pos);
    // The correction of one word, or false when nothing is to be written.
    bool CheckWithEngine(POSITION pos, long nSeg, int at, int length, bool bDoubled, std::u16string& correction);
    bool CheckWithComponent(POSITION pos, long nSeg, int at, const std::u16string& word, bool bDoubled,
                            std::u16string& correction);
    void ShowWord(POSITION pos, long nSeg, int at, int length);
    void HideWord();
    // Writes the correction over [at, at + length) of the item; the length
    // change of the item's text.
    int WriteCorrection(POSITION pos, int at, int length, const std::u16string& correction);
    void Finish();

    bool IsWord(const std::u16string& token) const;
    static std::vector<Token> Tokenize(const std::u16string& text);
    int Ask(UINT nIDPrompt) const;

    CTranView& m_view;
    CK63SubstDoc& m_doc;
    CUndoSegList& m_list;
    const bool m_bComponent;
    std::unique_ptr<IK63SPLObj> m_component;

    bool m_bHasSelection = false;
    SavedPlace m_selStart, m_selEnd, m_caret;
    POSITION m_posStart = NULL;
    int m_nStart = 0;
    bool m_bFromTop = false;
    bool m_bHasStartPoint = false;
    bool m_bContinueAfterSelection = false;
    bool m_bStop = false;
    bool m_bSecondPass = false;

    long m_nLastSeg = -1;
    bool m_bSegChecked = false;
    // The previous word of the pass: the engine's bytes or the
    // component's UTF-16.
    std::string m_prevBytes;
    std::u16string m_prevWord;
    // The engine's word (or two-word block) in the view's code page.
    char m_buffer[512] = "";
};
