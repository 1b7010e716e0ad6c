// tests/support/ShapeIds.h
//
// The ids of the shapes a model holds, in the shape manager's order: what an open or a failed
// open must leave of a drawing's shapes. Header only, for the tests and the fuzz targets alike.
#pragma once

#include "model/Mechanism.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"

#include <string>
#include <vector>

namespace kelo::test {

inline std::vector<std::string> shapeIds(const VARNSDK::Mechanism& model) {
    std::vector<std::string> ids;
    if (!model.hasShapeManager()) return ids;
    VARNSDK::RefList<VARNSDK::SHAPES::Shape> shapes;
    model.getShapeManager()->getShapes(shapes);
    for (const auto& shape : shapes) ids.push_back(shape->getId());
    return ids;
}

}  // namespace kelo::test
