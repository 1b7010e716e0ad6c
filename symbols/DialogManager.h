// symbols/DialogManager.h
//
// DialogManager: the property-dialog service that the user interface hands to a drawing. The
// drawing tells it when an element goes, so that no dialog keeps editing a deleted element.
#pragma once

class PrincipleElement;

class DialogManager {
public:
    virtual ~DialogManager() = default;
    // Closes every property dialog of the element (the pointer is about to be deleted).
    virtual void closeKey(PrincipleElement* element) = 0;
};
