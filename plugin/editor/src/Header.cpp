/*
 * Draws the editor's top bar: an editable track name, a colour swatch button, the product logo in
 * the middle, and help and preferences buttons on the right. The header listens to the controller.
 * trackPropertiesChanged refills the name and swatch from the track info, and viewChanged sets
 * each button's toggle to match the view being shown. Clicking a button whose toggle is on asks
 * for the focus view, and any other click asks for that button's view, so a second click closes
 * the page. Edits to the name go back to the controller as the user track name.
 */
#include "tova/editor/Header.h"

#include "tova/editor/EditorIcons.h"

#include <cmath>

namespace kostrel::TOVA
{
namespace
{
constexpr juce::uint32 backgroundColour = 0xff191b1f;
constexpr juce::uint32 textColour = 0xffccddff;

// This shadow is fully transparent, so the icon buttons draw with no visible shadow.
const juce::DropShadow noShadow{juce::Colour (0x00000000u), 1, {}};

SvgButton::Parameters iconButton (const char* name, const char* dim, const char* bright)
{
    return SvgButton::Parameters (name, dim, bright, noShadow, juce::Justification::centred);
}

/** The longest track name the header shows; more would only slow the label down. */
constexpr int maximumNameLength = 1024;

/** A track name as one line of text: control characters become blanks, and a name
    longer than any label could show is cut. */
juce::String toDisplayName (const juce::String& name)
{
    juce::String shown;
    // Reserves at most four bytes for each kept character plus one, and never more than the name's
    // own UTF-8 size.
    shown.preallocateBytes (juce::jmin ((size_t) name.getNumBytesAsUTF8(), (size_t) maximumNameLength * 4) + 1);
    int length = 0;

    // The limit counts characters, not bytes, so a name of 2000 characters keeps its first 1024.
    for (auto p = name.getCharPointer(); !p.isEmpty() && length < maximumNameLength; ++p, ++length)
    {
        const auto c = *p;
        // C0 control characters and DEL become spaces, so a tab or newline in a name cannot split
        // the one-line label.
        shown += (c < 0x20 || c == 0x7f) ? juce::juce_wchar (' ') : c;
    }

    return shown;
}
} // namespace

Header::Header (EditorController& controllerToUse)
    : controller (controllerToUse)
    , helpButton (iconButton ("Help", helpIcon0Svg, helpIcon1Svg))
    , preferencesButton (iconButton ("Preferences", settingsIcon0Svg, settingsIcon1Svg))
{
    // The logo is built only from a document that parses and has an svg root. Otherwise logo stays
    // null and resized leaves a zero-width slot.
    if (auto xml = juce::XmlDocument::parse (productLogoSvg); xml != nullptr && xml->hasTagName ("svg"))
        logo = juce::Drawable::createFromSVG (*xml);

    if (logo != nullptr)
        addAndMakeVisible (*logo);

    // The label edits on a single click, not on a double click, and keeps its edits when it loses
    // focus.
    nameLabel.setEditable (true, false, false);
    nameLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff282a2eu));
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (textColour));
    nameLabel.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff212226u));
    nameLabel.setColour (juce::TextEditor::textColourId, juce::Colour (textColour));
    nameLabel.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x33ccddffu));
    nameLabel.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff2e3237u));
    nameLabel.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff2e3237u));
    nameLabel.setColour (juce::CaretComponent::caretColourId, juce::Colour (textColour));
    // trackPropertiesChanged sets the text with dontSendNotification, so refreshing the label from
    // the controller does not write the name back as a user name.
    nameLabel.onTextChange = [this]
    { controller.setUserTrackName (nameLabel.getText()); };
    addAndMakeVisible (nameLabel);

    colourButton.onClick = [this]
    { toggleView (colourButton, EditorController::colourSelectorView); };
    addAndMakeVisible (colourButton);

    helpButton.onClick = [this]
    { toggleView (helpButton, EditorController::helpView); };
    addAndMakeVisible (helpButton);

    preferencesButton.onClick = [this]
    { toggleView (preferencesButton, EditorController::preferencesView); };
    addAndMakeVisible (preferencesButton);

    // Fills in the name and swatch before listening, so the header shows the current track from
    // the start.
    trackPropertiesChanged();
    controller.addListener (this);
}

