#include "kit/lookandfeel/DrawableColouring.h"

#include "kit/base/ComponentQuery.h"
#include "kit/lookandfeel/BlurredPath.h"

namespace kostrel
{
static bool isVisible (const juce::FillType& fill)
{
    if (fill.isGradient())
        return !fill.gradient->isInvisible();

    if (fill.isTiledImage())
        return true;

    return !fill.colour.isTransparent();
}

void setDrawableColour (juce::Drawable* root, juce::Colour colour)
{
    if (root == nullptr)
        return;

    juce::Array<juce::Component*> shapes;

    if (dynamic_cast<juce::DrawableShape*> (root) != nullptr)
        shapes.add (root);

    // Type selectors match exact classes, so both the base shape class and the path class
    // that the SVG reader creates are asked for.
    shapes.addArray (findComponentsByPath ({anyDepthSelector, makeTypeSelector<juce::DrawableShape>()}, root));
    shapes.addArray (findComponentsByPath ({anyDepthSelector, makeTypeSelector<juce::DrawablePath>()}, root));

    const juce::FillType plain (colour);

    for (auto* component : shapes)
    {
        if (auto* shape = dynamic_cast<juce::DrawableShape*> (component))
        {
            if (isVisible (shape->getFill()))
                shape->setFill (plain);

            if (isVisible (shape->getStrokeFill()))
                shape->setStrokeFill (plain);
        }
    }
}

void addDropShadowsToPaths (juce::Component* root, const juce::DropShadow& shadow)
{
    if (root == nullptr || shadow.colour.getAlpha() == 0)
        return;

    // Components don't own their children; a drawable composite (what the SVG reader builds)
    // deletes them with itself, any other root would leak every shadow added to it.
    if (dynamic_cast<juce::DrawableComposite*> (root) == nullptr)
        return;

    const auto paths = findComponentsByPath ({anyDepthSelector, makeTypeSelector<juce::DrawablePath>()}, root);

    for (auto* component : paths)
    {
        if (auto* drawablePath = dynamic_cast<juce::DrawablePath*> (component))
        {
            auto* blurred = new BlurredPath (drawablePath->getPath(), shadow);
            blurred->setVisible (true);
            root->addChildComponent (blurred, 0);
        }
    }
}
} // namespace kostrel
