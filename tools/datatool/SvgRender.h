#pragma once
// SVG to pixels over librsvg and cairo, with the few frame transforms the content's animations use.

#include <string>

#include "tools/datatool/ContentImage.h"

struct SvgFrameTransform {
    float Scale = 1.0f;     // about the image centre
    float Angle = 0.0f;     // degrees, clockwise, about the image centre
    float OffsetY = 0.0f;   // fraction of the height, positive downwards
    float Opacity = 1.0f;   // 0..1
    float Brighten = 0.0f;  // 0..1: mixes the drawn pixels towards white
};

// Renders the SVG document into a width x height image (the document's view box fitted to it).
// Returns false with the reason in error when the text is not a valid SVG.
bool RenderSvg(const std::string& svgText, int width, int height, const SvgFrameTransform& transform,
               ContentImage& out, std::string& error);
