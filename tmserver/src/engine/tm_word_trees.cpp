// The engine's in-memory word trees.
#include "engine/tmengine.h"

#include "index/tmpostinglist.h"
#include "wordtree/tmwordtree.h"

void CTMEngine::FreeWordTrees()
{
    m_wordTrees.clear();
    m_search.m_pWords.reset();
}
