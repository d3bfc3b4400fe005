/*
 * Turns the parsed maps of a document into ObjectNode trees and Graphs, and stops at the first
 * problem with an error that says where it is. readObject and readObjects call each other for
 * subviews, and prototype cells lead back to them through readGraph, so the calls nest as deeply
 * as the document does. Nothing is instantiated here: class names stay text until GraphBuilder
 * looks them up. After an error the output may be partly filled, so callers should drop it.
 */
#include "platform/ui/storyboard/ObjectReader.h"

#include "platform/ui/storyboard/ConnectionReader.h"
#include "platform/ui/storyboard/DocumentValues.h"
#include "platform/ui/storyboard/UIValueConversions.h"

#include <memory>

namespace ui::storyboard {

namespace {

using foundation::ErrorPtr;
using foundation::Object;

ErrorPtr readFrame(const Fields& fields, const std::string& context, ObjectNode& node) {
    const Object* frame = fields.find("frame");
    if (!frame)
        return nullptr;
    node.frame = rectFromObject(*frame);
    if (!node.frame)
        return malformed(context, "\"frame\" of " + node.description() + " must be [x, y, width, height]");
    return nullptr;
}

// A missing mask leaves the optional empty, and the loader then leaves the view's mask alone. A
// mask of 0 is different: the optional holds 0, and the loader applies it.
ErrorPtr readAutoresizingMask(const Fields& fields, const std::string& context, ObjectNode& node) {
    const Object* mask = fields.find("autoresizingMask");
    if (!mask)
        return nullptr;
    node.autoresizingMask = autoresizingMaskFrom(*mask);
    if (!node.autoresizingMask)
        return malformed(context, "\"autoresizingMask\" of " + node.description() +
                                      " must be a number from 0 to 63 or a list of flexible sides");
    return nullptr;
}

ErrorPtr readPrototypeCell(const Object& object, const std::string& context, const ObjectNode& owner,
                           ObjectNode::PrototypeCell& cell) {
    Fields fields(object, context, "a prototype cell of " + owner.description());
    if (ErrorPtr error = fields.check({"reuseIdentifier", "objects", "outlets", "actions"}))
        return error;
    if (ErrorPtr error = fields.text("reuseIdentifier", cell.reuseIdentifier, true))
        return error;
    auto graph = std::make_shared<Graph>();
    // Errors inside the cell carry the outer context plus the cell's name, so reuseIdentifier has
    // to be read before the graph.
    const std::string cellContext = context + ": prototype cell " + quoted(cell.reuseIdentifier);
    if (ErrorPtr error = readGraph(fields, cellContext, *graph))
        return error;
    if (graph->objects.empty())
        return malformed(cellContext, "a prototype cell needs its cell in \"objects\"");
    cell.graph = std::move(graph);
    return nullptr;
}

} // namespace

ErrorPtr readObject(const Object& object, const std::string& context, ObjectNode& node) {
    if (!object.dictionary())
        return malformed(context, "an object must be a map");
    // The class and id are read under a general name first; the second Fields takes its name from
    // node.description(), which is called once both are filled in.
    Fields fields(object, context, "an object");
    if (ErrorPtr error = fields.text("class", node.className, true))
        return error;
    if (ErrorPtr error = fields.text("id", node.id, false))
        return error;
    // GraphBuilder::lookUp tests for an owner reference before it searches its objects, so a
    // connection could not reach an object with such an id.
    if (isOwnerReference(node.id))
        return malformed(context, quoted(node.id) + " is reserved for the owner and names no object");
    Fields named(object, context, node.description());
    ErrorPtr error =
        named.check({"id", "class", "frame", "autoresizingMask", "attributes", "subviews", "prototypeCells"});
    // Each step runs only while error is null, so the first failure skips the rest and is the one
    // returned.
    if (!error)
        error = readFrame(named, context, node);
    if (!error)
        error = readAutoresizingMask(named, context, node);
    if (!error)
        error = named.attributes(node.attributes);
    if (!error)
        error = readObjects(named, "subviews", context, node.subviews);
    if (!error)
        error = readEach(named, "prototypeCells", node.prototypeCells,
                         [&](const Object& prototype, ObjectNode::PrototypeCell& cell) {
                             return readPrototypeCell(prototype, context, node, cell);
                         });
    return error;
}

ErrorPtr readObjects(const Fields& fields, const char* key, const std::string& context,
                     std::vector<ObjectNode>& out) {
    return readEach(fields, key, out, [&](const Object& object, ObjectNode& node) {
        return readObject(object, context, node);
    });
}

ErrorPtr readGraph(const Fields& fields, const std::string& context, Graph& graph) {
    if (ErrorPtr error = readObjects(fields, "objects", context, graph.objects))
        return error;
    return readConnections(fields, context, graph.outlets, graph.actions);
}

} // namespace ui::storyboard
