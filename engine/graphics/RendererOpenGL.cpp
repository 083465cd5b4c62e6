/*
 * Turns the renderer interface into fixed-function OpenGL calls on the current context, and keeps
 * its own copy of the state it needs to choose cheaper fills. The matrix setters and SetViewport
 * feed target_, Upload records facts about the texture names it fills, and SetState and
 * SetBlendMode record the blending asked for. A draw passes through PrepareFill, which reads those
 * records, then PointArrays, then the GL draw call. The context must be current before
 * ApplyDefaultState or Init runs, and GL state changed behind this class would leave the records
 * wrong.
 */
#include "engine/graphics/RendererOpenGL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageDecoder.h"
#include "engine/graphics/Texture.h"

namespace {

bool NoNPOTForced = false;
bool FullFillForced = false;

// Never generated, so binding it leaves the unit without a complete texture: untextured.
constexpr GLuint NoTextureName = 0xFFFFFFFFu;

struct UploadLayout {
    GLenum format;
    GLenum type;
};

// Gives the format and type of the client pixels; Upload uses the format as the internal one too.
// A number outside the enum returns false with layout unset, so the result must be tested before
// layout is read.
bool LayoutOf(PixelFormat format, UploadLayout& layout) {
    switch (format) {
        case PixelFormat::RGB:
        case PixelFormat::RGBAlt:
            layout = {GL_RGB, GL_UNSIGNED_BYTE};
            return true;
        case PixelFormat::RGBA:
            layout = {GL_RGBA, GL_UNSIGNED_BYTE};
            return true;
        case PixelFormat::RGBA4444:
            layout = {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
            return true;
        case PixelFormat::Alpha:
            layout = {GL_ALPHA, GL_UNSIGNED_BYTE};
            return true;
    }
    return false;
}

bool CompareToGL(CompareFunc func, GLenum& out) {
    // The table follows the numbers of CompareFunc, so the two must change together: LessEqual is
    // 5 and picks GL_LEQUAL.
    static const GLenum kFuncs[] = {GL_NEVER, GL_ALWAYS, GL_EQUAL,   GL_NOTEQUAL,
                                    GL_LESS,  GL_LEQUAL, GL_GREATER, GL_GEQUAL};
    int index = static_cast<int>(func);
    if (index < 0 || index > 7) return false;
    out = kFuncs[index];
    return true;
}

GLuint NameOf(int id) {
    return static_cast<GLuint>(id);
}

// The blend functions whose result is the source itself when the source alpha is full.
bool OpaqueSourceWins(BlendMode mode) {
    // With source alpha 255 the destination factor is 1 - 1 = 0, so a source of 200 over 50 gives
    // 200 * 1 + 50 * 0 = 200.
    return mode == BlendMode::Alpha || mode == BlendMode::AlphaAlt || mode == BlendMode::Premultiplied;
}

// Filters belong to the bound texture object, so the right name must be bound first, and the
// choice outlasts later binds. That is why TextureFacts remembers nearest per name.
void SetFilters(bool nearest, bool mipmap) {
    GLint minFilter = nearest ? GL_NEAREST : (mipmap ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

// GL's own matrices start as identity too, so target_ agrees with them before a setter runs.
RendererOpenGL::RendererOpenGL()
    : world_(IdentityMatrix), view_(IdentityMatrix), projection_(IdentityMatrix) {
    target_.transform = IdentityMatrix;
}

RendererOpenGL::~RendererOpenGL() = default;

void RendererOpenGL::ForceNoNPOT(bool on) {
    NoNPOTForced = on;
}

void RendererOpenGL::ForceFullFill(bool on) {
    FullFillForced = on;
}

bool RendererOpenGL::Init() {
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    // GL gives null when no context is current; the empty string then makes SupportsNPOT answer
    // false.
    extensions_ = extensions ? reinterpret_cast<const char*>(extensions) : "";
    return true;
}

// The draws rely on this: PointArrays does not enable the vertex and texture coordinate arrays
// itself, and the opacity test in PrepareFill assumes modulate, where texture alpha times vertex
// alpha is full only when both are.
void RendererOpenGL::ApplyDefaultState() {
    SetViewport();
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_NORMALIZE);
    const GLfloat ambient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDepthMask(GL_TRUE);
    glDepthRange(0.0, 1.0);
    glPolygonOffset(1.0f, 1.0f);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void RendererOpenGL::Clear(const ColorF& color) {
    glClearColor(color.r, color.g, color.b, color.a);
    // GL applies the scissor box and the colour and depth write masks to clears as well, so
    // whatever is in force limits what gets cleared.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The unit is ignored; the bind goes to the active one.
void RendererOpenGL::BindTexture(Texture* texture, int) {
    BindTexture(texture);
}

// A null texture and an id of -1 both end up untextured. boundName_ then steers the fill choice of
// the draws that follow.
void RendererOpenGL::BindTexture(Texture* texture) {
    int id = texture ? EffectiveRendererId(texture) : -1;
    glBindTexture(GL_TEXTURE_2D, id == -1 ? NoTextureName : NameOf(id));
    boundName_ = id;
    NoteTextureBound(id);
}

// The name comes back even when Upload turns the format or size down; it then has parameters but
// no image.
int RendererOpenGL::CreateTexture(int width, int height, const void* pixels, PixelFormat format,
                                  TextureWrap wrap, bool mipmap) {
    GLuint name = 0;
    glGenTextures(1, &name);
    int id = static_cast<int>(name);
    Upload(id, width, height, pixels, format, wrap, mipmap);
    return id;
}

// Fills or refills an existing name and leaves it bound, so boundName_ and NoteTextureBound must
// follow the change here just as in BindTexture.
void RendererOpenGL::Upload(int name, int width, int height, const void* pixels, PixelFormat format,
                            TextureWrap wrap, bool mipmap) {
    if (name == -1) return;
    glBindTexture(GL_TEXTURE_2D, NameOf(name));
    boundName_ = name;
    NoteTextureBound(name);
    // This must be set before glTexImage2D, because GL builds the smaller levels at the moment
    // level 0 is loaded.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, mipmap ? GL_TRUE : GL_FALSE);
    SetFilters(false, mipmap);
    SetTextureWrap(wrap);
    TextureFacts& facts = textures_[NameOf(name)];
    // Old facts go before the checks below, so a refused upload leaves the name marked as not
    // opaque and keeps blending on. The cleared nearest flag matches the linear filters just set.
    facts = TextureFacts();
    facts.mipmap = mipmap;
    UploadLayout layout;
    if (!LayoutOf(format, layout)) return;
    if (width <= 0 || height <= 0 || width > MaxImageSide || height > MaxImageSide) return;
    // Rows are tightly packed in every format (an RGB row of odd width is not a multiple of 4).
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, layout.format, width, height, 0, layout.format, layout.type, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    facts.width = width;
    facts.height = height;
    facts.opaque = PixelsOpaque(pixels, width, height, format);
}

// An atlas texture returns untouched and keeps its id. Otherwise the id becomes -1, so a second
// call deletes nothing in GL.
void RendererOpenGL::DeleteTexture(Texture* texture) {
    if (!texture || texture->atlas) return;
    if (texture->rendererId != -1) {
        GLuint name = NameOf(texture->rendererId);
        glDeleteTextures(1, &name);
        textures_.erase(name);
        if (boundName_ == texture->rendererId) boundName_ = -1;
        // GL drops the binding of a deleted name.
        InvalidateTextureCache();
    }
    texture->rendererId = -1;
}

// Searches the string that Init stored, so before Init the answer is false.
bool RendererOpenGL::SupportsNPOT() {
    if (NoNPOTForced) return false;
    static const char* const kNames[] = {"GL_APPLE_texture_2D_limited_npot", "GL_NV_texture_npot_2D_mipmap",
                                         "GL_OES_texture_npot", "GL_ARB_texture_non_power_of_two"};
    for (const char* name : kNames) {
        if (extensions_.find(name) != std::string::npos) return true;
    }
    return false;
}

// The view matrix is multiplied by the world matrix, the same order as in UpdateTarget. The two
// must agree, or the shortcuts would judge positions other than those GL draws.
void RendererOpenGL::LoadModelView() {
    Matrix4 modelView = view_;
    modelView.Multiply(world_);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView.m);
    UpdateTarget();
}

void RendererOpenGL::UpdateTarget() {
    target_.transform = projection_;
    target_.transform.Multiply(view_);
    target_.transform.Multiply(world_);
}

void RendererOpenGL::SetWorldMatrix(const Matrix4& matrix) {
    world_ = matrix;
    LoadModelView();
}

void RendererOpenGL::SetViewMatrix(const Matrix4& matrix) {
    view_ = matrix;
    LoadModelView();
}

void RendererOpenGL::SetProjectionMatrix(const Matrix4& matrix) {
    projection_ = matrix;
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection_.m);
    // Modelview is left as the current matrix mode, as LoadModelView leaves it too.
    glMatrixMode(GL_MODELVIEW);
    UpdateTarget();
}

void RendererOpenGL::SetTextureWrap(TextureWrap wrap) {
    GLint mode;
    if (wrap == TextureWrap::Clamp) {
        mode = GL_CLAMP_TO_EDGE;
    } else if (wrap == TextureWrap::Repeat) {
        mode = GL_REPEAT;
    } else {
        return;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

void RendererOpenGL::SetColorMask(ColorWriteMask mask) {
    switch (mask) {
        case ColorWriteMask::RGB:
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
            break;
        case ColorWriteMask::AlphaOnly:
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
            break;
        case ColorWriteMask::None:
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            break;
        case ColorWriteMask::All:
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
    }
}

// GL keeps these factors while blending is disabled, so PrepareFill can switch blending off and on
// without setting them again.
void RendererOpenGL::SetBlendMode(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha:
        case BlendMode::AlphaAlt:
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Premultiplied:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case BlendMode::Copy:
            glBlendFunc(GL_ONE, GL_ZERO);
            break;
        case BlendMode::Multiply:
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
        default:
            // Unknown: GL keeps the function it had, and so does the record.
            return;
    }
    blendMode_ = mode;
}

void RendererOpenGL::SetAlphaFunc(CompareFunc func, int reference) {
    GLenum glFunc;
    // GL wants the reference as a fraction: 128 becomes 128 / 255, about 0.502.
    if (CompareToGL(func, glFunc)) glAlphaFunc(glFunc, static_cast<GLfloat>(reference) / 255.0f);
}

void RendererOpenGL::SetDepthFunc(CompareFunc func) {
    GLenum glFunc;
    if (CompareToGL(func, glFunc)) glDepthFunc(glFunc);
}

void RendererOpenGL::SetState(RenderFlag flag, bool on) {
    GLenum cap;
    switch (flag) {
        case RenderFlag::Lighting:
            cap = GL_LIGHTING;
            lighting_ = on;
            break;
        case RenderFlag::DepthTest:
            cap = GL_DEPTH_TEST;
            break;
        // Depth writing is a mask in GL, not a capability for glEnable, so this case returns
        // early.
        case RenderFlag::DepthWrite:
            glDepthMask(on ? GL_TRUE : GL_FALSE);
            return;
        case RenderFlag::Blending:
            cap = GL_BLEND;
            // Both records are set because the call below brings GL in line with the request,
            // undoing any shortcut a previous draw took.
            blending_ = on;
            blendOn_ = on;
            break;
        case RenderFlag::AlphaTest:
            cap = GL_ALPHA_TEST;
            break;
        default:
            return;
    }
    if (on) {
        glEnable(cap);
    } else {
        glDisable(cap);
    }
}

// GL measures from the bottom edge, so the box is turned over: on a screen 600 high, y1 = 100 with
// height 50 gives 600 - 100 - 50 = 450. The casts drop fractions.
void RendererOpenGL::SetScissor(const RectF& rect) {
    float height = rect.GetHeight();
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(rect.x1),
              static_cast<GLint>(static_cast<float>(GetHeight()) - rect.y1 - height),
              static_cast<GLsizei>(rect.GetWidth()), static_cast<GLsizei>(height));
}

void RendererOpenGL::DisableScissor() {
    glDisable(GL_SCISSOR_TEST);
}

// target_ takes its size only here, so this has to run again after the window size changes, or
// PrepareFill works with the old one.
void RendererOpenGL::SetViewport() {
    target_.width = GetWidth();
    target_.height = GetHeight();
    glViewport(0, 0, target_.width, target_.height);
}

uint8_t* RendererOpenGL::ColorToRGBA8(uint8_t* out, const ColorF& color) {
    ColorToBytes(out, color);
    return out;
}

uint8_t* RendererOpenGL::SwapRedBlue(uint8_t* out, const uint8_t* in) {
    // The temporary copy lets out and in be the same four bytes.
    uint8_t swapped[4] = {in[2], in[1], in[0], in[3]};
    std::memcpy(out, swapped, 4);
    return out;
}

// Points GL straight at the caller's memory with a stride of 24 bytes and offsets 0, 12 and 16.
// Nothing is copied here, so the vertices must stay in place until the draw call returns.
void RendererOpenGL::PointArrays(const Vertex* vertices) {
    const uint8_t* base = reinterpret_cast<const uint8_t*>(vertices);
    glEnableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), base + offsetof(Vertex, x));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), base + offsetof(Vertex, r));
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), base + offsetof(Vertex, u));
}

