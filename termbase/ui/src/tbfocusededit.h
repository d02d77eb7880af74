// What the main window's edit commands need of the text control that has
// the keyboard focus: the Unicode edit control, or the framework's edit
// that still stands in for it in places.
#pragma once

#include <memory>

#include "afx/windef.h"

class CFocusedEdit {
public:
    virtual ~CFocusedEdit() = default;

    virtual BOOL IsEditable() const = 0;
    virtual BOOL HasSelection() const = 0;
    virtual BOOL HasCaret() const = 0;
    // Select All has nothing left to add: all of an empty last run is chosen.
    virtual BOOL IsAllSelected() const = 0;
    // Undo is offered from the menu only until a word was deleted with Ctrl+Delete.
    virtual BOOL HasDeletedWord() const { return FALSE; }

    virtual void Undo() = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void Delete() = 0;
    virtual void SelectAll() = 0;
};

// The control with the keyboard focus as an edit, or null when the focus
// is elsewhere.
std::unique_ptr<CFocusedEdit> GetFocusedEdit();
