#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** Shows one drawable scaled to fit and centred, and tells a layout which height keeps the
    drawable's proportions for a width. The drawable is not owned: it becomes a child of the
    holder and must outlive it, or be removed first. A holder may have no drawable.
    Message thread only.
*/
class DrawableHolder : public juce::Component
{
public:
    explicit DrawableHolder (juce::Drawable* drawableToShow = nullptr);
    ~DrawableHolder() override;

    void resized() override;

    /** The height that keeps the drawable's proportions at this width; 0 without a drawable
        or when the drawable has no width. */
    float getHeightForWidth (float width) const;

    /** Always 0: the holder asks for no width of its own. */
    float getWidthForHeight (float height) const;

    juce::Drawable* getDrawable() const noexcept { return drawable; }

private:
    juce::Drawable* drawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawableHolder)
};

/** Owns one object that reduces repaint areas and deletes it with itself. Without a reducer
    the areas stay as they are. */
class RepaintAreaOptimizer
{
public:
    struct Reducer
    {
        virtual ~Reducer() = default;
        virtual void reduce (juce::RectangleList<int>& areas) const = 0;
    };

    explicit RepaintAreaOptimizer (std::unique_ptr<Reducer> reducerToOwn = nullptr);
    virtual ~RepaintAreaOptimizer();

    void reduce (juce::RectangleList<int>& areas) const;

private:
    std::unique_ptr<Reducer> reducer;

    JUCE_DECLARE_NON_COPYABLE (RepaintAreaOptimizer)
};
} // namespace kostrel
