// What the related-term dialogs need of a language block: its language,
// the concept and term it shows, and how it is redrawn after its related
// items changed.
#pragma once

#include <functional>
#include <memory>

class CRelationObj;
class CUnicodeListBox;

struct CRelatedBlock {
    long LCID = 0;
    long ConceptID = -1;
    long LangIndex = -1;
    // Reloads the block's related items and lays the block out again.
    std::function<void()> Refresh;
};

// The block's related-items list; a concept without one gets a new list,
// not yet written. None when the list could not be read (the engine's
// error was shown).
std::unique_ptr<CRelationObj> LoadRelatedList(const CRelatedBlock& block);
// TRUE when the list names the term (concept and term number).
bool IsRelatedMember(const CRelationObj& list, long conceptID, long langIndex);
// Puts the term (conceptID, langIndex) into the list of relatedConceptID in
// the language, unless that list already names the concept.
void AddReverseRelation(long lcid, long relatedConceptID, long conceptID, long langIndex);
// Rows added and taken out again force the list box to draw at once.
void FinishRelatedList(CUnicodeListBox& list);
