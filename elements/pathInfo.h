// elements/pathInfo.h
//
// pathInfo: the closed path of a point, a curve through a sequence of samples (pathInfoEntry)
// with a smooth interpolation between them, a path parameter along it, a nearest-point search,
// entry editing and drawing. Indices outside 0..count-1 wrap around: the path is closed. Every
// operation answers something defined for a path without entries (nothing is divided by the count).
#pragma once

#include <vector>

class DrawAssistant;
class CSTO_param;

// One sample of a path. The path analysis fills the fields after x and y; an edited path leaves
// them at their defaults. Copied by value (vectors deep-copied).
struct pathInfoEntry {
    double x = 0.0;                            // world units
    double y = 0.0;
    double parameter = 0.0;                    // path parameter here (the analysis: its step number)
    int driverIndex = -1;                      // the driver that made the step
    std::vector<double> values;                // every driver's value after the step
    std::vector<double> configurations;        // (entry index, configuration) pairs of the current plan
    std::vector<double> masterConfigurations;  // the same pairs of the master plan
    CSTO_param* masterDriver = nullptr;        // not owned
    double masterValue = 0.0;
};

class pathInfo {
public:
    // storedParameter set: lengthAt interpolates the entries' parameters; clear: it measures the curve.
    explicit pathInfo(bool storedParameter);
    virtual ~pathInfo() = default;

    // ---- virtual operations, in their fixed order ----

    virtual void clear();                      // removes every entry
    virtual int count() const;
    // Position of entry index; false (x, y untouched) when index is outside 0..count-1.
    virtual bool entryPosition(int index, double& x, double& y) const;
    // The curve at fraction 0..1 of the segment from entry index to the next; other fractions move
    // whole segments along. (0, 0) for an empty path.
    virtual void positionAt(int index, double fraction, double& x, double& y) const;
    // Path parameter there: interpolated stored parameters, or computeLength when not stored.
    virtual double lengthAt(int index, double fraction) const;
    // Arc length (world units) from entry 0 to that place; at fraction 1 of the last entry the
    // length of the whole closed curve. 0 for an empty path.
    virtual double computeLength(int index, double fraction) const;
    // Distance from (x, y) to entry index (wrapped); 1e30 for an empty path.
    virtual double distanceToEntry(int index, double x, double y) const;
    // Distance from (x, y) to the nearest point of the whole curve; 1e30 for an empty path.
    virtual double distanceToPath(double x, double y) const;
    // The first entry of smallest distance strictly below radius; -1 when none.
    virtual int nearestEntry(double x, double y, double radius) const;
    // Nearest curve point to (x, y): over the whole path when parameter < 0, else the local
    // minimum whose path parameter is cyclically closest to parameter. Answers 1 and sets index
    // (0..count-1), fraction (0..1) and distance, and replaces parameter by the found place's; for
    // an empty path answers 0 with index -1, distance 1e30 and parameter untouched.
    // samplesPerSegment below 1 counts as 1.
    virtual int nearestPoint(double x, double y, double& fraction, double& distance, int& index,
                             double& parameter, int samplesPerSegment) const;
    // Nearest point near parameter (in/out) with the path's resolution: (px, py), its segment
    // index; answers the distance. Empty path: (0, 0), index -1, 1e30, parameter untouched.
    virtual double project(double x, double y, double& px, double& py, double& parameter, int& index) const;
    // The same over the whole path; parameter is only written.
    virtual double projectGlobal(double x, double y, double& px, double& py, double& parameter,
                                 int& index) const;
    virtual int append(double x, double y);    // answers the new entry's index
    // Inserts (x, y) after the start of the nearest straight segment between entries (appends
    // while the path has fewer than three entries); answers the new entry's index.
    virtual int insertNearest(double x, double y);
    virtual void setEntry(int index, double x, double y);   // nothing outside 0..count-1
    // Inserts at index 0..count (the new entry copies the other fields of the one it displaces);
    // answers index, or -1 (nothing changed) for any other index.
    virtual int insertAt(int index, double x, double y);
    virtual void remove(int index);                          // nothing outside 0..count-1
    virtual int append(double x, double y, double parameter);
    virtual int append(double x, double y, double parameter, int driverIndex,
                       const std::vector<double>& values);
    virtual void changed();                    // called after every change of the entries; nothing here
    virtual void draw(DrawAssistant* da) const;   // red; nothing for an empty path or a null da
    virtual void setStoredParameter(bool storedParameter);
    virtual bool storedParameter() const;
    virtual const std::vector<pathInfoEntry>& entries() const;
    // The entry at index, wrapped into 0..count-1. The path must not be empty.
    virtual pathInfoEntry& entry(int index);
    virtual const pathInfoEntry& entry(int index) const;

    // ---- non-virtual operations ----

    void setResolution(int samplesPerSegment);   // only positive values; others leave it
    int resolution() const { return resolution_; }

protected:
    // index wrapped into 0..count-1; the path must not be empty.
    int wrap(int index) const;
    // Arc length of the segment from entry index between fractions a and b (adaptive subdivision).
    double segmentLength(int index, double a, double b) const;
    // Distance from (x, y) to the curve at fraction of the segment from entry index.
    double distanceAt(int index, double fraction, double x, double y) const;
    // The same at the continuous place t = segment index + fraction (t may run past either end).
    double distanceAtPlace(double t, double x, double y) const;

    std::vector<pathInfoEntry> entries_;
    bool storedParameter_;
    int resolution_ = 100;
};
