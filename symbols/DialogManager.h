// symbols/DialogManager.h
//
// DialogManager: the property-dialog service that the user interface hands to a drawing. The
// drawing tells it when an element goes, so that no dialog keeps editing a deleted element.
#pragma once

class PrincipleElement;
class propChangeNotificationHandler;

class DialogManager {
public:
    virtual ~DialogManager() = default;
    // Closes every property dialog of the element (the pointer is about to be deleted).
    virtual void closeKey(PrincipleElement* element) = 0;
    // Opens the property dialog of the element at the screen position; changes end with the
    // handler's propertyChanged. Nothing by default.
    virtual void showProperties(PrincipleElement* /*element*/,
                                propChangeNotificationHandler* /*handler*/, int /*screenX*/,
                                int /*screenY*/) {}
    // Deletes the dialogs the user has closed (after every redraw). Nothing by default.
    virtual void freeUnused() {}
};
