// Writes one PNG that shows every generated picture and every model, the models lit through the engine
// from two sides, each tile labelled with its file name.
//   emberfall-contactsheet [OUT.png]   (default: contactsheet.png; reads data/, found as the show finds it)
#include "platform/GLEntryPoints.h"
#include "app/HiddenWindow.h"
#include "common/Font.h"
#include "common/Image.h"
#include "core/Framebuffer.h"
#include "core/Model.h"
#include "core/Shader.h"
#include "core/Uniforms.h"
#include "platform/DataFolder.h"

#include <GLFW/glfw3.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <stb_image.h>
#include <string>
#include <vector>

using namespace QuillonGL;
using AssetGen::Image;

namespace
{
// Tiles are 256 pixels square, each with a 20-pixel caption strip above it, laid out ten per row,
// so the sheet is always 2560 pixels wide.
constexpr int tile = 256, label = 20, columns = 10;
// This relative path only resolves because main enters the data folder before any tile is built.
const std::string dataDir = "data";

// One cell of the sheet: three-channel pixels at tile size, and the caption main draws into the
// strip above it.
struct Tile
{
    Image pixels;
    std::string caption;
};

// A picture decoded as the loaders do (4 channels, first row first), over a checkerboard where it is
// see-through, fitted into a tile.
Tile PictureTile(const std::string& name, bool shownFlipped)
{
    // The " (as shown)" suffix marks pictures flipped to match how they appear on screen.
    Tile t{Image(tile, tile, 3), name + (shownFlipped ? " (as shown)" : "")};
    FILE* file = std::fopen((dataDir + "/" + name).c_str(), "rb");
    int w = 0, h = 0, own = 0;
    // Requesting 4 channels makes stb return RGBA whatever the file holds, so `own` is never used;
    // a file that will not open leaves data null.
    unsigned char* data = file ? stbi_load_from_file(file, &w, &h, &own, 4) : nullptr;
    if (file)
        std::fclose(file);
    if (!data)
    {
        // An unreadable or undecodable picture still yields a tile, so the grid keeps its order;
        // stepping by 3 sets only the red channel of each pixel.
        t.caption = name + " MISSING";
        for (size_t i = 0; i < t.pixels.pixels.size(); i += 3)
            t.pixels.pixels[i] = 0.6f;
        return t;
    }
    // The float image has w*h*4 values, the same count as the decoded byte buffer, so one index
    // walks both.
    Image picture(w, h, 4);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = data[i] / 255.0f;
    stbi_image_free(data);
    if (shownFlipped)
        picture.FlipVertical();
    // The fit keeps the aspect ratio and centres the picture. For example, 1024x512 gives scale
    // 0.25, dw 256, dh 128, ox 0 and oy 64, leaving bands above and below. The max(1, ...) keeps a
    // very thin picture at least one pixel wide.
    float scale = std::min(static_cast<float>(tile) / w, static_cast<float>(tile) / h);
    int dw = std::max(1, static_cast<int>(w * scale)), dh = std::max(1, static_cast<int>(h * scale));
    int ox = (tile - dw) / 2, oy = (tile - dh) / 2;
    for (int y = 0; y < tile; ++y)
        for (int x = 0; x < tile; ++x)
        {
            // The checker uses 16-pixel squares; outside the picture it is drawn at half strength,
            // while inside it shows at full strength through transparent areas.
            float check = ((x / 16 + y / 16) % 2) ? 0.22f : 0.3f;
            float* out = t.pixels.At(x, y);
            out[0] = out[1] = out[2] = check * 0.5f;
            if (x < ox || y < oy || x >= ox + dw || y >= oy + dh)
                continue;
            float p[4];
            // Sampling at pixel centres in 0..1 coordinates, then blending by alpha: alpha 0 shows
            // only the checker, alpha 1 only the picture.
            picture.Sample((x - ox + 0.5f) / dw, (y - oy + 0.5f) / dh, p);
            for (int c = 0; c < 3; ++c)
                out[c] = check * (1 - p[3]) + p[c] * p[3];
        }
    return t;
}

// The constructor makes GL calls, so a Renderer may only be built once a context is current, as
// main does after opening the window.
struct Renderer
{
    Shader shader{CONTACTSHEET_DIR "/lit.vs", CONTACTSHEET_DIR "/lit.fs"};
    Framebuffer target;
    unsigned int white = 0;