Header::~Header()
{
    // Unregistering stops the controller from calling back into a destroyed header.
    controller.removeListener (this);
}

void Header::toggleView (juce::Button& button, int view)
{
    // A button whose toggle is on means its view is showing, so clicking it returns to the focus
    // view. The toggles themselves are set in viewChanged.
    controller.showView (button.getToggleState() ? EditorController::focusView : view);
}

void Header::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void Header::resized()
{
    // The row is inset 24 pixels at the sides and 5 pixels at the top and bottom.
    const auto area = juce::Rectangle<int> (24, 5, juce::jmax (0, getWidth() - 48), juce::jmax (0, getHeight() - 10));

    juce::FlexBox left;
    left.items.add (juce::FlexItem (nameLabel).withWidth (161.0f));
    left.items.add (juce::FlexItem().withWidth (2.0f));
    left.items.add (juce::FlexItem (colourButton).withWidth (21.0f));
    left.items.add (juce::FlexItem().withFlex (1.0f));

    juce::FlexBox right;
    right.items.add (juce::FlexItem().withFlex (1.0f));
    right.items.add (juce::FlexItem (helpButton).withWidth (21.0f).withMargin (juce::FlexItem::Margin (0.0f, 0.0f, 1.0f, 0.0f)));
    right.items.add (juce::FlexItem().withWidth (4.0f));
    right.items.add (juce::FlexItem (preferencesButton).withWidth (21.0f));

    juce::FlexBox outer;
    // The left and right groups flex equally, which keeps the fixed-width logo slot centred
    // between them.
    outer.items.add (juce::FlexItem (left).withFlex (1.0f));

    if (logo != nullptr)
        outer.items.add (juce::FlexItem (*logo).withWidth (logo->getDrawableBounds().getWidth()));
    else
        outer.items.add (juce::FlexItem().withWidth (0.0f));

    outer.items.add (juce::FlexItem (right).withFlex (1.0f));
    outer.performLayout (area);

    // The word mark's ink (24 pixels) is taller than the 21-pixel row, which would cut off
    // the foot of its letters: it keeps its place in the row but its own height, centred on
    // the header.
    if (logo != nullptr)
    {
        // The logo is capped at the header's height. With a 30-pixel header and a 24-pixel mark,
        // it is placed at y = 3.
        const auto inkHeight = juce::jmin (getHeight(), (int) std::ceil (logo->getDrawableBounds().getHeight()));
        const auto slot = logo->getBounds();
        logo->setBounds (slot.withHeight (inkHeight).withY ((getHeight() - inkHeight) / 2));
    }
}

void Header::trackPropertiesChanged()
{
    const auto tracks = controller.getTrackInfo();

    juce::String name;
    auto colour = fallbackTrackColour.getARGB();

    // Only the entry found under this key is shown. With no entry, the label shows noNameText and
    // the swatch shows the fallback colour.
    if (const auto found = tracks.find (""); found != tracks.end())
    {
        const auto& track = found->second;
        name = track.userName.isNotEmpty() ? track.userName : track.hostName;

        // A colour of 0 counts as unset. The user's colour wins, then the host's, then the
        // fallback.
        if (track.userColour != 0)
            colour = track.userColour;
        else if (track.hostColour != 0)
            colour = track.hostColour;
    }

    nameLabel.setText (name.isEmpty() ? juce::String (noNameText) : toDisplayName (name), juce::dontSendNotification);
    colourButton.setSwatchColour (colour);
}

void Header::viewChanged (int view)
{
    // At most one toggle ends up on, the one for the view being shown. The focus view turns all
    // three off.
    colourButton.setToggleState (view == EditorController::colourSelectorView, juce::dontSendNotification);
    helpButton.setToggleState (view == EditorController::helpView, juce::dontSendNotification);
    preferencesButton.setToggleState (view == EditorController::preferencesView, juce::dontSendNotification);
}
} // namespace kostrel::TOVA
