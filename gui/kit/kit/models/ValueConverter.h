#pragma once

#include <list>
#include <memory>
#include <string>

namespace kostrel
{
/** Turns a value of one type into another and back. Each direction says whether the value
    could be converted; on failure the output is left as it was. */
template <typename From, typename To>
class ValueConverter
{
public:
    virtual ~ValueConverter() = default;

    virtual bool convert (const From& input, To& output) const = 0;
    virtual bool convertBack (const To& input, From& output) const = 0;
};

/** Maps an index to the text at that position of a list (index 0 is the first text) and a
    text back to its index. Texts match exactly (case matters); with duplicates the first wins. */
class StringListConverter : public ValueConverter<int, std::string>
{
public:
    explicit StringListConverter (std::list<std::string> textsInIndexOrder);

    bool convert (const int& index, std::string& text) const override;
    bool convertBack (const std::string& text, int& index) const override;

private:
    std::unique_ptr<std::list<std::string>> texts;
};
} // namespace kostrel
