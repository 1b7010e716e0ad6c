// model/extras/Animations.h
//
// The "Animations" section of the model file: recorded motions of a mechanism as key frames.
// An AnimationManager (one per Mechanism) owns Animations, an Animation owns Frames, a Frame
// owns the key-frame values ANIMATIONS::Position (a point's place) and ANIMATIONS::Scalar (a
// parameter's value). Values name their point or parameter by text only; nothing here resolves
// those texts. The five classes share one file pair because none is used without the others.
//
// The one thing to know before editing: every child takes its own entry out of its parent's
// list when it is deleted, so a container deletes its children one at a time from the front.
// Values are 32-bit floats, as recorded; the file carries them widened to doubles.
#pragma once

#include <string>

#include "model/MetaObject.h"
#include "model/XMLHandler.h"

namespace VARNSDK {
namespace ANIMATIONS {

class Animation;
class Frame;
class Position;
class Scalar;

class AnimationManager : public MetaObject {
public:
    // An empty manager with id "animations" and number 0 (made by Mechanism::obtainAnimationManager).
    explicit AnimationManager(const TrackedRef<MetaObject>& parent);
    // An empty manager that then reads the "Animations" child of the document root; a failed
    // read prints the construction message naming "AnimationManager animations".
    AnimationManager(const TrackedRef<MetaObject>& parent, DOMElement* root, bool lenient);
    // Deletes the animations, first of the list first.
    ~AnimationManager() override;

    // "AnimationManager" at every level.
    std::string getTypeName(int level = 0) const override;
    // Visits the animations.
    void forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const override;

    // The first animation with that id, whose duration and begin stay as they are; without one a
    // new animation with that id (empty: "animation" and its number), duration and begin,
    // appended to the list.
    TrackedRef<Animation> addAnimation(const std::string& id, float duration, float begin);
    // The first animation with that id; empty when there is none.
    TrackedRef<Animation> findAnimation(const std::string& id) const;
    // Replaces the caller's list by new references to the animations, in list order. Gives 0.
    int getAnimations(RefList<Animation>& out) const;
    // Erases every entry of the animation from the list and gives its number (0 for a null
    // reference); the reference passed in is released. Called by the Animation destructor.
    int removeAnimation(TrackedRef<Animation> animation);

    // The namespace URI written as "xmlns" of the section; without one a strict write fails.
    void setNamespace(const std::string& uri) { namespaceUri = uri; }

    // Reads the section under the document root: "xmlns" (optional), then every "Animation",
    // each one built even after an earlier one failed. Gives xmlReadError (1 without the section).
    int readXml(DOMElement* root, bool lenient);
    // Appends the section to the root and writes every animation into it. Gives xmlWriteError.
    int writeXml(DOMElement* root, bool lenient) const;

private:
    OwnerList<Animation> animations;
    std::string namespaceUri;
};

class Animation : public MetaObject {
public:
    // No frames, last frame number -1, the next animation number; an empty id gives "animation"
    // and the number.
    Animation(const TrackedRef<MetaObject>& parent, const std::string& id, float duration, float begin);
    // The next animation number and an empty id, then reads the "Animation" element; a failed
    // read prints the construction message.
    Animation(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    // Deletes the frames, then leaves the manager's list.
    ~Animation() override;

    // "Animation" at every level.
    std::string getTypeName(int level = 0) const override;
    // Visits the frames.
    void forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const override;

    // A new frame numbered one past the highest number so far (0 for the first), appended.
    TrackedRef<Frame> addFrame();
    // The first frame in list order with that frame number; empty when there is none.
    TrackedRef<Frame> frameByNumber(int frameNumber) const;
    // Orders the frames by ascending frame number; frames of equal number keep their order.
    void sortFrames();
    // Erases every entry of the frame from the list and gives its number (0 for a null
    // reference); the reference passed in is released. Called by the Frame destructor.
    int removeFrame(TrackedRef<Frame> frame);

    float getDuration() const { return duration; }
    void setDuration(float seconds) { duration = seconds; }
    float getBegin() const { return begin; }
    int getLastFrameNumber() const { return lastFrameNumber; }

    // Reads "id" and "duration" (both required), "begin" (0 when missing), then every "Frame"
    // while nothing failed; sorts the frames also after a failure. Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);
    // Appends an "Animation" element with "id", "duration" and, unless it is 0, "begin"; then
    // the frames. Gives xmlWriteError.
    int writeXml(DOMElement* parent, bool lenient) const;

private:
    OwnerList<Frame> frames;
    float duration = 0;
    float begin = 0;
    int lastFrameNumber = -1;
};

class Frame : public MetaObject {
public:
    // Key frame frameNumber with id "keyframe" and that number; the next frame counter number.
    Frame(const TrackedRef<MetaObject>& parent, int frameNumber);
    // The next frame counter number and an empty id (the file carries none), then reads the
    // "Frame" element; a failed read prints the construction message without id.
    Frame(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient);
    // Deletes the positions and scalars, then leaves the animation's list.
    ~Frame() override;

