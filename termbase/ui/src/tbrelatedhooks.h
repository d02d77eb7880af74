// The language blocks' Add Related Concept and Delete Related commands
// open the related-term dialogs on the block's language and term.
#pragma once

#include "tbrelatedblock.h"

class CLayoutCtrl;
class CTermBaseView;

void InstallRelatedTermDialogs(CTermBaseView& view);

// The block as the related-term dialogs see it; a change reloads its
// related items.
CRelatedBlock RelatedBlockOf(CLayoutCtrl* pBlock);
