// elements/ParameterPanel.h
//
// ParameterPanel: the panel on which a drawing's parameters show themselves (sliders). The
// drawing and its parameters only call it; the user interface implements it.
#pragma once

class CSTO_param;

class ParameterPanel {
public:
    virtual ~ParameterPanel() = default;
    // Shows the parameter with the range lower..upper; the drawing passes -1, -1 for the two
    // settings it leaves to the panel.
    virtual void addParameter(CSTO_param* param, double lower, double upper, int a, int b) = 0;
    virtual void removeParameter(CSTO_param* param) = 0;
    virtual void refresh() = 0;   // before each redraw
};
