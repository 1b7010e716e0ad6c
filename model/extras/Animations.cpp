// model/extras/Animations.cpp
#include "model/extras/Animations.h"

#include "model/extras/OwnerListHelpers.h"

#include <algorithm>
#include <iostream>

namespace VARNSDK {
namespace ANIMATIONS {

namespace {

// The running numbers of the four classes: process-wide, separate from the component-space
// counters of the same short names, and never reset.
int animationCounter = 0;
int frameCounter = 0;
int positionCounter = 0;
int scalarCounter = 0;

// The floats go into the file widened to doubles, in the shortest form that reads back.
int setFloatAttribute(DOMElement* element, const std::string& name, float value) {
    // Widening is exact, but the text then shows the float's own rounding: 0.5f is written as 0.5,
    // while 0.1f becomes 0.10000000149011612, the shortest text for that double. Narrowed again on
    // reading, it gives the same float.
    return XMLHandler::setDoubleAttribute(element, name, static_cast<double>(value));
}

}  // namespace

// AnimationManager ------------------------------------------------------------------------------

AnimationManager::AnimationManager(const TrackedRef<MetaObject>& parent) : MetaObject(parent, "animations") {
    kind = AnimationManagerKind;
}

// The delegated constructor finishes first, so the base and the kind are set before any child is
// built with this object as its parent. A failed read does not throw: the manager stays usable
// with whatever was read, and the caller learns of the failure from xmlReadError alone.
AnimationManager::AnimationManager(const TrackedRef<MetaObject>& parent, DOMElement* root, bool lenient)
    : AnimationManager(parent) {
    // The result is the shared status word, so the message also appears when an earlier reader had
    // already failed and readXml was never run.
    if (readFromElement(root, [&] { return readXml(root, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

// Each Animation's destructor calls back into removeAnimation on this same list, so a plain loop
// that deletes while holding an iterator would have its entry erased beneath it.
AnimationManager::~AnimationManager() { deleteFromFront(animations); }

std::string AnimationManager::getTypeName(int) const { return "AnimationManager"; }

void AnimationManager::forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const {
    visitList(animations, visit);
}

// Ids are kept unique here: asking for an id already in the list returns the existing animation,
// and the duration and begin passed along are ignored. With "walk" present at duration 2, adding
// "walk" with duration 5 returns the one that lasts 2.
TrackedRef<Animation> AnimationManager::addAnimation(const std::string& animationId, float duration, float begin) {
    for (const TrackedRef<Animation>& entry : animations)
        if (entry && entry->getId() == animationId) return TrackedRef<Animation>(entry);
    // The list entry is what the manager later deletes through; callers receive a further
    // reference, not ownership.
    animations.emplace_back(new Animation(TrackedRef<MetaObject>(this), animationId, duration, begin));
    return TrackedRef<Animation>(animations.back());
}

// Gives a null reference when nothing matches. readXml appends without checking ids, so a file may
// bring in duplicates; the first in document order wins.
TrackedRef<Animation> AnimationManager::findAnimation(const std::string& animationId) const {
    for (const TrackedRef<Animation>& entry : animations)
        if (entry && entry->getId() == animationId) return TrackedRef<Animation>(entry);
    return TrackedRef<Animation>();
}

int AnimationManager::getAnimations(RefList<Animation>& out) const { return copyReferences(animations, out); }

// The argument is taken by value, so a caller may pass a list entry itself without losing it when
// that entry is erased. ~Animation calls this too, so it must only drop the entry and never delete
// the object.
int AnimationManager::removeAnimation(TrackedRef<Animation> animation) { return eraseEntries(animations, animation); }

int AnimationManager::readXml(DOMElement* root, bool lenient) {
    DOMElement* section = nullptr;
    // A root without an Animations section counts as a failure here: the word becomes 1, and
    // readers that run afterwards skip their steps until someone clears it.
    xmlReadError = XMLHandler::firstChildElement(root, "Animations", section);
    if (xmlReadError) return xmlReadError;
    // writeXml declares this namespace again on the section it creates; if it stays empty, only a
    // lenient write succeeds.
    XMLHandler::getStringAttribute(section, "xmlns", namespaceUri);   // a missing one is no error

    // Every animation is built: after a failure the later ones stay empty and report themselves.
    DOMElement* child = nullptr;
    // When there is no such child the out parameter is left unchanged, so child has to start as
    // null for the loop to be skipped.
    XMLHandler::firstChildElement(section, "Animation", child);
    for (; child; XMLHandler::nextSiblingElement("Animation", child))
        animations.emplace_back(new Animation(TrackedRef<MetaObject>(this), child, lenient));
    return xmlReadError;
}

int AnimationManager::writeXml(DOMElement* root, bool lenient) const {
    DOMElement* section = nullptr;
    // The result needs no separate check because it is already in xmlWriteError. After a failure
    // section may still be null, and the test of the word in the loop keeps it from being used.
    appendSectionElement(*this, "Animations", namespaceUri, lenient, root, section);
    for (const TrackedRef<Animation>& animation : animations)
        if (xmlWriteError == 0 && animation) xmlWriteError = animation->writeXml(section, lenient);
    return xmlWriteError;
}

// Animation -------------------------------------------------------------------------------------

Animation::Animation(const TrackedRef<MetaObject>& parent, const std::string& id, float duration, float begin)
    : MetaObject(parent, id), duration(duration), begin(begin) {
    takeNumber(animationCounter);
    kind = AnimationKind;
    takeDefaultId("animation");
}

// Unlike the constructor above, this one takes no default id: the id must come from the element,
// and a missing one fails the read.
Animation::Animation(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : MetaObject(parent, "") {
    takeNumber(animationCounter);
    kind = AnimationKind;
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

Animation::~Animation() {
    // Frames go first, while this animation's members are still alive, since each Frame's
    // destructor calls removeFrame on it.
    deleteFromFront(frames);
    // The cast gives null when the parent is gone or is no AnimationManager, and then there is no
    // list to leave.
    if (TrackedRef<AnimationManager> manager = refCast<AnimationManager>(parent))
        manager->removeAnimation(TrackedRef<Animation>(this));
}

std::string Animation::getTypeName(int) const { return "Animation"; }

void Animation::forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const {
    visitList(frames, visit);
}

// Numbers only grow: once lastFrameNumber is 7 the next frame is 8, even if frame 7 has been
// removed since. As readXml raises the counter to the highest number read, appending keeps the
// list in ascending order.
TrackedRef<Frame> Animation::addFrame() {
    ++lastFrameNumber;
    frames.emplace_back(new Frame(TrackedRef<MetaObject>(this), lastFrameNumber));
    return TrackedRef<Frame>(frames.back());
}

// Numbers read from a file may repeat; the stable sort then makes this return the frame that came
// first in the document. No match gives a null reference.
TrackedRef<Frame> Animation::frameByNumber(int frameNumber) const {
    for (const TrackedRef<Frame>& entry : frames)
        if (entry && entry->getFrameNumber() == frameNumber) return TrackedRef<Frame>(entry);
    return TrackedRef<Frame>();
}

void Animation::sortFrames() {
    // The list's own sort moves whole entries, so every reference handed out stays in its chain;
    // being stable, it also writes frames of equal number back in the order they were read.
    frames.sort([](const TrackedRef<Frame>& a, const TrackedRef<Frame>& b) {
        // The comparison must stay strict, so that equal numbers count as equivalent: frames read
        // as 5, 2, 5 become 2, then the first 5, then the second.
        return a && b && a->getFrameNumber() < b->getFrameNumber();
    });
}

int Animation::removeFrame(TrackedRef<Frame> frame) { return eraseEntries(frames, frame); }

int Animation::readXml(const DOMElement* element, bool lenient) {
    xmlReadError = XMLHandler::getStringAttribute(element, "id", id);
    if (xmlReadError) {
        // With an empty id the failure message leaves out the id and its blank.
        id.clear();
    } else if (XMLHandler::getFloatAttribute(element, "duration", duration)) {
        // The id is already read at this point, so the message can name the animation whose
        // duration is missing.
        xmlReadError = 1;
    } else {
        // begin is optional: its absence means 0 and leaves xmlReadError alone. writeXml mirrors
        // this by omitting a begin of 0.
        if (XMLHandler::getFloatAttribute(element, "begin", begin)) begin = 0;
        DOMElement* child = nullptr;
        XMLHandler::firstChildElement(element, "Frame", child);
        // The Frame constructor reports through xmlReadError, so the walk ends after the first
        // frame that fails; that frame stays in the list. AnimationManager::readXml, in contrast,
        // goes on to the last child.
        for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement("Frame", child)) {
            frames.emplace_back(new Frame(TrackedRef<MetaObject>(this), child, lenient));
            // Frames may stand in any order in the file, so the highest number counts, not the
            // last one: 7 followed by 3 leaves 7.
            lastFrameNumber = std::max(lastFrameNumber, frames.back()->getFrameNumber());
        }
    }
    // Runs after a failure as well, so the frames read up to then are in order too.
    sortFrames();
    return xmlReadError;
}

int Animation::writeXml(DOMElement* parentElement, bool) const {
    if (xmlWriteError) return xmlWriteError;
    DOMElement* element = nullptr;
    // The type name doubles as the element name, while the reader looks for the literal
    // "Animation"; changing getTypeName would produce files that this code no longer finds its
    // elements in. The document comes from the Mechanism at the root of the parent chain, so a
    // detached animation cannot be written.
    xmlWriteError = XMLHandler::appendChildElement(getTypeName(), element, findXMLHandler(*this), parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "id", id);
    if (xmlWriteError == 0) xmlWriteError = setFloatAttribute(element, "duration", duration);
    // A NaN begin compares unequal to 0 and is written.
    if (xmlWriteError == 0 && begin != 0) xmlWriteError = setFloatAttribute(element, "begin", begin);
    for (const TrackedRef<Frame>& frame : frames)
        if (xmlWriteError == 0 && frame) xmlWriteError = frame->writeXml(element);
    return xmlWriteError;
}

// Frame -----------------------------------------------------------------------------------------

Frame::Frame(const TrackedRef<MetaObject>& parent, int frameNumber)
    : MetaObject(parent, "keyframe" + std::to_string(frameNumber)), frameNumber(frameNumber) {
    takeNumber(frameCounter);
    kind = FrameKind;
}

// Only the number identifies a frame in the file. readXml sets no id, so a frame read back does
// not get the "keyframe3" style of id that the other constructor builds.
Frame::Frame(const TrackedRef<MetaObject>& parent, const DOMElement* element, bool lenient)
    : MetaObject(parent, "") {
    takeNumber(frameCounter);
    kind = FrameKind;
    if (readFromElement(element, [&] { return readXml(element, lenient); }))
        printCreationError(std::cerr, getTypeName(), id);
}

// Positions and scalars are deleted before the frame leaves its animation, because their
// destructors call removePosition and removeScalar on this frame.
Frame::~Frame() {
    deleteFromFront(positions);
    deleteFromFront(scalars);
    if (TrackedRef<Animation> animation = refCast<Animation>(parent))
        animation->removeFrame(TrackedRef<Frame>(this));
}

std::string Frame::getTypeName(int) const { return "Frame"; }

void Frame::forEachChild(const std::function<bool(const TrackedRefBase&)>& visit) const {
    visitList(positions, visit);
}

// No search for an existing entry, unlike addAnimation: two calls with the same pointRef leave two
// positions in the frame. addScalar treats paramRef the same way.
TrackedRef<Position> Frame::addPosition(const std::string& pointRef, float x, float y) {
    positions.emplace_back(new Position(TrackedRef<MetaObject>(this), pointRef, x, y));
    return TrackedRef<Position>(positions.back());
}

TrackedRef<Scalar> Frame::addScalar(const std::string& paramRef, float value) {
    scalars.emplace_back(new Scalar(TrackedRef<MetaObject>(this), paramRef, value));
    return TrackedRef<Scalar>(scalars.back());
}

int Frame::getPositions(RefList<Position>& out) const { return copyReferences(positions, out); }

int Frame::getScalars(RefList<Scalar>& out) const { return copyReferences(scalars, out); }

int Frame::removePosition(TrackedRef<Position> position) { return eraseEntries(positions, position); }

int Frame::removeScalar(TrackedRef<Scalar> scalar) { return eraseEntries(scalars, scalar); }

int Frame::readXml(const DOMElement* element, bool) {
    // Only a missing attribute fails. The text is read as atoi does, so "12abc" passes as 12.
    xmlReadError = XMLHandler::getIntAttribute(element, "number", frameNumber);
    DOMElement* child = nullptr;
    XMLHandler::firstChildElement(element, "Position", child);
    for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement("Position", child))
        positions.emplace_back(new Position(TrackedRef<MetaObject>(this), child));
    // With no Scalar present, child keeps its old value. That is null after a complete first walk;
    // after a failed one it may still be a Position, and the test of xmlReadError keeps the loop
    // below from reading it as a Scalar.
    XMLHandler::firstChildElement(element, "Scalar", child);
    for (; xmlReadError == 0 && child; XMLHandler::nextSiblingElement("Scalar", child))
        scalars.emplace_back(new Scalar(TrackedRef<MetaObject>(this), child));
    return xmlReadError;
}

int Frame::writeXml(DOMElement* parentElement) const {
    if (xmlWriteError) return xmlWriteError;
    DOMElement* element = nullptr;
    xmlWriteError = XMLHandler::appendChildElement(getTypeName(), element, findXMLHandler(*this), parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setIntAttribute(element, "number", frameNumber);
    for (const TrackedRef<Position>& position : positions)
        if (xmlWriteError == 0 && position) xmlWriteError = position->writeXml(element);
    // Scalars always follow all positions, so a file that mixed the two comes back grouped, with
    // the order inside each group kept.
    for (const TrackedRef<Scalar>& scalar : scalars)
        if (xmlWriteError == 0 && scalar) xmlWriteError = scalar->writeXml(element);
    return xmlWriteError;
}

// Position --------------------------------------------------------------------------------------

Position::Position(const TrackedRef<MetaObject>& parent, const std::string& pointRef, float x, float y)
    : MetaObject(parent, ""), x(x), y(y), pointRef(pointRef) {
    takeNumber(positionCounter);
    kind = PositionKind;
    takeDefaultId("pos");
}

Position::Position(const TrackedRef<MetaObject>& parent, const DOMElement* element) : MetaObject(parent, "") {
    takeNumber(positionCounter);
    kind = PositionKind;
    if (readFromElement(element, [&] { return readXml(element); }))
        printCreationError(std::cerr, getTypeName(), id);
}

Position::~Position() {
    if (TrackedRef<Frame> frame = refCast<Frame>(parent)) frame->removePosition(TrackedRef<Position>(this));
}

std::string Position::getTypeName(int) const { return "Position"; }

int Position::readXml(const DOMElement* element) {
    if (xmlReadError) return xmlReadError;
    // The tests stop at the first missing attribute, and values read before it stay: without y,
    // pointRef and x are already set while y keeps its initial value.
    if (XMLHandler::getStringAttribute(element, "pointRef", pointRef) ||
        XMLHandler::getFloatAttribute(element, "x", x) || XMLHandler::getFloatAttribute(element, "y", y))
        xmlReadError = 1;
    return xmlReadError;
}

// The id is not written, so one assigned by takeDefaultId does not survive saving and loading.
int Position::writeXml(DOMElement* parentElement) const {
    if (xmlWriteError) return xmlWriteError;
    DOMElement* element = nullptr;
    xmlWriteError = XMLHandler::appendChildElement(getTypeName(), element, findXMLHandler(*this), parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "pointRef", pointRef);
    // Coordinates of 0 are written too, unlike an animation's begin, because readXml fails when x
    // or y is missing.
    if (xmlWriteError == 0) xmlWriteError = setFloatAttribute(element, "x", x);
    if (xmlWriteError == 0) xmlWriteError = setFloatAttribute(element, "y", y);
    return xmlWriteError;
}

// Scalar ----------------------------------------------------------------------------------------

Scalar::Scalar(const TrackedRef<MetaObject>& parent, const std::string& paramRef, float value)
    : MetaObject(parent, ""), value(value), paramRef(paramRef) {
    takeNumber(scalarCounter);
    kind = ScalarKind;
    takeDefaultId("scalar");
}

Scalar::Scalar(const TrackedRef<MetaObject>& parent, const DOMElement* element) : MetaObject(parent, "") {
    takeNumber(scalarCounter);
    kind = ScalarKind;
    if (readFromElement(element, [&] { return readXml(element); }))
        printCreationError(std::cerr, getTypeName(), id);
}

Scalar::~Scalar() {
    // Leaving the frame's list here means a scalar can be deleted directly, without a prior
    // removeScalar call.
    if (TrackedRef<Frame> frame = refCast<Frame>(parent)) frame->removeScalar(TrackedRef<Scalar>(this));
}

std::string Scalar::getTypeName(int) const { return "Scalar"; }

// Both attributes are required. A failure here ends the reading of the enclosing frame and
// animation as well, since their loops test the same status word.
int Scalar::readXml(const DOMElement* element) {
    if (xmlReadError) return xmlReadError;
    if (XMLHandler::getStringAttribute(element, "paramRef", paramRef) ||
        XMLHandler::getFloatAttribute(element, "value", value))
        xmlReadError = 1;
    return xmlReadError;
}

int Scalar::writeXml(DOMElement* parentElement) const {
    if (xmlWriteError) return xmlWriteError;
    DOMElement* element = nullptr;
    xmlWriteError = XMLHandler::appendChildElement(getTypeName(), element, findXMLHandler(*this), parentElement);
    if (xmlWriteError == 0) xmlWriteError = XMLHandler::setStringAttribute(element, "paramRef", paramRef);
    // Written even when 0, since the reader has no default for a missing value.
    if (xmlWriteError == 0) xmlWriteError = setFloatAttribute(element, "value", value);
    return xmlWriteError;
}

}  // namespace ANIMATIONS
}  // namespace VARNSDK
