// The engine's in-memory word trees.
#include "tmserver/tmengine.h"

#include "tmserver/tmpostings.h"
#include "tmserver/tmwordtree.h"

void CTMEngine::FreeWordTrees()
{
    m_wordTrees.clear();
    m_search.m_pWords.reset();
}
