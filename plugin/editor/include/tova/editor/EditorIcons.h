#pragma once

namespace kostrel::TOVA
{
/** The editor's icons and the product's word mark: SVG documents compiled into the
    program as NUL-terminated UTF-8 text with CR LF line ends. They live as long as the
    program, so buttons may keep the pointers. No button recolours them: the colours in
    the documents are the colours on screen. */
extern const char* const& productLogoSvg;
extern const char* const& settingsIcon1Svg;
extern const char* const& settingsIcon0Svg;
extern const char* const& helpIcon1Svg;
extern const char* const& helpIcon0Svg;
extern const char* const& closeIconSvg;
extern const char* const& focusIconC1Svg;
extern const char* const& focusIconB1Svg;
extern const char* const& tutorialVideoIconSvg;
} // namespace kostrel::TOVA
