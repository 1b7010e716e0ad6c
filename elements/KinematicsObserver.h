// elements/KinematicsObserver.h
//
// KinematicsObserver and KinematicsDiagram: what the motion recorders and the document need of
// the user interface. The interface implements both; the document hands its observer on to the
// points, a recorder asks it for a diagram window the first time the diagram is to be shown.
#pragma once

class CAgetPointData;
class DrawAssistant;

// The diagram window of one point's recorder: value curves over time.
class KinematicsDiagram {
public:
    virtual ~KinematicsDiagram() = default;

    virtual bool isShown() const = 0;
    virtual void show(bool on) = 0;
    // The point whose recorder the window plots (not owned).
    virtual void bindPoint(CAgetPointData* point) = 0;
    // The canvas of the curves, or null while the window has none.
    virtual DrawAssistant* drawAssistant() const = 0;
    // Where the window's value labels come from (getTextLabel / returnTextLabel), or null.
    virtual DrawAssistant* labelSource() const = 0;
};

class KinematicsObserver {
public:
    virtual ~KinematicsObserver() = default;

    // A new diagram window for the point, owned by the observer until destroyDiagram; null when
    // none can be made.
    virtual KinematicsDiagram* createDiagram(CAgetPointData* point) = 0;
    virtual void destroyDiagram(KinematicsDiagram* diagram) = 0;
    // Told once after every recording pass of the document.
    virtual void kinematicsRecorded() = 0;
};
