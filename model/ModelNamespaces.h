// model/ModelNamespaces.h
//
// The namespace URIs of the model file: one for the document and its root "Mechanism", one per
// section. The schema files in model/schema declare the same URIs as their target namespaces,
// so a change here must be made there too.
#pragma once

namespace VARNSDK {

constexpr const char* kMechanismNamespace = "urn:kelo:zvkm:mechanism";
constexpr const char* kComponentSpacesNamespace = "urn:kelo:zvkm:componentspaces";
constexpr const char* kShapesNamespace = "urn:kelo:zvkm:shapes";
constexpr const char* kAnimationsNamespace = "urn:kelo:zvkm:animations";
constexpr const char* kSimulationsNamespace = "urn:kelo:zvkm:simulations";
constexpr const char* kPhysicsNamespace = "urn:kelo:zvkm:physics";
constexpr const char* kSourceDescriptionNamespace = "urn:kelo:zvkm:sourcedescription";

// The schema file of the document (it imports the section schemas). Written files name it
// in "xsi:schemaLocation" by this plain file name; the parser maps it to the local copy.
constexpr const char* kMechanismSchemaFile = "mechanism.xsd";
constexpr const char* kComponentSpacesSchemaFile = "componentspaces.xsd";
constexpr const char* kShapesSchemaFile = "shapes.xsd";
constexpr const char* kAnimationsSchemaFile = "animations.xsd";
constexpr const char* kSimulationsSchemaFile = "simulations.xsd";
constexpr const char* kPhysicsSchemaFile = "physics.xsd";
constexpr const char* kSourceDescriptionSchemaFile = "sourcedescription.xsd";

// The XML Schema instance namespace that "xmlns:xsi" declares.
constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

}  // namespace VARNSDK
