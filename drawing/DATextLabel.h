// drawing/DATextLabel.h
//
// DATextLabel: a text label an element takes from its DrawAssistant (getTextLabel) and gives
// back (returnTextLabel). The plain class only traces; DA_foxTextLabel and DA_epsTextLabel
// derive from it and draw through their canvas. The one field is the link of the free list in
// which a plain DrawAssistant pools returned labels; whoever holds the list owns
// the labels in it.
#pragma once

class DATextLabel {
public:
    DATextLabel() = default;
    DATextLabel(const DATextLabel&) = delete;
    DATextLabel& operator=(const DATextLabel&) = delete;
    virtual ~DATextLabel() = default;

    // Draws text at (x, y) (world units); a null text counts as empty. The two ints (called
    // colour and flag by the elements, which pass 0) are not used. Width and height, when not
    // null, receive the text's size in pixels. Plain class: prints "printing label %s\n".
    virtual void print(const char* text, double x, double y, int colour, int flag,
                       int* width, int* height);
    // Formats value with "%6.3lf" (huge values are written in full, never cut or overrun) and calls
    // print(text, x, y, colour, flag, nullptr, nullptr).
    virtual void printNumber(double value, double x, double y, int colour, int flag);
    // Size of text in pixels. Plain class: prints "DATextLabel::getSizeWith(%s)\n" and leaves
    // width and height unchanged.
    virtual void getSizeWith(const char* text, int& width, int& height);
    // Called when the label goes back into a pool; nothing to do here.
    virtual void reset();
    // The next label in a free list, or null.
    virtual DATextLabel* getNext();
    virtual void setNext(DATextLabel* next);

private:
    DATextLabel* next_ = nullptr;
};
