#pragma once

#include <map>
#include <string>
#include <vector>

// The elements of a picture that dots drew, read as a script would read them: each start tag
// with its attributes, entities undone, and the text that follows it up to the next tag. The
// picture is regular enough for that; xmllint holds it to XML itself.
struct svg_element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;

    std::string operator[](const std::string& attribute) const {
        auto found = attributes.find(attribute);
        return found == attributes.end() ? "" : found->second;
    }
    bool has_class(const std::string& name_of_class) const {
        std::string classes = " " + (*this)["class"] + " ";
        return classes.find(" " + name_of_class + " ") != std::string::npos;
    }
};

inline std::string unescaped(const std::string& text) {
    const std::pair<const char*, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        for (const auto& [entity, character] : entities) {
            if (text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                plain += character;
                i += std::char_traits<char>::length(entity) - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            plain += text[i];
        }
    }
    return plain;
}

inline std::vector<svg_element> elements_of(const std::string& svg) {
    std::vector<svg_element> elements;
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        if (svg[at + 1] == '/' || svg[at + 1] == '?' || svg[at + 1] == '!') {
            continue;
        }
        std::size_t end = svg.find('>', at);
        std::string tag = svg.substr(at + 1, end - at - 1);
        svg_element element;
        std::size_t name_end = tag.find_first_of(" /");
        element.name = tag.substr(0, name_end);
        for (std::size_t equals = tag.find("=\""); equals != std::string::npos;
             equals = tag.find("=\"", equals + 1)) {
            std::size_t start = tag.rfind(' ', equals) + 1;
            std::size_t close = tag.find('"', equals + 2);
            element.attributes[tag.substr(start, equals - start)] =
                unescaped(tag.substr(equals + 2, close - equals - 2));
            equals = close;
        }
        element.text = unescaped(svg.substr(end + 1, svg.find('<', end) - end - 1));
        elements.push_back(element);
    }
    return elements;
}
