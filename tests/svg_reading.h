#pragma once

#include <cstdio>
#include <cstdlib>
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

// A picture of dots as a script reads it: its frame, its ticks as the numbers they show, its
// dots' circles, their labels, its lines and its caption.
struct svg_tick {
    double at;    // pixels, across for the x axis, down for the y axis
    double value; // as the label reads, and the axis's offset added
    std::string label;
    double shown; // as the label reads
};

struct picture_read {
    std::vector<svg_element> elements;
    svg_element root;
    double width = 0;
    double height = 0;
    // The frame: the rectangle that is not the background.
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    std::vector<svg_tick> across;
    std::vector<svg_tick> up;
    // What the axes say once, to be added to each of their numbers; empty where nothing is.
    std::string x_offset;
    std::string y_offset;
    // Where each stands: its baseline's start or end.
    double x_offset_x = 0;
    double x_offset_y = 0;
    double y_offset_x = 0;
    double y_offset_y = 0;
    std::vector<svg_element> circles;
    // The title within each circle, which names its dot for the pointer.
    std::vector<std::string> circle_titles;
    std::vector<svg_element> labels;
    std::vector<svg_element> lines;
    std::vector<svg_element> polygons;
    std::string title;
    std::string description;
    // The caption's lines, the answer first, and the first one's baseline.
    std::vector<std::string> caption;
    double caption_baseline = 0;
};

inline double number_in(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

inline picture_read read_picture(const std::string& svg) {
    picture_read picture;
    picture.elements = elements_of(svg);
    if (picture.elements.empty()) {
        return picture;
    }
    picture.root = picture.elements[0];
    std::sscanf(picture.root["viewBox"].c_str(), "0 0 %lf %lf", &picture.width, &picture.height);
    for (const svg_element& element : picture.elements) {
        if (element.name == "rect" && !element["x"].empty()) {
            picture.left = number_in(element["x"]);
            picture.top = number_in(element["y"]);
            picture.right = picture.left + number_in(element["width"]);
            picture.bottom = picture.top + number_in(element["height"]);
        } else if (element.has_class("x-tick")) {
            double shown = number_in(element.text);
            picture.across.push_back({number_in(element["x"]), shown, element.text, shown});
        } else if (element.has_class("y-tick")) {
            double shown = number_in(element.text);
            picture.up.push_back({number_in(element["y"]), shown, element.text, shown});
        } else if (element.has_class("x-offset")) {
            picture.x_offset = element.text;
            picture.x_offset_x = number_in(element["x"]);
            picture.x_offset_y = number_in(element["y"]);
        } else if (element.has_class("y-offset")) {
            picture.y_offset = element.text;
            picture.y_offset_x = number_in(element["x"]);
            picture.y_offset_y = number_in(element["y"]);
        } else if (element.name == "circle" && element.has_class("dot")) {
            picture.circles.push_back(element);
        } else if (element.name == "text" && element["font-size"].empty() &&
                   element["fill"].empty()) {
            picture.labels.push_back(element);
        } else if (element.name == "text" && !element["font-size"].empty()) {
            if (picture.caption.empty()) {
                picture.caption_baseline = number_in(element["y"]);
            }
            picture.caption.push_back(element.text);
        } else if (element.name == "line") {
            picture.lines.push_back(element);
        } else if (element.name == "polygon") {
            picture.polygons.push_back(element);
        } else if (element.name == "title" &&
                   picture.circle_titles.size() < picture.circles.size()) {
            picture.circle_titles.push_back(element.text);
        } else if (element.name == "title" && picture.title.empty()) {
            picture.title = element.text;
        } else if (element.name == "desc") {
            picture.description = element.text;
        }
    }
    for (svg_tick& tick : picture.across) {
        tick.value += number_in(picture.x_offset);
    }
    for (svg_tick& tick : picture.up) {
        tick.value += number_in(picture.y_offset);
    }
    return picture;
}