    Renderer()
    {
        // A 24-bit depth attachment lets depth testing work in the offscreen target, not only
        // colour.
        target.Init(tile, tile, GL_RGBA8, GL_RGBA, GL_DEPTH_COMPONENT24);
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        // This single light-grey texel is the plain texture used by models that bring none of
        // their own.
        const unsigned char texel[4] = {200, 200, 205, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        // The default minifying filter expects mipmaps; without this the one-level texture would
        // be incomplete and would not sample.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // Two views of the model: from the front-right and from the back-left, both a little from above.
    std::vector<Tile> ModelTiles(const std::string& name, bool points)
    {
        Model model;
        model.Load(dataDir + "/" + name);
        model.drawAsPoints = points;
        // The bounds start inverted so the first vertex sets both corners.
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const Mesh& mesh : model.meshes)
            for (const Vertex& v : mesh.vertices)
                lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
        std::vector<Tile> tiles;
        const glm::vec3 directions[2] = {glm::normalize(glm::vec3(0.45f, 0.35f, 1.0f)),
                                         glm::normalize(glm::vec3(-1.0f, 0.3f, -0.55f))};
        const char* sides[2] = {" front", " back"};
        for (int side = 0; side < 2; ++side)
        {
            Tile t{Image(tile, tile, 3), name + sides[side]};
            // An empty mesh list is captioned as a load failure, yet still fills both tiles.
            if (model.meshes.empty())
            {
                t.caption = name + " FAILED TO LOAD";
                tiles.push_back(t);
                continue;
            }
            // The camera fits the bounding sphere into a 30° view: distance = radius / sin(15°) ×
            // 1.02 ≈ 3.94 × radius. The sphere then spans about 0.75 to 1.25 of the distance,
            // inside the near plane at 0.05 and the far plane at 3.
            glm::vec3 centre = (lo + hi) * 0.5f;
            float radius = glm::length(hi - lo) * 0.5f;
            const float fov = glm::radians(30.0f);
            float distance = radius / std::sin(fov * 0.5f) * 1.02f;
            glm::vec3 eye = centre + directions[side] * distance;
            glm::mat4 view = glm::lookAt(eye, centre, glm::vec3(0, 1, 0));
            glm::mat4 projection = glm::perspective(fov, 1.0f, distance * 0.05f, distance * 3.0f);

            glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
            glViewport(0, 0, tile, tile);
            glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            // This lets the shader set point size, which the point-drawn model needs.
            glEnable(GL_PROGRAM_POINT_SIZE);
            glUseProgram(shader.ID);
            // The identity model matrix draws the model in its own coordinates, the frame the
            // bounds were measured in.
            SetUniform(shader.ID, "model", glm::mat4(1.0f));
            SetUniform(shader.ID, "view", view);
            SetUniform(shader.ID, "projection", projection);
            SetUniform(shader.ID, "viewPos", eye);
            // Untextured models read the plain texel on unit 0; textured ones bind their own there.
            SetUniform(shader.ID, "texture_diffuse1", 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, white);
            model.Draw(shader, true);
            // Unit 0 is unbound afterwards so the next side or model starts from the plain texel
            // again.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, 0);

            std::vector<unsigned char> pixels(static_cast<size_t>(tile) * tile * 4);
            // Alignment 1 keeps rows tightly packed, matching the index arithmetic below.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, tile, tile, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            // glReadPixels returns the bottom row first; writing to row tile-1-y puts the top
            // first, as the picture tiles are, and drops alpha.
            for (int y = 0; y < tile; ++y)
                for (int x = 0; x < tile; ++x)
                    for (int c = 0; c < 3; ++c)
                        t.pixels.At(x, tile - 1 - y)[c] =
                            pixels[(static_cast<size_t>(y) * tile + x) * 4 + c] / 255.0f;
            tiles.push_back(t);
        }
        // The default framebuffer is restored only once both sides are done.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return tiles;
    }
};
} // namespace

int main(int argc, char** argv)
{
    // The output path is resolved before the working directory moves into the data folder, so a
    // relative OUT is relative to where the tool was started.
    const std::string out = AbsoluteFromHere(argc > 1 ? argv[1] : "contactsheet.png");
    if (!EnterDataFolder("emberfall-contactsheet"))
        return 1;
    if (!glfwInit())
    {
        std::fprintf(stderr, "emberfall-contactsheet: GLFW could not start (is there a display?)\n");
        return 1;
    }
    // The hidden 64×64 window exists only to supply a GL context; all drawing goes to the
    // Renderer's framebuffer.
    GLFWwindow* window = OpenHiddenWindow(64, 64, "contact sheet");
    if (!window || LoadGLEntryPoints() != 0)
    {
        std::fprintf(stderr, "emberfall-contactsheet: no GL 4.3 core context\n");
        glfwTerminate();
        return 1;
    }

    std::vector<Tile> tiles;
    const char* pictures[] = {
        "loading.jpg", "introSphereMap.jpg", "introCircle.png", "text2.png",    "text1.png",
        "w.jpg",       "ringDiffuse.jpg",    "ringNormal.jpg",  "opBg.jpg",     "opFloor.jpg",
        "spill.jpg",   "greets.jpg",         "pollen.png",      "g1.jpg",       "cherryTexture.jpg",
        "credits.png", "underworld.jpg",     "bayFlare.png",    "particle.png", "dirtOverlay.png",
        "endLogo.png", "endLogo2.png",       "gears.jpg"};
    for (const char* name : pictures)
    {
        std::string n = name;
        // Backgrounds drawn on the full-screen quad are stored bottom row first; show them as they appear.
        bool flipped = n == "introSphereMap.jpg" || n == "opBg.jpg" || n == "underworld.jpg";
        tiles.push_back(PictureTile(n, flipped));
    }
    for (const char* face : {"right", "left", "top", "bottom", "back", "front"})
        tiles.push_back(PictureTile(std::string("blackSphereCube/") + face + ".jpg", false));

    // Built only after the context check passes, as its constructor requires.
    Renderer renderer;
    const char* models[] = {"s.qvx",
                            "sh.obj",
                            "s1.obj",
                            "s2.obj",
                            "s3.obj",
                            "s4.obj",
                            "s5.obj",
                            "ring.obj",
                            "ring2.obj",
                            "ring2Glow.obj",
                            "tunnel.obj",
                            "halcyon.obj",
                            "hello.obj",
                            "cantBeBotheredPlane.obj",
                            "ballerina.obj",
                            "cherryBallerina.obj",
                            "ballerinaClothes.obj",
                            "cherryFlowerBranch.obj",
                            "cog.obj",
                            "flower.obj",
                            "gears.obj",
                            "flowers.obj",
                            "cIn.obj",
                            "cOut.obj"};
    for (const char* name : models)
    {
        // Only cantBeBotheredPlane.obj is drawn as points. Each model adds a front tile and then a
        // back tile.
        std::vector<Tile> views = renderer.ModelTiles(name, std::string(name) == "cantBeBotheredPlane.obj");
        tiles.insert(tiles.end(), views.begin(), views.end());
    }

    AssetGen::Font font;
    bool haveFont = font.Load(AssetGen::FontPath("DejaVuSans.ttf"));
    // This is a ceiling division: 23 pictures, 6 cube faces and 24 models × 2 make 77 tiles, so
    // (77 + 9) / 10 = 8 rows and a sheet 8 × 276 = 2208 pixels tall.
    int rows = static_cast<int>((tiles.size() + columns - 1) / columns);
    Image sheet(columns * tile, rows * (tile + label), 3);
    // Captions go into a separate one-channel coverage mask that is merged into the sheet
    // afterwards.
    Image captions(sheet.width, sheet.height, 1);
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        // Tile i lands in column i % 10 and row i / 10; for example, i = 23 gives ox 768 and oy
        // 552, with its pixels starting 20 rows lower.
        int ox = static_cast<int>(i % columns) * tile, oy = static_cast<int>(i / columns) * (tile + label);
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x)
                std::copy_n(tiles[i].pixels.At(x, y), 3, sheet.At(ox + x, oy + label + y));
        // Without the font the sheet is still written, only uncaptioned.
        if (haveFont)
            font.Draw(captions, tiles[i].caption, ox + 4.0f, oy + 15.0f, 14.0f);
    }
    // Taking the maximum means text only lightens, up to 0.9 grey, and never darkens what is
    // beneath it.
    for (size_t i = 0; i < captions.pixels.size(); ++i)
        for (int c = 0; c < 3; ++c)
            sheet.pixels[i * 3 + c] = std::max(sheet.pixels[i * 3 + c], captions.pixels[i] * 0.9f);

    // The context is released before writing, since the PNG needs only CPU-side data.
    glfwDestroyWindow(window);
    glfwTerminate();
    if (!sheet.WritePng(out))
    {
        std::fprintf(stderr, "emberfall-contactsheet: could not write %s\n", out.c_str());
        return 1;
    }
    std::printf("emberfall-contactsheet: wrote %s (%zu tiles)\n", out.c_str(), tiles.size());
    return 0;
}
