// The language blocks' Add Related Concept and Delete Related commands
// open the related-term dialogs on the block's language and term.
#pragma once

class CTermBaseView;

void InstallRelatedTermDialogs(CTermBaseView& view);
