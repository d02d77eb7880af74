// The engine's in-memory word trees.
#include "tmserver/tmengine.h"

#include "tmserver/tmpostings.h"
#include "tmserver/tmwordtree.h"

void CTMEngine::FreeWordTrees()
{
    // The array is filled from the front: the first empty place ends it.
    for (CTMWordTree*& pTree : m_pWordTrees) {
        if (pTree == NULL)
            break;
        delete pTree;
        pTree = NULL;
    }
    m_search.m_pWords.reset();
}