    // "Frame" at every level.
    std::string getTypeName(int level = 0) const override;
    // Visits the positions.
    void forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const override;

    // The key frame's number (the file's "number"), not the running number of getNumber.
    int getFrameNumber() const { return frameNumber; }

    // A new key-frame value of this frame, appended to its list.
    TrackedRef<Position> addPosition(const std::string& pointRef, float x, float y);
    TrackedRef<Scalar> addScalar(const std::string& paramRef, float value);
    // Replace the caller's list by new references to the positions (resp. scalars), in list
    // order. Give 0.
    int getPositions(RefList<Position>& out) const;
    int getScalars(RefList<Scalar>& out) const;
    // Erase every entry of the value from its list without deleting it and give its number (0
    // for a null reference); the reference passed in is released. Called by the values' destructors.
    int removePosition(TrackedRef<Position> position);
    int removeScalar(TrackedRef<Scalar> scalar);

    // Reads "number" (required), then every "Position" and then every "Scalar" child while
    // nothing failed, so positions come first whatever the file's order. Gives xmlReadError.
    int readXml(const DOMElement* element, bool lenient);
    // Appends a "Frame" element with "number", then the positions, then the scalars.
    // Gives xmlWriteError.
    int writeXml(DOMElement* parent) const;

private:
    OwnerList<Position> positions;
    OwnerList<Scalar> scalars;
    int frameNumber = 0;
};

// The place of the point named by pointRef in one key frame.
class Position : public MetaObject {
public:
    // Id "pos" and the next position number.
    Position(const TrackedRef<MetaObject>& parent, const std::string& pointRef, float x, float y);
    // The next position number and an empty id, then reads the "Position" element; a failed
    // read prints the construction message without id.
    Position(const TrackedRef<MetaObject>& parent, const DOMElement* element);
    // Leaves the frame's list.
    ~Position() override;

    // "Position" at every level.
    std::string getTypeName(int level = 0) const override;

    std::string getPointRef() const { return pointRef; }
    float getX() const { return x; }
    float getY() const { return y; }

    // Reads "pointRef", "x", "y" (all required; the first missing one ends the reading).
    // Gives xmlReadError; nothing is read while it is set.
    int readXml(const DOMElement* element);
    // Appends a "Position" element with "pointRef", "x", "y". Gives xmlWriteError.
    int writeXml(DOMElement* parent) const;

private:
    float x = 0;
    float y = 0;
    std::string pointRef;
};

// The value of the parameter named by paramRef in one key frame.
class Scalar : public MetaObject {
public:
    // Id "scalar" and the next scalar number.
    Scalar(const TrackedRef<MetaObject>& parent, const std::string& paramRef, float value);
    // The next scalar number and an empty id, then reads the "Scalar" element; a failed read
    // prints the construction message without id.
    Scalar(const TrackedRef<MetaObject>& parent, const DOMElement* element);
    // Leaves the frame's list.
    ~Scalar() override;

    // "Scalar" at every level.
    std::string getTypeName(int level = 0) const override;

    std::string getParamRef() const { return paramRef; }
    float getValue() const { return value; }

    // Reads "paramRef", "value" (both required; the first missing one ends the reading).
    // Gives xmlReadError; nothing is read while it is set.
    int readXml(const DOMElement* element);
    // Appends a "Scalar" element with "paramRef" and "value". Gives xmlWriteError.
    int writeXml(DOMElement* parent) const;

private:
    float value = 0;
    std::string paramRef;
};

}  // namespace ANIMATIONS
}  // namespace VARNSDK
