// Where the program makes the text controls of its language blocks: one
// place, so richer text controls can stand in for the plain ones.
#pragma once

#include <memory>

class CWnd;
struct tagRECT;

std::unique_ptr<CWnd> CreateBlockLabel(CWnd* pParent, const tagRECT& rect, unsigned nID);
std::unique_ptr<CWnd> CreateTermEdit(CWnd* pParent, const tagRECT& rect, unsigned nID);
