// Walks the tokens of a stream as a copy of the stream would, from its
// current token on, without copying it: the resynchronisation looks ahead
// in both streams for every pair of tokens.
#pragma once

#include "textcore/segtok.h"

class TokenCursor {
public:
    // A constructed stream has read its whole source into its shared list,
    // so looking ahead never needs to read a batch (a stream still reading
    // would be seen to the end of its batch only).
    explicit TokenCursor(CSegTok& tok)
        : m_pTokens(tok.m_pShared != NULL ? &tok.m_pShared->m_tokens : &tok.m_batch)
        , m_pText(&tok.m_strToken)
        , m_pos(tok.m_posToken)
        , m_bSourceLeft(tok.m_posSource != NULL)
    {
    }

    // As IsEOF of the stream at this place.
    bool AtEnd() const { return m_pos == NULL && !m_bSourceLeft; }
    const CUString& Token() const { return *m_pText; }

    void Next()
    {
        if (m_pos == NULL) {
            m_pText = &AfxGetEmptyUString();
            return;
        }
        if (m_pos == BEFORE_START_POSITION)
            m_pos = m_pTokens->GetHeadPosition();
        else
            m_pTokens->GetNext(m_pos);
        m_pText = m_pos != NULL ? &m_pTokens->GetAt(m_pos) : &AfxGetEmptyUString();
    }

private:
    CList<CUString, CUString&>* m_pTokens;
    const CUString* m_pText;
    POSITION m_pos;
    bool m_bSourceLeft;
};