// Null means either that nothing is bound or that the bound name never went through Upload.
// PrepareFill tells the two apart by boundName_. The pointer is into the map, so use it before
// textures_ changes.
RendererOpenGL::TextureFacts* RendererOpenGL::BoundFacts() {
    if (boundName_ == -1) return nullptr;
    auto found = textures_.find(NameOf(boundName_));
    return found == textures_.end() ? nullptr : &found->second;
}

// Runs before each draw, since the answer depends on that draw's vertices. With indices, count is
// the number of indices; without them, the number of vertices.
void RendererOpenGL::PrepareFill(const Vertex* vertices, int count, const uint16_t* indices,
                                 TriangleLayout layout) {
    TextureFacts* facts = BoundFacts();
    bool blend = blending_;
    // With lighting on, the lit colour replaces the vertex colour, so the vertex bytes no longer
    // tell the source alpha.
    if (blend && !FullFillForced && !lighting_) {
        // Untextured, the unit has no complete texture and the vertex colour is the source.
        bool opaqueTexture = boundName_ == -1 || (facts && facts->opaque);
        // Copy uses factors one and zero, which is what GL writes with blending off, whatever the
        // alphas.
        if (blendMode_ == BlendMode::Copy) {
            blend = false;
        } else if (OpaqueSourceWins(blendMode_) && opaqueTexture) {
            // The vertices are scanned only once the mode and the texture allow the shortcut. One
            // vertex that is not opaque keeps blending on for the whole draw.
            blend = !VerticesOpaque(vertices, count, indices, indices ? count : 0);
        }
    }
    // GL is called only on a change, compared with blendOn_. blending_ keeps the request, so the
    // next draw decides afresh.
    if (blend != blendOn_) {
        if (blend) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        blendOn_ = blend;
    }
    // Mipmapped textures keep their filters: at exactly 1:1 GL may still pick a level by estimate.
    if (!facts || facts->mipmap) return;
    bool nearest = !FullFillForced &&
                   TexelsOnPixels(vertices, count, indices, layout, target_, facts->width, facts->height);
    // A texture drawn 1:1 and then scaled goes from nearest back to linear here; repeated draws of
    // one kind cost no filter calls.
    if (nearest != facts->nearest) {
        SetFilters(nearest, false);
        facts->nearest = nearest;
    }
}

