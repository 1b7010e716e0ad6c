// symbols/PopUpManager.h
//
// PopUpManager: the context-menu service that the user interface hands to a drawing. The drawing
// shows the menu on a right-button release in mark-and-move mode and then asks what the user
// chose; the service only records the choice, the drawing acts on it.
#pragma once

class PrincipleElement;

class PopUpManager {
public:
    virtual ~PopUpManager() = default;
    // Shows the menu of the element (null: the canvas) at the screen position and returns when
    // it is closed.
    virtual void showPopup(PrincipleElement* element, int screenX, int screenY) = 0;
    // The last menu asked for the element's property dialog.
    virtual bool propertiesRequested() const = 0;
    // The last menu asked to animate the marked elements.
    virtual bool animateRequested() const = 0;
};
