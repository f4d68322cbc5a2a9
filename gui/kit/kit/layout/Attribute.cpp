/*
 * Maps each layout-markup attribute name to a stateless object that parses the value tokens and
 * sets the matching Section or BasicArranger setting. The size-like names share one class per
 * family: the key's prefix picks which limit is set, and for width and height the spelling picks
 * the dimension. A bad value is reported with a line number, after which the attribute falls back
 * to a default or does nothing. Settings that need a BasicArranger are reported and skipped on
 * other arrangers. The table is built on the first call and returned by reference.
 */
#include "kit/layout/Attribute.h"

#include "kit/layout/BasicArranger.h"
#include "kit/layout/Values.h"

using namespace kostrel::Layout;

namespace
{
const std::string marginKey = "margin";
const std::string paddingKey = "padding";
const std::string sizeKey = "size";
const std::string minSizeKey = "minSize";
const std::string maxSizeKey = "maxSize";
const std::string relativeSizeKey = "relativeSize";
const std::string minRelativeSizeKey = "minRelativeSize";
const std::string maxRelativeSizeKey = "maxRelativeSize";
const std::string heightKey = "height";
const std::string minHeightKey = "minHeight";
const std::string maxHeightKey = "maxHeight";
const std::string widthKey = "width";
const std::string minWidthKey = "minWidth";
const std::string maxWidthKey = "maxWidth";
const std::string relativeHeightKey = "relativeHeight";
const std::string minRelativeHeightKey = "minRelativeHeight";
const std::string maxRelativeHeightKey = "maxRelativeHeight";
const std::string relativeWidthKey = "relativeWidth";
const std::string minRelativeWidthKey = "minRelativeWidth";
const std::string maxRelativeWidthKey = "maxRelativeWidth";
const std::string justificationKey = "justification";
const std::string arrangeKey = "arrange";
const std::string childSpacerSizeKey = "childSpacerSize";
const std::string childSpacerPlacementKey = "childSpacerPlacement";
const std::string visibilityKey = "visibility";

/** Both limits for "size" and friends, one for "min..." and "max...". */
template <typename Setter>
void applyByPrefix (const std::string& key, const std::string& plain, Setter&& set)
{
    // The plain name sets both limits to the same value, minimum first.
    if (key == plain)
    {
        set (Limit::minimum);
        set (Limit::maximum);
    }
    else
    {
        // rfind at position 0 is a prefix test: "minHeight" gives the minimum, and any other
        // non-plain name, such as "maxHeight", gives the maximum.
        set (key.rfind ("min", 0) == 0 ? Limit::minimum : Limit::maximum);
    }
}

Dimension dimensionOf (const std::string& key)
{
    // Matching "idth" covers both "width" and the capitalised "Width" inside "minWidth" or
    // "relativeWidth"; every other key counts as height.
    return key.find ("idth") != std::string::npos ? Dimension::width : Dimension::height;
}

void reportInvalidValue (const std::string& text, const std::string& what, int line)
{
    reportMarkupProblem ("invalid value '" + text + "' for " + what, line, true);
}

/** Looks the single value up in a table of names: a wrong count is reported, a missing
    value gives nothing, an unknown text the fallback 0. */
bool lookUpSingle (const std::vector<Token>& values, int line, const std::string& what,
                   const std::map<std::string, int>& table, int& result)
{
    // A wrong count is reported but is not fatal: with two or more values the first one is still
    // used.
    if (values.size() != 1)
        reportMarkupProblem ("invalid element count for " + what, line, true);

    if (values.empty())
        return false;

    const auto found = table.find (values.front().text);
    if (found == table.end())
    {
        reportInvalidValue (values.front().text, what, line);
        // An unknown name still returns true, so the caller applies 0 instead of keeping its
        // current setting.
        result = 0;
    }
    else
    {
        result = found->second;
    }

    return true;
}

BasicArranger* basicArrangerOf (Section& section, const Token& name)
{
    // dynamic_cast gives null when the section has no arranger or another arranger type; this is
    // reported and the caller then skips the attribute.
    auto* arranger = dynamic_cast<BasicArranger*> (section.getArranger());
    if (arranger == nullptr)
        reportMarkupProblem ("setting '" + name.text + "' is only supported if the Section has an arranger of type BasicArranger", name.line, false);
    return arranger;
}
} // namespace

