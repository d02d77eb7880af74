// Lists that scroll sideways as far as their widest line.
#pragma once

class CListBox;

// Sets the list's horizontal extent to the width of its widest line in the
// list's font (tab stops counted as the list places them).
void FitHorizontalExtent(CListBox& list);
