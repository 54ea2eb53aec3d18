/*
 * Turns a list of names into tab-separated text and back. Pack writes the header, then adds what
 * PackOne gives for each name, with Line escaping the fields. Unpack checks the header, cuts the
 * text into lines, and sends each through Fields to UnpackOne, which picks the type by the first
 * field and the field count. A malformed line raises ObjectError, so the receiver gets the whole
 * list or nothing.
 */
#include "platform/objects/NameFactory.h"

#include <charconv>
#include <vector>

#include "common/TextSplit.h"
#include "platform/objects/DatasetOpener.h"

namespace ostrel {
namespace {

constexpr std::string_view kHeader = "OSTREL-NAMES 1";

std::string Escape(const std::string& field) {
    std::string out;
    for (char c : field) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        // Steps onto the character after the backslash, so that an escaped backslash is used up as
        // a pair: the text \\t gives a backslash and a t, not a tab.
        if (++i == field.size()) throw ObjectError("Malformed name data: a field ends in a backslash.");
        switch (field[i]) {
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            default: throw ObjectError("Malformed name data: unknown escape.");
        }
    }
    return out;
}

std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields = quarnet::SplitAt(line, "\t");
    // Unescaping has to wait until after the split: a tab inside a field is still written as \t
    // there, so the split cuts only at real separators.
    for (auto& field : fields) field = Unescape(field);
    return fields;
}

std::string Line(std::initializer_list<std::string> fields) {
    std::string line;
    for (const auto& field : fields) {
        // An empty line marks the first field, which works because each caller puts a non-empty
        // kind word first. Later empty fields still get their tab and so keep their place.
        if (!line.empty()) line += '\t';
        line += Escape(field);
    }
    return line + '\n';
}

// A missing workspace is written as an empty path and factory. UnpackOne builds a WorkspaceName
// from whatever texts it finds there, never a null one.
std::string WorkspacePath(const DatasetName& name) { return name.Workspace() ? name.Workspace()->PathName() : ""; }
std::string WorkspaceFactory(const DatasetName& name) {
    return name.Workspace() ? name.Workspace()->WorkspaceFactoryId() : "";
}

std::string PackOne(const Name& name) {
    if (const auto* wrapper = dynamic_cast<const NameWrapper*>(&name)) {
        return wrapper->Wrapped() ? PackOne(*wrapper->Wrapped()) : std::string();
    }
    if (const auto* workspace = dynamic_cast<const WorkspaceName*>(&name)) {
        return Line({"workspace", workspace->PathName(), workspace->WorkspaceFactoryId()});
    }
    // Has to be tested before DatasetName, its base class, which would match as well and drop the
    // container.
    if (const auto* featureClass = dynamic_cast<const FeatureClassName*>(&name)) {
        const std::string container = featureClass->FeatureDataset() ? featureClass->FeatureDataset()->DatasetNameText() : "";
        return Line({"featureclass", featureClass->DatasetNameText(), WorkspacePath(*featureClass),
                     WorkspaceFactory(*featureClass), container});
    }
    if (const auto* dataset = dynamic_cast<const DatasetName*>(&name)) {
        return Line({"dataset", dataset->DatasetNameText(), std::to_string(dataset->Type()), WorkspacePath(*dataset),
                     WorkspaceFactory(*dataset)});
    }
    if (const auto* file = dynamic_cast<const FileName*>(&name)) return Line({"file", file->PathName()});
    // A name of another type adds no line, as does a wrapper around nothing, so Unpack can return
    // fewer names than Pack was given.
    return {};
}

int ParseType(const std::string& text) {
    int type = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), type);
    // The whole text has to be a number that fits an int: "12" passes, while "", "12x" and "+5"
    // raise.
    if (ec != std::errc() || ptr != text.data() + text.size()) throw ObjectError("Malformed name data: bad type.");
    return type;
}

NamePtr UnpackOne(const std::vector<std::string>& f) {
    const std::string& kind = f.front();
    if (kind == "workspace" && f.size() == 3) return std::make_shared<WorkspaceName>(f[1], f[2]);
    if (kind == "dataset" && f.size() == 5) {
        return std::make_shared<DatasetName>(f[1], ParseType(f[2]), std::make_shared<WorkspaceName>(f[3], f[4]));
    }
    if (kind == "featureclass" && (f.size() == 4 || f.size() == 5)) {
        auto workspace = std::make_shared<WorkspaceName>(f[2], f[3]);
        std::shared_ptr<DatasetName> container;
        // The line carries one workspace only, so the container shares the workspace object of its
        // feature class.
        if (f.size() == 5 && !f[4].empty()) container = std::make_shared<DatasetName>(f[4], kFeatureDataset, workspace);
        return std::make_shared<FeatureClassName>(f[1], workspace, container);
    }
    if (kind == "file" && f.size() == 2) return std::make_shared<FileName>(f[1]);
    throw ObjectError("Malformed name data: unknown entry " + kind + ".");
}

}  // namespace

std::string NameFactory::Pack(const NameList& names) {
    std::string data = std::string(kHeader) + '\n';
    for (const auto& name : names) {
        if (name) data += PackOne(*name);
    }
    return data;
}

NameList NameFactory::Unpack(std::string_view data) {
    const std::vector<std::string> lines = quarnet::SplitAt(data, "\n");
    if (lines.front() != kHeader) throw ObjectError("The data is not in the Ostrel Names format.");
    NameList names;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Each packed line ends in a line break, so an empty piece after the last one is no entry.
        if (!lines[i].empty()) names.push_back(UnpackOne(Fields(lines[i])));
    }
    return names;
}

}  // namespace ostrel