void MarginAttribute::apply (Section& section, const Token& name, const std::vector<Token>& values) const
{
    section.setMargin (parseBorder (values, name.line, name.text));
}

void PaddingAttribute::apply (Section& section, const Token& name, const std::vector<Token>& values) const
{
    section.setPadding (parseBorder (values, name.line, name.text));
}

void SizeAttribute::apply (Section& section, const Token& name, const std::vector<Token>& values) const
{
    // The pair is parsed once and goes unchanged to each limit chosen below: "minSize" with a pair
    // (100, 50) sets only the minimum, to width 100 and height 50.
    const auto size = parseIntPair (values, name.line, name.text);
    applyByPrefix (name.text, sizeKey, [&] (Limit limit)
                   { section.setLimit (limit, size.first, size.second); });
}

void RelativeSizeAttribute::apply (Section& section, const Token& name, const std::vector<Token>& values) const
{
    const auto size = parseFloatPair (values, name.line, name.text);
    applyByPrefix (name.text, relativeSizeKey, [&] (Limit limit)
                   { section.setRelativeLimit (limit, size.first, size.second); });
}

void DimensionAttribute::apply (Section& section, const Token& name, const std::vector<Token>& values) const
{
    const auto value = parseInt (values, name.line, name.text);
    const auto dimension = dimensionOf (name.text);
    // The plain name depends on the dimension, so "width" sets both limits while "minWidth" and
    // "maxWidth" set one; height works the same way.
    const auto& plain = dimension == Dimension::width ? widthKey : heightKey;
    applyByPrefix (name.text, plain, [&] (Limit limit)
                   { section.setDimensionLimit (dimension, limit, value); });
}

void RelativeDimensionAttribute::apply (Section& section, const Token& name, const std::vector<Token>& values) const
{
    const auto value = parseFloat (values, name.line, name.text);
    const auto dimension = dimensionOf (name.text);
    const auto& plain = dimension == Dimension::width ? relativeWidthKey : relativeHeightKey;
    applyByPrefix (name.text, plain, [&] (Limit limit)
                   { section.setRelativeDimensionLimit (dimension, limit, value); });
}

void JustificationAttribute::apply (Section& section, const Token& name, const std::vector<Token>& values) const
{
    static const std::map<std::string, int> table{
        {"bottom", 16}, {"bottomLeft", 17}, {"bottomRight", 18}, {"centred", 36}, {"centredBottom", 20}, {"centredLeft", 33}, {"centredRight", 34}, {"centredTop", 12}, {"horizontallyCentred", 4}, {"left", 1}, {"right", 2}, {"top", 8}, {"topLeft", 9}, {"topRight", 10}, {"verticallyCentred", 32}};

    int flags = 0;
    // With no value at all the section keeps its justification; an unknown name sets 0.
    if (lookUpSingle (values, name.line, "juce::Justification", table, flags))
        section.setJustification (flags);
}

void VisibilityAttribute::apply (Section& section, const Token& name, const std::vector<Token>& values) const
{
    static const std::map<std::string, int> table{{"visible", Visibility::visible}, {"hidden", Visibility::hidden}, {"collapsed", Visibility::collapsed}};

    int visibility = Visibility::visible;
    if (lookUpSingle (values, name.line, "kostrel::Layout::Visibility", table, visibility))
        section.setVisibility ((Visibility) visibility);
}

void ArrangeAttribute::apply (Section& section, const Token& name, const std::vector<Token>& values) const
{
    auto* arranger = basicArrangerOf (section, name);
    if (arranger == nullptr)
        return;

    // As in the single-value lookups, a wrong count is reported and the first value is still
    // applied if there is one.
    if (values.size() != 1)
        reportMarkupProblem ("invalid element count for '" + name.text + "'", name.line, true);

    if (values.empty())
        return;

    const auto& value = values.front();
    // "vertical" is orientation 1 and "horizontal" is 0; any other text is reported at the value's
    // own line and leaves the orientation as it was.
    if (value.text == "vertical")
        arranger->setOrientation (1);
    else if (value.text == "horizontal")
        arranger->setOrientation (0);
    else
        reportInvalidValue (value.text, "'" + name.text + "'", value.line);
}

