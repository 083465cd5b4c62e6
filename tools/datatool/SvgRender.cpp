/*
 * Renders SVG text to an image with straight alpha. RenderSvg parses the text with librsvg and
 * draws it through a cairo matrix built from the frame transform, then UnpremultiplyInto converts
 * the surface's pixels and applies the brightening. The output image is assigned only after a
 * successful render, so a failure leaves it as it was.
 */
#include "tools/datatool/SvgRender.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

namespace {

void UnpremultiplyInto(cairo_surface_t* surface, const SvgFrameTransform& transform, ContentImage& out) {
    // Cairo must finish pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < out.Height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < out.Width; ++x) {
            uint32_t argb = row[x];
            int a = int(argb >> 24);
            uint8_t* px = out.At(x, y);
            px[3] = uint8_t(a);
            for (int c = 0; c < 3; ++c) {
                int shift = 16 - c * 8;
                int premultiplied = int((argb >> shift) & 0xFF);
                // Undoes cairo's premultiplied colour, rounding to nearest: 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. Clear pixels become black, which avoids dividing by
                // zero.
                int value = a == 0 ? 0 : std::min(255, (premultiplied * 255 + a / 2) / a);
                value = int(std::lround(value + (255 - value) * transform.Brighten));
                px[c] = uint8_t(std::clamp(value, 0, 255));
            }
        }
    }
}

}  // namespace

bool RenderSvg(const std::string& svgText, int width, int height, const SvgFrameTransform& transform,
               ContentImage& out, std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &gerror);
    if (!handle) {
        error = gerror ? gerror->message : "not an SVG document";
        if (gerror) g_error_free(gerror);
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // The calls act on the drawing in reverse order: the centre moves to the origin, then come
    // scale and rotation, then the move back with the offset.
    cairo_translate(cr, width * 0.5, height * (0.5 + transform.OffsetY));
    cairo_rotate(cr, transform.Angle * M_PI / 180.0);
    cairo_scale(cr, transform.Scale, transform.Scale);
    cairo_translate(cr, -width * 0.5, -height * 0.5);
    // Drawing into a group lets Opacity fade the finished picture as a whole, so overlapping
    // shapes do not show through each other.
    cairo_push_group(cr);
    RsvgRectangle viewport{0, 0, double(width), double(height)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, transform.Opacity);
    if (!ok) {
        error = gerror ? gerror->message : "render failed";
        if (gerror) g_error_free(gerror);
    } else {
        out = ContentImage(width, height);
        UnpremultiplyInto(surface, transform, out);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}
