/*
 * Builds a dialog panel: a title, a message, optional content and a row of buttons, each closing
 * the dialog with the integer kept in its component ID. The constructor and setContent make a
 * first size estimate. resized lays out buttons, text and content from the current size, then asks
 * fitToDisplay for the height the text needs, which re-enters resized once. paint draws the panel,
 * the title and the message between them.
 */
#include "kit/panels/Dialog.h"

#include "kit/lookandfeel/kosLookAndFeel.h"
#include "kit/models/TextStyle.h"

namespace kostrel
{
namespace
{
constexpr int sideMargin = 20;
constexpr int topMargin = 10;
constexpr int minimumButtonWidth = 60;
constexpr float unlimitedHeight = 10000000.0f;
const juce::Colour messageColour (0xffcdcdcd);
const juce::Colour buttonTextColour (0xfff1f1f1);

kosLookAndFeel* findKitLookAndFeel (juce::Component& component)
{
    return dynamic_cast<kosLookAndFeel*> (&component.getLookAndFeel());
}

// The result code is stored as the button's component ID text, so it is read back with
// getIntValue.
int resultOf (const juce::Component& button) { return button.getComponentID().getIntValue(); }
} // namespace

Dialog::Dialog (const juce::String& titleText, const juce::String& messageText, int icon, juce::Component* parent)
    : Panel ({0, 0, 200, 100}, parent)
    , iconType (icon)
{
    setName ("Dialog");

    title.setJustification (juce::Justification::centredTop);
    title.append (titleText, makeFont (dialogTitleStyle), juce::Colour (dialogTitleStyle.colour));

    if (messageText.isNotEmpty())
    {
        message.setJustification (juce::Justification::centred);
        message.append (messageText, makeFont (dialogMessageStyle), messageColour);
    }
    else
    {
        message.setJustification (juce::Justification::left);
    }

    setPreliminaryBounds();
}

Dialog::~Dialog()
{
    // Each button stops calling back into the dialog before the array member deletes the buttons.
    for (auto* button : buttons)
        button->removeListener (this);
}

juce::TextButton& Dialog::addButton (const juce::String& text, int resultCode)
{
    auto* button = buttons.add (new juce::TextButton (text));
    button->setComponentID (juce::String (resultCode));
    button->addListener (this);
    button->setColour (juce::TextButton::textColourOffId, buttonTextColour);
    addAndMakeVisible (button);
    return *button;
}

void Dialog::setContent (std::unique_ptr<juce::Component> newContent)
{
    content = std::move (newContent);

    if (content != nullptr)
        addAndMakeVisible (*content);

    setPreliminaryBounds();
}

Dialog* Dialog::showMessage (const juce::String& titleText, const juce::String& messageText, int icon,
                             juce::Component* parent)
{
    auto* dialog = new Dialog (titleText, messageText, icon, parent);

    if (icon == 0 || icon == 2)
        dialog->addButton ("OK", 1);

    dialog->showOnMessageThread();
    return dialog;
}

void Dialog::setPreliminaryBounds()
{
    juce::AttributedString text;
    // Title and message are measured together in the title font at a width of 1000, and the dialog
    // is made at least 200 wide.
    text.append (title.getText() + "\n" + message.getText(), makeFont (dialogTitleStyle));
    juce::TextLayout layout;
    layout.createLayout (text, 1000.0f);

    auto width = juce::jmax (juce::roundToInt (std::ceil (layout.getWidth())), 200);
    auto height = getHeight();

    if (content != nullptr)
    {
        width = juce::jmax (getWidth(), content->getWidth());
        height = juce::jmax (getHeight(), content->getHeight());
    }

    // Margins are added on each side and the origin sits at minus the margins, so the inner area
    // starts at 0, 0.
    setBounds (-sideMargin, -topMargin, width + 2 * sideMargin, height + 2 * topMargin);
}

//==============================================================================
void Dialog::buttonClicked (juce::Button* button) { closeWithResult (resultOf (*button)); }

void Dialog::parentHierarchyChanged()
{
    // Finds the lowest result code among the buttons and brings that button to the front with
    // keyboard focus; with no buttons the search is for the ID -1.
    int lowest = -1;

    for (int i = 0; i < buttons.size(); ++i)
        lowest = i == 0 ? resultOf (*buttons[i]) : juce::jmin (lowest, resultOf (*buttons[i]));

    if (auto* child = findChildWithID (juce::String (lowest)))
        child->toFront (true);
}

int Dialog::getIconWidth() const
{
    // findKitLookAndFeel takes a non-const component, hence the cast; without the kit's
    // look-and-feel the title leaves no room for an icon.
    if (auto* kit = findKitLookAndFeel (const_cast<Dialog&> (*this)))
        return kit->getDialogIcon (iconType).getWidth();

    return 0;
}

void Dialog::resized()
{
    const auto innerWidth = juce::jmax (0, getWidth() - 2 * sideMargin);
    auto messageHeight = juce::jmax (0, getHeight() - 2 * topMargin);
    // The row is 21 high unless less space remains; e.g. a height of 120 leaves 100, a row of 21
    // and 79 for the message, so buttons sit at y 89.
    const auto rowHeight = juce::jmin (messageHeight, buttonRowHeight);
    messageHeight -= rowHeight;

    layOutButtons (innerWidth, messageHeight + topMargin, rowHeight);

    messageLayout.createLayout (message, (float) innerWidth);
    repaint();

    // The title is narrowed by half the icon width plus 3 pixels, leaving room for the icon.
    const auto titleWidth = juce::jmax (0, innerWidth - 3 - getIconWidth() / 2);
    titleLayout.createLayout (title, (float) titleWidth);

    auto contentHeight = 0;
    if (content != nullptr)
    {
        contentHeight = content->getHeight();
        // Content ends one top margin above the button row, but is never placed above the top
        // margin.
        const auto y = messageHeight + topMargin - juce::jmin (messageHeight, contentHeight + topMargin);
        content->setTopLeftPosition (sideMargin, y);
    }

    const auto wanted = juce::roundToInt (std::ceil (titleLayout.getHeight() + messageLayout.getHeight())) + 30 + contentHeight + 40;
    fitToDisplay (wanted);
}

void Dialog::layOutButtons (int innerWidth, int top, int rowHeight)
{
    // Without buttons there are no slots to divide the row into.
    if (buttons.isEmpty())
        return;

    auto& laf = getLookAndFeel();
    auto buttonWidth = minimumButtonWidth;

    for (auto* button : buttons)
        buttonWidth = juce::jmax (buttonWidth, laf.getTextButtonWidthToFitText (*button, rowHeight));

    // E.g. an inner width of 300 and two buttons 60 wide give slots of 150 and buttons at x 70 and
    // 220, each 50 wide, shifted 5 pixels in.
    const auto slotWidth = juce::roundToInt ((double) innerWidth / buttons.size());
    auto slotStart = sideMargin;
    auto remaining = innerWidth;

    for (auto* button : buttons)
    {
        // The last slot is cut to what remains, so rounding cannot push a button past the inner
        // width.
        const auto slot = juce::jmin (slotWidth, remaining);
        button->setBounds (slotStart + (slot - buttonWidth) / 2 + 5, top, juce::jmax (0, buttonWidth - 10), rowHeight);
        slotStart += slot;
        remaining -= slot;
    }
}

void Dialog::fitToDisplay (int wantedHeight)
{
    // setSize calls resized, which calls this again; the flag stops that second pass from
    // resizing.
    if (isFitting)
        return;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (getScreenPosition());
    if (display == nullptr)
        return;

    const juce::ScopedValueSetter<bool> fitting (isFitting, true);
    // The width never grows here, and the height is the wanted one; both are capped by the
    // display's user area.
    setSize (juce::jmin (getWidth(), display->userArea.getWidth()), juce::jmin (wantedHeight, display->userArea.getHeight()));
}

//==============================================================================
void Dialog::paint (juce::Graphics& g)
{
    paintPanel (g, *this);
    const auto titleArea = drawTitle (g);
    const auto top = titleArea.getBottom();

    // A message box without buttons still shows its message, below the title.
    const auto bottom = buttons.isEmpty() ? (float) (getHeight() - topMargin) : (float) buttons[0]->getY();
    messageLayout.draw (g, {0.0f, top, (float) getWidth(), juce::jmax (0.0f, bottom - top)});
}

juce::Rectangle<float> Dialog::drawTitle (juce::Graphics& g)
{
    // The kit's look-and-feel draws the title and reports the area it used; otherwise the plain
    // layout is drawn inside the margins.
    if (auto* kit = findKitLookAndFeel (*this))
        return kit->drawDialogTitle (g, *this, title);

    const juce::Rectangle<float> area ((float) sideMargin, (float) topMargin, (float) juce::jmax (0, getWidth() - 2 * sideMargin),
                                       juce::jmin (titleLayout.getHeight(), (float) juce::jmax (0, getHeight() - 2 * topMargin)));
    titleLayout.draw (g, area);
    return area;
}
} // namespace kostrel
