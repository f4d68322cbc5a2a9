#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** What a look-and-feel implements to draw the three buttons of the editable combo box's
    list: add, delete, and the delete button of one item. Each method draws the given
    component (a button) over its whole local bounds.

    The methods' own bodies fill the button with one plain colour; they are what a
    look-and-feel that does not implement the interface gets. Not meant to be deleted through
    this interface.
*/
class EditableComboBoxLookAndFeelMethods
{
public:
    virtual void drawAddButton (juce::Graphics& g, juce::Component& button);
    virtual void drawDeleteButton (juce::Graphics& g, juce::Component& button);
    virtual void drawItemDeleteButton (juce::Graphics& g, juce::Component& button);

    /** One of the three methods, to choose how a button is drawn. */
    using DrawMethod = void (EditableComboBoxLookAndFeelMethods::*) (juce::Graphics&, juce::Component&);

protected:
    ~EditableComboBoxLookAndFeelMethods() = default;
};
} // namespace kostrel
