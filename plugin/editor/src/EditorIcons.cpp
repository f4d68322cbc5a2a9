#include "tova/editor/EditorIcons.h"

#include <EditorBinaryData.h>

namespace kostrel::TOVA
{
// juceaide ends every embedded file with a NUL byte. Bound by reference, so the names are
// usable from other files' static initialisers as well.
const char* const& productLogoSvg = EditorBinaryData::productLogo_svg;
const char* const& settingsIcon1Svg = EditorBinaryData::settingsIcon1_svg;
const char* const& settingsIcon0Svg = EditorBinaryData::settingsIcon0_svg;
const char* const& helpIcon1Svg = EditorBinaryData::helpIcon1_svg;
const char* const& helpIcon0Svg = EditorBinaryData::helpIcon0_svg;
const char* const& closeIconSvg = EditorBinaryData::closeIcon_svg;
const char* const& focusIconC1Svg = EditorBinaryData::focusIconC1_svg;
const char* const& focusIconB1Svg = EditorBinaryData::focusIconB1_svg;
const char* const& tutorialVideoIconSvg = EditorBinaryData::tutorialVideoIcon_svg;
} // namespace kostrel::TOVA
