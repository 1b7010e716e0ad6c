// gui/ToolIcons.h
//
// The XPM images of the main window: the window icons (32 x 32 and 16 x 16) and the tool
// buttons (30 x 30, two colours), one symbol each as it is drawn on the canvas.
#pragma once

namespace toolIcons {

extern const char* windowIcon[];        // 32 x 32
extern const char* windowMiniIcon[];    // 16 x 16
extern const char* markMove[];
extern const char* unmarkAll[];
extern const char* deleteMarked[];
extern const char* fixUnfix[];
extern const char* startAnimation[];
extern const char* stopAnimation[];
extern const char* swivelJoint[];
extern const char* slidingSwivelJoint[];
extern const char* fixedSwivelJoint[];
extern const char* slidingJoint[];
extern const char* rigidJoint[];
extern const char* bar[];
extern const char* pointAtElement[];
extern const char* wheel[];
extern const char* wheelPair[];
extern const char* fourBar[];

}  // namespace toolIcons