void ChildSpacerSizeAttribute::apply (Section& section, const Token& name, const std::vector<Token>& values) const
{
    auto* arranger = basicArrangerOf (section, name);
    if (arranger == nullptr)
        return;

    // The arranger raises a maximum below the minimum to match it, so (10, 4) becomes (10, 10).
    const auto range = parseIntRange (values, name.line, name.text);
    arranger->setChildSpacerSize (range.first, range.second);

    // Placement 0 adds no spacers, so a size with a maximum above 0 and no placement yet turns on
    // spacers between the children. A placement already set is kept, and a later
    // "childSpacerPlacement" replaces this one.
    if (arranger->getChildSpacerSize().maximum > 0 && arranger->getChildSpacerPlacement() == 0)
        arranger->setChildSpacerPlacement (BasicArranger::inBetween);
}

void ChildSpacerPlacementAttribute::apply (Section& section, const Token& name, const std::vector<Token>& values) const
{
    // The values are bits that are ORed together, and the combined names equal their parts: before
    // (2) | after (4) is beforeAndAfter (6), and all (7) also includes inBetween (1).
    static const std::map<std::string, int> table{{"after", 4}, {"all", 7}, {"before", 2}, {"beforeAndAfter", 6}, {"inBetween", 1}};

    auto* arranger = basicArrangerOf (section, name);
    if (arranger == nullptr)
        return;

    // An empty value list is only reported; the loop then leaves placement at 0, which turns
    // spacers off.
    if (values.empty())
        reportMarkupProblem ("invalid element count for '" + name.text + "'", name.line, true);

    int placement = 0;
    // Duplicate names add nothing more, and unknown names are reported and skipped, so "before
    // bogus after" still gives 6.
    for (const auto& value : values)
    {
        const auto found = table.find (value.text);
        if (found != table.end())
            placement |= found->second;
        else
            reportInvalidValue (value.text, "'" + name.text + "'", name.line);
    }

    arranger->setChildSpacerPlacement (placement);
}

namespace kostrel::Layout
{
const AttributeTable& getAttributeTable()
{
    // A function-local static: the language builds it once, on the first call, with thread-safe
    // initialisation, and it lives until the program exits.
    static const AttributeTable table = []
    {
        AttributeTable t;
        const auto add = [&t] (const std::string& key, std::unique_ptr<Attribute> attribute)
        { t.emplace (key, std::move (attribute)); };

        add (marginKey, std::make_unique<MarginAttribute>());
        add (paddingKey, std::make_unique<PaddingAttribute>());

        // Each key of a family gets its own instance of the same class; apply tells the keys apart
        // by the name token.
        for (const auto* key : {&sizeKey, &minSizeKey, &maxSizeKey})
            add (*key, std::make_unique<SizeAttribute>());
        for (const auto* key : {&relativeSizeKey, &minRelativeSizeKey, &maxRelativeSizeKey})
            add (*key, std::make_unique<RelativeSizeAttribute>());
        for (const auto* key : {&heightKey, &minHeightKey, &maxHeightKey, &widthKey, &minWidthKey, &maxWidthKey})
            add (*key, std::make_unique<DimensionAttribute>());
        for (const auto* key : {&relativeHeightKey, &minRelativeHeightKey, &maxRelativeHeightKey, &relativeWidthKey, &minRelativeWidthKey, &maxRelativeWidthKey})
            add (*key, std::make_unique<RelativeDimensionAttribute>());

        add (justificationKey, std::make_unique<JustificationAttribute>());
        add (arrangeKey, std::make_unique<ArrangeAttribute>());
        add (childSpacerSizeKey, std::make_unique<ChildSpacerSizeAttribute>());
        add (childSpacerPlacementKey, std::make_unique<ChildSpacerPlacementAttribute>());
        add (visibilityKey, std::make_unique<VisibilityAttribute>());
        return t;
    }();

    return table;
}
} // namespace kostrel::Layout
