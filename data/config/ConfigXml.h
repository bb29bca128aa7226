#pragma once
// How every configuration table is read: where rows are found, how an attribute becomes a value,
// and the error that stops a table's load. A reader names its table so every error says which
// table and which element went wrong.
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "data/GameDefine.h"
#include "data/config/UpgradeConfig.h"

class ConfigLoadError : public std::runtime_error {
public:
    ConfigLoadError(std::string table, std::string element, const std::string& what)
        : std::runtime_error(what), table_(std::move(table)), element_(std::move(element)) {}
    const std::string& Table() const { return table_; }
    const std::string& Element() const { return element_; }

private:
    std::string table_;
    std::string element_;
};

// Number parsing of the tables, also used by tests: surrounding white space is allowed, anything
// else that is not the number is not.
std::optional<int>   ParseConfigInt(std::string_view text);
std::optional<float> ParseConfigFloat(std::string_view text);

class ConfigXmlReader {
public:
    // Parses the text; a document that is not well-formed is an error.
    ConfigXmlReader(std::string table, std::string text);
    // The document points into the text it was parsed from, which a move could relocate.
    ConfigXmlReader(const ConfigXmlReader&) = delete;
    ConfigXmlReader& operator=(const ConfigXmlReader&) = delete;

    const std::string& Table() const { return table_; }
    pugi::xml_node Root() const { return root_; }

    // Every element with the tag anywhere below `under` (the document element by default), in
    // document order.
    const std::vector<pugi::xml_node>& Rows(const char* tag) const;
    std::vector<pugi::xml_node> Rows(pugi::xml_node under, const char* tag) const;
    // Visits the same elements without collecting them.
    template <class Visit>
    void ForEach(pugi::xml_node under, const char* tag, Visit visit) const {
        for (pugi::xml_node node = under.first_child(); node && node != under;) {
            if (node.type() == pugi::node_element && std::strcmp(node.name(), tag) == 0) visit(node);
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            while (node != under && !node.next_sibling()) node = node.parent();
            if (node != under) node = node.next_sibling();
        }
    }
    // The first such element, or an empty node.
    pugi::xml_node Single(const char* tag) const;
    pugi::xml_node RequireSingle(const char* tag) const;
    pugi::xml_node First(pugi::xml_node under, const char* tag) const;
    pugi::xml_node RequireChild(pugi::xml_node row, const char* tag) const;

    // Attributes. A missing attribute reads as empty text; a required number that is missing,
    // empty or malformed is an error.
    static bool Has(pugi::xml_node node, const char* attr) { return !node.attribute(attr).empty(); }
    static std::string Text(pugi::xml_node node, const char* attr) { return node.attribute(attr).value(); }
    int   Int(pugi::xml_node node, const char* attr) const { return Int(node, node.attribute(attr), attr); }
    float Float(pugi::xml_node node, const char* attr) const { return Float(node, node.attribute(attr), attr); }
    // The same for an attribute already found (empty when the element has none by that name).
    int   Int(pugi::xml_node node, pugi::xml_attribute found, const char* attr) const;
    float Float(pugi::xml_node node, pugi::xml_attribute found, const char* attr) const;
    // 1 is true, every other number false.
    bool  Flag(pugi::xml_node node, const char* attr) const { return Int(node, attr) == 1; }

    // Optional attributes keep the record's default when absent.
    void OptionalText(pugi::xml_node node, const char* attr, std::string& out) const;
    void OptionalInt(pugi::xml_node node, const char* attr, int& out) const;

    UpgradeConfig ReadUpgrade(pugi::xml_node node) const;
    AIUpgradeConfig ReadAIUpgrade(pugi::xml_node node) const;
    NamedNumbers ReadNamedNumbers(pugi::xml_node node) const;

    // Stops the load with the table's name, the element and its line.
    [[noreturn]] void Fail(pugi::xml_node node, const std::string& message) const;
    std::string Describe(pugi::xml_node node) const;

private:
    std::string table_;
    std::string text_; // the document's own buffer, parsed in place
    std::vector<std::uint32_t> line_breaks_;
    pugi::xml_document doc_;
    pugi::xml_node root_;
    // The elements of each tag below the document element, in document order, filed by one walk
    // on the first ask. A table has a few dozen tags at most, so a short list beats hashing.
    struct Tagged {
        const char* tag; // the name in the document
        std::vector<pugi::xml_node> nodes;
    };
    mutable std::deque<Tagged> by_tag_; // stable, so the lists handed out stay valid
    mutable bool indexed_ = false;
};