void RendererOpenGL::DrawTriangleStrip(const Vertex* vertices, int vertexCount, int) {
    if (!vertices || vertexCount <= 0) return;
    PrepareFill(vertices, vertexCount, nullptr, TriangleLayout::Strip);
    PointArrays(vertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, vertexCount);
}

void RendererOpenGL::DrawIndexedTriangles(const Vertex* vertices, const uint16_t* indices, int,
                                          int triangleCount, int) {
    if (!vertices || !indices || triangleCount <= 0) return;
    // Each triangle takes three indices, so 2 triangles read 6, and they may share vertices.
    PrepareFill(vertices, triangleCount * 3, indices, TriangleLayout::List);
    PointArrays(vertices);
    glDrawElements(GL_TRIANGLES, triangleCount * 3, GL_UNSIGNED_SHORT, indices);
}

void RendererOpenGL::DrawTriangles(const Vertex* vertices, int vertexCount, int) {
    if (!vertices || vertexCount <= 0) return;
    PrepareFill(vertices, vertexCount, nullptr, TriangleLayout::List);
    PointArrays(vertices);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
}

namespace {

// GL's rows run bottom-up; textures and screenshots here run top-down.
void FlipRows(std::vector<uint8_t>& pixels, size_t rowBytes, int height) {
    std::vector<uint8_t> row(rowBytes);
    // Swaps rows from the outside in; with 5 rows it swaps 0 with 4 and 1 with 3, and row 2 stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels.data() + rowBytes * static_cast<size_t>(top);
        uint8_t* b = pixels.data() + rowBytes * static_cast<size_t>(bottom);
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
}

// Takes x and y in GL's terms, from the lower left corner, and hands back rows top-down. The
// buffer is sized first because glReadPixels writes straight into it.
void ReadRGBA(int x, int y, int width, int height, std::vector<uint8_t>& pixels) {
    size_t rowBytes = static_cast<size_t>(width) * 4;
    pixels.assign(rowBytes * static_cast<size_t>(height), 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    FlipRows(pixels, rowBytes, height);
}

}  // namespace

void RendererOpenGL::ReadScreenPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) {
    // Cleared first, so a refused size gives an empty result and not the previous pixels.
    rgba.clear();
    if (width <= 0 || height <= 0 || width > MaxImageSide || height > MaxImageSide) return;
    // y counts from the top here: with a height of 600, y = 0 and 100 rows start at GL row 500.
    ReadRGBA(x, GetHeight() - y - height, width, height, rgba);
}

// Goes through client memory so that the rows can be turned over and Upload can refresh the facts,
// opacity included. The texture is bound afterwards, and an id of -1 changes nothing.
void RendererOpenGL::CopyScreenToTexture(int width, int height, int textureId, bool mipmap) {
    if (width <= 0 || height <= 0 || width > MaxImageSide || height > MaxImageSide) return;
    std::vector<uint8_t> pixels;
    ReadRGBA(0, 0, width, height, pixels);
    Upload(textureId, width, height, pixels.data(), PixelFormat::RGBA, TextureWrap::Clamp, mipmap);
}
