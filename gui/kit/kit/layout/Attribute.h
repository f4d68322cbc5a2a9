#pragma once

#include "kit/layout/Section.h"
#include "kit/layout/Token.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

/** Applies one attribute of layout markup to a section. The value tokens arrive with constants
    and expressions expanded; problems are reported, never thrown. Attributes keep no state. */
class Attribute
{
public:
    virtual ~Attribute() = default;
    virtual void apply (kostrel::Layout::Section& section, const Token& name, const std::vector<Token>& values) const = 0;
};

/** "margin": one value, [horizontal vertical] or [top left bottom right]. */
class MarginAttribute : public Attribute
{
public:
    void apply (kostrel::Layout::Section&, const Token&, const std::vector<Token>&) const override;
};

/** "padding": as margin. */
class PaddingAttribute : public Attribute
{
public:
    void apply (kostrel::Layout::Section&, const Token&, const std::vector<Token>&) const override;
};

/** "size", "minSize", "maxSize": one value or [width height]. */
class SizeAttribute : public Attribute
{
public:
    void apply (kostrel::Layout::Section&, const Token&, const std::vector<Token>&) const override;
};

/** "relativeSize", "minRelativeSize", "maxRelativeSize": fractions of the parent's content area. */
class RelativeSizeAttribute : public Attribute
{
public:
    void apply (kostrel::Layout::Section&, const Token&, const std::vector<Token>&) const override;
};

/** "width", "height" and their "min" and "max" forms: one pixel value. */
class DimensionAttribute : public Attribute
{
public:
    void apply (kostrel::Layout::Section&, const Token&, const std::vector<Token>&) const override;
};

/** "relativeWidth", "relativeHeight" and their "min" and "max" forms: one fraction. */
class RelativeDimensionAttribute : public Attribute
{
public:
    void apply (kostrel::Layout::Section&, const Token&, const std::vector<Token>&) const override;
};

/** "justification": a juce::Justification name such as "centredLeft". */
class JustificationAttribute : public Attribute
{
public:
    void apply (kostrel::Layout::Section&, const Token&, const std::vector<Token>&) const override;
};

/** "visibility": "visible", "hidden" or "collapsed". */
class VisibilityAttribute : public Attribute
{
public:
    void apply (kostrel::Layout::Section&, const Token&, const std::vector<Token>&) const override;
};

/** "arrange": "vertical" or "horizontal" (BasicArranger only). */
class ArrangeAttribute : public Attribute
{
public:
    void apply (kostrel::Layout::Section&, const Token&, const std::vector<Token>&) const override;
};

/** "childSpacerSize": one value or [minimum maximum]; alone it puts spacers between the children. */
class ChildSpacerSizeAttribute : public Attribute
{
public:
    void apply (kostrel::Layout::Section&, const Token&, const std::vector<Token>&) const override;
};

/** "childSpacerPlacement": "inBetween", "before", "after", "beforeAndAfter" or "all", or several. */
class ChildSpacerPlacementAttribute : public Attribute
{
public:
    void apply (kostrel::Layout::Section&, const Token&, const std::vector<Token>&) const override;
};

namespace kostrel::Layout
{
using AttributeTable = std::map<std::string, std::unique_ptr<Attribute>>;

/** Every attribute name of the markup with the object that applies it; built on first use. */
const AttributeTable& getAttributeTable();
} // namespace kostrel::Layout
