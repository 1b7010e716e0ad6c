// symbols/SymbolManagerComponents.cpp
//
// Interactive creation of bars and the other two-point components, joints, couplings, and the
// composite tools: four-bar, wheel pair, double lever, bar chain and polar points.

#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/PrincipleElement.h"
#include "symbols/SymbolManagerListener.h"


SimpleBar* SymbolManager::createBarAtClick(double, double, int, PrincipleElement*) { return nullptr; }
SimpleSpring* SymbolManager::createSpringAtClick(double, double, int, PrincipleElement*) { return nullptr; }
PiezoStick* SymbolManager::createPiezoStickAtClick(double, double, int, PrincipleElement*) { return nullptr; }
ForceArrow* SymbolManager::createForceArrowAtClick(double, double, int, PrincipleElement*) { return nullptr; }
LinearDriver* SymbolManager::createLinearDriverAtClick(double, double, int, PrincipleElement*) { return nullptr; }
GenevaMec* SymbolManager::createGenevaMecAtClick(double, double, int, PrincipleElement*) { return nullptr; }
SwivelJoint* SymbolManager::createSwivelJointAtClick(double, double, int, PrincipleElement*) { return nullptr; }
SlidingJoint* SymbolManager::createSlidingJointAtClick(double, double, int, int, PrincipleElement*) { return nullptr; }
RigidJoint* SymbolManager::createRigidJointAtClick(double, double, PrincipleElement*) { return nullptr; }
void SymbolManager::connectSelectedBars() {}
void SymbolManager::createFourBarAtClick(double, double) {}
void SymbolManager::startWheelPair(double, double) {}
void SymbolManager::createWheelPair(double, double, PrincipleElement*) {}
void SymbolManager::startDoubleLever(double, double) {}
void SymbolManager::createDoubleLever(double, double, PrincipleElement*) {}
PrincipleElement* SymbolManager::placeChainJoint(double, double, bool) { return nullptr; }
PtInLocPolar* SymbolManager::createPtInLocPolarAtClick(double, double) { return nullptr; }
